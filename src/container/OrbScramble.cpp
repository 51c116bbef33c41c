/*
 * Pure helpers shared by writer and reader: a rotating checksum, a key-grown substitution table
 * and the chained substitution in both directions.
 */
#include "OrbScramble.h"

uint32_t ContainerChecksum(const uint8_t* Data, size_t Size) {
  uint32_t sum = 0;
  // Example: bytes 1, 2 give sum 1, then 1 rotated is 2, plus 2 is 4.
  for (size_t i = 0; i < Size; ++i) sum = ((sum << 1) | (sum >> 31)) + Data[i];
  return sum;
}

bool BuildDescrambleTable(uint32_t Key, TDescrambleTable& Table) {
  int forward[256];
  for (int& f : forward) f = -1;
  uint32_t x = Key;
  uint32_t p = Key;
  int j = 0;
  for (uint32_t step = 0; j < 256; ++step) {
    if (step == MaxDescrambleSteps) return false;
    x ^= (x ^ MixMask) + x;
    const uint32_t b = x >> 24;
    if (forward[b] < 0) {
      // Each top byte gets the next index at its first appearance, so Forward ends a permutation;
      // a repeat instead stirs x.
      forward[b] = j++;
    } else {
      x ^= ((p >> 1) ^ x) + x;
      p = x;
    }
  }
  for (int b = 0; b < 256; ++b) {
    Table.Forward[b] = static_cast<uint8_t>(forward[b]);
    Table.Inverse[forward[b]] = static_cast<uint8_t>(b);
  }
  return true;
}

void Descramble(uint8_t* Data, size_t Size, const TDescrambleTable& Table) {
  uint8_t prev = 0;
  for (size_t i = 0; i < Size; ++i) {
    const uint8_t c = Data[i];
    Data[i] = Table.Inverse[prev ^ c];
    // The stored byte chains the next, matching Scramble.
    prev = c;
  }
}

void Scramble(uint8_t* Data, size_t Size, const TDescrambleTable& Table) {
  uint8_t prev = 0;
  for (size_t i = 0; i < Size; ++i) {
    prev = Table.Forward[Data[i]] ^ prev;
    Data[i] = prev;
  }
}
