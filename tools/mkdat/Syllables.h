// The 11,172 modern Hangul syllables in Unicode order, with their jamo and their CP949 codes.
#pragma once

#include <array>
#include <cstdint>

constexpr int kInitials = 19, kVowels = 21, kFinals = 27;
constexpr int kSyllables = kInitials * kVowels * (kFinals + 1);  // 11172

// Syllable number s = (initial * 21 + vowel) * 28 + final + 1, final -1 meaning none: the Unicode
// order.
constexpr int SyllableIndex(int i, int v, int f) {
  return (i * kVowels + v) * (kFinals + 1) + f + 1;
}
constexpr int InitialOf(int s) {
  return s / ((kFinals + 1) * kVowels);
}
constexpr int VowelOf(int s) {
  return (s / (kFinals + 1)) % kVowels;
}
constexpr int FinalOf(int s) {
  return s % (kFinals + 1) - 1;
}
constexpr char32_t SyllableChar(int s) {
  return char32_t(0xAC00 + s);
}

struct TSyllableTable {
  std::array<uint16_t, kSyllables> Code{};  // CP949 code, lead * 256 + trail
  std::array<bool, kSyllables> IsKS{};      // one of the 2,350 syllables of KS X 1001
};

// Built once through the book loader's CP949 table; throws when a syllable has no code (no
// converter).
const TSyllableTable& Syllables();
