#include "FamilyBuild.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>

#include "CoverageFit.h"
#include "CoveragePalette.h"
#include "FrequentSyllables.h"
#include "GlyphSource.h"
#include "JamoFit.h"
#include "Syllables.h"

namespace {

// fontconfig's set-up is not safe to run on two threads at once.
std::mutex SourceMutex;

TPaletteCells ToPalette(const TCoverageMap& map) {
  TPaletteCells cells;
  for (int c = 0; c < kCells; ++c) cells[c] = map[c] == 0 ? 0 : NearestPaletteIndex(map[c]);
  return cells;
}

}  // namespace

std::vector<bool> ChooseFontDrawn(const std::vector<double>& Composed,
                                  const std::vector<double>& FontSimilarity, int Count,
                                  const std::vector<double>& Weights,
                                  const std::vector<bool>& Always) {
  std::vector<bool> listed(kSyllables, false);
  for (int s = 0; s < int(Always.size()) && s < kSyllables; ++s)
    if (Always[s] && Count > 0) listed[s] = true, --Count;
  std::vector<std::pair<double, int>> gain;
  for (int s = 0; s < kSyllables; ++s) {
    if (listed[s]) continue;
    double g = (FontSimilarity[s] - Composed[s]) * Weights[s];
    if (g > 0) gain.push_back({-g, s});
  }
  std::sort(gain.begin(), gain.end());
  for (int k = 0; k < Count && k < int(gain.size()); ++k) listed[gain[k].second] = true;
  return listed;
}

