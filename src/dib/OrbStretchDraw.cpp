// StretchDraw: the area-averaging resize of a whole picture into a rectangle (the splash).
#include <algorithm>
#include <cmath>
#include <vector>

#include "OrbDIB32.h"

namespace {

// For each destination index, the source indices it covers and how much of each (weights add up
// to 1): the box filter of an area-averaging resize.
struct TSpan {
  // Index of the first source pixel covered; Weights[k] belongs to source pixel First + k.
  int First;
  std::vector<float> Weights;
};

std::vector<TSpan> Spans(int SrcLen, int DstLen) {
  std::vector<TSpan> spans(DstLen);
  const double scale = static_cast<double>(SrcLen) / DstLen;
  for (int i = 0; i < DstLen; ++i) {
    // Destination index i covers source interval [a, b). Example: SrcLen 10, DstLen 4 gives scale
    // 2.5, so i = 1 covers [2.5, 5), with first 2, last 4 and weights 0.2, 0.4, 0.4.
    const double a = i * scale, b = (i + 1) * scale;
    const int first = std::min(static_cast<int>(a), SrcLen - 1);
    // The clamps keep indices inside the source and give every span at least one weight. When
    // enlarging, say SrcLen 2 and DstLen 5, i = 1 covers [0.4, 0.8) and gets the single weight 1
    // for source 0.
    const int last = std::min(std::max(static_cast<int>(std::ceil(b)) - 1, first), SrcLen - 1);
    spans[i].First = first;
    for (int j = first; j <= last; ++j) {
      const double cover = std::min(b, j + 1.0) - std::max(a, static_cast<double>(j));
      spans[i].Weights.push_back(static_cast<float>(std::max(cover, 0.0) / scale));
    }
  }
  return spans;
}

}  // namespace

void TOrbDIB32::StretchDraw(const TRect& DstRect, const TOrbDIB32* Src) {
  if (Empty() || Src == nullptr || Src->Empty()) return;
  const int dw = DstRect.Width(), dh = DstRect.Height();
  // Rejects empty and oversized targets before span tables sized by the whole rectangle are built.
  if (dw <= 0 || dh <= 0 || dw > MaxDimension * 4 || dh > MaxDimension * 4) return;
  const std::vector<TSpan> cols = Spans(Src->Width(), dw), rows = Spans(Src->Height(), dh);
  // Clipping comes after the spans are built, and they are indexed by offset within DstRect, so a
  // partly off-image rectangle still reads the right source pixels.
  const int x0 = std::max(DstRect.Left, 0), x1 = std::min(DstRect.Right, FWidth);
  const int y0 = std::max(DstRect.Top, 0), y1 = std::min(DstRect.Bottom, FHeight);
  if (x1 <= x0 || y1 <= y0) return;
  // Horizontal pass over every source row, for the visible destination columns only.
  const int vw = x1 - x0;
  // One entry per source row and visible column, three float channels (blue, green, red); the
  // fourth byte is not carried.
  std::vector<float> across(static_cast<size_t>(Src->Height()) * vw * 3);
  for (int sy = 0; sy < Src->Height(); ++sy) {
    const uint32_t* in = Src->ScanLine(sy);
    float* out = &across[static_cast<size_t>(sy) * vw * 3];
    for (int x = x0; x < x1; ++x, out += 3) {
      const TSpan& s = cols[x - DstRect.Left];
      float b = 0, g = 0, r = 0;
      for (size_t k = 0; k < s.Weights.size(); ++k) {
        const uint32_t p = in[s.First + k];
        b += s.Weights[k] * (p & 255);
        g += s.Weights[k] * ((p >> 8) & 255);
        r += s.Weights[k] * ((p >> 16) & 255);
      }
      out[0] = b, out[1] = g, out[2] = r;
    }
  }
  // Rounds to nearest and clamps, since summed float weights can drift slightly past 255.
  auto level = [](float v) { return static_cast<uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
  for (int y = y0; y < y1; ++y) {
    const TSpan& s = rows[y - DstRect.Top];
    uint32_t* out = ScanLine(y) + x0;
    for (int i = 0; i < vw; ++i) {
      float b = 0, g = 0, r = 0;
      for (size_t k = 0; k < s.Weights.size(); ++k) {
        const float* p = &across[(static_cast<size_t>(s.First + k) * vw + i) * 3];
        b += s.Weights[k] * p[0];
        g += s.Weights[k] * p[1];
        r += s.Weights[k] * p[2];
      }
      // The fourth byte is always set to 0xFF, whatever the source holds.
      out[i] = 0xFF000000u | (level(r) << 16) | (level(g) << 8) | level(b);
    }
  }
  // Reached only when something was drawn; every early return skips the notification.
  Changed();
}
