/*
 * Finds or builds a benchmark book: runs tav_bookgen once and keeps its output in the temp folder,
 * so later calls reuse the file.
 */
#pragma once
// The benchmark books: made once by tav_bookgen next to the benchmark, in the temp folder.

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

inline std::string BenchBook(int SizeMB, bool Utf8) {
  namespace fs = std::filesystem;
  // For example, BenchBook(10, true) gives tavinel_bench_10mb_utf8.txt.
  const fs::path path = fs::temp_directory_path() / ("tavinel_bench_" + std::to_string(SizeMB) +
                                                     "mb" + (Utf8 ? "_utf8" : "") + ".txt");
  std::error_code ec;
  // An empty file counts as missing and is generated again.
  if (fs::exists(path, ec) && fs::file_size(path, ec) > 0) return path.string();
  const std::string gen = std::string(TAV_BIN_DIR) + "/tav_bookgen";
  if (!fs::exists(gen, ec)) throw std::runtime_error("tav_bookgen is not built: " + gen);
  // The generator writes to a .part file that is renamed only after it succeeds, so a failed run
  // never leaves a book here that the size check would accept.
  const std::string tmp = path.string() + ".part";
  const std::string cmd = "'" + gen + "' '" + tmp + "' " + std::to_string(SizeMB) +
                          (Utf8 ? " --utf8" : "") + " > /dev/null";
  if (std::system(cmd.c_str()) != 0) throw std::runtime_error("tav_bookgen failed: " + cmd);
  fs::rename(tmp, path);
  return path.string();
}
