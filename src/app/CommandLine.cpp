#include "CommandLine.h"

#include <charconv>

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

std::string CommandLineUsage() {
  return "Usage: tavinel [options] [--] [BOOK]\n"
         "Reads a Korean plain-text book (.txt, .cap) page by page.\n"
         "\n"
         "  BOOK                 the book to open; a name beginning with '-' goes after --\n"
         "  --snapshot FILE.png  draw the window after start-up (and after opening BOOK) into\n"
         "                       FILE.png and exit; no window is shown, no display is needed,\n"
         "                       and neither the settings nor the reading history are written\n"
         "  --size WxH           the window's size in the normal state\n"
         "  --maximized          the window maximized (with --snapshot: the maximized layout\n"
         "                       at the size given, or at the screen's size)\n"
         "  --page N             show page N, counting from 0\n"
         "  --one-page           one page at a time instead of two facing pages\n"
         "  --font-size P        text size in points, 14 to 19\n"
         "  --family F           text font: 1 바탕, 2 돋움, 3 굴림, 4 궁서\n"
         "  --preset N           colours: 0 표준색, 1 회청색, 2 하늘색, 3 초록색, 4 파랑색, 5 나무색\n"
         "  --help               this text\n"
         "  --version            the version\n";
}
