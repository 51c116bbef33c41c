// Hangul code conversion: the Korean double-byte code (KS X 1001 plus the extended syllables of
// code page 949) to Johab, and Johab fields to jamo indices.
//
// A Johab code has bit 15 set, the initial field in bits 14..10, the vowel field in bits 9..5 and
// the final field in bits 4..0. Jamo indices follow the standard order (19 initials, 21 vowels, 27
// finals); -1 marks a fill code, or "no final".
#pragma once

#include <array>
#include <cstdint>

// Johab field value -> jamo index (-1: fill code or no jamo).
inline constexpr std::array<int8_t, 32> ChoIndex = {-1, -1, 0,  1,  2,  3,  4,  5,  6,  7,  8,
                                                    9,  10, 11, 12, 13, 14, 15, 16, 17, 18, -1,
                                                    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
inline constexpr std::array<int8_t, 32> JungIndex = {-1, -1, -1, 0,  1,  2,  3,  4,  -1, -1, 5,
                                                     6,  7,  8,  9,  10, -1, -1, 11, 12, 13, 14,
                                                     15, 16, -1, -1, 17, 18, 19, 20, -1, -1};
inline constexpr std::array<int8_t, 32> JongIndex = {-1, -1, 0,  1,  2,  3,  4,  5,  6,  7,  8,
                                                     9,  10, 11, 12, 13, 14, 15, -1, 16, 17, 18,
                                                     19, 20, 21, 22, 23, 24, 25, 26, -1, -1};

// The Johab code of the syllable with initial i (0..18), vowel v (0..20) and final f (0..26, or -1
// for none).
constexpr uint16_t JohabOf(int i, int v, int f) {
  // The inverse of JungIndex: the vowel fields skip 8, 9, 16, 17, 24 and 25.
  const int vowelField = v < 5 ? v + 3 : v < 11 ? v + 5 : v < 17 ? v + 7 : v + 9;
  const int finalField = f < 0 ? 1 : (f <= 15 ? f + 2 : f + 3);
  return uint16_t(0x8000 + (i + 2) * 1024 + vowelField * 32 + finalField);
}

// Syllable number s = code point - 0xAC00 = (i * 21 + v) * 28 + (f + 1).
constexpr uint16_t JohabOfSyllableNumber(int s) {
  return JohabOf(s / (21 * 28), (s / 28) % 21, s % 28 - 1);
}

// Johab codes of the 2,350 syllables of the KS X 1001 block (lead 0xB0 + k / 94, trail 0xA1 + k %
// 94).
extern const std::array<uint16_t, 2350> WansungToJohab;
// Johab codes of the 8,822 syllables of the extended block (leads 0x81..0xC6), in code order.
extern const std::array<uint16_t, 8822> UhcToJohab;

// Index of a code of the extended block into UhcToJohab, or -1 when the code has none. The rule
// counts trails 0x41..0x5A, 0x61..0x7A, then 0x81..0xFE; leads 0x81..0xA0 hold 178 syllables,
// 0xA1..0xC5 hold 84 and 0xC6 holds 18.
int CodeToUhcIndex(uint16_t Code);

// Johab code of a double-byte syllable code, or 0 when the code is no syllable of either block.
uint16_t CodeToJohab(uint16_t Code);
