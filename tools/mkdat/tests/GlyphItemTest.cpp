// Whole glyph items written by the tool, read back by the glyph store: advances, the composition
// of every syllable from the maps and set numbers, and the list of font-drawn syllables.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <stdexcept>
#include <string>

#include "CoveragePalette.h"
#include "GlyphBlend.h"
#include "GlyphItem.h"
#include "Syllables.h"
#include "TovaBaseFont.h"
#include "TovaFontRenderer.h"

namespace {

const std::string kConf = std::string(TAV_SOURCE_DIR) + "/src/glyph/tavinel-fonts.conf";

// Places one block of up to 6 rows by 8 cells at a random top-left and clips it at the 25-cell
// edge, so a top of 22 gives only rows 22 to 24. About two in three cells of the block get a
// random palette index from 0 to 255; that index can be 0, so a chosen cell may still stay empty.
TPaletteCells RandomPiece(std::mt19937& rng) {
  TPaletteCells c{};
  const int top = int(rng() % 25), left = int(rng() % 25);
  for (int r = top; r < std::min(25, top + 6); ++r)
    for (int x = left; x < std::min(25, left + 8); ++x)
      if (rng() % 3) c[r * 25 + x] = uint8_t(rng() % 256);
  return c;
}

// Fills every part the writer needs with valid random data, so each syllable composes from pieces
// that exist.
TGlyphItemParts RandomParts(std::mt19937& rng) {
  TGlyphItemParts parts;
  // Advances run from 0 to 25.
  for (auto& a : parts.Advances) a = uint8_t(rng() % 26);
  for (auto& s : parts.Singles) s = RandomPiece(rng);
  parts.SetCounts = {42, 38, 21};
  parts.SetNumbers = ContextSetNumbers();
  // Each role's map holds one entry per set and jamo: 42 sets of 19 initials (798), 38 of 21
  // vowels (798) and 21 of 27 finals (567).
  const int entries[3] = {42 * 19, 38 * 21, 21 * 27};
  for (int r = 0; r < 3; ++r) {
    // Each role gets 255 pieces, and map entries are drawn from 0 to 254, so every entry names a
    // piece that exists.
    for (int p = 0; p < 255; ++p) parts.Pieces[r].push_back(RandomPiece(rng));
    for (int e = 0; e < entries[r]; ++e) parts.Maps[r].push_back(uint8_t(rng() % 255));
  }
  // The set drops repeats, so the loop runs until there are 1000 distinct syllables, and FontDrawn
  // comes out in ascending code order.
  std::set<uint16_t> listed;
  while (listed.size() < 1000) listed.insert(Syllables().Code[rng() % kSyllables]);
  parts.FontDrawn.assign(listed.begin(), listed.end());
  return parts;
}

}  // namespace

TEST(GlyphItem, EverySyllableComposesAsWritten) {
  std::mt19937 rng(5);
  const TGlyphItemParts parts = RandomParts(rng);
  const std::vector<uint8_t> item = WriteGlyphItem(parts);
  TTovaFontRenderer renderer(kConf);
  TTovaBaseFont store(3, &renderer);
  store.LoadGlyphData(item.data(), item.size());

  EXPECT_EQ(store.DesignSize(), 25);
  int32_t widths[256] = {};
  store.ScaleSingleWidths(widths, 25);
  // Advances cover the 98 codes from 32 to 129, held at index c - 32.
  for (int c = 32; c <= 129; ++c) EXPECT_EQ(widths[c], parts.Advances[c - 32]) << c;

  const std::set<uint16_t> listed(parts.FontDrawn.begin(), parts.FontDrawn.end());
  for (int s = 0; s < kSyllables; ++s) {
    const uint16_t code = Syllables().Code[s];
    ASSERT_EQ(store.IsListed(code), listed.count(code) == 1) << std::hex << code;
    // A listed syllable is drawn by the font rather than composed from the maps, so it has no
    // pieces to check.
    if (listed.count(code)) continue;
    // The pieces the item names for this syllable, straight from its set numbers and maps.
    const int i = InitialOf(s), v = VowelOf(s), f = FinalOf(s);
    const auto& sets = parts.SetNumbers;
    // Set numbers 0 to 20 choose the initial's set from the vowel without a final and 21 to 41
    // with one; 42 to 79 choose the vowel's set from the initial in the same way; 80 to 100 choose
    // the final's set from the vowel. For 가 (i 0, v 0, no final) the entry is Maps[0][sets[0] * 19
    // + 0].
    const int ci = parts.Maps[0][(f < 0 ? sets[v] : sets[21 + v]) * 19 + i];
    const int vi = parts.Maps[1][(f < 0 ? sets[42 + i] : sets[61 + i]) * 21 + v];
    const int fi = f < 0 ? -1 : parts.Maps[2][sets[80 + v] * 27 + f];
    ASSERT_TRUE(store.FillHangulMap(code));
    for (int k = 0; k < kCells; ++k) {
      // The reader ORs the palette colours of the pieces bit by bit instead of blending them.
      uint32_t expect =
          CoveragePalette[parts.Pieces[0][ci][k]] | CoveragePalette[parts.Pieces[1][vi][k]];
      if (fi >= 0) expect |= CoveragePalette[parts.Pieces[2][fi][k]];
      ASSERT_EQ(GlyphMap[k / 25][k % 25], expect) << "syllable " << s << " cell " << k;
    }
  }
}

TEST(GlyphItem, RefusesWhatTheFormatCannotHold) {
  std::mt19937 rng(7);
  TGlyphItemParts parts = RandomParts(rng);
  TGlyphItemParts tooMany = parts;
  // This gives 256 vowel pieces, one more than the 255 that RandomParts writes.
  tooMany.Pieces[1].push_back(TPaletteCells{});
  EXPECT_THROW(WriteGlyphItem(tooMany), std::invalid_argument);
  TGlyphItemParts shortMap = parts;
  // The final map is now 566 entries, one short of 21 * 27.
  shortMap.Maps[2].pop_back();
  EXPECT_THROW(WriteGlyphItem(shortMap), std::invalid_argument);
  TGlyphItemParts missing = parts;
  // Only 10 initial pieces are left while the map entries still name pieces up to 254.
  missing.Pieces[0].resize(10);
  EXPECT_THROW(WriteGlyphItem(missing), std::invalid_argument);
}
