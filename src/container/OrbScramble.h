#pragma once
// Checksum and byte scrambling of the resource container.
//
// The item list of a container is scrambled with a chained byte substitution whose table is
// grown from a 32-bit key. These routines are pure functions of their inputs; the reader and the
// writer both use them, so a container made by one is always readable by the other.

#include <array>
#include <cstddef>
#include <cstdint>

// The stored key word is the table's key combined with KeyMask; MixMask stirs the generator.
// A container can only be read with the two values it was made with.
inline constexpr uint32_t KeyMask = 0xC3A5E17Bu;
inline constexpr uint32_t MixMask = 0x5A3C96E1u;

// Typical keys fill the table in 1,000 to 5,000 steps; a few keys in a million fall into a cycle
// that never reaches every top byte. Those are refused long before this bound.
inline constexpr uint32_t MaxDescrambleSteps = 1000000;

struct TDescrambleTable {
  std::array<uint8_t, 256> Forward{};  // plain byte -> its substitute
  std::array<uint8_t, 256> Inverse{};  // substitute -> plain byte
};

// Sum := (Sum rotated left by one bit) + byte, on 32 bits.
uint32_t ContainerChecksum(const uint8_t* Data, size_t Size);

// Builds both tables from Key. Returns false when the generator does not meet all 256 top-byte
// values within MaxDescrambleSteps; the tables are then unusable.
bool BuildDescrambleTable(uint32_t Key, TDescrambleTable& Table);

// In place: each byte C becomes Inverse[Prev XOR C], Prev being the byte before it as stored.
void Descramble(uint8_t* Data, size_t Size, const TDescrambleTable& Table);
// The inverse step: each byte becomes Forward[plain] XOR the previous stored byte.
void Scramble(uint8_t* Data, size_t Size, const TDescrambleTable& Table);
