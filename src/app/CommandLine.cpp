/*
 * Turns the program's arguments into a TCommandLine and builds the text --help prints.
 * ParseCommandLine walks the arguments once. Anything not beginning with '-' is a book path, and
 * so is a lone "-" and every argument after "--". Each option fills its field, taking any value
 * from the next argument, and the first error ends the walk. CommandLineUsage lays out the entries
 * of Reference() in two columns, wrapping each description by display width so that Hangul counts
 * double.
 */
#include "CommandLine.h"

#include <algorithm>
#include <charconv>

#include "Reference.h"

namespace {

// The whole text must be the number: "12a" leaves Ptr short of end and fails, while a value
// outside int or a leading '+' fails through Ec.
std::optional<int> ParseInt(const std::string& Text) {
  int value = 0;
  const char* end = Text.data() + Text.size();
  const auto [Ptr, Ec] = std::from_chars(Text.data(), end, value);
  if (Ec != std::errc() || Ptr != end || Text.empty()) return std::nullopt;
  return value;
}

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& Args) {
  TCommandLine c;
  bool onlyPaths = false;
  for (size_t I = 0; I < Args.size(); ++I) {
    const std::string& a = Args[I];
    if (onlyPaths || a.empty() || a[0] != '-' || a == "-") {
      c.Books.push_back(a);
      continue;
    }
    auto Value = [&](std::string& Out) {
      if (I + 1 >= Args.size()) {
        c.Error = a + " needs a value";
        return false;
      }
      Out = Args[++I];
      return true;
    };
    // A value that is not an integer or lies outside [Lo, Hi] sets Error and leaves Out unset;
    // "--font-size 20" gives "--font-size wants a number from 14 to 19, not '20'".
    auto number = [&](std::optional<int>& Out, int Lo, int Hi) {
      std::string v;
      if (!Value(v)) return;
      const auto n = ParseInt(v);
      if (!n || *n < Lo || *n > Hi) {
        c.Error = a + " wants a number from " + std::to_string(Lo) + " to " + std::to_string(Hi) +
                  ", not '" + v + "'";
        return;
      }
      Out = *n;
    };
    if (a == "--") {
      onlyPaths = true;
    } else if (a == "--snapshot") {
      if (Value(c.SnapshotFile) && c.SnapshotFile.empty()) c.Error = "--snapshot needs a file name";
    } else if (a == "--size") {
      std::string v;
      // Value has already set Error; break leaves the loop at once.
      if (!Value(v)) break;
      // "1280x800" splits at the first 'x' into 1280 and 800; "1280x" leaves an empty height,
      // which ParseInt rejects, and a value with no 'x' gets neither number.
      const size_t x = v.find('x');
      const auto w = x == std::string::npos ? std::nullopt : ParseInt(v.substr(0, x));
      const auto h = x == std::string::npos ? std::nullopt : ParseInt(v.substr(x + 1));
      if (!w || !h || *w < 1 || *h < 1 || *w > 16384 || *h > 16384) {
        c.Error = "--size wants WIDTHxHEIGHT, for example 1280x800, not '" + v + "'";
      } else {
        c.Width = w;
        c.Height = h;
      }
    } else if (a == "--maximized") {
      c.Maximized = true;
    } else if (a == "--page") {
      number(c.Page, 0, 2147483647);
    } else if (a == "--one-page") {
      c.OnePage = true;
    } else if (a == "--font-size") {
      number(c.FontSize, 14, 19);
    } else if (a == "--family") {
      number(c.Family, 1, 4);
    } else if (a == "--preset") {
      number(c.Preset, 0, 5);
    } else if (a == "--dump-lines") {
      c.DumpLines = true;
    } else if (a == "--help" || a == "-h") {
      c.Help = true;
    } else if (a == "--version") {
      c.Version = true;
    } else {
      c.Error = "unknown option " + a + " (a book whose name begins with '-' goes after --)";
    }
    // Only the first problem is reported; later arguments, books included, are not read.
    if (!c.Error.empty()) break;
  }
  return c;
}

namespace {

// Columns a terminal gives the text: two for a wide (Hangul, Hanja) character, one for the rest.
size_t DisplayWidth(const std::string& Text) {
  size_t width = 0;
  // Continuation bytes (10xxxxxx) add nothing; lead bytes E1..ED begin three-byte characters and
  // count two, so "가a" is 3 columns.
  for (size_t i = 0; i < Text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(Text[i]);
    if ((c & 0xC0) == 0x80) continue;
    width += c >= 0xE1 && c <= 0xED ? 2 : 1;  // U+1000 .. U+DFFF: Hangul and CJK ideographs
  }
  return width;
}

// One entry: the term in a column of its own, the text beside it wrapped at 79 columns; a term too
// wide for its column gets a line of its own.
void AppendEntry(std::string& Out, const std::string& Term, const std::string& Text) {
  constexpr size_t kIndent = 2, kTermColumn = 21, kLine = 79;
  const std::string margin(kIndent + kTermColumn, ' ');
  Out += std::string(kIndent, ' ') + Term;
  size_t column = kIndent + DisplayWidth(Term);
  // The term and at least one space must fit in the 23-column margin; a term of 21 columns or more
  // ends its line, and the text then starts at the margin of the next one.
  if (column + 1 > margin.size()) {
    Out += '\n';
    column = 0;
  }
  Out += std::string(margin.size() - column, ' ');
  column = margin.size();
  bool lineStart = true;
  size_t pos = 0;
  while (pos < Text.size()) {
    const size_t end = std::min(Text.find(' ', pos), Text.size());
    const std::string word = Text.substr(pos, end - pos);
    pos = end + 1;
    // A word moves to a new line when it would pass column 79, but never the first word of a line,
    // so a word wider than the line is still printed; two spaces in a row make an empty word that
    // still adds a space.
    if (!lineStart && column + 1 + DisplayWidth(word) > kLine) {
      Out += '\n' + margin;
      column = margin.size();
      lineStart = true;
    }
    if (!lineStart) {
      Out += ' ';
      ++column;
    }
    Out += word;
    column += DisplayWidth(word);
    lineStart = false;
  }
  Out += '\n';
}

// A null second name leaves only the first.
std::string Names(const char* const (&Names)[2]) {
  return Names[1] ? std::string(Names[0]) + ", " + Names[1] : std::string(Names[0]);
}

}  // namespace

std::string CommandLineUsage() {
  const TReference& r = Reference();
  std::string out = "Usage: tavinel [options] [--] [BOOK]\n";
  out += "Tavinel: " + std::string(r.Summary.English) + ".\n\nOptions:\n";
  for (const TRefOption& o : r.Options) {
    AppendEntry(out, o.Argument ? std::string(o.Name) + " " + o.Argument : o.Name, o.English);
  }
  out += "\nKeys:\n";
  for (const TRefAction& k : r.Keys) AppendEntry(out, Names(k.NamesEnglish), k.English);
  out += "\nMouse:\n";
  for (const TRefAction& m : r.Mouse) AppendEntry(out, Names(m.NamesEnglish), m.English);
  return out;
}
