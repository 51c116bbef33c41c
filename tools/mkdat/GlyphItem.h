// The glyph item of one family, as the glyph store reads it: design size, single-byte advances and
// run records, jamo piece sets and pieces, and the list of syllables drawn from the font.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "RunRecords.h"

struct TGlyphItemParts {
  uint8_t DesignSize = 25;
  std::array<uint8_t, 98> Advances{};       // codes 32 .. 129, design pixels
  std::array<TPaletteCells, 97> Singles{};  // codes 33 .. 129
  // Set counts (initial, vowel, final) and the 101 set numbers.
  std::array<uint8_t, 3> SetCounts{};
  std::array<uint8_t, 101> SetNumbers{};
  std::array<std::vector<TPaletteCells>, 3> Pieces;  // initial, vowel, final; at most 255 each
  // Per role: piece number of each (set, jamo), set-major: sets x 19, 21, 27 entries.
  std::array<std::vector<uint8_t>, 3> Maps;
  std::vector<uint16_t> FontDrawn;  // codes drawn from the font instead of composed
};

// One set per context: the initial set is the vowel (plus 21 with a final), the vowel set the
// initial (plus 19 with a final), the final set the vowel.
std::array<uint8_t, 101> ContextSetNumbers();

// The item's bytes. Throws std::invalid_argument when a count or piece number does not fit the
// format (more than 255 pieces in a role, maps of the wrong size).
std::vector<uint8_t> WriteGlyphItem(const TGlyphItemParts& Parts);
