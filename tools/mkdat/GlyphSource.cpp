#include "GlyphSource.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H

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
  Width = std::min(Width, kGrid);
  if (Width <= 0) return out;
  auto block = FRenderer.RenderGlyph(Code, Width);
  for (int r = 0; r < kGrid; ++r)
    for (int x = 0; x < Width; ++x) out[r * kGrid + x] = block[r * Width + x];
  return out;
}

std::vector<TInkMask> TGlyphSource::RenderSyllables() {
  std::vector<TInkMask> masks(kSyllables);
  for (int s = 0; s < kSyllables; ++s) masks[s] = RenderMask(SyllableChar(s));
  return masks;
}

int TGlyphSource::LostInk(uint32_t CodePoint) {
  FT_Face face = FRenderer.Faces().FaceFor(FFamily, CodePoint);
  if (!face) return 0;
  // The rasteriser's own load: unhinted outlines, one bit per pixel.
  if (FT_Load_Glyph(face, FT_Get_Char_Index(face, CodePoint),
                    FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0 ||
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0)
    return 0;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_MONO) return 0;
  const int top = FRenderer.BaselineRow() - slot->bitmap_top;
  int lost = 0;
  for (int y = 0; y < int(bm.rows); ++y) {
    const unsigned char* src = bm.buffer + ptrdiff_t(y) * bm.pitch;
    const bool rowOff = top + y < 0 || top + y >= kSurfaceSize;
    for (int x = 0; x < int(bm.width); ++x) {
      const int sx = slot->bitmap_left + x;
      if ((src[x >> 3] & (0x80 >> (x & 7))) && (rowOff || sx < 0 || sx >= kSurfaceSize)) ++lost;
    }
  }
  return lost;
}
