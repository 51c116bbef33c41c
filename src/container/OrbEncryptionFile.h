#pragma once
// Reader of the resource container: a checksummed file whose item list is scrambled with a
// key-derived byte substitution and whose items are bzip2 streams.
//
// File layout (little-endian): checksum of bytes 4 .. end, key word, then the scrambled item list:
// per item a 0-terminated name, a 32-bit signed size and that many bytes of one bzip2 stream.
//
// The reader owns its items; Items() hands out borrowed pointers that die with the next load,
// Clear or the reader itself. A file that is missing, short, changed or made with another key
// simply gives no items; a malformed item list stops the read at the bad item and keeps the items
// before it. Nothing is ever read outside the file's bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "OrbMemFile.h"

class TOrbEncryptionFile {
 public:
  // No item is allowed to decompress to more than this (bytes); a larger one stops the read.
  static constexpr size_t MaxItemSize = 64u << 20;

  TOrbEncryptionFile() = default;
  ~TOrbEncryptionFile() { Clear(); }
  TOrbEncryptionFile(const TOrbEncryptionFile&) = delete;
  TOrbEncryptionFile& operator=(const TOrbEncryptionFile&) = delete;

  // Replaces the items by those of the named container. Throws EBZDecompressionError or
  // EBZip2Error when an item's bzip2 data is bad; the items before it are kept.
  void LoadFromFile(const std::string& FileName);
  // The same from a container already in memory.
  void LoadFromMemory(const void* Data, size_t Size);

  int Count() const { return static_cast<int>(FItems.size()); }
  // nullptr when Index is outside 0 .. Count() - 1.
  TOrbMemFile* Items(int Index) const;
  void Clear() { FItems.clear(); }

 private:
  // Works in place on a writable copy of the whole file.
  void Load(uint8_t* Data, size_t Size);

  std::vector<std::unique_ptr<TOrbMemFile>> FItems;
};
