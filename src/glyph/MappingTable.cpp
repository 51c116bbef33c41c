#include "MappingTable.h"

#include <cfenv>
#include <cmath>
#include <stdexcept>

float LinearFilter(float X) {
  if (X < -1.0f) return 0.0f;
  if (X < 0.0f) return 1.0f + X;
  if (X < 1.0f) return 1.0f - X;
  return 0.0f;
}

namespace {
// Round to nearest, ties to even (the default rounding mode, which nothing in the program changes).
double RoundEven(double V) {
  return std::nearbyint(V);
}
}  // namespace

TMappingTable BuildMappingTable(int DstCount, int SrcCount) {
  if (SrcCount <= 0 || DstCount <= 0) return {};
  if (DstCount < 2 || DstCount >= SrcCount)
    throw std::invalid_argument("BuildMappingTable only shrinks, to two or more pixels");

  // Scale, Inv, FilterWidth, Center and Sum are kept in single precision; the weights of the
  // tables (row 37 of the 75-from-76 table: 127 and 127, not 128) depend on exactly that rounding.
  // Everything else is worked out in double.
  const float scale = float(double(DstCount - 1) / double(SrcCount - 1));
  const float inv = float(1.0 / double(scale));
  const float filterWidth = float(1.001 * double(inv));

  TMappingTable table(DstCount);
  for (int i = 0; i < DstCount; ++i) {
    TCluster& cluster = table[i];
    const float center = float(double(i) * double(inv));
    const int left = int(std::floor(double(center) - double(filterWidth)));
    const int right = int(std::ceil(double(center) + double(filterWidth)));
    float sum = 0.0f;
    for (int j = left; j <= right; ++j) {
      const float arg = float((double(center) - double(j)) * double(scale));
      const double w = RoundEven(double(LinearFilter(arg)) * 255.0 * double(scale));
      if (w != 0.0) {
        sum = float(double(sum) + w / 255.0);
        const int source = j < 0 ? 0 : (j > SrcCount - 1 ? SrcCount - 1 : j);
        cluster.push_back({source, int32_t(w)});
      }
    }
    if (!(sum > 0.0f))
      throw std::logic_error("BuildMappingTable: a destination pixel has no source");
    if (sum != 1.0f) {
      const double k = 1.0 / double(sum);
      for (TClusterEntry& e : cluster) e.Weight = int32_t(RoundEven(double(e.Weight) * k));
    }
  }
  return table;
}
