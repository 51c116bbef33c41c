#pragma once
// Makes a resource container from named items: the inverse of TOrbEncryptionFile's read.
// The same items and key word always give the same bytes.

#include <cstdint>
#include <string>
#include <vector>

struct TOrbContainerItem {
  std::string Name;           // must not contain a 0 byte
  std::vector<uint8_t> Data;  // uncompressed
};

// Key word stored in the file (the table's key is this XOR KeyMask). Throws std::invalid_argument
// for a key word whose table cannot be built, or a name holding a 0 byte; EBZip2Error when
// compressing fails.
std::vector<uint8_t> WriteContainer(const std::vector<TOrbContainerItem>& Items, uint32_t KeyWord);

// Writes WriteContainer's bytes to a file; throws std::runtime_error naming the file on failure.
void WriteContainerFile(const std::string& FileName, const std::vector<TOrbContainerItem>& Items,
                        uint32_t KeyWord);

// A key word that gives a usable table (the one the reader's own build uses).
inline constexpr uint32_t DefaultContainerKeyWord = 0x7A5E1C0Du;
