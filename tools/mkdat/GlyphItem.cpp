/*
 * Writes one family's glyph parts as the item's bytes, and builds the table of context set numbers
 * the item carries. WriteGlyphItem checks every map against its set count and piece count before
 * it writes the counts, so malformed parts throw instead of producing bytes.
 */
#include "GlyphItem.h"

#include <stdexcept>

#include "ByteReader.h"

namespace {

// Entries per set for the initial, vowel and final roles; a role's map must hold its set count
// times this many.
constexpr int kJamoCount[3] = {19, 21, 27};

}  // namespace

// Slots 0..20 and 21..41 give vowel v the number v and 21 + v, slots 42..60 and 61..79 give
// initial i the number i and 19 + i, and slots 80..100 give vowel v the number v again.
std::array<uint8_t, 101> ContextSetNumbers() {
  std::array<uint8_t, 101> sets{};
  for (int v = 0; v < 21; ++v) {
    sets[v] = uint8_t(v);
    sets[21 + v] = uint8_t(21 + v);
    sets[80 + v] = uint8_t(v);
  }
  for (int i = 0; i < 19; ++i) {
    sets[42 + i] = uint8_t(i);
    sets[61 + i] = uint8_t(19 + i);
  }
  return sets;
}

std::vector<uint8_t> WriteGlyphItem(const TGlyphItemParts& Parts) {
  // Two zero bytes, then the design size, then the 98 advances for codes 32 .. 129.
  std::vector<uint8_t> out = {0, 0, Parts.DesignSize};
  out.insert(out.end(), Parts.Advances.begin(), Parts.Advances.end());

  std::vector<uint8_t> singles;
  for (const TPaletteCells& cells : Parts.Singles) {
    std::vector<uint8_t> rec = EncodeSingleRecord(cells);
    singles.insert(singles.end(), rec.begin(), rec.end());
  }
  // Each block of variable-length records is preceded by its total byte size, written by
  // AppendLE32, so a reader can step over it.
  AppendLE32(out, uint32_t(singles.size()));
  out.insert(out.end(), singles.begin(), singles.end());

  for (int r = 0; r < 3; ++r) {
    if (Parts.Pieces[r].size() > 255) throw std::invalid_argument("more than 255 pieces in a role");
    if (Parts.Maps[r].size() != size_t(Parts.SetCounts[r]) * kJamoCount[r])
      throw std::invalid_argument("a piece map does not match its set count");
    // A map byte equal to or beyond the role's piece count throws: with 40 pieces, bytes 0 .. 39
    // pass and 40 is rejected.
    for (uint8_t p : Parts.Maps[r])
      if (p >= Parts.Pieces[r].size()) throw std::invalid_argument("a map names a missing piece");
  }
  for (int r = 0; r < 3; ++r) out.push_back(Parts.SetCounts[r]);
  for (int r = 0; r < 3; ++r) out.push_back(uint8_t(Parts.Pieces[r].size()));
  // A zero byte follows the three set counts and three piece counts, ahead of the 101 set numbers.
  out.push_back(0);
  out.insert(out.end(), Parts.SetNumbers.begin(), Parts.SetNumbers.end());

  std::vector<uint8_t> pieces;
  for (int r = 0; r < 3; ++r)
    for (const TPaletteCells& cells : Parts.Pieces[r]) {
      std::vector<uint8_t> rec = EncodePieceRecord(cells);
      pieces.insert(pieces.end(), rec.begin(), rec.end());
    }
  AppendLE32(out, uint32_t(pieces.size()));
  out.insert(out.end(), pieces.begin(), pieces.end());
  for (int r = 0; r < 3; ++r) out.insert(out.end(), Parts.Maps[r].begin(), Parts.Maps[r].end());
  // Each font-drawn code takes two bytes, low byte first: 0xAC01 is written as 0x01, 0xAC.
  for (uint16_t code : Parts.FontDrawn) {
    out.push_back(uint8_t(code & 0xFF));
    out.push_back(uint8_t(code >> 8));
  }
  return out;
}
