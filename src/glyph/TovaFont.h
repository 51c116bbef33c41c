// The font the rest of the program measures and draws text with: a family (1 바탕, 2 돋움, 3 굴림,
// 4 궁서), a size in points and a colour. It owns no glyphs: it points at the family's glyph store
// and scales the store's design-grid advances and maps to its pixel size. Advances are cached per
// code at the current size; changing the size or the family empties that cache.
//
// Drawing writes into a TOrbDIB32 at (X, Y) = the character cell's top-left corner. Boxes that
// reach past the image are clipped; nothing outside the image is written.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "GlyphBlend.h"
#include "base/Color.h"
#include "base/Geometry.h"

class TOrbDIB32;
class TTovaBaseFont;

class TTovaFont {
 public:
  TTovaFont();
  ~TTovaFont();
  TTovaFont(const TTovaFont&) = delete;
  TTovaFont& operator=(const TTovaFont&) = delete;

  // Colour 0x00BBGGRR; the top byte is ignored.
  void SetColor(TColor Color);
  // 1 .. 4; 0 and values above 4 are ignored. Needs InitGlyphEngine.
  void SetFamily(uint8_t Family);
  // Points; PixelSize = round(points * 1.3333333), ties to even.
  void SetSize(int Points);

  TColor Color() const { return FColor; }
  uint8_t Family() const { return FFamily; }
  int FontSize() const { return FFontSize; }
  int PixelSize() const { return FPixelSize; }
  // Scaled advances of the single-byte codes (256 entries; 32 .. 131 are filled, the rest 0).
  // 128 and 129 are the closing quotation marks ” and ’, 130 and 131 the opening ones “ and ‘.
  const int32_t* CharWidths() const { return FCharWidths.data(); }
  uint32_t Pixel() const { return FPixel; }
  float Scale() const { return FScale; }

  // Advance of a double-byte code in pixels (0 without a family or for a code below 0x8000).
  int WideCharWidth(uint16_t Code);

  void DrawChar(TOrbDIB32& Dib, int X, int Y, uint8_t Ch);
  void DrawWideChar(TOrbDIB32& Dib, int X, int Y, uint16_t Code);
  // Draws a NUL-terminated byte string from left to right; no line breaks, no marker bytes. A lone
  // lead byte at the end stops the walk.
  void DrawText(TOrbDIB32& Dib, int X, int Y, const char* Text);

  // The weight of the strokes: light text on a dark page, blended as the screen's values are, loses
  // more of its edges to the page than dark text on a light one does. With HeavierEdges on, each
  // coverage value v (0..1) is raised to (1 - (1 - v)^2.2)^(1 / 2.2) before blending, which gives
  // light text on black the share of light that dark text on white takes from the page. Off draws
  // the coverage as it is.
  void SetHeavierEdges(bool On);
  bool HeavierEdges() const { return FHeavierEdges; }
  // The curve HeavierEdges applies to each coverage byte.
  static const std::array<uint8_t, 256>& HeavierEdgesCurve();

  // Glyphs stretched to the font's size are kept for reuse (on by default): a glyph drawn again
  // is only blended, with the current colour, into its new place. Off, every glyph is composed and
  // stretched at every draw. Both give the same bits. The kept glyphs take at most
  // GlyphCacheBudget bytes (plus a 129 KiB index) and are dropped when the family or the size
  // changes or the family's glyph data change.
  static constexpr size_t GlyphCacheBudget = size_t(4) << 20;
  void SetGlyphCache(bool On);
  bool GlyphCache() const { return FCacheOn; }
  // Bytes the kept glyphs take now (0 when none are kept).
  size_t GlyphCacheBytes() const;

  // Whether DrawWideChar serves Code through the font (symbols and Hanja of KS X 1001) rather than
  // through Hangul composition (which itself hands listed codes to the font).
  static bool IsFontRouted(uint16_t Code);

 private:
  struct TGlyphCache;
  void UpdateScale();
  void DropCache();
  // Draws the glyph with cache key Key: from the kept coverage, or by Fill (which fills GlyphMap
  // and returns the box width, 0 for nothing) followed by the stretch.
  template <class TFill>
  void DrawKept(int Key, const TGlyphDest& Dest, TFill Fill);
  TGlyphDest DestOf(TOrbDIB32& Dib, int X, int Y) const;
  // GlyphMap stretched to an H x W box and blended at Dest, through the edge curve when it is on.
  void StretchBlend(const TGlyphDest& Dest, int H, int W);

  TColor FColor = 0;
  uint8_t FFamily = 0;
  TTovaBaseFont* FBaseFont = nullptr;  // BaseFonts(FFamily); owned by the glyph engine
  int32_t FPixelSize = 0;              // pixels
  int32_t FFontSize = 0;               // points
  std::vector<int32_t> FWideWidths;    // 0x8000 entries, pixels; -1 = not computed yet
  std::vector<int32_t> FCharWidths;    // 256 entries, pixels
  uint32_t FPixel = 0;
  float FScale = 0.0f;  // PixelSize / design size
  bool FCacheOn = true;
  bool FHeavierEdges = false;
  std::unique_ptr<TGlyphCache> FCache;  // made on the first draw
};
