// The font: sizes, widths, routing of double-byte codes, walking text, clipping at the image edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "GlyphEngine.h"
#include "GlyphItemBuilder.h"
#include "OrbDIB32.h"
#include "TovaBaseFont.h"
#include "TovaFont.h"

namespace {

// Composed syllables draw one full cell at (0, 0) of the grid; single-byte glyphs fill their first
// row; every advance is 10 design pixels, the space 7.
TGlyphItemBuilder FontItem() {
  TGlyphItemBuilder b;
  b.Initials.push_back(PieceRecord(0, {{0, {64}}}));
  b.Vowels.push_back(PieceRecord(0, {}));
  b.Finals.push_back(PieceRecord(0, {}));
  for (int c = 33; c <= 129; ++c) b.Singles[c - 33] = SingleRecord(0, {{0, {64, 64, 64, 64, 64}}});
  b.Advances.fill(10);
  b.Advances[0] = 7;
  return b;
}

class Font : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitGlyphEngine();
    const std::vector<uint8_t> item = FontItem().Build();
    BaseFonts(1).LoadGlyphData(item.data(), item.size());
  }
  static void TearDownTestSuite() { DoneGlyphEngine(); }

  static TOrbDIB32& Image(TOrbDIB32& Dib, int W, int H, uint32_t Fill) {
    Dib.SetSize(W, H);
    for (int k = 0; k < W * H; ++k) Dib.Bits()[k] = Fill;
    return Dib;
  }
};

TEST_F(Font, PointsToPixelsAndScale) {
  TTovaFont f;
  f.SetFamily(1);
  const int table[][2] = {{12, 16}, {14, 19}, {15, 20}, {16, 21}, {17, 23}, {18, 24}, {19, 25}};
  for (const auto& row : table) {
    f.SetSize(row[0]);
    EXPECT_EQ(f.FontSize(), row[0]);
    EXPECT_EQ(f.PixelSize(), row[1]) << row[0];
  }
  f.SetSize(19);
  EXPECT_EQ(f.Scale(), 1.0f);
  EXPECT_EQ(f.CharWidths()[int('A')], 10);
  EXPECT_EQ(f.WideCharWidth(0xB0A1), 25);  // 가 is a full em in 바탕
  f.SetSize(14);
  EXPECT_EQ(f.Scale(), 0.76f);
  EXPECT_EQ(f.WideCharWidth(0xB0A1), 19);
  EXPECT_EQ(f.CharWidths()[int('A')], 8);  // 7.6
  EXPECT_EQ(f.CharWidths()[32], 5);        // 5.32
  EXPECT_EQ(f.CharWidths()[130], f.CharWidths()[128]);
  EXPECT_EQ(f.CharWidths()[132], 0);
  EXPECT_EQ(f.WideCharWidth(0x0041), 0);
}

TEST_F(Font, FamilyAndColourSetters) {
  TTovaFont f;
  EXPECT_EQ(f.WideCharWidth(0xB0A1), 0);  // no family yet
  f.SetSize(14);                          // kept until a family comes
  f.SetColor(0);
  EXPECT_EQ(f.Pixel(), 0u);  // the colour was already 0
  f.SetFamily(1);
  EXPECT_EQ(f.CharWidths()[int('A')], 8);
  f.SetFamily(0);
  f.SetFamily(5);
  EXPECT_EQ(f.Family(), 1);
  f.SetColor(0x00E9FDFF);
  EXPECT_EQ(f.Pixel(), 0xFFFFFDE9u);
  f.SetColor(0xAB00FF00);
  EXPECT_EQ(f.Pixel(), 0xFF00FF00u);
  // A family whose store has no item has no widths and composes nothing, but does not fail.
  TTovaFont empty;
  empty.SetFamily(2);
  empty.SetSize(19);
  EXPECT_EQ(empty.WideCharWidth(0xB0A1), 0);
  TOrbDIB32 dib;
  Image(dib, 30, 30, 0xFFFFFFFF);
  empty.DrawText(dib, 0, 0,
                 "\xB0\xA1"
                 "A");
}

