#include "GlyphBlend.h"

#include <algorithm>
#include <cstring>

uint32_t GlyphMap[GlyphMapRows][GlyphMapCells] = {};

TStretchSteps StretchSteps(int H) {
  if (H <= 0) return {0, 0};
  const int32_t step = 0x190000 / H;  // 25 * 65536 / H
  // The start keeps the whole part of H * 65536 / 25 and negates its fraction: half a step less a
  // little, which centres the samples the way the glyphs were fitted.
  const uint32_t q = uint32_t((int64_t(H) * 65536) / 25);
  const uint32_t low = q & 0xFFFF;
  const uint32_t start = low ? ((q & 0xFFFF0000u) | (65536 - low)) : q;
  return {int32_t(start), step};
}

namespace {

// Subpixel rows of the map: 75 bytes per row, then zeros, so a sample at any column reads zero past
// the glyph. Rows from 25 on are zero.
constexpr int SourceRows = 27;
constexpr int SourceStride = 80;
constexpr int LastColumn = 76;  // sample columns are clamped here; bytes 75 .. 79 are zero

struct TSubpixelRows {
  alignas(16) uint8_t S[SourceRows][SourceStride];
};

void Repack(const uint32_t (*Map)[GlyphMapCells], TSubpixelRows& Rows) {
  std::memset(&Rows, 0, sizeof Rows);
  for (int r = 0; r < 25; ++r) {
    uint8_t* s = Rows.S[r];
    for (int c = 0; c < GlyphMapCells; ++c) {
      const uint32_t v = Map[r][c];
      s[3 * c] = uint8_t(v);
      s[3 * c + 1] = uint8_t(v >> 8);
      s[3 * c + 2] = uint8_t(v >> 16);
    }
  }
}

// The visible part of the box, in box coordinates.
struct TClip {
  int X0, X1, Y0, Y1;
  bool Empty() const { return X0 >= X1 || Y0 >= Y1; }
};

TClip ClipBox(const TGlyphDest& Dest, int H, int W) {
  TClip c{0, W, 0, H};
  if (!Dest.Bits || Dest.Width <= 0 || Dest.Height <= 0) return {0, 0, 0, 0};
  c.X0 = std::max(0, -Dest.X);
  c.Y0 = std::max(0, -Dest.Y);
  c.X1 = int(std::min<int64_t>(W, int64_t(Dest.Width) - Dest.X));
  c.Y1 = int(std::min<int64_t>(H, int64_t(Dest.Height) - Dest.Y));
  return c;
}

inline uint32_t Sample(const uint8_t* Top, const uint8_t* Bottom, int64_t P, uint32_t Fy) {
  const int64_t whole = P >> 16;
  const int c = whole > LastColumn ? LastColumn : int(whole);
  const uint32_t fx = uint32_t(P >> 8) & 255;
  const uint32_t t = (Top[c] * (255 - fx) + Top[c + 1] * fx) >> 8;
  const uint32_t b = (Bottom[c] * (255 - fx) + Bottom[c + 1] * fx) >> 8;
  return (t * (255 - Fy) + b * Fy) >> 8;
}

}  // namespace

void StretchBlendMapScalar(const uint32_t (*Map)[GlyphMapCells], const TGlyphDest& Dest,
                           uint32_t Pixel, int H, int W) {
  if (H <= 0 || W <= 0) return;
  const TClip clip = ClipBox(Dest, H, W);
  if (clip.Empty()) return;
  TSubpixelRows rows;
  Repack(Map, rows);
  const TStretchSteps st = StretchSteps(H);
  const uint32_t p2 = (Pixel >> 16) & 255, p1 = (Pixel >> 8) & 255, p0 = Pixel & 255;
  for (int r = clip.Y0; r < clip.Y1; ++r) {
    const int64_t y = int64_t(st.Start) + int64_t(r) * st.Step;
    const int64_t whole = y >> 16;
    const int sr = whole > 25 ? 25 : int(whole);
    const uint32_t fy = uint32_t(y >> 8) & 255;
    const uint8_t* top = rows.S[sr];
    const uint8_t* bottom = rows.S[sr + 1];
    uint32_t* row = Dest.Bits + (int64_t(Dest.Y) + r) * Dest.Width;
    for (int x = clip.X0; x < clip.X1; ++x) {
      uint32_t& d = row[Dest.X + x];
      const int64_t p = int64_t(st.Start) + int64_t(3) * x * st.Step;
      const uint32_t v0 = Sample(top, bottom, p, fy);
      const uint32_t v1 = Sample(top, bottom, p + st.Step, fy);
      const uint32_t v2 = Sample(top, bottom, p + 2 * int64_t(st.Step), fy);
      const uint32_t dv = d;
      const uint32_t d0 = dv & 255, d1 = (dv >> 8) & 255, d2 = (dv >> 16) & 255, d3 = dv >> 24;
      const uint32_t red = (v0 * p2 + (255 - v0) * d2) >> 8;
      const uint32_t green = (v1 * p1 + (255 - v1) * d1) >> 8;
      const uint32_t blue = (v2 * p0 + (255 - v2) * d0) >> 8;
      const uint32_t fourth = (255 * d3) >> 8;
      d = blue | green << 8 | red << 16 | fourth << 24;
    }
  }
}

void StretchBlendMap(const uint32_t (*Map)[GlyphMapCells], const TGlyphDest& Dest, uint32_t Pixel,
                     int H, int W) {
  StretchBlendMapScalar(Map, Dest, Pixel, H, W);
}
