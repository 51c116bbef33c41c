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
//
// Items are decompressed at once, or on demand: then the load checks the file and reads the item
// list only, and each item is decompressed the first time Items() asks for it, so that a reader
// needing two of six items pays for two. A bad stream is found then, not at the load.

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

  enum class TDecompress { AtLoad, OnDemand };

  TOrbEncryptionFile() = default;
  ~TOrbEncryptionFile() { Clear(); }
  TOrbEncryptionFile(const TOrbEncryptionFile&) = delete;
  TOrbEncryptionFile& operator=(const TOrbEncryptionFile&) = delete;

  // Replaces the items by those of the named container. Throws EBZDecompressionError or
  // EBZip2Error when an item's bzip2 data is bad; the items before it are kept.
  // OnDemand: only the checksum and the item list are read now (nothing is thrown); the rest
  // comes with Items().
  void LoadFromFile(const std::string& FileName, TDecompress When = TDecompress::AtLoad);
  // The same from a container already in memory.
  void LoadFromMemory(const void* Data, size_t Size, TDecompress When = TDecompress::AtLoad);

  int Count() const { return static_cast<int>(FItems.size()); }
  // nullptr when Index is outside 0 .. Count() - 1. On demand, the first call for an item
  // decompresses it: it throws EBZDecompressionError or EBZip2Error for bad bzip2 data (and again
  // at the next call), and gives nullptr for a stream cut short or larger than MaxItemSize.
  TOrbMemFile* Items(int Index) const;
  // Frees an item's decompressed bytes (kept elsewhere by then); a later Items() decompresses it
  // again on demand, and gives nullptr after a load AtLoad.
  void Release(int Index);
  void Clear();

 private:
  // Where an item's bzip2 stream lies in FPacked.
  struct TEntry {
    std::string Name;
    size_t Offset = 0;
    size_t Size = 0;
    bool Unusable = false;  // cut short or too large: no bytes to give
  };
  // Works in place on a writable copy of the whole file.
  void Load(uint8_t* Data, size_t Size, TDecompress When);
  static TBZResult Decompress(const uint8_t* Packed, size_t Size);

  mutable std::vector<std::unique_ptr<TOrbMemFile>> FItems;
  // On demand: the descrambled file and where each item lies in it.
  std::vector<uint8_t> FPacked;
  mutable std::vector<TEntry> FEntries;
};
