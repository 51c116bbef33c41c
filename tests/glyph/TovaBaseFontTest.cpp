// The glyph store: reading glyph items (sound ones and broken ones), composing syllables, the run
// formats and the font route for listed codes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CoveragePalette.h"
#include "GlyphEngine.h"
#include "GlyphItemBuilder.h"
#include "TovaBaseFont.h"
#include "TovaFontRenderer.h"

namespace {

// Each piece marks one cell with its own palette index (5 + piece number): initial pieces in row 0,
// vowel pieces in row 1, final pieces in row 2. The set tables give every entry its own piece, and
// the set numbers differ where 가, 한 and 똠 look, so the map tells exactly which entry was drawn.
TGlyphItemBuilder MarkerItem() {
  TGlyphItemBuilder b;
  b.CS = 3, b.VS = 3, b.FS = 2;
  for (int p = 0; p < 3 * 19; ++p) b.Initials.push_back(PieceRecord(0, {{0, {uint8_t(5 + p)}}}));
  for (int p = 0; p < 3 * 21; ++p) b.Vowels.push_back(PieceRecord(1, {{0, {uint8_t(5 + p)}}}));
  for (int p = 0; p < 2 * 27; ++p) b.Finals.push_back(PieceRecord(2, {{0, {uint8_t(5 + p)}}}));
  for (int k = 0; k < 3 * 19; ++k) b.InitialMap.push_back(uint8_t(k));
  for (int k = 0; k < 3 * 21; ++k) b.VowelMap.push_back(uint8_t(k));
  for (int k = 0; k < 2 * 27; ++k) b.FinalMap.push_back(uint8_t(k));
  b.Sets[0] = 1;        // initial set, no final, vowel ㅏ
  b.Sets[21] = 2;       // initial set, with final, vowel ㅏ
  b.Sets[42] = 2;       // vowel set, no final, initial ㄱ
  b.Sets[61 + 18] = 1;  // vowel set, with final, initial ㅎ
  b.Sets[61 + 4] = 2;   // vowel set, with final, initial ㄸ
  b.Sets[80] = 1;       // final set, vowel ㅏ
  // 'A': two rows of two cells with the two fixed rows 64 and 255; '!': an empty record.
  b.Singles['A' - 33] = SingleRecord(3, {{4, {64, 255}}, {}, {6, {122}}});
  b.Advances['A' - 32] = 13;
  b.Advances['9' - 32] = 25;
  b.GdiList = {0xB0A2, 0x0041};
  return b;
}

// The palette index in a map cell, or -1 for an empty cell.
int Marker(int Row, int Cell) {
  const uint32_t v = GlyphMap[Row][Cell];
  return v ? NearestPaletteIndex(v) - 5 : -1;
}

class Store : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitGlyphEngine(); }
  static void TearDownTestSuite() { DoneGlyphEngine(); }
  bool Load(const std::vector<uint8_t>& Item) { return S.LoadGlyphData(Item.data(), Item.size()); }
  TTovaBaseFont S{1, &FontRenderer()};
};

TEST_F(Store, SyllablesTakeTheirPiecesFromTheRightSets) {
  Load(MarkerItem().Build());
  struct Case {
    uint16_t Code;
    int Initial, Vowel, Final;  // piece numbers, -1 = none drawn
  };
  const Case cases[] = {
      {0xB0A1, 1 * 19 + 0, 2 * 21 + 0, -1},           // 가: sets [0], [42]; no final
      {0xC7D1, 2 * 19 + 18, 1 * 21 + 0, 1 * 27 + 3},  // 한: sets [21], [61 + 18], [80]
      {0x8C63, 0 * 19 + 4, 2 * 21 + 8, 0 * 27 + 15},  // 똠: sets [21 + 8], [61 + 4], [80 + 8]
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(S.FillHangulMap(c.Code)) << std::hex << c.Code;
    EXPECT_EQ(Marker(0, 0), c.Initial) << std::hex << c.Code;
    EXPECT_EQ(Marker(1, 0), c.Vowel) << std::hex << c.Code;
    EXPECT_EQ(Marker(2, 0), c.Final) << std::hex << c.Code;
  }
  // Codes without a syllable compose nothing.
  for (uint16_t code : {uint16_t(0xC653), uint16_t(0xC9A1), uint16_t(0xFEA1), uint16_t(0x4141)}) {
    EXPECT_FALSE(S.FillHangulMap(code)) << std::hex << code;
    for (int c = 0; c < 25; ++c) EXPECT_EQ(GlyphMap[0][c], 0u);
  }
}

