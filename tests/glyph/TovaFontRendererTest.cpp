// The rasteriser: FreeType on the 76 x 76 surface, the reduction, the palette.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "CoveragePalette.h"
#include "GlyphEngine.h"
#include "TovaFontRenderer.h"

namespace {

class Renderer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitGlyphEngine(); }
  static void TearDownTestSuite() { DoneGlyphEngine(); }
  TTovaFontRenderer& R = FontRenderer();
};

int InkOf(const TTovaFontRenderer& R) {
  int ink = 0;
  for (int k = 0; k < 76 * 76; ++k) ink += R.SurfaceBits()[k] == 0;
  return ink;
}

// Five consecutive subpixel columns whose every source pixel is ink give 255 each, and the byte at
// their centre collects 81 + 2 * 63 + 2 * 22 = 251.
TEST_F(Renderer, FullyInkedAreaGives251AtTheFilterCentre) {
  std::vector<uint8_t> surface(76 * 76, 255);
  for (int y = 0; y < 76; ++y)
    for (int x = 20; x < 40; ++x) surface[y * 76 + x] = 0;
  std::vector<uint32_t> cells(25 * 25);
  R.ReduceSurface(surface.data(), 25, cells.data());
  // Subpixel columns 21 .. 38 see only ink; subpixel 27 is byte 1 of cell 9, with 25 .. 29 all
  // full.
  for (int y = 0; y < 25; ++y) {
    EXPECT_EQ((cells[y * 25 + 9] >> 8) & 255, 251u) << y;
    EXPECT_EQ(cells[y * 25 + 0], 0u);
    EXPECT_EQ(cells[y * 25 + 24], 0u);
  }
  // The block is the caller's: a narrower width is the same rows cut short.
  std::vector<uint32_t> narrow(25 * 10);
  R.ReduceSurface(surface.data(), 10, narrow.data());
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 9; ++x) EXPECT_EQ(narrow[y * 10 + x], cells[y * 25 + x]);
}

// The reduction written out the plain way: every (row entry, column entry) pair of the two tables,
// the saturating threshold and the five-tap spread in byte additions.
std::vector<uint32_t> PlainReduce(const TTovaFontRenderer& R, const uint8_t* S, int Width) {
  uint8_t rows[25][79] = {};
  for (int i = 0; i < 25; ++i)
    for (int j = 0; j < 3 * Width; ++j) {
      int acc = 0;
      for (const TClusterEntry& v : R.VertTable()[i])
        for (const TClusterEntry& h : R.HorzTable()[j])
          if (S[v.SourceIndex * 76 + h.SourceIndex] == 0) acc += h.Weight * v.Weight * 400;
      const int a = acc >= 0xFF0000 ? 255 : acc / 65536;
      const int spread[5] = {a * 9 / 100, a * 25 / 100, a * 32 / 100, a * 25 / 100, a * 9 / 100};
      for (int k = 0; k < 5; ++k) rows[i][j + k] = uint8_t(rows[i][j + k] + spread[k]);
    }
  std::vector<uint32_t> out(25 * size_t(Width));
  for (int i = 0; i < 25; ++i)
    for (int x = 0; x < Width; ++x)
      out[i * Width + x] = rows[i][2 + 3 * x] | rows[i][3 + 3 * x] << 8 | rows[i][4 + 3 * x] << 16;
  return out;
}

TEST_F(Renderer, ReductionMatchesThePlainSumOverBothTables) {
  std::mt19937 rng(5);
  std::vector<uint8_t> surface(76 * 76);
  for (int round = 0; round < 40; ++round) {
    const int density = 1 + int(rng() % 8);  // from nearly empty to mostly ink
    for (uint8_t& b : surface) b = (int(rng() % 8) < density) ? 0 : 255;
    if (round % 5 == 0)
      for (int y = 0; y < 76; ++y)
        if (rng() % 2) std::fill(surface.begin() + y * 76, surface.begin() + y * 76 + 76, 255);
    const int width = 1 + int(rng() % 25);
    std::vector<uint32_t> cells(25 * size_t(width));
    R.ReduceSurface(surface.data(), width, cells.data());
    ASSERT_EQ(cells, PlainReduce(R, surface.data(), width)) << round;
  }
  R.SelectFamily(4);
  for (uint16_t code : {uint16_t(0xB6CB), uint16_t(0xCAA1), uint16_t('W')}) {
    const int width = DesignAdvance(R.DrawCodeToSurface(code));
    std::vector<uint32_t> cells(25 * size_t(width));
    R.ReduceSurface(R.SurfaceBits(), width, cells.data());
    EXPECT_EQ(cells, PlainReduce(R, R.SurfaceBits(), width)) << std::hex << code;
  }
}

