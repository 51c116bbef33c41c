// Opening books and the reading history: OpenBook and its three roads in (the open dialog, a file
// dropped on the window, the command line), the caption title, where the reader stopped, and the
// open book read again when the paragraph mode changes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "BookPreload.h"
#include "LibraryStore.h"
#include "MainForm.h"
#include "OpenTovaDialog.h"
#include "OrbDIBControl.h"
#include "OrbDIBPaintControl.h"
#include "ReadingHistory.h"
#include "TovaEncoding.h"
#include "TovaText.h"

namespace {

// Characters in [P, End) other than spaces: the text every way of finding paragraphs keeps, while
// line ends, indents and the spaces at joins come and go. A two-byte character counts once, and
// the full-width space not at all.
uint64_t CharactersIn(const uint8_t* P, const uint8_t* End) {
  uint64_t n = 0;
  while (P < End) {
    if (*P >= 0x81 && P + 1 < End) {
      n += !(P[0] == 0xA1 && P[1] == 0xA1);
      P += 2;
    } else {
      n += *P > ' ';
      ++P;
    }
  }
  return n;
}

// A place in the book as the characters before it.
uint64_t CharactersBefore(const TTovaText& Text, const TTextAnchor& At) {
  uint64_t n = 0;
  for (int i = 0; i < At.ParagraphIndex; ++i) {
    const TTovaParagraph& p = Text.Paragraphs(i);
    n += CharactersIn(p.Text(), p.Text() + p.Length() - 1);
  }
  return n + CharactersIn(Text.Paragraphs(At.ParagraphIndex).Text(), At.Text);
}

// The character with Count characters before it (past the end: the last paragraph's start).
TTextAnchor AnchorAfter(const TTovaText& Text, uint64_t Count) {
  for (int i = 0; i < Text.ParagraphCount(); ++i) {
    const TTovaParagraph& p = Text.Paragraphs(i);
    const uint8_t* q = p.Text();
    const uint8_t* end = q + p.Length() - 1;
    const uint64_t here = CharactersIn(q, end);
    if (Count >= here) {
      Count -= here;
      continue;
    }
    for (;;) {
      const int size = *q >= 0x81 && q + 1 < end ? 2 : 1;
      if (CharactersIn(q, q + size) == 1 && Count-- == 0) return TTextAnchor{i, q};
      q += size;
    }
  }
  const int last = Text.ParagraphCount() - 1;
  return last < 0 ? TTextAnchor{} : TTextAnchor{last, Text.Paragraphs(last).Text()};
}

}  // namespace

// File names on Linux are UTF-8, while the caption is drawn in CP949 like the book. A name that is
// not valid UTF-8 is taken to be CP949 already (a name copied from an old archive) and kept as it
// is; a character CP949 lacks shows as '?'.
static std::string FileNameToCp949(const std::string& Name) {
  std::string out(Name.size(), '\0');
  size_t outSize = 0;
  TUtf8ToCp949 converter(/*Strict=*/true);
  converter.Convert(reinterpret_cast<const uint8_t*>(Name.data()), Name.size(),
                    reinterpret_cast<uint8_t*>(out.data()), outSize, /*Last=*/true);
  if (converter.Failed()) return Name;
  out.resize(outSize);
  return out;
}

std::string BookTitle(const std::string& FileName) {
  // The name without its folder and without its extension (from the last dot on).
  const size_t slash = FileName.find_last_of('/');
  std::string name = slash == std::string::npos ? FileName : FileName.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.resize(dot);
  name = FileNameToCp949(name);
  if (name.size() > 50) {
    // Cut at 50 bytes, or at 49 when byte 50 begins a two-byte character.
    bool inside = false;
    for (int i = 0; i < 50; ++i) inside = static_cast<uint8_t>(name[i]) < 128 ? false : !inside;
    name.resize(inside ? 49 : 50);
    name += "...";
  }
  return "- " + name;
}

void TMainForm::ReportOpenFailure(TOpenFailure Why, const std::string& Name,
                                  const std::string& System) {
  if (!System.empty()) ReportToStderr(Name + ": " + System);
  ShowMessage(MsgOpenFailed(Why, Name));
}

bool TMainForm::LoadBook(const std::string& FileName, std::string& Canonical,
                         std::unique_ptr<TTovaText>& Text, int64_t& Size) {
  TBookFile book =
      ReadBookFile(FileName, [this](const std::string& Path) { return ParagraphModeFor(Path); });
  return TakeBook(FileName, book, Canonical, Text, Size);
}

bool TMainForm::TakeBook(const std::string& FileName, TBookFile& Book, std::string& Canonical,
                         std::unique_ptr<TTovaText>& Text, int64_t& Size) {
  if (!Book.Text) {
    ReportOpenFailure(Book.Why, FileName, Book.System);
    return false;
  }
  Canonical = std::move(Book.Canonical);
  Text = std::move(Book.Text);
  Size = Book.Size;
  return true;
}

