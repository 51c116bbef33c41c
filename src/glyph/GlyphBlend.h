// Drawing a 25 x 25 coverage map: a fixed-point bilinear stretch to the requested pixel size,
// blended per subpixel with the text colour into a 32-bit image (0xXXRRGGBB pixels). The left third
// of a pixel drives red, the middle green, the right blue.
//
// The arithmetic is exact integer work in 16-bit quantities; the results are part of the program's
// look (a full-coverage white glyph over black comes out as 252, black over white as 1), so every
// faster path must give the same bits as StretchBlendMapScalar.
#pragma once

#include <array>
#include <cstdint>

// Where a glyph box goes: the target image and the box's top-left corner in it. Pixels of the box
// outside the image are not written.
struct TGlyphDest {
  uint32_t* Bits = nullptr;  // first pixel of the image's top row
  int Width = 0;             // image width in pixels (also the row stride)
  int Height = 0;            // image height in pixels
  int X = 0;                 // box position in the image, pixels
  int Y = 0;
};

inline constexpr int GlyphMapRows = 26;
inline constexpr int GlyphMapCells = 25;
// The map of the glyph being drawn. Rows 0 .. 24 are cleared and filled per glyph by the glyph
// stores; row 25 stays zero. Shared by every font; one glyph at a time.
extern uint32_t GlyphMap[GlyphMapRows][GlyphMapCells];

// Entry f holds the bytes 255 - f, f, 255 - f, f (byte 0 first): the two weights of an
// interpolation with fraction f, twice, ready for 16-bit lanes.
inline constexpr std::array<uint32_t, 256> BlendWeights = [] {
  std::array<uint32_t, 256> t{};
  for (uint32_t f = 0; f < 256; ++f) t[f] = (255 - f) | f << 8 | (255 - f) << 16 | f << 24;
  return t;
}();

// The 16.16 sampling start and step for a box of height H (1 .. 25 in the program).
struct TStretchSteps {
  int32_t Start;
  int32_t Step;
};
TStretchSteps StretchSteps(int H);

// Stretches Map (rows 0 .. 24 of 25 coverage triples; a 26th row reads as zero) to a box of
// H x W pixels at Dest and blends it with Pixel. H or W <= 0 draws nothing; cells beyond the map
// (a box wider or taller than the grid) read as zero coverage.
void StretchBlendMap(const uint32_t (*Map)[GlyphMapCells], const TGlyphDest& Dest, uint32_t Pixel,
                     int H, int W);
// The plain reference version of StretchBlendMap.
void StretchBlendMapScalar(const uint32_t (*Map)[GlyphMapCells], const TGlyphDest& Dest,
                           uint32_t Pixel, int H, int W);

// The two halves of StretchBlendMap. The stretch depends only on the map and the box size, not on
// the image or the colour, so its result can be kept and blended again wherever the same glyph
// is drawn at the same size.
//
// StretchCoverage writes the H x W box's coverage to Out (H rows of W values, W values apart):
// per pixel the three samples in the order of the pixel's bytes, the right third (blue) in byte
// 0, the middle in byte 1, the left third (red) in byte 2, and 0 in byte 3. H and W must be
// 1 .. MaxCoverageSide.
inline constexpr int MaxCoverageSide = 64;
void StretchCoverage(const uint32_t (*Map)[GlyphMapCells], int H, int W, uint32_t* Out);
// Blends an H x W coverage box from StretchCoverage with Pixel into the image at Dest, byte by
// byte: (v * colour + (255 - v) * d) / 256. Pixels outside the image are not written.
// StretchCoverage followed by BlendCoverage gives StretchBlendMap's bits.
void BlendCoverage(const uint32_t* Coverage, int H, int W, const TGlyphDest& Dest, uint32_t Pixel);
// The plain reference version of BlendCoverage.
void BlendCoverageScalar(const uint32_t* Coverage, int H, int W, const TGlyphDest& Dest,
                         uint32_t Pixel);
// The SSE2 version (what BlendCoverage uses without AVX2), callable on its own for comparison.
void BlendCoverageSse2(const uint32_t* Coverage, int H, int W, const TGlyphDest& Dest,
                       uint32_t Pixel);
// Whether BlendCoverage uses the AVX2 instructions of this processor (checked once).
bool BlendCoverageUsesAvx2();

// StretchBlendMap of GlyphMap.
inline void StretchBlendGlyph(const TGlyphDest& Dest, uint32_t Pixel, int H, int W) {
  StretchBlendMap(GlyphMap, Dest, Pixel, H, W);
}
