// Run records written by the tool, read back through the glyph store: a single-byte glyph must
// come out of FillSingleMap, a jamo piece out of FillHangulMap, cell for cell.
#include <gtest/gtest.h>

#include <string>

#include "CoveragePalette.h"
#include "GlyphBlend.h"
#include "GlyphItem.h"
#include "RunRecords.h"
#include "TovaBaseFont.h"
#include "TovaFontRenderer.h"

namespace {

const std::string kConf = std::string(TAV_SOURCE_DIR) + "/src/glyph/tavinel-fonts.conf";

TPaletteCells Cells(std::initializer_list<std::tuple<int, int, int>> ink) {
  TPaletteCells c{};
  for (auto [row, x, index] : ink) c[row * kGrid + x] = uint8_t(index);
  return c;
}

// An item whose single-byte glyph 'A' and whose initial piece 0 are the given cells; every other
// glyph and piece is empty and every map entry names piece 0.
std::vector<uint8_t> ItemWith(const TPaletteCells& cells) {
  TGlyphItemParts parts;
  parts.Singles['A' - 33] = cells;
  parts.SetCounts = {42, 38, 21};
  parts.SetNumbers = ContextSetNumbers();
  parts.Pieces[0] = {cells};
  parts.Pieces[1] = {TPaletteCells{}};
  parts.Pieces[2] = {TPaletteCells{}};
  parts.Maps[0].assign(42 * 19, 0);
  parts.Maps[1].assign(38 * 21, 0);
  parts.Maps[2].assign(21 * 27, 0);
  return WriteGlyphItem(parts);
}

}  // namespace

TEST(RunRecords, ExactBytesOfBothForms) {
  // Row 2: cells 3 and 5 with a gap; row 3 empty; row 4: cell 0.
  const TPaletteCells c = Cells({{2, 3, 7}, {2, 5, 9}, {4, 0, 1}});
  EXPECT_EQ(EncodeSingleRecord(c), (std::vector<uint8_t>{2, 4, 3, 5, 7, 0, 9, 0xFF, 0, 0, 0, 1}));
  EXPECT_EQ(EncodePieceRecord(c), (std::vector<uint8_t>{2, 3, 3, 3, 7, 0, 9, 0xFF, 0, 0, 1, 1}));
  EXPECT_EQ(EncodeSingleRecord(TPaletteCells{}), (std::vector<uint8_t>{1, 0}));
  EXPECT_EQ(EncodePieceRecord(TPaletteCells{}), (std::vector<uint8_t>{0, 0}));
}

TEST(RunRecords, ReadBackThroughTheGlyphStore) {
  TPaletteCells full, every;
  full.fill(64);
  for (int k = 0; k < kCells; ++k) every[k] = uint8_t(k % 256);
  const struct {
    const char* Name;
    TPaletteCells Cells;
  } cases[] = {
      {"empty", TPaletteCells{}},
      {"top-left corner", Cells({{0, 0, 3}})},
      {"bottom-right corner", Cells({{24, 24, 255}})},
      {"gaps inside a row and empty rows between",
       Cells({{1, 2, 5}, {1, 20, 6}, {7, 0, 200}, {7, 24, 201}})},
      {"full map", full},
      {"every palette index", every},
  };
  TTovaFontRenderer renderer(kConf);
  TTovaBaseFont store(2, &renderer);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<uint8_t> item = ItemWith(c.Cells);
    store.LoadGlyphData(item.data(), item.size());
    // The single-byte glyph is blended in white on a cleared map: each byte becomes 255 * c / 256.
    store.FillSingleMap('A');
    for (int r = 0; r < kGrid; ++r)
      for (int x = 0; x < kGrid; ++x) {
        const uint32_t p = CoveragePalette[c.Cells[r * kGrid + x]];
        uint32_t expect = 0;
        for (int b = 0; b < 3; ++b) expect |= (255 * ((p >> (8 * b)) & 255) / 256) << (8 * b);
        ASSERT_EQ(GlyphMap[r][x], expect) << "single, row " << r << " cell " << x;
      }
    // 가 (B0A1) is initial piece 0 | vowel piece 0 (empty): the piece itself.
    ASSERT_TRUE(store.FillHangulMap(0xB0A1));
    for (int r = 0; r < kGrid; ++r)
      for (int x = 0; x < kGrid; ++x)
        ASSERT_EQ(GlyphMap[r][x], CoveragePalette[c.Cells[r * kGrid + x]])
            << "piece, row " << r << " cell " << x;
  }
}
