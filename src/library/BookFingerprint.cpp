/*
 * Fingerprints a book by its byte size and an FNV-1a hash of at most its first HeadBytes bytes,
 * either from bytes already in memory or by reading only a regular file's head. Both paths hash
 * through HashHead, so the same book gives equal fingerprints either way.
 */
#include "BookFingerprint.h"

#include <cerrno>
#include <vector>

#include "InputFile.h"

uint64_t TBookFingerprint::HashHead(std::span<const uint8_t> Bytes) {
  // FNV-1a, 64 bits: enough to tell books of the same size apart.
  uint64_t hash = 14695981039346656037ull;
  const size_t count = Bytes.size() < HeadBytes ? Bytes.size() : HeadBytes;
  for (size_t i = 0; i < count; ++i) {
    hash ^= Bytes[i];
    hash *= 1099511628211ull;
  }
  return hash;
}

TBookFingerprint TBookFingerprint::Of(std::span<const uint8_t> Book) {
  return TBookFingerprint{static_cast<int64_t>(Book.size()), HashHead(Book)};
}

int TBookFingerprint::OfFile(const std::string& Path, TBookFingerprint& Result) {
  TInputFile file;
  if (const int err = file.Open(Path)) return err;
  if (!file.IsRegular()) return ENODEV;
  std::vector<uint8_t> head(HeadBytes);
  size_t got = 0;
  while (got < head.size()) {
    const std::ptrdiff_t n = file.Read(head.data() + got, head.size() - got);
    // On failure Read returns the errno value negated. It returns 0 at the end of a file shorter
    // than HeadBytes, which ends the loop with a partial head.
    if (n < 0) return static_cast<int>(-n);
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  Result.Size = static_cast<int64_t>(file.Size());
  Result.Head = HashHead(std::span<const uint8_t>(head.data(), got));
  return 0;
}
