#include "CommandLine.h"

#include <algorithm>
#include <charconv>

#include "Reference.h"

namespace {

std::optional<int> ParseInt(const std::string& Text) {
  int Value = 0;
  const char* End = Text.data() + Text.size();
  const auto [Ptr, Ec] = std::from_chars(Text.data(), End, Value);
  if (Ec != std::errc() || Ptr != End || Text.empty()) return std::nullopt;
  return Value;
}

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& Args) {
  TCommandLine C;
  bool OnlyPaths = false;
  for (size_t I = 0; I < Args.size(); ++I) {
    const std::string& A = Args[I];
    if (OnlyPaths || A.empty() || A[0] != '-' || A == "-") {
      C.Books.push_back(A);
      continue;
    }
    auto Value = [&](std::string& Out) {
      if (I + 1 >= Args.size()) {
        C.Error = A + " needs a value";
        return false;
      }
      Out = Args[++I];
      return true;
    };
    auto Number = [&](std::optional<int>& Out, int Lo, int Hi) {
      std::string V;
      if (!Value(V)) return;
      const auto N = ParseInt(V);
      if (!N || *N < Lo || *N > Hi) {
        C.Error = A + " wants a number from " + std::to_string(Lo) + " to " + std::to_string(Hi) +
                  ", not '" + V + "'";
        return;
      }
      Out = *N;
    };
    if (A == "--") {
      OnlyPaths = true;
    } else if (A == "--snapshot") {
      if (Value(C.SnapshotFile) && C.SnapshotFile.empty()) C.Error = "--snapshot needs a file name";
    } else if (A == "--size") {
      std::string V;
      if (!Value(V)) break;
      const size_t X = V.find('x');
      const auto W = X == std::string::npos ? std::nullopt : ParseInt(V.substr(0, X));
      const auto H = X == std::string::npos ? std::nullopt : ParseInt(V.substr(X + 1));
      if (!W || !H || *W < 1 || *H < 1 || *W > 16384 || *H > 16384) {
        C.Error = "--size wants WIDTHxHEIGHT, for example 1280x800, not '" + V + "'";
      } else {
        C.Width = W;
        C.Height = H;
      }
    } else if (A == "--maximized") {
      C.Maximized = true;
    } else if (A == "--page") {
      Number(C.Page, 0, 2147483647);
    } else if (A == "--one-page") {
      C.OnePage = true;
    } else if (A == "--font-size") {
      Number(C.FontSize, 14, 19);
    } else if (A == "--family") {
      Number(C.Family, 1, 4);
    } else if (A == "--preset") {
      Number(C.Preset, 0, 5);
    } else if (A == "--help" || A == "-h") {
      C.Help = true;
    } else if (A == "--version") {
      C.Version = true;
    } else {
      C.Error = "unknown option " + A + " (a book whose name begins with '-' goes after --)";
    }
    if (!C.Error.empty()) break;
  }
  return C;
}

namespace {

// Columns a terminal gives the text: two for a wide (Hangul, Hanja) character, one for the rest.
size_t DisplayWidth(const std::string& Text) {
  size_t Width = 0;
  for (size_t I = 0; I < Text.size(); ++I) {
    const unsigned char C = static_cast<unsigned char>(Text[I]);
    if ((C & 0xC0) == 0x80) continue;
    Width += C >= 0xE1 && C <= 0xED ? 2 : 1;  // U+1000 .. U+DFFF: Hangul and CJK ideographs
  }
  return Width;
}

// One entry: the term in a column of its own, the text beside it wrapped at 79 columns; a term too
// wide for its column gets a line of its own.
void AppendEntry(std::string& Out, const std::string& Term, const std::string& Text) {
  constexpr size_t kIndent = 2, kTermColumn = 21, kLine = 79;
  const std::string Margin(kIndent + kTermColumn, ' ');
  Out += std::string(kIndent, ' ') + Term;
  size_t Column = kIndent + DisplayWidth(Term);
  if (Column + 1 > Margin.size()) {
    Out += '\n';
    Column = 0;
  }
  Out += std::string(Margin.size() - Column, ' ');
  Column = Margin.size();
  bool LineStart = true;
  size_t Pos = 0;
  while (Pos < Text.size()) {
    const size_t End = std::min(Text.find(' ', Pos), Text.size());
    const std::string Word = Text.substr(Pos, End - Pos);
    Pos = End + 1;
    if (!LineStart && Column + 1 + DisplayWidth(Word) > kLine) {
      Out += '\n' + Margin;
      Column = Margin.size();
      LineStart = true;
    }
    if (!LineStart) {
      Out += ' ';
      ++Column;
    }
    Out += Word;
    Column += DisplayWidth(Word);
    LineStart = false;
  }
  Out += '\n';
}

std::string Names(const char* const (&Names)[2]) {
  return Names[1] ? std::string(Names[0]) + ", " + Names[1] : std::string(Names[0]);
}

}  // namespace

std::string CommandLineUsage() {
  const TReference& R = Reference();
  std::string Out = "Usage: tavinel [options] [--] [BOOK]\n";
  Out += "Tavinel: " + std::string(R.Summary.English) + ".\n\nOptions:\n";
  for (const TRefOption& O : R.Options) {
    AppendEntry(Out, O.Argument ? std::string(O.Name) + " " + O.Argument : O.Name, O.English);
  }
  Out += "\nKeys:\n";
  for (const TRefAction& K : R.Keys) AppendEntry(Out, Names(K.NamesEnglish), K.English);
  Out += "\nMouse:\n";
  for (const TRefAction& M : R.Mouse) AppendEntry(Out, Names(M.NamesEnglish), M.English);
  return Out;
}
