#include "MarkExport.h"

#include <cstring>
#include <vector>

#include "LibraryList.h"

namespace {

// Bytes as valid UTF-8: a byte that begins no well-formed sequence (a lone continuation, a
// sequence cut short, an overlong form, a surrogate, past U+10FFFF) becomes U+FFFD, and so does
// NUL (a file for people to read holds none).
std::string ValidUtf8(const std::string& S) {
  static const char kReplacement[] = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(S.size());
  const auto* p = reinterpret_cast<const uint8_t*>(S.data());
  const size_t n = S.size();
  for (size_t i = 0; i < n;) {
    const uint8_t b = p[i];
    int length = 0;
    uint32_t min = 0;
    if (b == 0) {
      out += kReplacement;
      ++i;
      continue;
    }
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    if ((b & 0xE0) == 0xC0) {
      length = 2;
      min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      length = 3;
      min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      length = 4;
      min = 0x10000;
    }
    bool ok = length > 0 && i + static_cast<size_t>(length) <= n;
    uint32_t cp = length > 0 ? b & (0x7F >> length) : 0;
    for (int k = 1; ok && k < length; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    ok = ok && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    if (!ok) {
      out += kReplacement;
      ++i;
      continue;
    }
    out.append(S, i, static_cast<size_t>(length));
    i += static_cast<size_t>(length);
  }
  return out;
}

// Line ends as LF.
std::string UnixLines(const std::string& S) {
  std::string out;
  out.reserve(S.size());
  for (size_t i = 0; i < S.size(); ++i) {
    if (S[i] == '\r') {
      out += '\n';
      if (i + 1 < S.size() && S[i + 1] == '\n') ++i;
    } else {
      out += S[i];
    }
  }
  return out;
}

// One line of text, escaped so that Markdown shows it as it is.
std::string EscapeLine(const std::string& Line) {
  // These mean something wherever they fall (emphasis, code, links, raw HTML, entities, tables,
  // strike-through, a heading's closing marks); an escaped one stands for itself.
  static const char kAnywhere[] = "\\`*_[]<>#|~&";
  if (Line.find_first_not_of(" \t") == std::string::npos) return {};
  std::string out;
  out.reserve(Line.size() + Line.size() / 8);
  size_t i = 0;
  // Leading blanks would make an indented code block: they are kept as no-break spaces.
  for (; i < Line.size() && (Line[i] == ' ' || Line[i] == '\t'); ++i) out += "\xC2\xA0";
  // At a line's start: a list item ("- ", "+ ", "1. ", "2) "), a rule or a heading's underline
  // ("---", "===").
  const auto blankAt = [&](size_t k) {
    return k >= Line.size() || Line[k] == ' ' || Line[k] == '\t';
  };
  if (i < Line.size() && (Line[i] == '-' || Line[i] == '+' || Line[i] == '=')) {
    const bool rule =
        Line.find_first_not_of(std::string(1, Line[i]) + " \t", i) == std::string::npos;
    if (rule || blankAt(i + 1)) out += '\\';
  } else {
    size_t digits = i;
    while (digits < Line.size() && Line[digits] >= '0' && Line[digits] <= '9') ++digits;
    if (digits > i && digits < Line.size() && (Line[digits] == '.' || Line[digits] == ')') &&
        blankAt(digits + 1)) {
      out.append(Line, i, digits - i);
      out += '\\';
      i = digits;
    }
  }
  for (; i < Line.size(); ++i) {
    const char c = Line[i];
    if (c == '\t') {
      out += ' ';
      continue;
    }
    if (static_cast<uint8_t>(c) < 0x20 || c == 0x7F) continue;  // other controls show nothing
    if (std::strchr(kAnywhere, c)) out += '\\';
    out += c;
  }
  // Trailing blanks would make a hard break or vanish; they are dropped.
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::vector<std::string> Lines(const std::string& S) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = S.find('\n', start);
    lines.push_back(S.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::string MarkdownInline(const std::string& Text) {
  std::string flat = UnixLines(ValidUtf8(Text));
  for (char& c : flat)
    if (c == '\n') c = ' ';
  return EscapeLine(flat);
}

std::string MarksToMarkdown(const std::string& Title, const std::vector<TMarkItem>& Items,
                            int64_t Now) {
  std::string out = "# " + MarkdownInline(Title) + "\n\n";
  int bookmarks = 0, memos = 0, highlights = 0;
  for (const TMarkItem& item : Items) {
    bookmarks += item.Kind == TMarkKind::Bookmark;
    memos += item.Kind == TMarkKind::Memo;
    highlights += item.Kind == TMarkKind::Highlight;
  }
  out += "책갈피 " + std::to_string(bookmarks) + "개, 메모 " + std::to_string(memos) +
         "개, 형광펜 " + std::to_string(highlights) + "개";
  if (Now > 0) out += " (" + TLibraryList::TimeText(Now) + "에 내보냄)";
  out += "\n";

  int number = 0;
  for (const TMarkItem& item : Items) {
    // The item's blocks, an empty line between two.
    std::vector<std::string> blocks;
    std::string heading =
        "## " + std::to_string(++number) + ". " + TMarkList::KindText(item) + " — ";
    if (!item.Found) {
      heading += TMarkList::NotFoundText;
    } else {
      if (item.Page >= 0) heading += std::to_string(item.Page + 1) + "쪽, ";
      heading += std::to_string(item.Percent) + "%";
    }
    blocks.push_back(heading);
    if (item.Created > 0) blocks.push_back(TLibraryList::TimeText(item.Created));
    const std::string quoted = MarkdownInline(item.Text);
    if (!quoted.empty()) blocks.push_back("> " + quoted);
    // Each line of the memo stays a line (a backslash at its end breaks it); an empty line parts
    // paragraphs, as it did in the memo.
    std::vector<std::string> lines;
    for (const std::string& line : Lines(UnixLines(ValidUtf8(item.Memo)))) {
      std::string escaped = EscapeLine(line);
      if (escaped.empty() && (lines.empty() || lines.back().empty())) continue;
      lines.push_back(std::move(escaped));
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (!lines.empty()) {
      blocks.push_back("메모:");
      std::string paragraph;
      for (const std::string& line : lines) {
        if (line.empty()) {
          blocks.push_back(paragraph);
          paragraph.clear();
        } else {
          paragraph += (paragraph.empty() ? "" : "\\\n") + line;
        }
      }
      blocks.push_back(paragraph);
    }
    out += "\n";
    for (size_t i = 0; i < blocks.size(); ++i) out += (i ? "\n\n" : "") + blocks[i];
    out += "\n";
  }
  return out;
}

std::string ExportFileName(const std::string& Title) {
  std::string name = ValidUtf8(Title);
  for (char& c : name)
    if (c == '/' || static_cast<uint8_t>(c) < 0x20) c = '_';
  if (name.empty() || name == "." || name == "..") name = "책갈피";
  return name + ".md";
}