// Symbols and Hanja go to the font, everything else to composition (which sends listed codes to
// the font itself).
TEST_F(Font, DoubleByteRouting) {
  struct Case {
    uint16_t Code;
    bool Font;
  };
  const Case cases[] = {
      {0xB0A1, false},  // 가
      {0x8141, false},  // 갂, extended block
      {0xA1A0, false},  // 줎: lead in the symbol rows, but a Hangul trail
      {0xC8FE, false},  // 힝
      {0xA1D8, true},   // ※
      {0xA4A1, true},   // ㄱ, a compatibility jamo
      {0xCAA1, true},   // 伽, the first Hanja
      {0xACF1, true},   // the last character of the symbol rows (Cyrillic)
      {0xFDFE, true},   // last Hanja
      {0xADA1, false},  // an empty row: composition, which finds no syllable
  };
  TTovaFont f;
  f.SetFamily(1);
  f.SetSize(19);
  TTovaBaseFont& store = BaseFonts(1);
  for (const Case& c : cases) {
    EXPECT_EQ(TTovaFont::IsFontRouted(c.Code), c.Font) << std::hex << c.Code;
    TOrbDIB32 viaFont, viaGdi, viaHangul;
    Image(viaFont, 30, 30, 0xFFFFFFFF);
    Image(viaGdi, 30, 30, 0xFFFFFFFF);
    Image(viaHangul, 30, 30, 0xFFFFFFFF);
    const int w = f.WideCharWidth(c.Code);
    // Each route from a fresh store: once the font route has rendered a code, the store keeps its
    // block and serves the code from it on every route.
    const std::vector<uint8_t> item = FontItem().Build();
    store.LoadGlyphData(item.data(), item.size());
    store.DrawHangulGlyph({viaHangul.Bits(), 30, 30, 2, 2}, f.Pixel(), 25, w, c.Code);
    store.LoadGlyphData(item.data(), item.size());
    store.DrawGdiGlyph({viaGdi.Bits(), 30, 30, 2, 2}, f.Pixel(), 25, w, c.Code);
    store.LoadGlyphData(item.data(), item.size());
    f.DrawWideChar(viaFont, 2, 2, c.Code);
    const auto pixels = [](const TOrbDIB32& d) {
      return std::vector<uint32_t>(d.Bits(), d.Bits() + 900);
    };
    EXPECT_EQ(pixels(viaFont), pixels(c.Font ? viaGdi : viaHangul)) << std::hex << c.Code;
    if (c.Code == 0xADA1) {
      // No character on either route: nothing drawn at all.
      EXPECT_EQ(pixels(viaFont), std::vector<uint32_t>(900, 0xFFFFFFFF));
      continue;
    }
    ASSERT_NE(pixels(viaGdi), pixels(viaHangul)) << std::hex << c.Code;
  }
}

// "Build 140": eight glyph boxes, the space skipped by its own advance. A box darkens the fourth
// byte of every pixel it covers (255 -> 254), which shows where boxes were drawn.
TEST_F(Font, DrawTextWalksBytesAndAdvances) {
  TTovaFont f;
  f.SetFamily(1);
  f.SetSize(19);  // scale 1: advances 10, space 7
  TOrbDIB32 dib;
  Image(dib, 120, 30, 0xFFFFFFFF);
  f.DrawText(dib, 0, 0, "Build 140");
  std::string boxes;
  for (int x = 0; x < 100; ++x) boxes += (dib.Bits()[10 * 120 + x] >> 24) == 0xFE ? '#' : '.';
  EXPECT_EQ(boxes, std::string(50, '#') + std::string(7, '.') + std::string(30, '#') +
                       std::string(13, '.'));

  // A lone lead byte at the end stops the walk; a wide character advances by its own width.
  Image(dib, 120, 30, 0xFFFFFFFF);
  f.DrawText(dib, 0, 0,
             "A\xB0\xA1"
             "A\xB0");
  boxes.clear();
  for (int x = 0; x < 60; ++x) boxes += (dib.Bits()[10 * 120 + x] >> 24) == 0xFE ? '#' : '.';
  EXPECT_EQ(boxes, std::string(45, '#') + std::string(15, '.'));
}

