// Loads one book in a fresh process and prints the peak resident memory the load added.
//
//   tav_text_loadpeak [BOOK] [--mode auto|lines|blank]   (default: the 10 MB benchmark book)
//   tav_text_loadpeak --shapes [MB] [--mode ...]
//
// --shapes writes books of the shapes that cost the most per byte (empty lines, CR LF empty lines,
// one-byte lines, NUL bytes, one CP949 character a line, one UTF-8 character a line; MB megabytes
// each, 20 by default) to the temp folder, loads each in a process of its own and prints a table.
//
// Goal: peak during the load <= 4 x the file size + 16 MB. The exit status is 1 when a load is
// over.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchBooks.h"
#include "TovaText.h"

namespace {

long MaxRssKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

int LoadOne(const std::string& Path, TParagraphMode Mode, bool Row) {
  const double mb = 1024.0 * 1024.0;
  const long before = MaxRssKiB();
  TTovaText text;
  text.SetParagraphMode(Mode);
  const int64_t size = text.LoadFromFile(Path);
  const long after = MaxRssKiB();
  const double added = static_cast<double>(after - before) * 1024.0;
  const double budget = 4.0 * static_cast<double>(size) + 16 * mb;
  const double ratio = added / static_cast<double>(size ? size : 1);
  const char* verdict = added <= budget ? "within" : "OVER";
  if (Row) {
    std::printf("| %s | %.2f | %d | %.2f | %.2f | %s |\n",
                std::filesystem::path(Path)
                    .stem()
                    .string()
                    .substr(std::strlen("tavinel_loadpeak_"))
                    .c_str(),
                static_cast<double>(size) / mb, text.ParagraphCount(), added / mb, ratio, verdict);
    return added <= budget ? 0 : 1;
  }
  std::printf("file %s\nsize %.2f MB, %d paragraphs\n", Path.c_str(),
              static_cast<double>(size) / mb, text.ParagraphCount());
  std::printf(
      "peak RSS before %.2f MB, after %.2f MB, added by the load %.2f MB = %.2f x file size\n",
      static_cast<double>(before) * 1024 / mb, static_cast<double>(after) * 1024 / mb, added / mb,
      ratio);
  std::printf("budget 4 x size + 16 MB = %.2f MB: %s\n", budget / mb, verdict);
  return added <= budget ? 0 : 1;
}

// Writes Unit repeated to Bytes bytes, a piece at a time (this process stays small).
std::string WriteShape(const std::string& Name, const std::string& Unit, size_t Bytes) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("tavinel_loadpeak_" + Name + ".txt")).string();
  std::string piece;
  while (piece.size() < (1u << 20)) piece += Unit;
  piece.resize((1u << 20) / Unit.size() * Unit.size());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (size_t left = Bytes / Unit.size() * Unit.size(); left > 0;) {
    const size_t n = std::min(left, piece.size());
    out.write(piece.data(), static_cast<std::streamsize>(n));
    left -= n;
  }
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  TParagraphMode mode = TParagraphMode::BlankLines;
  std::string modeName = "blank";
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] != "--mode") continue;
    modeName = args[i + 1];
    mode = modeName == "auto"    ? TParagraphMode::Auto
           : modeName == "lines" ? TParagraphMode::EveryLine
                                 : TParagraphMode::BlankLines;
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
               args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    break;
  }
  const bool row = !args.empty() && args[0] == "--row";
  if (row) args.erase(args.begin());
  if (args.empty() || args[0] != "--shapes")
    return LoadOne(args.empty() ? BenchBook(10, false) : args[0], mode, row);

  const size_t megabytes = args.size() > 1 ? std::strtoul(args[1].c_str(), nullptr, 10) : 20;
  const size_t bytes = megabytes << 20;
  const std::vector<std::pair<std::string, std::string>> shapes = {
      {"empty-lines", "\n"},
      {"crlf-empty-lines", "\r\n"},
      {"one-byte-lines", "a\n"},
      {"nul-bytes", std::string(1, '\0')},
      {"cp949-one-character-lines", "\xB0\xA1\n"},
      {"utf8-one-character-lines", "\xEA\xB0\x80\n"},
  };
  std::printf("paragraph mode %s; budget 4 x file + 16 MB\n", modeName.c_str());
  std::printf(
      "| shape | MB | paragraphs | added MB | x file | budget |\n|---|---|---|---|---|---|\n");
  std::fflush(stdout);
  int status = 0;
  for (const auto& [name, unit] : shapes) {
    const std::string path = WriteShape(name, unit, bytes);
    // Each load in a fresh process, so one peak does not hide the next.
    const std::string cmd = "'/proc/" + std::to_string(::getpid()) + "/exe' --row --mode " +
                            modeName + " '" + path + "'";
    status |= std::system(cmd.c_str()) != 0;
    std::filesystem::remove(path);
  }
  return status;
}
