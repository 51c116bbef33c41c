/*
 * Wraps one renderer selected to a family. It draws characters onto the renderer's surface and
 * reads them back as ink masks, feeds masks back through the renderer's own reduction to get
 * coverage maps, and renders codes at a width into a map. RenderMask and LostInk redraw the
 * surface, so ClippedInk always describes the character drawn last.
 */
#include "GlyphSource.h"

#include <algorithm>

#include "Syllables.h"

TGlyphSource::TGlyphSource(int Family, const std::string& ConfPath)
    : FFamily(Family), FRenderer(ConfPath) {
  FRenderer.SelectFamily(uint8_t(Family));
}

TInkMask TGlyphSource::RenderMask(uint32_t CodePoint) {
  FRenderer.DrawToSurface(CodePoint);
  const uint8_t* bits = FRenderer.SurfaceBits();
  TInkMask mask;
  for (int y = 0; y < kSurfaceSize; ++y)
    for (int x = 0; x < kSurfaceSize; ++x)
      if (bits[y * TTovaFontRenderer::SurfaceStride + x] == 0) mask.Set(x, y, true);
  return mask;
}

TCoverageMap TGlyphSource::Reduce(const TInkMask& Mask) {
  // Rebuilds a surface from the mask, 255 for blank and 0 for ink, the opposite of RenderMask's
  // test, so the renderer reduces it as it would a surface it drew itself.
  std::vector<uint8_t> surface(size_t(TTovaFontRenderer::SurfaceStride) * kSurfaceSize, 255);
  ForEachBit(Mask, [&](int b) {
    surface[(b / kSurfaceSize) * TTovaFontRenderer::SurfaceStride + b % kSurfaceSize] = 0;
  });
  TCoverageMap out{};
  FRenderer.ReduceSurface(surface.data(), kGrid, out.data());
  return out;
}

TCoverageMap TGlyphSource::RenderCode(uint16_t Code, int Width) {
  TCoverageMap out{};
  // Widths beyond the grid are clipped, and a width of zero or less returns an all-zero map.
  // Columns from Width to the grid's edge stay zero: width 20 fills columns 0..19 of each row.
  Width = std::min(Width, kGrid);
  if (Width <= 0) return out;
  auto block = FRenderer.RenderGlyph(Code, Width);
  for (int r = 0; r < kGrid; ++r)
    for (int x = 0; x < Width; ++x) out[r * kGrid + x] = block[r * Width + x];
  return out;
}

std::vector<TInkMask> TGlyphSource::RenderSyllables(int* Cut) {
  std::vector<TInkMask> masks(kSyllables);
  int cut = 0;
  for (int s = 0; s < kSyllables; ++s) {
    masks[s] = RenderMask(SyllableChar(s));
    // ClippedInk is read right after each draw, so this counts the syllables whose own drawing
    // lost any ink.
    cut += FRenderer.ClippedInk() > 0;
  }
  if (Cut) *Cut = cut;
  return masks;
}

int TGlyphSource::LostInk(uint32_t CodePoint) {
  FRenderer.DrawToSurface(CodePoint);
  return FRenderer.ClippedInk();
}