TEST_F(Store, VowelAndFinalPiecesAreOredOntoTheInitial) {
  TGlyphItemBuilder b = MarkerItem();
  // All three pieces of 한 on the same cell.
  b.Initials[2 * 19 + 18] = PieceRecord(5, {{7, {3}}});
  b.Vowels[1 * 21 + 0] = PieceRecord(5, {{7, {4}}});
  b.Finals[1 * 27 + 3] = PieceRecord(5, {{7, {2}}});
  Load(b.Build());
  // The initial's copy overwrites what the map held before; vowel and final OR onto it.
  GlyphMap[5][7] = 0x00FFFF;
  ASSERT_TRUE(S.FillHangulMap(0xC7D1));
  EXPECT_EQ(GlyphMap[5][7], CoveragePalette[3] | CoveragePalette[4] | CoveragePalette[2]);
}

TEST_F(Store, SingleByteRunsBlendTheirPaletteTriplesInWhite) {
  Load(MarkerItem().Build());
  ASSERT_TRUE(S.FillSingleMap('A'));
  // (255 * c) / 256 per byte: (252, 252, 252) -> 251, (2, 7, 224) -> (1, 6, 223).
  EXPECT_EQ(GlyphMap[3][4], 0xFBFBFBu);
  EXPECT_EQ(GlyphMap[3][5], 0xDF0601u);
  EXPECT_EQ(GlyphMap[4][4], 0u);  // the empty row
  EXPECT_EQ(GlyphMap[5][6], 0x4A4A4Au);
  int inked = 0;
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 25; ++c) inked += GlyphMap[r][c] != 0;
  EXPECT_EQ(inked, 3);
  EXPECT_TRUE(S.FillSingleMap('!'));
  EXPECT_FALSE(S.FillSingleMap(32));
  EXPECT_FALSE(S.FillSingleMap(132));
  // The opening quotation marks are the closing ones turned half round: the same cells inked,
  // upside down and mirrored inside the advance, at the height the closing mark had.
  for (const int closing : {128, 129}) {
    ASSERT_TRUE(S.FillSingleMap(static_cast<uint8_t>(closing)));
    std::vector<std::pair<int, int>> ink;
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 25; ++c)
        if (GlyphMap[r][c] != 0) ink.push_back({r, c});
    if (ink.empty()) continue;
    std::vector<int32_t> w(256, 0);
    S.ScaleSingleWidths(w.data(), S.DesignSize());  // advances in grid cells
    const int top = ink.front().first, bottom = ink.back().first;
    ASSERT_TRUE(S.FillSingleMap(static_cast<uint8_t>(closing + 2)));
    int turned = 0;
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 25; ++c) turned += GlyphMap[r][c] != 0;
    EXPECT_EQ(turned, static_cast<int>(ink.size())) << closing;
    for (const auto& [r, c] : ink)
      EXPECT_NE(GlyphMap[top + bottom - r][w[closing] - 1 - c], 0u)
          << closing << " " << r << "," << c;
  }
}

