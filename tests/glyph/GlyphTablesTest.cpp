// The engine's constant arithmetic: resampling tables, Johab tables, stretch steps, blend weights.
#include <gtest/gtest.h>
#include <iconv.h>

#include <vector>

#include "GlyphBlend.h"
#include "HanCode.h"
#include "MappingTable.h"

namespace {

using Entries = std::vector<std::pair<int, int>>;

// Flattens one table row into (source index, weight) pairs, in order, so a whole row can be
// compared with one EXPECT_EQ.
Entries Row(const TMappingTable& T, int Row) {
  Entries out;
  for (const TClusterEntry& e : T[Row]) out.emplace_back(e.SourceIndex, e.Weight);
  return out;
}

TEST(MappingTable, TellingRowsOfBothTables) {
  const TMappingTable horz = BuildMappingTable(75, 76);
  const TMappingTable vert = BuildMappingTable(25, 76);
  ASSERT_EQ(horz.size(), 75u);
  ASSERT_EQ(vert.size(), 25u);
  struct Case {
    const TMappingTable* Table;
    int Row;
    Entries Expected;
  };
  const Case cases[] = {
      {&horz, 0, {{0, 3}, {0, 249}, {1, 3}}},
      {&horz, 1, {{1, 248}, {2, 7}}},
      // Single-precision sum: 127 + 127 scaled by 255/254 stays 127.
      {&horz, 37, {{37, 127}, {38, 127}}},
      {&horz, 73, {{73, 7}, {74, 248}}},
      {&horz, 74, {{74, 3}, {75, 249}, {75, 3}}},
      {&vert, 0, {{0, 3}, {0, 29}, {0, 55}, {0, 82}, {1, 55}, {2, 29}, {3, 3}}},
      {&vert, 1, {{1, 26}, {2, 52}, {3, 78}, {4, 59}, {5, 33}, {6, 7}}},
      {&vert, 4, {{10, 16}, {11, 42}, {12, 69}, {13, 69}, {14, 42}, {15, 16}}},
      {&vert, 24, {{72, 3}, {73, 29}, {74, 55}, {75, 82}, {75, 55}, {75, 29}, {75, 3}}},
  };
  // Rows are compared entry by entry and in order; edge rows list the same source index more than
  // once (row 0 has index 0 twice), so entries are not merged.
  for (const Case& c : cases) EXPECT_EQ(Row(*c.Table, c.Row), c.Expected) << "row " << c.Row;

  // Across every row of both tables, each index stays within the 76 source positions 0..75, and
  // the weights add to 255 within 2.
  for (const TMappingTable* t : {&horz, &vert})
    for (const TCluster& cluster : *t) {
      int sum = 0;
      for (const TClusterEntry& e : cluster) {
        EXPECT_GE(e.SourceIndex, 0);
        EXPECT_LE(e.SourceIndex, 75);
        sum += e.Weight;
      }
      EXPECT_NEAR(sum, 255, 2);
    }
}

TEST(MappingTable, FilterAndDegenerateCounts) {
  // The filter is the tent 1 - |x|, zero from |x| = 1 outward: -0.25 gives 0.75.
  EXPECT_EQ(LinearFilter(-1.5f), 0.0f);
  EXPECT_EQ(LinearFilter(-0.25f), 0.75f);
  EXPECT_EQ(LinearFilter(0.0f), 1.0f);
  EXPECT_EQ(LinearFilter(0.5f), 0.5f);
  EXPECT_EQ(LinearFilter(1.0f), 0.0f);
  // Zero outputs give an empty table, and more outputs than inputs (76 from 25) throws
  // invalid_argument.
  EXPECT_TRUE(BuildMappingTable(25, 0).empty());
  EXPECT_THROW(BuildMappingTable(76, 25), std::invalid_argument);
}

TEST(HanCode, TellingRows) {
  EXPECT_EQ(WansungToJohab[0], 0x8861);     // 가 B0A1
  EXPECT_EQ(WansungToJohab[1], 0x8862);     // 각
  EXPECT_EQ(WansungToJohab[2210], 0xD065);  // 한 C7D1
  EXPECT_EQ(WansungToJohab[2349], 0xD3B7);  // 힝 C8FE
  EXPECT_EQ(UhcToJohab[0], 0x8863);         // 갂 8141
  EXPECT_EQ(UhcToJohab[1986], 0x99B1);      // 똠 8C63
  EXPECT_EQ(UhcToJohab[8821], 0xD3BD);      // 힣 C652
  // 한: initial 18, vowel 0, final 3; 똠: initial 4, vowel 8, final 15.
  EXPECT_EQ(ChoIndex[(0xD065 >> 10) & 31], 18);
  EXPECT_EQ(JungIndex[(0xD065 >> 5) & 31], 0);
  EXPECT_EQ(JongIndex[0xD065 & 31], 3);
  // A Johab code holds three five-bit fields, in bits 10..14, 5..9 and 0..4, and each field goes
  // through its own index table: 0x99B1 splits into 6, 13 and 17.
  EXPECT_EQ(ChoIndex[(0x99B1 >> 10) & 31], 4);
  EXPECT_EQ(JungIndex[(0x99B1 >> 5) & 31], 8);
  EXPECT_EQ(JongIndex[0x99B1 & 31], 15);
}

TEST(HanCode, IndexLimitsOfTheExtendedBlock) {
  struct Case {
    uint16_t Code;
    int Index;
  };
  const Case cases[] = {
      {0x8141, 0},
      {0x815A, 25},
      {0x8161, 26},
      {0x817A, 51},
      {0x8181, 52},
      {0x8C63, 1986},
      {0xA0FE, 5695},
      {0xA141, 5696},
      {0xC5A0, 8803},
      {0xC641, 8804},
      {0xC652, 8821},
      {0xC653, -1},
      {0xC9A1, -1},
      {0xFE41, -1},
      {0x8041, -1},
      {0x0041, -1},
      // Not trails, or beyond the 84 syllables of leads 0xA1 .. 0xC5: no syllable.
      {0x815B, -1},
      {0x8160, -1},
      {0x8180, -1},
      {0x81FF, -1},
      {0xA1A1, -1},
      {0xADA1, -1},
      {0xC5A1, -1},
  };
  // Each lead from 0x81 to 0xA0 holds 178 codes (trails 41..5A, 61..7A, 81..FE), and each lead
  // from 0xA1 holds 84. For 0x8C63 that gives 11 leads * 178 = 1958, plus 26 + 2 = 1986.
  for (const Case& c : cases) EXPECT_EQ(CodeToUhcIndex(c.Code), c.Index) << std::hex << c.Code;
  // Codes outside both tables map to Johab 0.
  EXPECT_EQ(CodeToJohab(0xC653), 0);
  EXPECT_EQ(CodeToJohab(0xC9A1), 0);
  EXPECT_EQ(CodeToJohab(0xFEA1), 0);
  EXPECT_EQ(CodeToJohab(0xB0A1), 0x8861);
  EXPECT_EQ(CodeToJohab(0x8C63), 0x99B1);
  // A1A0 (줎) sits in the symbol rows' lead but has a Hangul trail: extended block.
  EXPECT_NE(CodeToJohab(0xA1A0), 0);
}

// Every one of the 11,172 syllables: the code page says which syllable a code is, the tables must
// give that syllable's jamo.
TEST(HanCode, AgreesWithIconvForEverySyllable) {
  // iconv's CP949 decoder serves as the independent reference for which syllable each two-byte
  // code stands for.
  iconv_t cd = iconv_open("UTF-32LE", "CP949");
  ASSERT_NE(cd, (iconv_t)-1);
  std::vector<bool> seen(11172, false);
  int checked = 0;
  // Leads 0x81..0xC8 with trails 0x41..0xFE cover both the extended block and the Wansung rows.
  for (int lead = 0x81; lead <= 0xC8; ++lead)
    for (int trail = 0x41; trail <= 0xFE; ++trail) {
      const uint16_t code = uint16_t(lead << 8 | trail);
      char in[2] = {char(lead), char(trail)};
      uint32_t out = 0;
      char* inp = in;
      char* outp = reinterpret_cast<char*>(&out);
      size_t inLeft = 2, outLeft = 4;
      // Resets the conversion state so a failed earlier code cannot affect this one.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      // A code counts only if both bytes were consumed without error.
      const bool converted = iconv(cd, &inp, &inLeft, &outp, &outLeft) != size_t(-1) && inLeft == 0;
      const bool syllable = converted && out >= 0xAC00 && out <= 0xD7A3;
      const uint16_t johab = CodeToJohab(code);
      if (!syllable) {
        EXPECT_EQ(johab, 0) << std::hex << code;
        continue;
      }
      const int s = int(out - 0xAC00);
      ASSERT_NE(johab, 0) << std::hex << code;
      EXPECT_EQ(ChoIndex[(johab >> 10) & 31], s / (21 * 28)) << std::hex << code;
      EXPECT_EQ(JungIndex[(johab >> 5) & 31], (s / 28) % 21) << std::hex << code;
      // JongIndex is one below the Unicode final index. For 한, s = 10588 and 10588 % 28 = 4, which
      // gives 3.
      EXPECT_EQ(JongIndex[johab & 31], s % 28 - 1) << std::hex << code;
      // Together with checked == 11172, this means every syllable is reached by exactly one code.
      EXPECT_FALSE(seen[s]);
      seen[s] = true;
      ++checked;
    }
  iconv_close(cd);
  EXPECT_EQ(checked, 11172);
}

TEST(StretchSteps, StartAndStep) {
  struct Case {
    int H;
    int32_t Start, Step;
  };
  // Step is 25 * 65536 / H, truncated: for H = 19 that is 86231; H = 25 steps exactly one row.
  const Case cases[] = {{19, 0x3D71, 86231}, {16, 0x5C29, 102400}, {25, 0x10000, 65536}};
  for (const Case& c : cases) {
    const TStretchSteps s = StretchSteps(c.H);
    EXPECT_EQ(s.Start, c.Start) << c.H;
    EXPECT_EQ(s.Step, c.Step) << c.H;
  }
}

TEST(BlendWeights, BytesArePairsOfComplements) {
  // Each entry packs i and 255 - i into alternating bytes: 100 gives 0x64 and 0x9B.
  EXPECT_EQ(BlendWeights[0], 0x00FF00FFu);
  EXPECT_EQ(BlendWeights[255], 0xFF00FF00u);
  EXPECT_EQ(BlendWeights[100], 0x649B649Bu);
}

}  // namespace
