/*
 * Builds a glyph item from a family's rendered font: advances and palette-reduced bitmaps for
 * codes 32 to 129, then three jamo piece sets, each piece placed in its own box of a blank 76x76
 * surface and reduced to 25x25 palette cells. All parts gather in one TGlyphItemParts, which
 * WriteGlyphItem serialises.
 */
#include "SyntheticItem.h"

#include <algorithm>
#include <cstring>

#include "CoveragePalette.h"
#include "GlyphItem.h"
#include "TovaFontRenderer.h"

namespace {

constexpr uint16_t InitialJamo[19] = {0x3131, 0x3132, 0x3134, 0x3137, 0x3138, 0x3139, 0x3141,
                                      0x3142, 0x3143, 0x3145, 0x3146, 0x3147, 0x3148, 0x3149,
                                      0x314A, 0x314B, 0x314C, 0x314D, 0x314E};
constexpr uint16_t FinalJamo[27] = {0x3131, 0x3132, 0x3133, 0x3134, 0x3135, 0x3136, 0x3137,
                                    0x3139, 0x313A, 0x313B, 0x313C, 0x313D, 0x313E, 0x313F,
                                    0x3140, 0x3141, 0x3142, 0x3144, 0x3145, 0x3146, 0x3147,
                                    0x3148, 0x314A, 0x314B, 0x314C, 0x314D, 0x314E};

// The jamo drawn on the whole surface, squeezed by nearest neighbour into the box (X, Y, W, H) of
// a fresh surface, then reduced to palette cells.
TPaletteCells Piece(TTovaFontRenderer& R, uint32_t Jamo, int X, int Y, int W, int H) {
  R.DrawToSurface(Jamo);
  std::vector<uint8_t> full(R.SurfaceBits(), R.SurfaceBits() + 76 * 76);
  std::vector<uint8_t> surface(76 * 76, 255);
  // The compatibility jamo sit in the em roughly between rows 8 and 68.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // Nearest-neighbour map from the box to source rows 8 to 67: for W=34 and H=38, box pixel
      // (33, 37) reads source (73, 66).
      const int sx = x * 76 / W, sy = 8 + y * 60 / H;
      surface[(Y + y) * 76 + X + x] = full[sy * 76 + sx];
    }
  std::vector<uint32_t> cells(625);
  // 625 cells make a 25 by 25 grid, so the whole surface is reduced at width 25.
  R.ReduceSurface(surface.data(), 25, cells.data());
  TPaletteCells out{};
  for (int k = 0; k < 625; ++k) out[k] = NearestPaletteIndex(cells[k]);
  return out;
}

}  // namespace

std::vector<uint8_t> BuildSyntheticItem(TTovaFontRenderer& R, int Family,
                                        const std::vector<uint16_t>& GdiList) {
  R.SelectFamily(uint8_t(Family));
  TGlyphItemParts b;
  for (int c = 32; c <= 129; ++c) {
    // Codes 128 and 129 stand for the closing quotation marks U+201D and U+2019.
    const uint32_t cp = c < 128 ? static_cast<uint32_t>(c) : (c == 128 ? 0x201D : 0x2019);
    // The design advance is capped at 25 cells; a negative value is stored as 0 and, like the
    // space, gets no bitmap.
    const int width = std::min(25, DesignAdvance(R.DrawToSurface(cp)));
    b.Advances[c - 32] = static_cast<uint8_t>(std::max(width, 0));
    if (c == 32 || width <= 0) continue;
    std::vector<uint32_t> cells(25 * static_cast<size_t>(width));
    R.ReduceSurface(R.SurfaceBits(), width, cells.data());
    // Singles start at code 33 because the space has no bitmap, while Advances start at 32.
    TPaletteCells& single = b.Singles[c - 33];
    for (int y = 0; y < 25; ++y)
      for (int x = 0; x < width; ++x)
        single[y * 25 + x] = NearestPaletteIndex(cells[y * width + x]);
  }
  // One piece set per role, every jamo to its own piece.
  b.SetCounts = {1, 1, 1};
  for (int i = 0; i < 19; ++i) b.Pieces[0].push_back(Piece(R, InitialJamo[i], 4, 6, 34, 38));
  for (int v = 0; v < 21; ++v) b.Pieces[1].push_back(Piece(R, 0x314F + v, 40, 2, 32, 56));
  for (int f = 0; f < 27; ++f) b.Pieces[2].push_back(Piece(R, FinalJamo[f], 10, 50, 52, 22));
  // Identity maps: entry k of each role picks piece k.
  for (int r = 0; r < 3; ++r)
    for (size_t k = 0; k < b.Pieces[r].size(); ++k) b.Maps[r].push_back(static_cast<uint8_t>(k));
  // Codes in this list are drawn from the font instead of being composed from pieces.
  b.FontDrawn = GdiList;
  return WriteGlyphItem(b);
}
