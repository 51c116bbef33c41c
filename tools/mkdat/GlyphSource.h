// One family's characters as the reader's rasteriser draws them: ink masks of the 76 x 76 surface
// for the fitting, and the reader's own reduction of any mask to a coverage map.
#pragma once

#include <string>
#include <vector>

#include "Coverage.h"
#include "InkMask.h"
#include "TovaFontRenderer.h"

class TGlyphSource {
 public:
  // ConfPath: the fontconfig file naming the families' faces.
  TGlyphSource(int Family, const std::string& ConfPath);

  int Family() const { return FFamily; }
  TTovaFontRenderer& Renderer() { return FRenderer; }

  // The surface after drawing a Unicode character, as a mask (ink = 1).
  TInkMask RenderMask(uint32_t CodePoint);
  // The reader's reduction of a mask, 25 cells wide.
  TCoverageMap Reduce(const TInkMask& Mask);
  // The reader's rasteriser for a character code at a width in design pixels, widened to 25 cells.
  TCoverageMap RenderCode(uint16_t Code, int Width);

  // All 11,172 syllables in Unicode order; Cut, when given, receives how many lose ink (LostInk).
  std::vector<TInkMask> RenderSyllables(int* Cut = nullptr);

  // Ink pixels of a character that fall outside the surface, where the rasteriser drops them: a
  // face whose glyphs sit too high or too low for the family's baseline loses them in the reader
  // and in every figure of the fit alike, so only this count shows it.
  int LostInk(uint32_t CodePoint);

 private:
  int FFamily;
  TTovaFontRenderer FRenderer;
};
