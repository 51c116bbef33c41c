// The fit and the pieces of the tool: exact recovery of a font that is truly composed of jamo, the
// rasteriser path of the tool against the reader's, and the choice of font-drawn syllables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "FamilyBuild.h"
#include "GlyphSource.h"
#include "JamoFit.h"
#include "Syllables.h"

namespace {

const std::string kConf = std::string(TAV_SOURCE_DIR) + "/src/glyph/tavinel-fonts.conf";

void Fill(TInkMask& m, int x0, int y0, int x1, int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) m.Set(x, y, true);
}

}  // namespace

// A made-up font whose syllables are exactly initial | vowel | final, with shapes that depend on
// the contexts the item can express (initial and vowel on whether a final follows). The fit must
// reproduce every syllable without a pixel wrong.
TEST(JamoFit, RecoversAFontMadeOfJamo) {
  std::vector<TInkMask> masks(kSyllables);
  for (int s = 0; s < kSyllables; ++s) {
    const int i = InitialOf(s), v = VowelOf(s), f = FinalOf(s);
    const bool fin = f >= 0;
    TInkMask& m = masks[s];
    Fill(m, 4, 6, 10 + i, fin ? 24 : 34);               // initial, squeezed above a final
    Fill(m, 40 + v, 4, 42 + v, fin ? 40 : 60);          // vowel stroke, shortened above a final
    if (fin) Fill(m, 8 + f, 50, 30 + f, 52 + f % 5);    // final bar
  }
  std::vector<int> weights(kSyllables, 1);
  const TJamoFit fit = FitJamoPieces(masks, weights, TFitOptions());
  for (int r = 0; r < 3; ++r) EXPECT_LE(fit.Pieces[r].size(), 255u);
  long wrong = 0;
  for (int s = 0; s < kSyllables; ++s) {
    const auto p = fit.PiecesOf(s);
    TInkMask m = fit.Pieces[0][p[0]] | fit.Pieces[1][p[1]];
    if (p[2] >= 0) m |= fit.Pieces[2][p[2]];
    wrong += Mismatch(m, masks[s]);
  }
  EXPECT_EQ(wrong, 0);
}

// The tool fits masks and reduces pieces itself; both must match the reader's rasteriser exactly.
TEST(GlyphSource, MaskAndReductionMatchTheReadersRasteriser) {
  for (int family = 1; family <= 4; ++family) {
    TGlyphSource source(family, kConf);
    for (int s : {0, 1, 588, 5000, 8000, kSyllables - 1}) {
      const uint16_t code = Syllables().Code[s];
      const TCoverageMap viaMask = source.Reduce(source.RenderMask(SyllableChar(s)));
      EXPECT_EQ(viaMask, source.RenderCode(code, 25)) << "family " << family << " syllable " << s;
    }
  }
}

TEST(FontDrawn, TakesTheLargestWeightedGains) {
  std::vector<double> composed(kSyllables, 0.95), font(kSyllables, 1.0);
  const int ks = 0;  // 가, one of KS X 1001
  int ext = -1;      // the first syllable only the extended code page has
  for (int s = 0; s < kSyllables && ext < 0; ++s)
    if (!Syllables().IsKS[s]) ext = s;
  ASSERT_GE(ext, 0);
  composed[ks] = 0.80;   // gain 0.20, x4 = 0.80
  composed[ext] = 0.50;  // gain 0.50
  composed[7] = 1.0;     // nothing to gain: never listed
  std::vector<double> weights(kSyllables, 1.0);
  weights[ks] = 4;
  auto listed = ChooseFontDrawn(composed, font, 1, weights);
  EXPECT_TRUE(listed[ks]);
  EXPECT_FALSE(listed[ext]);
  weights[ks] = 1;
  listed = ChooseFontDrawn(composed, font, 1, weights);
  EXPECT_TRUE(listed[ext]);
  listed = ChooseFontDrawn(composed, font, 1000, weights);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), true), 1000);
  EXPECT_FALSE(listed[7]);
  // Always-listed syllables come first and count against the limit.
  std::vector<bool> always(kSyllables, false);
  always[7] = true;
  listed = ChooseFontDrawn(composed, font, 1, weights, always);
  EXPECT_TRUE(listed[7]);
  EXPECT_FALSE(listed[ext]);
}
