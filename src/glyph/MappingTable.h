// Resampling tables: which source pixels, with which weights, make up each destination pixel.
// The rasteriser reduces its 76 x 76 surface to the 25 x 25 design grid (75 subpixel columns)
// through two such tables.
#pragma once

#include <cstdint>
#include <vector>

struct TClusterEntry {
  int32_t SourceIndex;  // source pixel, always within 0 .. source count - 1
  int32_t Weight;       // in 255ths; a cluster's weights add up to about 255
};

// The source pixels of one destination pixel.
using TCluster = std::vector<TClusterEntry>;
// One cluster per destination pixel, in destination order.
using TMappingTable = std::vector<TCluster>;

// The triangle filter: 1 - |x| inside (-1, 1), 0 outside. Single precision on purpose: the tables
// are fixed by the rounding of this arithmetic.
float LinearFilter(float X);

// Builds the table that shrinks SrcCount pixels to DstCount. SrcCount = 0 (or DstCount = 0) gives
// an empty table; other counts need 2 <= DstCount < SrcCount (std::invalid_argument otherwise).
TMappingTable BuildMappingTable(int DstCount, int SrcCount);
