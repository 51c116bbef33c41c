#pragma once

#include "LineWidths.h"
#include "TovaFont.h"

// The text font as the layout and the hit testing measure it.
class TFontWidths final : public TLineWidths {
 public:
  explicit TFontWidths(TTovaFont& Font) : FFont(Font) {}
  int PixelSize() const override { return FFont.PixelSize(); }
  const int32_t* CharWidths() const override { return FFont.CharWidths(); }
  int WideCharWidth(uint16_t Code) override { return FFont.WideCharWidth(Code); }
  int WidthKey() const override { return FFont.Family() << 16 | FFont.PixelSize(); }

 private:
  TTovaFont& FFont;
};
