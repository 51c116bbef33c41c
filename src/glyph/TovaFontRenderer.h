// The glyph rasteriser: draws one character of a family with FreeType onto a 76 x 76 one-byte
// surface (ink = byte 0, everything else 255) and reduces the surface to the 25-row design grid of
// coverage triples (byte 0 = left third of a pixel, byte 1 = middle, byte 2 = right, byte 3 = 0).
//
// The reduction: every subpixel column j (0 .. 74) and glyph row i (0 .. 24) sums the ink of the
// surface pixels its two mapping tables list, weighted, saturating at about 64 % ink; the coverage
// is then spread over five neighbouring subpixels (9, 25, 32, 25, 9 %), which softens colour
// fringes.
//
// Use by the glyph item tool (the tool must encode with exactly this rasteriser and reduction):
//   TTovaFontRenderer r;                 // or FontRenderer() after InitGlyphEngine()
//   r.SelectFamily(f);                   // 1 바탕, 2 돋움, 3 굴림, 4 궁서
//   int adv = r.DrawToSurface(U'한');     // or DrawCodeToSurface(0xC7D1); adv in surface pixels
//   const uint8_t* s = r.SurfaceBits();  // 76 rows of SurfaceStride bytes, ink = 0
//   int w = DesignAdvance(adv);          // design pixels: round(adv / 3), ties to even
//   std::vector<uint32_t> cells(25 * w);
//   r.ReduceSurface(s, w, cells.data()); // 25 rows of w coverage triples
// ReduceSurface takes any 76 x 76 surface the caller filled (ink 0), e.g. a jamo piece cut out of a
// rendered syllable. Encode each triple with NearestPaletteIndex (CoveragePalette.h).
// This interface is kept stable.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "GlyphFaces.h"
#include "GlyphSurface.h"
#include "MappingTable.h"

class TTovaFontRenderer {
 public:
  static constexpr int SurfaceSize = 76;    // surface width and height, pixels
  static constexpr int SurfaceStride = 76;  // bytes per surface row
  static constexpr int DesignSize = 25;     // rows (and at most cells per row) of a coverage block
  static constexpr int RowBufferStride = 79;

  // ConfPath: the fontconfig file naming the faces of the families (empty: tavinel-fonts.conf next
  // to the executable).
  explicit TTovaFontRenderer(const std::string& ConfPath = "");
  ~TTovaFontRenderer();
  TTovaFontRenderer(const TTovaFontRenderer&) = delete;
  TTovaFontRenderer& operator=(const TTovaFontRenderer&) = delete;

  // Makes Family (1 .. 4) the one drawn and measured. 0 until the first call; other values draw
  // nothing.
  void SelectFamily(uint8_t Family);
  uint8_t Family() const { return FFamily; }

  // A new block of 25 x Width coverage triples (row-major, rows Width cells long) for Code: a
  // double-byte code (lead * 256 + trail) or a single byte. Width is the advance in design pixels;
  // it is capped at 25. Width 0 gives no block.
  std::unique_ptr<uint32_t[]> RenderGlyph(uint16_t Code, int Width);

  // Advance of Code in surface pixels, as FreeType gives it at the 76-pixel em (0: no character).
  int CodeAdvance(uint16_t Code);
  int Advance(uint32_t CodePoint);

  // Clears the surface to 255 and draws the character with ink 0, its cell's top-left corner at
  // (0, 0) and its baseline on BaselineRow(). Returns the advance in surface pixels.
  int DrawToSurface(uint32_t CodePoint);
  int DrawCodeToSurface(uint16_t Code);
  // Ink pixels of the character last drawn that fell outside the surface and were dropped.
  int ClippedInk() const { return FClippedInk; }
  // Surface row of the selected family's baseline.
  int BaselineRow();

  uint8_t* SurfaceBits() { return FSurface.Bits(); }
  const uint8_t* SurfaceBits() const { return FSurface.Bits(); }

  // Reduces a caller-filled 76 x 76 surface (rows SurfaceStride bytes apart, ink = 0) to 25 rows of
  // Width coverage triples written to Out (25 * Width cells; Width is capped at 25, <= 0 writes
  // nothing).
  void ReduceSurface(const uint8_t* Surface, int Width, uint32_t* Out);

  const TMappingTable& HorzTable() const { return FHorzTable; }
  const TMappingTable& VertTable() const { return FVertTable; }
  TGlyphFaces& Faces() { return *FFont; }

 private:
  void ClearSurface();

  TMappingTable FHorzTable;  // 75 subpixel columns from 76 surface columns
  // FHorzTable as three taps per column (unused taps weigh 0), for the reduction's inner loop.
  struct THorzTaps {
    int32_t Index[3] = {0, 0, 0};
    int32_t Weight[3] = {0, 0, 0};
  };
  std::array<THorzTaps, 75> FHorzTaps{};
  TMappingTable FVertTable;  // 25 glyph rows from 76 surface rows
  uint8_t FFamily = 0;
  // 76 rows of 76 bytes, top-down, ink = 0.
  TGlyphSurface FSurface{SurfaceSize, SurfaceSize};
  // 25 rows x 79 bytes of filtered subpixel coverage.
  std::array<uint8_t, RowBufferStride * DesignSize> FRowBuffer{};
  std::unique_ptr<TGlyphFaces> FFont;
  int FClippedInk = 0;  // of the character last drawn
  // Percentages of the five-tap subpixel filter: centre, neighbours, outer.
  const int FFilterWeights[3] = {32, 25, 9};
};

// Design pixels of an advance measured on the surface: one design pixel is three surface pixels;
// rounded to nearest, ties to even.
int DesignAdvance(int SurfacePixels);