TEST_F(Store, ListedCodesAreDrawnFromTheFontOnFirstUse) {
  Load(MarkerItem().Build());
  EXPECT_TRUE(S.IsListed(0xB0A2));
  EXPECT_FALSE(S.IsListed(0x0041));  // below 0x8000: outside the format
  EXPECT_FALSE(S.HasBlock(0xB0A2));
  ASSERT_TRUE(S.FillHangulMap(0xB0A2));  // 각: listed, so not composed
  EXPECT_TRUE(S.HasBlock(0xB0A2));
  FontRenderer().SelectFamily(1);
  auto expected = FontRenderer().RenderGlyph(0xB0A2, 25);
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 25; ++c) ASSERT_EQ(GlyphMap[r][c], expected[r * 25 + c]);
  EXPECT_EQ(Marker(1, 0) == 2 * 21 + 0, false);
  // Loading again starts from the new item's list.
  TGlyphItemBuilder b = MarkerItem();
  b.GdiList.clear();
  Load(b.Build());
  EXPECT_FALSE(S.IsListed(0xB0A2));
  EXPECT_FALSE(S.HasBlock(0xB0A2));
}

TEST_F(Store, WidthsFromTheItemAndFromTheFont) {
  Load(MarkerItem().Build());
  std::vector<int32_t> w(256, -1);
  S.ScaleSingleWidths(w.data(), 0);
  EXPECT_EQ(w['A'], -1);
  S.ScaleSingleWidths(w.data(), 19);  // 19 / 25 = 0.76 as a float
  EXPECT_EQ(w['A'], 10);              // 9.88
  EXPECT_EQ(w['9'], 19);
  EXPECT_EQ(w[32], 0);
  EXPECT_EQ(w[31], -1);
  EXPECT_EQ(w[130], w[128]);  // the opening quotation marks take the closing ones' advances
  EXPECT_EQ(w[131], w[129]);
  EXPECT_EQ(w[132], -1);
  EXPECT_EQ(S.GlyphWidth(0xA1D8), 25);  // ※, a full em
  EXPECT_EQ(S.GlyphWidth(0xB0A1), 25);
  EXPECT_EQ(S.GlyphWidth(0x0041), 0);
  EXPECT_EQ(S.GlyphWidth(0xC9A1), 0);  // no character there
}

// Broken items: the store keeps what lies inside the item, its blocks and the 25 x 25 map, and
// ignores the rest. Run under AddressSanitizer, an out-of-bounds access fails the test. An item
// whose parts do not add up is reported as not whole (the reader then says the container is
// damaged); values that only point outside a table are drawn as nothing and are not seen at load.
TEST_F(Store, MalformedItemsAreReadOnlyWithinTheirBounds) {
  struct Case {
    const char* What;
    void (*Edit)(TGlyphItemBuilder&);
    int Initial, Vowel, Final;  // what 한 draws afterwards
    bool Whole;                 // what the load reports
  };
  const Case cases[] = {
      {"sound", [](TGlyphItemBuilder&) {}, 56, 21, 30, true},
      {"initial piece number beyond CP", [](TGlyphItemBuilder& b) { b.InitialMap[56] = 60; }, -1,
       21, 30, false},
      // The records are then counted into the wrong roles, but every one stays inside the block.
      {"CP counts fewer pieces than the block holds",
       [](TGlyphItemBuilder& b) { b.WrittenCP = 10; }, 31, 46, -1, false},
      {"initial set beyond CS", [](TGlyphItemBuilder& b) { b.Sets[21] = 3; }, -1, 21, 30, true},
      {"vowel set beyond VS", [](TGlyphItemBuilder& b) { b.Sets[79] = 250; }, 56, -1, 30, true},
      {"final set beyond FS", [](TGlyphItemBuilder& b) { b.Sets[80] = 2; }, 56, 21, -1, true},
      {"final pieces missing from the block",
       [](TGlyphItemBuilder& b) { b.Finals.resize(20), b.WrittenFP = 54; }, 56, 21, -1, false},
      {"rows and cells outside the map",
       [](TGlyphItemBuilder& b) {
         b.Initials[56] = PieceRecord(23, {{0, {60}}, {24, {61, 62, 63}}, {0, {64}}, {0, {65}}});
         b.Vowels[21] = PieceRecord(250, {{0, {6}}});
         b.Finals[30] = PieceRecord(0, {{0xFE, {7}}, {26, {8}}, {0, {5 + 30}}});
       },
       -1, -1, -1, true},
  };
  for (const Case& c : cases) {
    TGlyphItemBuilder b = MarkerItem();
    c.Edit(b);
    EXPECT_EQ(Load(b.Build()), c.Whole) << c.What;
    ASSERT_TRUE(S.FillHangulMap(0xC7D1)) << c.What;
    if (std::strcmp(c.What, "rows and cells outside the map") == 0) {
      // Rows 23, 24 and cell 24 drawn; rows 25, 26 and cells 25, 26 ignored; row 25 stays zero.
      EXPECT_EQ(NearestPaletteIndex(GlyphMap[23][0]), 60);
      EXPECT_EQ(NearestPaletteIndex(GlyphMap[24][24]), 61);
      EXPECT_EQ(NearestPaletteIndex(GlyphMap[2][0]), 5 + 30);
      for (int cell = 0; cell < 25; ++cell) EXPECT_EQ(GlyphMap[25][cell], 0u);
      continue;
    }
    EXPECT_EQ(Marker(0, 0), c.Initial) << c.What;
    EXPECT_EQ(Marker(1, 0), c.Vowel) << c.What;
    EXPECT_EQ(Marker(2, 0), c.Final) << c.What;
  }
}