void TMainForm::PreloadBook(const std::string& FileName) {
  FPreload = std::make_unique<TBookPreload>(FileName, FParagraphMode);
}

bool TMainForm::LoadOrTakePreloaded(const std::string& FileName, std::string& Canonical,
                                    std::unique_ptr<TTovaText>& Text, int64_t& Size) {
  std::unique_ptr<TBookPreload> preload = std::move(FPreload);
  if (preload && preload->FileName() == FileName) {
    TBookFile book = preload->Take();
    // What went wrong is said by the usual read; so is a book the library reads another way, or a
    // file changed since.
    if (book.Text && book.Mode == ParagraphModeFor(book.Canonical) && StillTheFileRead(book))
      return TakeBook(FileName, book, Canonical, Text, Size);
  }
  preload.reset();
  return LoadBook(FileName, Canonical, Text, Size);
}

void TMainForm::OpenBook(const std::string& FileName) {
  // The new book is read into a document of its own; only when it is there does the open book
  // make way for it, so a file that fails leaves everything as it was.
  std::string canonical;
  std::unique_ptr<TTovaText> text;
  int64_t size = 0;
  if (!LoadOrTakePreloaded(FileName, canonical, text, size)) return;

  SaveReadingPosition();
  // The page table points into the old text: it goes before the old text does.
  GoToPage(-1);
  FLayout.ClearAnchor();
  FLayout.Clear();
  // Marks name places in the old book.
  for (std::vector<TTextMark>& layer : FMarks) layer.clear();
  ForgetSearch();
  ForgetMarks();
  FText.swap(text);
  text.reset();
  FFileSize = size;
  FFileName = canonical;
  FTitle = BookTitle(FileName);
  SetViewState(1);
  RestoreReadingPosition();
  FRecordWhenLaidOut = false;
  Paginate();
  if (FCurrentPage < 0) GoToPage(0);
  dibProgress->SetVisible(FLayout.Complete());
  InvalidateCaption();
  InvalidatePageCount();
  RememberLastBook();
  // The library entry holds the page count: it is written once the whole table is known (and the
  // first page does not wait for the book's fingerprint). Until then a book the library knows is
  // found by its path, so the first page shows its highlights and ribbons.
  if (FLayout.Complete()) {
    RecordInLibrary();
  } else {
    FLibraryBookId = LibraryIdByPath();
    FRecordWhenLaidOut = true;
  }
  LoadHighlights();
  LoadMarks();
}

TParagraphMode TMainForm::ParagraphModeFor(const std::string& Canonical) const {
  if (!FLibrary) return FParagraphMode;
  try {
    if (const std::optional<TLibraryBook> book = FLibrary->FindByPath(Canonical))
      if (book->ParagraphMode && *book->ParagraphMode >= static_cast<int>(TParagraphMode::Auto) &&
          *book->ParagraphMode <= static_cast<int>(TParagraphMode::BlankLines))
        return static_cast<TParagraphMode>(*book->ParagraphMode);
  } catch (const ELibraryError& error) {
    ReportToStderr("library: " + std::string(error.what()));
  }
  return FParagraphMode;
}

std::optional<TParagraphMode> TMainForm::BookParagraphMode() const {
  if (!FLibrary || FLibraryBookId == 0) return std::nullopt;
  try {
    const std::optional<TLibraryBook> book = FLibrary->Find(FLibraryBookId);
    if (book && book->ParagraphMode && *book->ParagraphMode >= 0 && *book->ParagraphMode <= 2)
      return static_cast<TParagraphMode>(*book->ParagraphMode);
  } catch (const ELibraryError& error) {
    ReportToStderr("library: " + std::string(error.what()));
  }
  return std::nullopt;
}

void TMainForm::SetBookParagraphMode(std::optional<TParagraphMode> Mode) {
  if (!FLibrary || FLibraryBookId == 0 || FViewState != 1) return;
  try {
    FLibrary->SetParagraphMode(FLibraryBookId,
                               Mode ? std::optional<int>(static_cast<int>(*Mode)) : std::nullopt);
  } catch (const ELibraryError& error) {
    ReportToStderr("library: " + std::string(error.what()));
    return;
  }
  if (FText->ParagraphMode() != Mode.value_or(FParagraphMode)) ReadBookAgain();
}

void TMainForm::SetParagraphMode(TParagraphMode Mode) {
  RememberParagraphMode(Mode);
  if (Mode == FParagraphMode) return;
  FParagraphMode = Mode;
  // A book with a way of its own keeps it.
  if (FViewState == 1 && FText->ParagraphMode() != ParagraphModeFor(FFileName)) ReadBookAgain();
}

