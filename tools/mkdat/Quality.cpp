/*
 * Measures each family's glyph item in a container against the fonts themselves. Per family, a
 * renderer and a glyph store are built and the store is loaded with the family's container item.
 * Each syllable is then rendered straight from the font and filled through the store on the same
 * kGrid grid, and the two are scored by weighted Jaccard similarity. The scores are gathered for
 * all syllables and for KS X 1001, both for every drawn syllable and for composed ones only, and
 * Summarise reduces each list to a mean and a 5th percentile. PrintQualityTable writes one line
 * per family.
 */
#include "Quality.h"

#include <algorithm>
#include <stdexcept>

#include "Coverage.h"
#include "GlyphBlend.h"
#include "GlyphSource.h"
#include "OrbEncryptionFile.h"
#include "Syllables.h"
#include "TovaBaseFont.h"
#include "TovaFontRenderer.h"

const char* const kFamilyNames[5] = {"", "바탕", "돋움", "굴림", "궁서"};

// Values is taken by copy so it can be sorted in place. P5 is the element at index size / 20 of
// the sorted list, for example index 558 of 11,172 or index 117 of 2,350. An empty list leaves
// every figure at zero.
TQualityStats Summarise(std::vector<double> Values) {
  TQualityStats st;
  st.Count = int(Values.size());
  if (Values.empty()) return st;
  std::sort(Values.begin(), Values.end());
  double sum = 0;
  for (double v : Values) sum += v;
  st.Mean = sum / double(Values.size());
  st.P5 = Values[Values.size() / 20];
  return st;
}

std::vector<TQualityRow> MeasureContainer(const std::string& DatPath, const std::string& ConfPath) {
  TOrbEncryptionFile container;
  container.LoadFromFile(DatPath);
  if (container.Count() < 4) throw std::runtime_error(DatPath + ": not a usable container");
  const TSyllableTable& syl = Syllables();
  std::vector<TQualityRow> rows;
  for (int family = 1; family <= 4; ++family) {
    // The renderer and the store are built anew for each family, and the store is given this
    // renderer.
    TTovaFontRenderer renderer(ConfPath);
    renderer.SelectFamily(uint8_t(family));
    TTovaBaseFont store(uint8_t(family), &renderer);
    const TOrbMemFile* item = container.Items(kFamilyItem[family]);
    store.LoadGlyphData(item->Data(), size_t(item->Size()));
    TQualityRow row;
    row.Family = family;
    // The figures below compare cut syllables with cut syllables; count the cuts on their own.
    TGlyphSource source(family, ConfPath);
    for (int s = 0; s < kSyllables; ++s) row.Cut += source.LostInk(SyllableChar(s)) > 0;
    std::vector<double> drawn[2], composed[2];
    for (int s = 0; s < kSyllables; ++s) {
      const uint16_t code = syl.Code[s];
      TCoverageMap ref{};
      {
        // The store holds this same renderer, so the family is selected again before each
        // reference render.
        renderer.SelectFamily(uint8_t(family));
        auto block = renderer.RenderGlyph(code, kGrid);
        std::copy(block.get(), block.get() + kCells, ref.begin());
      }
      TCoverageMap got{};
      // When FillHangulMap fails, got stays all zero and the syllable is scored against an empty
      // mask.
      if (store.FillHangulMap(code))
        for (int r = 0; r < kGrid; ++r)
          for (int c = 0; c < kGrid; ++c) got[r * kGrid + c] = GlyphMap[r][c];
      const double j = WeightedJaccard(got, ref);
      const bool listed = store.IsListed(code);
      row.Listed += listed;
      // Index 0 gathers every syllable and index 1 only those of KS X 1001. Listed syllables count
      // among the drawn ones but not among the composed.
      for (int ks = 0; ks < 2; ++ks) {
        if (ks && !syl.IsKS[s]) continue;
        drawn[ks].push_back(j);
        if (!listed) composed[ks].push_back(j);
      }
    }
    for (int ks = 0; ks < 2; ++ks) {
      row.Drawn[ks] = Summarise(drawn[ks]);
      row.Composed[ks] = Summarise(composed[ks]);
    }
    rows.push_back(row);
  }
  return rows;
}

void PrintQualityTable(const std::vector<TQualityRow>& Rows, FILE* Out) {
  std::fprintf(
      Out,
      "Weighted Jaccard similarity to the font's own syllables (mean / 5th percentile); cut:\n"
      "syllables whose ink runs off the rasteriser's surface (the figures cannot show that loss)\n"
      "family   listed | drawn: all        KS X 1001    | composed only: all   KS X 1001    | "
      "cut\n");
  for (const TQualityRow& r : Rows)
    std::fprintf(Out, "%d %s  %6d | %.3f / %.3f  %.3f / %.3f | %.3f / %.3f  %.3f / %.3f | %d\n",
                 r.Family, kFamilyNames[r.Family], r.Listed, r.Drawn[0].Mean, r.Drawn[0].P5,
                 r.Drawn[1].Mean, r.Drawn[1].P5, r.Composed[0].Mean, r.Composed[0].P5,
                 r.Composed[1].Mean, r.Composed[1].P5, r.Cut);
}
