#include "TovaFont.h"

#include <algorithm>
#include <cmath>

#include "GlyphEngine.h"
#include "OrbDIB32.h"
#include "OrbPixel.h"
#include "TovaBaseFont.h"

TTovaFont::TTovaFont() : FWideWidths(0x8000, 0), FCharWidths(256, 0) {}

TTovaFont::~TTovaFont() = default;

void TTovaFont::SetColor(TColor Color) {
  if (Color == FColor) return;
  FColor = Color;
  FPixel = RGBToPixel(Color);
}

void TTovaFont::UpdateScale() {
  const int design = FBaseFont ? FBaseFont->DesignSize() : 0;
  FScale = design > 0 ? float(double(FPixelSize) / design) : 0.0f;
}

void TTovaFont::SetFamily(uint8_t Family) {
  if (Family == FFamily || Family == 0 || Family > 4) return;
  FBaseFont = &BaseFonts(Family);  // throws before anything changes when the engine is not started
  FFamily = Family;
  FBaseFont->ScaleSingleWidths(FCharWidths.data(), FPixelSize);
  UpdateScale();
  std::fill(FWideWidths.begin(), FWideWidths.end(), 0);
}

void TTovaFont::SetSize(int Points) {
  if (Points == FFontSize) return;
  FFontSize = Points;
  FPixelSize = int32_t(std::nearbyint(Points * 1.3333333));
  UpdateScale();
  // Without a family the size is kept; SetFamily scales the widths then.
  if (FBaseFont) FBaseFont->ScaleSingleWidths(FCharWidths.data(), FPixelSize);
  std::fill(FWideWidths.begin(), FWideWidths.end(), 0);
}

int TTovaFont::WideCharWidth(uint16_t Code) {
  if (Code < 0x8000 || !FBaseFont) return 0;
  int32_t& w = FWideWidths[Code - 0x8000];
  if (w == 0) w = int32_t(std::nearbyint(double(FBaseFont->GlyphWidth(Code)) * double(FScale)));
  return w;
}

bool TTovaFont::IsFontRouted(uint16_t Code) {
  const int lead = Code >> 8, trail = Code & 0xFF;
  return trail >= 0xA1 && trail <= 0xFE &&
         ((lead >= 0xA1 && lead <= 0xAC) || (lead >= 0xCA && lead <= 0xFD));
}

TGlyphDest TTovaFont::DestOf(TOrbDIB32& Dib, int X, int Y) const {
  // Only a 32-bit image takes glyphs.
  if (Dib.Empty() || Dib.BitCount() != 32) return {};
  return {Dib.Bits(), Dib.Width(), Dib.Height(), X, Y};
}

void TTovaFont::DrawChar(TOrbDIB32& Dib, int X, int Y, uint8_t Ch) {
  if (!FBaseFont) return;
  FBaseFont->DrawSingleGlyph(DestOf(Dib, X, Y), FPixel, FPixelSize, FCharWidths[Ch], Ch);
}

void TTovaFont::DrawWideChar(TOrbDIB32& Dib, int X, int Y, uint16_t Code) {
  if (!FBaseFont || Code < 0x8000) return;
  const TGlyphDest dest = DestOf(Dib, X, Y);
  const int width = WideCharWidth(Code);
  if (IsFontRouted(Code))
    FBaseFont->DrawGdiGlyph(dest, FPixel, FPixelSize, width, Code);
  else
    FBaseFont->DrawHangulGlyph(dest, FPixel, FPixelSize, width, Code);
}

void TTovaFont::DrawText(TOrbDIB32& Dib, int X, int Y, const char* Text) {
  if (!Text) return;
  const auto* p = reinterpret_cast<const uint8_t*>(Text);
  while (*p) {
    const uint8_t b = *p;
    if (b == 32) {
      X += FCharWidths[32];
      ++p;
    } else if (b < 0x80) {
      DrawChar(Dib, X, Y, b);
      X += FCharWidths[b];
      ++p;
    } else {
      if (p[1] == 0) return;
      const uint16_t code = uint16_t(b << 8 | p[1]);
      DrawWideChar(Dib, X, Y, code);
      X += WideCharWidth(code);
      p += 2;
    }
  }
}