TFamilyBuild BuildFamily(int Family, const std::string& ConfPath, const TFamilyOptions& Options) {
  const auto start = std::chrono::steady_clock::now();
  std::unique_ptr<TGlyphSource> source;
  TFamilyBuild build;
  build.Family = Family;
  {
    std::lock_guard<std::mutex> lock(SourceMutex);
    source = std::make_unique<TGlyphSource>(Family, ConfPath);
    // Resolving the family asks fontconfig too.
    build.FontFiles.push_back(source->Renderer().Faces().PrimaryFile(Family));
  }
  TTovaFontRenderer& renderer = source->Renderer();

  TGlyphItemParts parts;
  // Single-byte glyphs: advances of 32 .. 129 and the run records of 33 .. 129. DEL (127) is a
  // control code: it stays blank with no advance, whatever stray face on the machine has a glyph
  // for it, so the item does not depend on fonts the families do not name.
  for (int c = 32; c <= 129; ++c) {
    if (c == 127) continue;
    int advance = DesignAdvance(renderer.CodeAdvance(uint16_t(c)));
    parts.Advances[c - 32] = uint8_t(std::clamp(advance, 0, 255));
    if (c >= 33) parts.Singles[c - 33] = ToPalette(source->RenderCode(uint16_t(c), kGrid));
  }

  // The syllables as the font draws them, and the reader's reduction of each.
  const TSyllableTable& syl = Syllables();
  std::vector<TInkMask> masks = source->RenderSyllables(&build.CutSyllables);
  for (int s = 0; s < kSyllables; ++s)
    if (masks[s].Empty())
      throw std::runtime_error("family " + std::to_string(Family) + " (" + build.FontFiles.front() +
                               ") draws no Hangul syllable " + std::to_string(0xAC00 + s) +
                               "; is the fontconfig file of the families given?");
  std::vector<TCoverageMap> refs(kSyllables);
  for (int s = 0; s < kSyllables; ++s) refs[s] = source->Reduce(masks[s]);

  std::vector<int> fitWeights(kSyllables);
  // Syllables without a final are few (399) but among the commonest, and each is the only user of
  // its initial and vowel entries; drawn from the font they are exact, and the pieces serve the
  // syllables with a final alone. The commonest syllables count several times more again, in the
  // fit and for the list.
  std::vector<bool> always(kSyllables, false), frequent(kSyllables, false);
  for (int s : FrequentSyllables()) frequent[s] = true;
  std::vector<double> listWeights(kSyllables);
  for (int s = 0; s < kSyllables; ++s) {
    fitWeights[s] =
        (syl.IsKS[s] ? Options.FitKSWeight : 1) * (frequent[s] ? Options.FrequentWeight : 1);
    listWeights[s] =
        (syl.IsKS[s] ? Options.ListKSWeight : 1) * (frequent[s] ? Options.FrequentWeight : 1);
    if (Options.ListOpenSyllables && FinalOf(s) < 0) always[s] = true, fitWeights[s] = 0;
  }
  // What a syllable drawn from the font scores: the reader renders it at its own advance.
  std::vector<double> fontSimilarity(kSyllables);
  for (int s = 0; s < kSyllables; ++s) {
    uint16_t code = syl.Code[s];
    int width = DesignAdvance(renderer.CodeAdvance(code));
    fontSimilarity[s] =
        width >= kGrid ? 1.0 : WeightedJaccard(source->RenderCode(code, width), refs[s]);
  }

  // One pass: the binary fit, its pieces reduced and put into the palette, then refined there.
  auto fitPass = [&](const std::vector<int>& w, int rounds, const char* name) {
    TJamoFit fit = FitJamoPieces(masks, w, Options.Fit);
    TCoverageFit cover;
    for (int r = 0; r < 3; ++r) {
      cover.Map[r] = fit.Map[r];
      for (const TInkMask& piece : fit.Pieces[r])
        cover.Pieces[r].push_back(ToPalette(source->Reduce(piece)));
    }
    auto fitter = std::make_unique<TCoverageFitter>(std::move(cover), refs, CoveragePalette);
    fitter->SetWeights(std::vector<double>(w.begin(), w.end()));
    fitter->Refine(rounds);
    if (Options.Verbose) {
      double sum[2] = {}, n[2] = {};
      for (int s = 0; s < kSyllables; ++s)
        for (int ks = 0; ks < 2; ++ks)
          if ((!ks || syl.IsKS[s]) && w[s] > 0) sum[ks] += fitter->Similarity(s), n[ks] += 1;
      std::printf("family %d %-24s composed mean of the fitted: all %.4f KS %.4f\n", Family, name,
                  sum[0] / n[0], sum[1] / n[1]);
    }
    return fitter;
  };
  auto composed = [&](const TCoverageFitter& fitter) {
    std::vector<double> j(kSyllables);
    for (int s = 0; s < kSyllables; ++s) j[s] = fitter.Similarity(s);
    return j;
  };
  // First pass over all syllables, to find those that compose worst. They go to the font and no
  // longer bind the pieces: the second pass fits the rest alone.
  std::vector<bool> listed = ChooseFontDrawn(composed(*fitPass(fitWeights, 1, "first pass")),
                                             fontSimilarity, Options.ListSize, listWeights, always);
  for (int s = 0; s < kSyllables; ++s)
    if (listed[s]) fitWeights[s] = 0;
  std::unique_ptr<TCoverageFitter> fitter =
      fitPass(fitWeights, Options.CoverageRounds, "without the listed");
  build.Composed = composed(*fitter);
  // Fill what is left of the list, if anything, by the final figures.
  std::vector<bool> keep = listed;
  listed = ChooseFontDrawn(build.Composed, fontSimilarity, Options.ListSize, listWeights, keep);
  build.Listed = listed;
  if (Options.Verbose) {
    std::vector<std::pair<double, int>> worst;
    for (int s = 0; s < kSyllables; ++s)
      if (!listed[s]) worst.push_back({build.Composed[s], s});
    std::sort(worst.begin(), worst.end());
    std::printf("worst composed:");
    for (int k = 0; k < 40; ++k)
      std::printf(" %04X:%.2f", syl.Code[worst[k].second], worst[k].first);
    std::printf("\n");
  }

  // A measurement beyond the item's limits ends with its figures.
  if (Options.Fit.MaxPieces > kMaxPieces) {
    build.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return build;
  }
  parts.SetCounts = {uint8_t(kInitialSets), uint8_t(kVowelSets), uint8_t(kFinalSets)};
  parts.SetNumbers = ContextSetNumbers();
  const TCoverageFit& result = fitter->Fit();
  for (int r = 0; r < 3; ++r) {
    parts.Pieces[r] = result.Pieces[r];
    for (int piece : result.Map[r]) {
      if (piece < 0 || piece > 254) throw std::logic_error("piece number beyond one byte");
      parts.Maps[r].push_back(uint8_t(piece));
    }
  }
  for (int s = 0; s < kSyllables; ++s)
    if (listed[s]) parts.FontDrawn.push_back(syl.Code[s]);
  std::sort(parts.FontDrawn.begin(), parts.FontDrawn.end());
  build.Item = WriteGlyphItem(parts);
  build.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return build;
}
