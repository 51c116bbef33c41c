/*
 * Turns the library's book entries into display rows. SetBooks takes the entries and checks each
 * file once, and SetFilter keeps the filter text. Both then rebuild FRows, which holds only the
 * books whose title and folder contain every filter word. Each row's cells are made showable as
 * UTF-8 and formatted by SizeText, TimeText and ProgressText.
 */
#include "LibraryList.h"

#include <sys/stat.h>

#include <cstdio>

namespace {

// Only ASCII letters are folded. Bytes at or above 0x80 pass unchanged, so multibyte Korean text
// is compared byte for byte.
std::string Lower(std::string Text) {
  for (char& c : Text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return Text;
}

std::vector<std::string> Words(const std::string& Text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < Text.size()) {
    const size_t end = Text.find(' ', at);
    const size_t stop = end == std::string::npos ? Text.size() : end;
    // Runs of spaces give empty pieces, which are dropped: "  ab  Cd" gives "ab" and "cd".
    if (stop > at) words.push_back(Lower(Text.substr(at, stop - at)));
    at = stop + 1;
  }
  return words;
}

// The bytes of a name as UTF-8 the panel can show: a byte that does not begin or continue a
// well-formed sequence (an old CP949 name) shows as '?'.
std::string Shown(const std::string& Bytes) {
  std::string out;
  size_t i = 0;
  while (i < Bytes.size()) {
    const auto b = static_cast<unsigned char>(Bytes[i]);
    // The lead byte gives the sequence length, and 0xC0 and 0xC1 are refused as two-byte leads. A
    // stray continuation byte gives n = 0, so it becomes one '?' and the scan moves on by a single
    // byte.
    size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    bool ok = n > 0 && i + n <= Bytes.size() && !(n == 2 && b < 0xC2);
    for (size_t k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(Bytes[i + k]) >> 6) == 2;
    if (ok) {
      out.append(Bytes, i, n);
      i += n;
    } else {
      out += '?';
      ++i;
    }
  }
  return out;
}

}  // namespace

const std::vector<std::string>& TLibraryList::ColumnTitles() {
  static const std::vector<std::string> titles = {
      "제목", "폴더", "읽음", "쪽", "마지막으로 읽은 때", "크기"};
  return titles;
}

TLibraryList::TLibraryList(TExists Exists) : FExists(std::move(Exists)) {
  if (!FExists) {
    FExists = [](const std::string& Path) {
      struct stat st;
      return ::stat(Path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    };
  }
}

void TLibraryList::SetBooks(std::vector<TLibraryBook> Books) {
  FBooks = std::move(Books);
  FMissing.clear();
  // Which files are missing is worked out only here, once per SetBooks. Filtering reuses FMissing,
  // which stays index-aligned with FBooks.
  for (const TLibraryBook& book : FBooks) FMissing.push_back(!FExists(book.Path));
  Rebuild();
}

void TLibraryList::SetFilter(const std::string& Filter) {
  FFilter = Filter;
  Rebuild();
}

int TLibraryList::RowOf(int64_t Id) const {
  for (size_t i = 0; i < FRows.size(); ++i)
    if (FRows[i].Id == Id) return static_cast<int>(i);
  return -1;
}

std::string TLibraryList::SizeText(int64_t Bytes) {
  char text[32];
  if (Bytes < 1024) {
    std::snprintf(text, sizeof text, "%lld B", static_cast<long long>(Bytes));
  } else if (Bytes < 10 * 1024) {
    std::snprintf(text, sizeof text, "%.1f KB", static_cast<double>(Bytes) / 1024);
  } else if (Bytes < 1024 * 1024) {
    // Sizes are rounded to the nearest unit: 20000 bytes give (20000 + 512) / 1024 = 20, shown as
    // "20 KB". Below 10 KB one decimal is kept, so 1536 gives "1.5 KB".
    std::snprintf(text, sizeof text, "%lld KB", static_cast<long long>((Bytes + 512) / 1024));
  } else if (Bytes < 10 * 1024 * 1024) {
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(Bytes) / (1024 * 1024));
  } else {
    std::snprintf(text, sizeof text, "%lld MB",
                  static_cast<long long>((Bytes + 512 * 1024) / (1024 * 1024)));
  }
  return text;
}

std::string TLibraryList::TimeText(int64_t Seconds) {
  if (Seconds <= 0) return {};
  const std::time_t t = static_cast<std::time_t>(Seconds);
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

std::string TLibraryList::ProgressText(const TLibraryBook& Book) {
  if (Book.LastRead == 0) return "읽지 않음";
  return std::to_string(Book.Progress) + "%";
}

void TLibraryList::Rebuild() {
  FRows.clear();
  const std::vector<std::string> words = Words(FFilter);
  for (size_t i = 0; i < FBooks.size(); ++i) {
    const TLibraryBook& book = FBooks[i];
    const std::string title = Shown(book.Title), folder = Shown(book.Folder());
    // Title and folder are searched together, joined by a line feed so that a word without a line
    // feed cannot match across their join.
    const std::string haystack = Lower(title + "\n" + folder);
    bool match = true;
    for (const std::string& word : words) match = match && haystack.find(word) != std::string::npos;
    if (!match) continue;
    TLibraryRow row;
    row.Id = book.Id;
    row.Path = book.Path;
    row.Missing = FMissing[i];
    row.Cells = {title,
                 row.Missing ? MissingText + " (" + folder + ")" : folder,
                 ProgressText(book),
                 book.Pages > 0 ? std::to_string(book.Pages) : std::string(),
                 TimeText(book.LastRead),
                 SizeText(book.Fingerprint.Size)};
    FRows.push_back(std::move(row));
  }
}
