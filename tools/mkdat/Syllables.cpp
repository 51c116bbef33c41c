/*
 * Builds the syllable table once, under std::call_once, from each syllable's two-byte CP949 code.
 * KS X 1001 syllables are those with lead byte 0xB0 .. 0xC8 and trail byte 0xA1 .. 0xFE, which is
 * 25 x 94 = 2,350 codes.
 */
#include "Syllables.h"

#include <mutex>
#include <stdexcept>

#include "TovaEncoding.h"

const TSyllableTable& Syllables() {
  static TSyllableTable table;
  static std::once_flag once;
  std::call_once(once, [] {
    for (int s = 0; s < kSyllables; ++s) {
      uint8_t out[2];
      if (EncodeCp949(SyllableChar(s), out) != 2)
        throw std::runtime_error("a Hangul syllable has no CP949 code");
      table.Code[s] = uint16_t(out[0] << 8 | out[1]);
      table.IsKS[s] = out[0] >= 0xB0 && out[0] <= 0xC8 && out[1] >= 0xA1 && out[1] <= 0xFE;
    }
  });
  return table;
}
