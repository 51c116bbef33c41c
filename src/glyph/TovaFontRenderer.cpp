#include "TovaFontRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {
// Monochrome, unhinted outlines: every syllable of a face is then rasterised from the same
// geometry, which keeps the jamo of composed syllables in the positions the font designed.
constexpr FT_Int32 LoadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO;
}  // namespace

int DesignAdvance(int SurfacePixels) {
  return int(std::nearbyint(double(SurfacePixels) / 3.0));
}

TTovaFontRenderer::TTovaFontRenderer(const std::string& ConfPath)
    : FHorzTable(BuildMappingTable(75, SurfaceSize)),
      FVertTable(BuildMappingTable(DesignSize, SurfaceSize)),
      FFont(std::make_unique<TGlyphFaces>(ConfPath)) {
  // The horizontal clusters have two or three entries; the reduction reads them as three taps.
  for (int j = 0; j < 75; ++j) {
    if (FHorzTable[j].size() > 3)
      throw std::logic_error("a horizontal cluster has more than three taps");
    for (size_t k = 0; k < FHorzTable[j].size(); ++k) {
      FHorzTaps[j].Index[k] = FHorzTable[j][k].SourceIndex;
      FHorzTaps[j].Weight[k] = FHorzTable[j][k].Weight;
    }
  }
  static_assert(SurfaceStride == (SurfaceSize + 3) / 4 * 4,
                "the surface's rows are padded to four bytes");
  ClearSurface();
}

void TTovaFontRenderer::ClearSurface() {
  FSurface.Fill(255);
  FClippedInk = 0;
}

TTovaFontRenderer::~TTovaFontRenderer() = default;

void TTovaFontRenderer::SelectFamily(uint8_t Family) {
  if (Family != FFamily) FFamily = Family;
}

int TTovaFontRenderer::BaselineRow() {
  return FFont->BaselineRow(FFamily);
}

int TTovaFontRenderer::Advance(uint32_t CodePoint) {
  FT_Face face = FFont->FaceFor(FFamily, CodePoint);
  if (!face) return 0;
  FT_Fixed advance = 0;  // 16.16 pixels
  if (FT_Get_Advance(face, FT_Get_Char_Index(face, CodePoint), LoadFlags, &advance) != 0) return 0;
  return int((advance + 0x8000) >> 16);
}

int TTovaFontRenderer::CodeAdvance(uint16_t Code) {
  return Advance(FFont->CodeToUnicode(Code));
}

int TTovaFontRenderer::DrawToSurface(uint32_t CodePoint) {
  ClearSurface();
  FT_Face face = FFont->FaceFor(FFamily, CodePoint);
  if (!face) return 0;
  if (FT_Load_Glyph(face, FT_Get_Char_Index(face, CodePoint), LoadFlags) != 0) return 0;
  FT_GlyphSlot slot = face->glyph;
  const int advance = int((slot->linearHoriAdvance + 0x8000) >> 16);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return advance;
  const FT_Bitmap& bm = slot->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_MONO) return advance;
  const int top = BaselineRow() - slot->bitmap_top;
  const int left = slot->bitmap_left;
  for (int y = 0; y < int(bm.rows); ++y) {
    const int sy = top + y;
    const bool rowOff = sy < 0 || sy >= SurfaceSize;
    const unsigned char* src = bm.buffer + ptrdiff_t(y) * bm.pitch;
    uint8_t* dst = FSurface.Row(rowOff ? 0 : sy);
    for (int x = 0; x < int(bm.width); ++x) {
      if (!(src[x >> 3] & (0x80 >> (x & 7)))) continue;
      const int sx = left + x;
      if (rowOff || sx < 0 || sx >= SurfaceSize)
        ++FClippedInk;
      else
        dst[sx] = 0;
    }
  }
  return advance;
}

int TTovaFontRenderer::DrawCodeToSurface(uint16_t Code) {
  const uint32_t cp = FFont->CodeToUnicode(Code);
  if (cp == 0) {
    ClearSurface();
    return 0;
  }
  return DrawToSurface(cp);
}

void TTovaFontRenderer::ReduceSurface(const uint8_t* Surface, int Width, uint32_t* Out) {
  if (Width <= 0) return;
  Width = std::min(Width, int(DesignSize));
  FRowBuffer.fill(0);
  const int columns = 3 * Width;
  const int outer = FFilterWeights[2], neighbour = FFilterWeights[1], centre = FFilterWeights[0];

  // The weighted ink sum of a subpixel column factors into rows: first the horizontal weights of
  // every surface row, then the vertical weights over those. Integer sums, so the order does not
  // change the result. Rows without ink stay zero and are skipped.
  int32_t rowInk[SurfaceSize][75];
  bool inked[SurfaceSize];
  for (int r = 0; r < SurfaceSize; ++r) {
    const uint8_t* row = Surface + r * SurfaceStride;
    inked[r] = std::memchr(row, 0, SurfaceSize) != nullptr;
    if (!inked[r]) continue;
    uint8_t ink[SurfaceSize];
    for (int c = 0; c < SurfaceSize; ++c) ink[c] = row[c] == 0;
    for (int j = 0; j < columns; ++j) {
      const THorzTaps& t = FHorzTaps[j];
      rowInk[r][j] = ink[t.Index[0]] * t.Weight[0] + ink[t.Index[1]] * t.Weight[1] +
                     ink[t.Index[2]] * t.Weight[2];
    }
  }
  for (int i = 0; i < DesignSize; ++i) {
    int32_t acc[75] = {};
    bool any = false;
    for (const TClusterEntry& v : FVertTable[i]) {
      if (!inked[v.SourceIndex]) continue;
      any = true;
      const int32_t* ink = rowInk[v.SourceIndex];
      for (int j = 0; j < columns; ++j) acc[j] += ink[j] * v.Weight;
    }
    if (!any) continue;
    uint8_t* out = FRowBuffer.data() + i * RowBufferStride;
    for (int j = 0; j < columns; ++j, ++out) {
      const int32_t sum = acc[j] * 400;
      // About 64 % ink already counts as full: the reduction raises contrast.
      const int a = sum >= 0xFF0000 ? 255 : sum >> 16;
      if (a == 0) continue;
      // Byte additions; they cannot carry, since the five percentages add up to 100.
      out[0] = uint8_t(out[0] + a * outer / 100);
      out[1] = uint8_t(out[1] + a * neighbour / 100);
      out[2] = uint8_t(out[2] + a * centre / 100);
      out[3] = uint8_t(out[3] + a * neighbour / 100);
      out[4] = uint8_t(out[4] + a * outer / 100);
    }
  }
  // Subpixel column j landed centred on byte j + 2.
  for (int i = 0; i < DesignSize; ++i) {
    const uint8_t* row = FRowBuffer.data() + i * RowBufferStride + 2;
    uint32_t* cells = Out + i * Width;
    for (int x = 0; x < Width; ++x)
      cells[x] =
          uint32_t(row[3 * x]) | uint32_t(row[3 * x + 1]) << 8 | uint32_t(row[3 * x + 2]) << 16;
  }
}

std::unique_ptr<uint32_t[]> TTovaFontRenderer::RenderGlyph(uint16_t Code, int Width) {
  if (Width <= 0) return nullptr;
  Width = std::min(Width, int(DesignSize));
  DrawCodeToSurface(Code);
  auto block = std::make_unique<uint32_t[]>(size_t(DesignSize) * Width);
  ReduceSurface(FSurface.Bits(), Width, block.get());
  return block;
}