TEST_F(Store, TruncatedItemsAndRecordsRunningPastTheirBlock) {
  TGlyphItemBuilder b = MarkerItem();
  const std::vector<uint8_t> full = b.Build();
  std::vector<uint32_t> image(40 * 40, 0xFFFFFFFF);
  const TGlyphDest dest{image.data(), 40, 40, 3, 3};
  // Every prefix of a sound item: everything after the cut is missing, nothing else breaks.
  // The list of font-drawn codes at the end has no count: a cut between two of its codes cannot be
  // told from a shorter list, and every other cut is reported.
  const size_t listStart = full.size() - 2 * b.GdiList.size();
  for (size_t n = 0; n <= full.size(); ++n) {
    std::vector<uint8_t> cut(full.begin(), full.begin() + ptrdiff_t(n));
    const bool undetectable = n >= listStart && (n - listStart) % 2 == 0;
    EXPECT_EQ(Load(cut), undetectable) << n << " of " << full.size() << " bytes";
    EXPECT_EQ(S.DesignSize(), n > 2 ? 25 : 0);
    for (uint16_t code : {uint16_t(0xB0A1), uint16_t(0xC7D1), uint16_t(0x8C63)})
      S.DrawHangulGlyph(dest, 0xFF000000, 19, 19, code);
    S.DrawSingleGlyph(dest, 0xFF000000, 19, 10, 'A');
  }
  // A single-byte record whose last row claims more cells than the block holds.
  TGlyphItemBuilder t = MarkerItem();
  t.Singles.resize(33);                      // codes 33 .. 65 only: 'A' is the last record
  t.Singles.back() = {3, 3, 4, 20, 64, 64};  // cells 4 .. 20 announced, two present
  EXPECT_FALSE(Load(t.Build()));
  ASSERT_TRUE(S.FillSingleMap('A'));
  EXPECT_EQ(GlyphMap[3][4], 0xFBFBFBu);
  EXPECT_EQ(GlyphMap[3][5], 0xFBFBFBu);
  for (int c = 6; c < 25; ++c) EXPECT_EQ(GlyphMap[3][c], 0u);
  EXPECT_FALSE(S.FillSingleMap('B'));  // its record is not in the block
  // X1 below X0 is a row without cells.
  t.Singles.back() = {3, 4, 9, 2, 0xFF, 0};
  Load(t.Build());
  ASSERT_TRUE(S.FillSingleMap('A'));
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 25; ++c) EXPECT_EQ(GlyphMap[r][c], 0u);
  // A block length far beyond the item: the block is what the item holds.
  std::vector<uint8_t> huge = full;
  huge[101] = huge[102] = huge[103] = huge[104] = 0xFF;
  EXPECT_FALSE(Load(huge));
  EXPECT_TRUE(S.FillSingleMap('A'));
  EXPECT_FALSE(S.FillHangulMap(0xB0A1) && GlyphMap[0][0] != 0);
}

}  // namespace
