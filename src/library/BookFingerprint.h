// A book's fingerprint: its size and a hash of its first 64 KiB. The library finds a book again by
// it when the book's path has changed (moved or renamed), so the hash only needs to tell books
// apart, not to resist anyone.
#pragma once

#include <cstdint>
#include <span>
#include <string>

struct TBookFingerprint {
  int64_t Size = 0;   // bytes
  uint64_t Head = 0;  // hash of the first HeadBytes bytes (all of a shorter book)

  static constexpr size_t HeadBytes = 64 * 1024;

  bool operator==(const TBookFingerprint&) const = default;

  // The hash of the head of a book (at most HeadBytes of Bytes are looked at).
  static uint64_t HashHead(std::span<const uint8_t> Bytes);
  // The fingerprint of a book already in memory.
  static TBookFingerprint Of(std::span<const uint8_t> Book);
  // Reads the head of the regular file Path (never waits on a FIFO); 0 or the errno value (a folder
  // gives EISDIR, anything else that is not a regular file ENODEV).
  static int OfFile(const std::string& Path, TBookFingerprint& Result);
};
