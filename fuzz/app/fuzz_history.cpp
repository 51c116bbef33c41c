// The reading history file: any bytes as History.dat, then a lookup and a store of the book its
// first two lines name (so the fuzzer reaches both a matching and a new record). After the store
// the book's record must be found with the stored position, and no other line may be lost.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ReadingHistory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const std::string path = "/tmp/tav_fuzz_history_" + std::to_string(::getpid()) + ".dat";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));

  std::vector<std::string> before;
  if (!TReadingHistory::ReadLines(path, before)) __builtin_trap();
  const std::string book = before.empty() ? "/books/a.txt" : before[0];
  const auto size = before.size() > 1 ? TReadingHistory::ParseDecimal(before[1]) : std::nullopt;
  const int64_t fileSize = size ? *size : 12345;
  const auto found = TReadingHistory::Lookup(path, book, fileSize);
  if (found && (found->ParagraphIndex < 0 || found->Offset < 0)) __builtin_trap();

  const THistoryPosition stored{7, 3};
  if (!TReadingHistory::Store(path, book, fileSize, stored)) __builtin_trap();
  const auto again = TReadingHistory::Lookup(path, book, fileSize);
  if (!again || again->ParagraphIndex != 7 || again->Offset != 3) __builtin_trap();
  std::vector<std::string> after;
  if (!TReadingHistory::ReadLines(path, after)) __builtin_trap();
  const bool updated = TReadingHistory::FindRecord(before, book, fileSize) >= 0;
  if (after.size() != before.size() + (updated ? 0 : 4)) __builtin_trap();
  std::remove(path.c_str());
  return 0;
}
