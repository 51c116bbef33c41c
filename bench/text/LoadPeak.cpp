// Loads one book in a fresh process and prints the peak resident memory the load added.
//
//   tav_text_loadpeak [BOOK]      (default: the 10 MB benchmark book)
//
// Goal: peak during the load <= 4 x the file size + 16 MB.
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>

#include "BenchBooks.h"
#include "TovaText.h"

static long MaxRssKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : BenchBook(10, false);
  const double mb = 1024.0 * 1024.0;
  const long before = MaxRssKiB();
  TTovaText text;
  const int64_t size = text.LoadFromFile(path);
  const long after = MaxRssKiB();
  const double added = static_cast<double>(after - before) * 1024.0;
  const double budget = 4.0 * static_cast<double>(size) + 16 * mb;
  std::printf("file %s\nsize %.2f MB, %d paragraphs\n", path.c_str(),
              static_cast<double>(size) / mb, text.ParagraphCount());
  std::printf(
      "peak RSS before %.2f MB, after %.2f MB, added by the load %.2f MB = %.2f x file size\n",
      static_cast<double>(before) * 1024 / mb, static_cast<double>(after) * 1024 / mb, added / mb,
      added / static_cast<double>(size ? size : 1));
  std::printf("budget 4 x size + 16 MB = %.2f MB: %s\n", budget / mb,
              added <= budget ? "within" : "OVER");
  return added <= budget ? 0 : 1;
}
