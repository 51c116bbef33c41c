#include "OrbDIBStretchControl.h"

#include "Changed.h"
#include "OrbDIBPaintBox.h"

TOrbDIBStretchControl::TOrbDIBStretchControl() {
  FDIBOffset.OnChange = [this](TOrbTriangle*) { DIBOffsetChanged(); };
}

TOrbDIBStretchControl::~TOrbDIBStretchControl() {
  FDIBOffset.OnChange = nullptr;
}

void TOrbDIBStretchControl::SetDirection(TStretchDirection Value) {
  if (Changed(FDirection, Value)) ResetDrawn();
}

void TOrbDIBStretchControl::Resize() {
  TOrbDIBControl::Resize();
  FBuffer.SetSize(Width(), Height());
  FResized = true;
}

void TOrbDIBStretchControl::DrawDIB() {
  TOrbCustomDIBPaintBox* s = Surface();
  if (DefaultDrawing() && s) {
    const int W = Width(), H = Height();
    // A piece sized before it had a parent, or never sized through Resize, still gets its buffer.
    if (FBuffer.Width() != W || FBuffer.Height() != H) {
      FBuffer.SetSize(W, H);
      FResized = true;
    }
    if (TOrbDIBCapsule* capsule = DIBCapsule()) {
      const TOrbDIB32* skin = &capsule->Image();
      const int SX = DIBRect().Left(), SY = DIBRect().Top();
      const int P1 = FDIBOffset.P1(), P2 = FDIBOffset.P2(), P3 = FDIBOffset.P3();
      // Rectangles are (x, y, width, height). A slice of length 0 draws nothing.
      if (FDirection == sdHorizontal) {
        FBuffer.CopyBlock(Rect(0, 0, P1, H), skin, SX, SY);
        if (P2 > 0)
          FBuffer.StretchBlock(Rect(P1, 0, W - P1 - P3, H), skin, Rect(SX + P1, SY, P2, H));
        FBuffer.CopyBlock(Rect(W - P3, 0, P3, H), skin, SX + P1 + P2, SY);
      } else {
        FBuffer.CopyBlock(Rect(0, 0, W, P1), skin, SX, SY);
        if (P2 > 0)
          FBuffer.StretchBlock(Rect(0, P1, W, H - P1 - P3), skin, Rect(SX, SY + P1, W, P2));
        FBuffer.CopyBlock(Rect(0, H - P3, W, P3), skin, SX, SY + P1 + P2);
      }
    }
    if (FResized) {
      // Straight into the surface's pixels, whatever the paint's clip.
      s->Buffer().CopyBlock(Rect(Left(), Top(), W, H), &FBuffer, 0, 0);
      FResized = false;
    } else if (FPaintDC) {
      FPaintDC->BitBlt(0, 0, W, H, FBuffer, 0, 0);
    }
  }
  if (OnPaint) OnPaint(this, FPaintDC);
}
