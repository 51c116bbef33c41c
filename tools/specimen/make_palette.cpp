// Fits the free entries of CoveragePalette to the coverage triples the rasteriser really produces:
// the printable ASCII characters, the closing quotation marks and the 2,350 KS X 1001 syllables
// plus every fourth other syllable, in all four families, reduced exactly as the glyph item tool
// reduces them. The fixed entries stay; the other 247 come from a weighted k-means (Lloyd's
// iterations from a deterministic farthest-point start) over the distinct non-zero triples.
//
//   make_palette            prints the table for src/glyph/CoveragePalette.cpp
//   make_palette --check    prints the error of the palette compiled into the program
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "CoveragePalette.h"
#include "TovaFontRenderer.h"

namespace {

struct TTriple {
  int L, M, R;
  double Count;
};

std::vector<TTriple> CollectTriples() {
  TTovaFontRenderer renderer;
  std::map<uint32_t, double> counts;
  std::vector<uint32_t> cells(25 * 25);
  auto add = [&](int width) {
    for (int k = 0; k < 25 * width; ++k)
      if (cells[k] & 0xFFFFFF) counts[cells[k] & 0xFFFFFF] += 1;
  };
  for (int family = 1; family <= 4; ++family) {
    renderer.SelectFamily(uint8_t(family));
    std::vector<uint32_t> points;
    for (uint32_t c = 33; c < 127; ++c) points.push_back(c);
    points.push_back(0x201D);
    points.push_back(0x2019);
    for (int s = 0; s < 11172; ++s) points.push_back(0xAC00 + s);
    for (uint32_t cp : points) {
      const bool syllable = cp >= 0xAC00;
      int advance = renderer.DrawToSurface(cp);
      int width = std::min(25, DesignAdvance(advance));
      if (syllable) width = 25;
      if (width <= 0) continue;
      renderer.ReduceSurface(renderer.SurfaceBits(), width, cells.data());
      add(width);
    }
  }
  std::vector<TTriple> out;
  for (auto [v, n] : counts)
    out.push_back({int(v & 255), int((v >> 8) & 255), int((v >> 16) & 255), n});
  return out;
}

int Dist(const TTriple& a, const int* c) {
  const int dl = a.L - c[0], dm = a.M - c[1], dr = a.R - c[2];
  return dl * dl + dm * dm + dr * dr;
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;
  std::vector<TTriple> triples = CollectTriples();
  double total = 0;
  for (const TTriple& t : triples) total += t.Count;
  std::fprintf(stderr, "%zu distinct non-zero triples, %.0f cells\n", triples.size(), total);

  const int fixedIdx[] = {0, 1, 2, 3, 4, 64, 122, 172, 255};
  std::vector<std::array<int, 3>> centres(256);
  std::vector<bool> fixed(256, false);
  for (int k = 0; k < 256; ++k) {
    const uint32_t p = CoveragePalette[k];
    centres[k] = {int(p & 255), int((p >> 8) & 255), int((p >> 16) & 255)};
  }
  for (int k : fixedIdx) fixed[k] = true;

  std::vector<int> assign(triples.size());
  auto assignAll = [&] {
    double err2 = 0, errAbs = 0;
    for (size_t i = 0; i < triples.size(); ++i) {
      int best = 0, bestD = 1 << 30;
      for (int k = 0; k < 256; ++k) {
        const int d = Dist(triples[i], centres[k].data());
        if (d < bestD) bestD = d, best = k;
      }
      assign[i] = best;
      const int* c = centres[best].data();
      err2 += triples[i].Count * bestD;
      errAbs += triples[i].Count * (std::abs(triples[i].L - c[0]) + std::abs(triples[i].M - c[1]) +
                                    std::abs(triples[i].R - c[2]));
    }
    return std::pair{std::sqrt(err2 / (3 * total)), errAbs / (3 * total)};
  };

  if (!check) {
    // Farthest-point start: each free entry goes to the triple worst served so far, weighted by
    // how often it occurs.
    std::vector<int> freeIdx;
    for (int k = 0; k < 256; ++k)
      if (!fixed[k]) freeIdx.push_back(k);
    std::vector<double> nearest(triples.size());
    for (size_t i = 0; i < triples.size(); ++i) {
      int bestD = 1 << 30;
      for (int k : fixedIdx) bestD = std::min(bestD, Dist(triples[i], centres[k].data()));
      nearest[i] = bestD;
    }
    for (int k : freeIdx) {
      size_t pick = 0;
      double pickScore = -1;
      for (size_t i = 0; i < triples.size(); ++i) {
        const double s = nearest[i] * std::sqrt(triples[i].Count);
        if (s > pickScore) pickScore = s, pick = i;
      }
      centres[k] = {triples[pick].L, triples[pick].M, triples[pick].R};
      for (size_t i = 0; i < triples.size(); ++i)
        nearest[i] = std::min<double>(nearest[i], Dist(triples[i], centres[k].data()));
    }
    for (int round = 0; round < 40; ++round) {
      auto [rms, mae] = assignAll();
      std::fprintf(stderr, "round %d: rms %.3f, mean abs %.3f\n", round, rms, mae);
      std::vector<std::array<double, 4>> sums(256, {0, 0, 0, 0});
      for (size_t i = 0; i < triples.size(); ++i) {
        auto& s = sums[assign[i]];
        s[0] += triples[i].L * triples[i].Count;
        s[1] += triples[i].M * triples[i].Count;
        s[2] += triples[i].R * triples[i].Count;
        s[3] += triples[i].Count;
      }
      for (int k : freeIdx)
        if (sums[k][3] > 0)
          for (int b = 0; b < 3; ++b) centres[k][b] = int(std::lround(sums[k][b] / sums[k][3]));
    }
  }
  auto [rms, mae] = assignAll();
  std::fprintf(stderr, "final: rms %.3f, mean abs %.3f per subpixel (non-zero cells)\n", rms, mae);
  if (check) return 0;
  // Free entries sorted by darkness, so the table reads in a sensible order.
  std::vector<std::array<int, 3>> freeCentres;
  for (int k = 0; k < 256; ++k)
    if (!fixed[k]) freeCentres.push_back(centres[k]);
  std::sort(freeCentres.begin(), freeCentres.end(), [](auto& a, auto& b) {
    return std::tuple(a[0] + a[1] + a[2], a[1], a[0]) < std::tuple(b[0] + b[1] + b[2], b[1], b[0]);
  });
  size_t next = 0;
  for (int k = 0; k < 256; ++k)
    if (!fixed[k]) centres[k] = freeCentres[next++];
  for (int k = 0; k < 256; ++k)
    std::printf("    0x%06X,%s", centres[k][0] | centres[k][1] << 8 | centres[k][2] << 16,
                (k % 8 == 7) ? "\n" : "");
  return 0;
}
