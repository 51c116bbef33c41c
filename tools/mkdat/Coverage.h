// 25 x 25 coverage maps as the glyph store composes them: cells of coverage triples (byte 0 left
// third, byte 1 middle, byte 2 right, byte 3 zero), row-major.
#pragma once

#include <array>
#include <cstdint>

constexpr int kGrid = 25;
constexpr int kCells = kGrid * kGrid;

using TCoverageMap = std::array<uint32_t, kCells>;

// Sums of the per-subpixel minima and maxima of two triples.
inline void TripleMinMax(uint32_t a, uint32_t b, int& mn, int& mx) {
  mn = mx = 0;
  for (int k = 0; k < 24; k += 8) {
    int x = (a >> k) & 255, y = (b >> k) & 255;
    if (x < y)
      mn += x, mx += y;
    else
      mn += y, mx += x;
  }
}

// Weighted Jaccard similarity: sum of minima over sum of maxima of the 75 x 25 subpixel coverages
// (1 when both are empty).
inline double WeightedJaccard(const TCoverageMap& a, const TCoverageMap& b) {
  long smin = 0, smax = 0;
  for (int c = 0; c < kCells; ++c) {
    int mn, mx;
    TripleMinMax(a[c], b[c], mn, mx);
    smin += mn;
    smax += mx;
  }
  return smax == 0 ? 1.0 : double(smin) / double(smax);
}
