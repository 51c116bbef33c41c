/*
 * Fills the control's rectangle in the surface's buffer with the surface colour, then hands
 * painting to OnPaint.
 */
#include "OrbDIBPaintControl.h"

#include "OrbDIBPaintBox.h"

TOrbDIBPaintControl::TOrbDIBPaintControl() {
  SetControlStyle(ControlStyle() & ~csDoubleClicks);
}

void TOrbDIBPaintControl::DrawDIB() {
  if (TOrbCustomDIBPaintBox* s = Surface())
    s->Buffer().FillBlock(Left(), Top(), Width(), Height(), ColorToPixel(s->Color()));
  if (OnPaint) OnPaint(this, FPaintDC);
}