// Text running off the right and bottom edges is clipped: nothing wraps into the next row, nothing
// is written past the image.
TEST_F(Font, GlyphsAtTheImageEdgesAreClipped) {
  TTovaFont f;
  f.SetFamily(1);
  f.SetSize(19);
  f.SetColor(0);
  TOrbDIB32 dib;
  Image(dib, 40, 40, 0xFFFFFFFF);
  f.DrawText(dib, 25, 0, "AAAA");
  f.DrawText(dib, -15, 30, "\xB0\xA1\xCA\xA1");  // 가 composed, 伽 from the font
  f.DrawWideChar(dib, -30, -30, 0xCAA1);
  f.DrawWideChar(dib, 39, 39, 0xB0A1);
  for (int y = 1; y < 25; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(dib.Bits()[y * 40 + x], 0xFFFFFFFFu) << x << "," << y;
  EXPECT_EQ(dib.Bits()[39 * 40 + 39] >> 24, 0xFEu);
}

// Without a started engine a font cannot take a family: a clear error, not a crash.
// An item whose pieces and single-byte glyphs all differ, so that a glyph kept for the wrong code,
// size or family shows.
TGlyphItemBuilder VariedItem(uint32_t Seed) {
  std::mt19937 rng(Seed);
  auto rows = [&](int Count) {
    std::vector<TRunRow> out;
    for (int r = 0; r < Count; ++r) {
      TRunRow row;
      row.X0 = int(rng() % 12);
      const int n = int(rng() % 13);
      for (int c = 0; c < n; ++c) row.Cells.push_back(uint8_t(rng()));
      out.push_back(row);
    }
    return out;
  };
  TGlyphItemBuilder b;
  for (int i = 0; i < 19; ++i) b.Initials.push_back(PieceRecord(int(rng() % 10), rows(12)));
  for (int v = 0; v < 21; ++v) b.Vowels.push_back(PieceRecord(int(rng() % 10), rows(14)));
  for (int f = 0; f < 27; ++f) b.Finals.push_back(PieceRecord(14 + int(rng() % 5), rows(6)));
  for (int k = 0; k < 19; ++k) b.InitialMap.push_back(uint8_t(k));
  for (int k = 0; k < 21; ++k) b.VowelMap.push_back(uint8_t(k));
  for (int k = 0; k < 27; ++k) b.FinalMap.push_back(uint8_t(k));
  for (int c = 33; c <= 129; ++c) b.Singles[c - 33] = SingleRecord(int(rng() % 8), rows(10));
  for (auto& a : b.Advances) a = uint8_t(6 + rng() % 20);
  return b;
}

// Kept glyphs: a font that keeps its stretched glyphs draws exactly what a font that stretches
// every glyph draws, through repeated codes, colour changes, boxes clipped at the image edges, more
// glyphs than the cache holds (the least recently used go), size and family changes, a syllable
// first rendered through the font, and new glyph data.
TEST_F(Font, KeptGlyphsDrawTheSameBits) {
  for (int family : {2, 3}) {
    const std::vector<uint8_t> item = VariedItem(uint32_t(family)).Build();
    BaseFonts(family).LoadGlyphData(item.data(), item.size());
  }
  TTovaFont kept, plain;
  plain.SetGlyphCache(false);
  ASSERT_TRUE(kept.GlyphCache());
  std::vector<uint16_t> codes;
  for (int lead = 0xB0; lead <= 0xC8; ++lead)
    for (int trail = 0xA1; trail <= 0xFE; ++trail) codes.push_back(uint16_t(lead << 8 | trail));
  for (uint16_t c : {0x8141, 0x8C63, 0xCAA1, 0xCAA2, 0xA1D8, 0xA4A1}) codes.push_back(c);
  std::mt19937 rng(11);
  TOrbDIB32 a, b;
  Image(a, 400, 300, 0);
  Image(b, 400, 300, 0);
  for (int k = 0; k < 400 * 300; ++k) a.Bits()[k] = b.Bits()[k] = rng();
  // Draws Count random glyphs (two-byte codes, and single bytes 32 .. 130) with both fonts.
  auto drawBoth = [&](int Count) {
    for (int n = 0; n < Count; ++n) {
      const int x = int(rng() % 420) - 10, y = int(rng() % 320) - 10;
      if (n % 50 == 0) {
        const TColor colour = rng() & 0xFFFFFF;
        kept.SetColor(colour);
        plain.SetColor(colour);
      }
      if (rng() % 5 == 0) {
        const uint8_t ch = uint8_t(32 + rng() % 99);
        kept.DrawChar(a, x, y, ch);
        plain.DrawChar(b, x, y, ch);
      } else {
        // Mostly a few hundred syllables again and again, as text does.
        const uint16_t code = codes[rng() % 4 == 0 ? rng() % codes.size() : rng() % 300];
        kept.DrawWideChar(a, x, y, code);
        plain.DrawWideChar(b, x, y, code);
      }
    }
  };
  const auto same = [&] { return std::equal(a.Bits(), a.Bits() + 400 * 300, b.Bits()); };
  for (int family : {2, 3}) {
    kept.SetFamily(uint8_t(family));
    plain.SetFamily(uint8_t(family));
    for (int points : {14, 19, 12}) {
      kept.SetSize(points);
      plain.SetSize(points);
      drawBoth(3000);
      ASSERT_TRUE(same()) << "family " << family << " points " << points;
    }
  }
  // More glyphs than the cache holds at 25 pixels: every syllable, twice over.
  kept.SetSize(19);
  plain.SetSize(19);
  for (int round = 0; round < 2; ++round)
    for (size_t k = 0; k < codes.size(); ++k) {
      const int x = int(k % 16) * 25, y = int(k / 16 % 12) * 25;
      kept.DrawWideChar(a, x, y, codes[k]);
      plain.DrawWideChar(b, x, y, codes[k]);
    }
  ASSERT_TRUE(same());
  EXPECT_LE(kept.GlyphCacheBytes(), TTovaFont::GlyphCacheBudget + (size_t(1) << 18));
  EXPECT_GT(kept.GlyphCacheBytes(), TTovaFont::GlyphCacheBudget / 2);
  EXPECT_EQ(plain.GlyphCacheBytes(), 0u);

  // A syllable rendered through the font is drawn from its block from then on.
  kept.DrawWideChar(a, 10, 10, 0xB0A2);
  plain.DrawWideChar(b, 10, 10, 0xB0A2);
  BaseFonts(3).DrawGdiGlyph({a.Bits(), 400, 300, 300, 200}, 0, 25, 25, 0xB0A2);
  BaseFonts(3).DrawGdiGlyph({b.Bits(), 400, 300, 300, 200}, 0, 25, 25, 0xB0A2);
  kept.DrawWideChar(a, 40, 10, 0xB0A2);
  plain.DrawWideChar(b, 40, 10, 0xB0A2);
  ASSERT_TRUE(same());
  // New glyph data for the family: nothing kept from the old data is drawn.
  const std::vector<uint8_t> other = VariedItem(99).Build();
  BaseFonts(3).LoadGlyphData(other.data(), other.size());
  drawBoth(1500);
  ASSERT_TRUE(same());
}

TEST(FontWithoutEngine, SetFamilyNeedsTheEngine) {
  ASSERT_FALSE(GlyphEngineReady());
  TTovaFont f;
  EXPECT_THROW(f.SetFamily(1), std::logic_error);
  EXPECT_THROW(FontRenderer(), std::logic_error);
  InitGlyphEngine();
  EXPECT_THROW(BaseFonts(5), std::out_of_range);
  DoneGlyphEngine();
  EXPECT_FALSE(GlyphEngineReady());
}

}  // namespace