TEST_F(Renderer, SpaceAndNonCharactersGiveEmptyBlocks) {
  R.SelectFamily(1);
  for (uint16_t code : {uint16_t(0x20), uint16_t(0xA1A1) /* ideographic space */}) {
    auto block = R.RenderGlyph(code, 25);
    ASSERT_TRUE(block);
    for (int k = 0; k < 625; ++k) EXPECT_EQ(block[k], 0u) << std::hex << code;
  }
  EXPECT_EQ(R.RenderGlyph(0xB0A1, 0), nullptr);
  // Not characters of the code page: no ink, no advance.
  for (uint16_t code : {uint16_t(0xC9A1), uint16_t(0x80FF), uint16_t(0xFFFF), uint16_t(0xA2E8)}) {
    EXPECT_EQ(R.DrawCodeToSurface(code), 0) << std::hex << code;
    EXPECT_EQ(InkOf(R), 0) << std::hex << code;
  }
}

// Each family resolves to a face that has Hangul, Hanja and symbols, draws them inside the surface
// and measures a syllable as a full em.
TEST_F(Renderer, EveryFamilyDrawsEveryScriptInsideTheSurface) {
  // LexiGulim (굴림) sets its syllables 0.93 em apart; the others a full em.
  const int syllableAdvance[5] = {0, 76, 76, 71, 76};
  for (int family = 1; family <= 4; ++family) {
    R.SelectFamily(uint8_t(family));
    EXPECT_EQ(R.BaselineRow(), 61) << family;
    EXPECT_EQ(R.CodeAdvance(0xB0A1), syllableAdvance[family]) << family;  // 가
    for (uint16_t code : {uint16_t(0xC7D1), uint16_t(0xCAA1), uint16_t(0xA1D8), uint16_t(0x8C63),
                          uint16_t('g'), uint16_t(0x80)}) {
      R.DrawCodeToSurface(code);
      EXPECT_GT(InkOf(R), 50) << family << " " << std::hex << code;
      if (code >= 0x8000 && code != 0xA1D8) {
        // No syllable or Hanja reaches the surface's edge rows: nothing was clipped.
        for (int x = 0; x < 76; ++x) {
          EXPECT_NE(R.SurfaceBits()[x], 0) << family << " " << std::hex << code;
          EXPECT_NE(R.SurfaceBits()[75 * 76 + x], 0) << family << " " << std::hex << code;
        }
      }
    }
  }
}

TEST_F(Renderer, DesignAdvanceRoundsToEven) {
  EXPECT_EQ(DesignAdvance(76), 25);
  EXPECT_EQ(DesignAdvance(38), 13);  // 12.67
  EXPECT_EQ(DesignAdvance(37), 12);  // 12.33
  EXPECT_EQ(DesignAdvance(0), 0);
}

// A rendered syllable: a real shape in the grid, with full coverage inside strokes and nothing in
// the cells the advance does not reach.
TEST_F(Renderer, RenderedSyllableHasSolidStrokesAndCleanMargins) {
  R.SelectFamily(2);
  auto block = R.RenderGlyph(0xC7D1, 25);  // 한
  ASSERT_TRUE(block);
  int full = 0, partial = 0;
  for (int k = 0; k < 625; ++k)
    for (int b = 0; b < 24; b += 8) {
      const uint32_t v = (block[k] >> b) & 255;
      full += v >= 240;
      partial += v > 0 && v < 240;
    }
  EXPECT_GT(full, 100);
  EXPECT_GT(partial, 50);
  // The same surface reduced again gives the same block: the reduction keeps no state.
  std::vector<uint32_t> again(625);
  R.ReduceSurface(R.SurfaceBits(), 25, again.data());
  EXPECT_EQ(std::memcmp(again.data(), block.get(), 625 * 4), 0);
}

TEST(CoveragePaletteTable, FixedRowsAndNearestIndex) {
  struct Case {
    int Index;
    int L, M, R;
  };
  const Case fixed[] = {{0, 0, 0, 0},       {1, 3, 1, 3},         {2, 0, 18, 68},
                        {3, 144, 210, 244}, {4, 242, 208, 143},   {64, 252, 252, 252},
                        {122, 75, 75, 75},  {172, 236, 236, 236}, {255, 2, 7, 224}};
  for (const Case& c : fixed)
    EXPECT_EQ(CoveragePalette[c.Index], uint32_t(c.L | c.M << 8 | c.R << 16)) << c.Index;
  // Every entry is distinct and is its own nearest index; byte 3 is always 0.
  for (int k = 0; k < 256; ++k) {
    EXPECT_EQ(CoveragePalette[k] >> 24, 0u);
    EXPECT_EQ(NearestPaletteIndex(CoveragePalette[k]), k) << k;
    EXPECT_EQ(NearestPaletteIndex(CoveragePalette[k] | 0xAB000000u), k) << k;
  }
  EXPECT_EQ(NearestPaletteIndex(0), 0);
  EXPECT_EQ(NearestPaletteIndex(0xFFFFFF), 64);  // (255,255,255) is nearest to (252,252,252)
}

}  // namespace
