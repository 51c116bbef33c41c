// The fit and the pieces of the tool: exact recovery of a font that is truly composed of jamo, the
// rasteriser path of the tool against the reader's, the palette stage against the reader's
// composition, and the choice of font-drawn syllables.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "CoverageFit.h"
#include "CoveragePalette.h"
#include "FamilyBuild.h"
#include "GlyphBlend.h"
#include "GlyphItem.h"
#include "GlyphSource.h"
#include "JamoFit.h"
#include "Syllables.h"
#include "TovaBaseFont.h"
#include "TovaFontRenderer.h"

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
    Fill(m, 4, 6, 10 + i, fin ? 24 : 34);             // initial, squeezed above a final
    Fill(m, 40 + v, 4, 42 + v, fin ? 40 : 60);        // vowel stroke, shortened above a final
    if (fin) Fill(m, 8 + f, 50, 30 + f, 52 + f % 5);  // final bar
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

// The fit sees only what lands on the surface, so a face that sits wrong for its family's baseline
// must show up in the count of lost ink: 바탕's 'g' hangs below the surface, and no family may cut
// a syllable (the container build refuses one that does).
TEST(GlyphSource, CountsTheInkThatRunsOffTheSurface) {
  EXPECT_GT(TGlyphSource(1, kConf).LostInk(U'g'), 0);
  for (int family = 1; family <= 4; ++family) {
    TGlyphSource source(family, kConf);
    EXPECT_EQ(source.LostInk(U'a'), 0) << family;
    int cut = 0;
    for (int s = 0; s < kSyllables; ++s) cut += source.LostInk(SyllableChar(s)) > 0;
    EXPECT_EQ(cut, 0) << "family " << family;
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

// What the palette stage believes each syllable scores must be what the reader composes from the
// written item; and refining may only raise the weighted mean.
TEST(CoverageFit, ScoresAreWhatTheReaderComposes) {
  std::mt19937 rng(11);
  auto randomPiece = [&] {
    TPaletteCells c{};
    const int top = int(rng() % 20), left = int(rng() % 18);
    for (int r = top; r < top + 5; ++r)
      for (int x = left; x < left + 7; ++x)
        if (rng() % 4) c[r * 25 + x] = uint8_t(1 + rng() % 255);
    return c;
  };
  auto randomFit = [&] {
    TCoverageFit fit;
    for (int r = 0; r < 3; ++r) {
      for (int p = 0; p < 40; ++p) fit.Pieces[r].push_back(randomPiece());
      for (int e = 0; e < kEntryCount[r]; ++e) fit.Map[r].push_back(int(rng() % 40));
    }
    return fit;
  };
  // Targets composed from one random model; the fit starts from another.
  TCoverageFitter truth(randomFit(), std::vector<TCoverageMap>(kSyllables), CoveragePalette);
  std::vector<TCoverageMap> refs(kSyllables);
  for (int s = 0; s < kSyllables; ++s) refs[s] = truth.Compose(s);
  TCoverageFitter fitter(randomFit(), refs, CoveragePalette);
  std::vector<double> weights(kSyllables);
  for (int s = 0; s < kSyllables; ++s) weights[s] = 1 + s % 3;
  fitter.SetWeights(weights);
  auto objective = [&] {
    double sum = 0;
    for (int s = 0; s < kSyllables; ++s) sum += weights[s] * fitter.Similarity(s);
    return sum;
  };
  const double before = objective();
  fitter.Refine(1);
  EXPECT_GT(objective(), before);

  TGlyphItemParts parts;
  parts.SetCounts = {42, 38, 21};
  parts.SetNumbers = ContextSetNumbers();
  for (int r = 0; r < 3; ++r) {
    parts.Pieces[r] = fitter.Fit().Pieces[r];
    for (int p : fitter.Fit().Map[r]) parts.Maps[r].push_back(uint8_t(p));
  }
  const std::vector<uint8_t> item = WriteGlyphItem(parts);
  TTovaFontRenderer renderer(kConf);
  TTovaBaseFont store(1, &renderer);
  store.LoadGlyphData(item.data(), item.size());
  for (int s = 0; s < kSyllables; ++s) {
    ASSERT_TRUE(store.FillHangulMap(Syllables().Code[s]));
    TCoverageMap drawn;
    for (int c = 0; c < kCells; ++c) drawn[c] = GlyphMap[c / 25][c % 25];
    ASSERT_DOUBLE_EQ(WeightedJaccard(drawn, refs[s]), fitter.Similarity(s)) << "syllable " << s;
  }
}