void TMainForm::ReadBookAgain() {
  if (FViewState != 1 || FFileName.empty() || FCurrentPage < 0) return;
  // The place: the anchor held across relayouts, or the start of the page read.
  TTextAnchor at = FLayout.Anchor();
  if (!at.Text) at = TTextAnchor{Pages()[FCurrentPage].ParagraphIndex, Pages()[FCurrentPage].Text};
  const uint64_t place = CharactersBefore(*FText, at);
  // Highlights name paragraphs, which the new way of finding them changes: they are carried over
  // as counts of characters too.
  auto count = [&](TTextPos P) {
    return CharactersBefore(*FText,
                            {P.Paragraph, FText->Paragraphs(P.Paragraph).Text() + P.Offset});
  };
  std::vector<std::pair<uint64_t, uint64_t>> highlightPlaces;
  for (const THighlight& h : FHighlights) highlightPlaces.push_back({count(h.From), count(h.To)});

  std::string canonical;
  std::unique_ptr<TTovaText> text;
  int64_t size = 0;
  if (!LoadBook(FFileName, canonical, text, size)) return;
  // As OpenBook, but the history's place is in the old paragraphs: the place comes from the count.
  GoToPage(-1);
  FLayout.ClearAnchor();
  FLayout.Clear();
  ForgetMarks();
  FText.swap(text);
  text.reset();
  FFileSize = size;
  FFileName = canonical;
  SetViewState(1);
  FLayout.SetAnchor(AnchorAfter(*FText, place));
  auto position = [&](uint64_t Count) {
    const TTextAnchor a = AnchorAfter(*FText, Count);
    return TTextPos{a.ParagraphIndex,
                    static_cast<int32_t>(a.Text - FText->Paragraphs(a.ParagraphIndex).Text())};
  };
  for (size_t i = 0; i < FHighlights.size(); ++i) {
    // The end is just past the last character highlighted.
    const uint64_t last = highlightPlaces[i].second;
    THighlight h = FHighlights[i];
    h.From = position(highlightPlaces[i].first);
    h.To = last == 0 ? h.From : position(last - 1);
    if (last > 0) {
      const uint8_t* c = FText->Paragraphs(h.To.Paragraph).Text() + h.To.Offset;
      h.To.Offset += *c >= 0x81 && c[1] != 0 && c[1] != 10 ? 2 : 1;
    }
    ChangeHighlight(h);
  }
  FCopyFrom = FCopyTo = {};
  Paginate();
  if (FCurrentPage < 0) GoToPage(0);
  InvalidatePageCount();
  SaveReadingPosition();
  LoadMarks();
}

void TMainForm::RestoreReadingPosition() {
  if (FNoState) return;
  const auto position = TReadingHistory::Lookup(HistoryPath(), FFileName, FFileSize);
  if (!position) return;
  if (position->ParagraphIndex >= FText->ParagraphCount()) return;
  const TTovaParagraph& paragraph = FText->Paragraphs(position->ParagraphIndex);
  // Offsets up to the terminator are places in the text; anything further is not.
  if (position->Offset > paragraph.Length() - 1) return;
  FLayout.SetAnchor(TTextAnchor{position->ParagraphIndex, paragraph.Text() + position->Offset});
}

bool TMainForm::SaveReadingPosition() {
  if (FFileName.empty() || !FSaveHistory) return true;
  if (FCurrentPage < 0 || FCurrentPage >= FLayout.PageCount()) return true;
  if (FHistoryPath.empty()) {
    if (!FHistoryWarned) {
      FHistoryWarned = true;
      ShowMessage(MsgNoHistoryFolder());
    }
    return false;
  }
  const TPageEntry& e = FLayout.Pages()[FCurrentPage];
  const uint8_t* paragraphStart = FText->Paragraphs(e.ParagraphIndex).Text();
  try {
    TReadingHistory::Store(HistoryPath(), FFileName, FFileSize,
                           THistoryPosition{e.ParagraphIndex, e.Text - paragraphStart});
    RecordLibraryProgress();
    return true;
  } catch (const EHistoryError& error) {
    ReportToStderr(error.what());
    if (!FHistoryWarned) {
      FHistoryWarned = true;
      ShowMessage(MsgHistoryNotKept(error));
    }
  } catch (const std::exception& error) {
    ReportToStderr(std::string("History: ") + error.what());
  }
  return false;
}

void TMainForm::ScheduleSave() {
  if (FSaveTimer || !FSaveHistory || FFileName.empty()) return;
  FSaveTimer = true;
  FWindow->StartTimer(SaveDelayMs, [this] {
    FSaveTimer = false;
    SaveReadingPosition();
  });
}

void TMainForm::dibViewClick() {
  if (!OpenDialog->Execute()) return;
  const std::string chosen = OpenDialog->FileName();
  Guarded([&] { OpenBook(chosen); });
}

void TMainForm::OpenLastBook() {
  if (FLastBook.empty() || !FReopenLastBook) return;
  struct stat st;
  // A book that is gone leaves the splash, without a word.
  if (::stat(FLastBook.c_str(), &st) != 0) return;
  FQuiet = true;
  Guarded([&] { OpenBook(FLastBook); });
  FQuiet = false;
}

void TMainForm::WMDropFiles(const std::vector<std::string>& Files) {
  // Only the first dropped file is opened.
  if (Files.empty()) return;
  const std::string first = Files.front();
  Guarded([&] { OpenBook(first); });
}
