/*
 * Draws one frame of the skin image into the parent surface's buffer and remembers that it has
 * done so. A change to the picture goes through Invalidate, which clears that flag and the
 * surface's buffer. UpdateFrames recomputes frame positions whenever the frame count, the capsule
 * or DIBRect changes.
 */
#include "OrbDIBControl.h"

#include "Changed.h"
#include "OrbDIBPaintBox.h"

TOrbDIBControl::TOrbDIBControl() {
  SetControlStyle(ControlStyle() | csOpaque);
  FDIBRect.OnChange = [this](TOrbRect*) { DIBRectChanged(); };
  FFrames.resize(1);
  SetBorderColor(clNone);
}

TOrbDIBControl::~TOrbDIBControl() {
  // The callback captures this, so it is dropped before the control goes away.
  FDIBRect.OnChange = nullptr;
}

TOrbCustomDIBPaintBox* TOrbDIBControl::Surface() const {
  return dynamic_cast<TOrbCustomDIBPaintBox*>(Parent());
}

void TOrbDIBControl::SetBatchUpdate(bool Value) {
  if (Changed(FBatchUpdate, Value)) Invalidate();
}

void TOrbDIBControl::SetDIBCapsule(TOrbDIBCapsule* Value) {
  if (!Changed(FDIBCapsule, Value)) return;
  UpdateFrames();
  Invalidate();
}

void TOrbDIBControl::SetFrameCount(int Value) {
  if (Changed(FFrameCount, Value)) UpdateFrames();
}

void TOrbDIBControl::SetFrameIndex(int Index) {
  if (Changed(FFrameIndex, Index)) Invalidate();
}

void TOrbDIBControl::DIBRectChanged() {
  UpdateFrames();
  Invalidate();
}

void TOrbDIBControl::UpdateFrames() {
  FFrames.resize(FFrameCount > 0 ? static_cast<size_t>(FFrameCount) : 0);
  if (!FDIBCapsule) return;
  // Frame i starts Right pixels after frame i - 1: with Left 10 and Right 20, frame 2 starts at x
  // 50.
  for (int i = 0; i < FFrameCount; ++i)
    FFrames[i] = TFrame{FDIBRect.Left() + i * FDIBRect.Right(), FDIBRect.Top()};
}

void TOrbDIBControl::Invalidate() {
  ResetDrawn();
  if (TOrbCustomDIBPaintBox* s = Surface()) s->DiscardBuffer();
  if (!FBatchUpdate) TOrbControl::Invalidate();
}

void TOrbDIBControl::VisibleChanging() {
  TOrbControl::VisibleChanging();
  Invalidate();
}

void TOrbDIBControl::DoPaint() {
  // A control that is already drawn paints nothing, border included, until Invalidate clears
  // FDrawn.
  if (FDrawn) return;
  DrawDIB();
  FDrawn = true;
  if (BorderColor() == clNone) return;
  FPaintDC->Rectangle(ClientRect(), RGBToPixel(BorderColor()));
}

void TOrbDIBControl::DrawDIB() {
  TOrbCustomDIBPaintBox* s = Surface();
  if (DefaultDrawing() && FDIBCapsule && s && FFrameIndex >= 0 &&
      FFrameIndex < static_cast<int>(FFrames.size())) {
    const TFrame f = FFrames[static_cast<size_t>(FFrameIndex)];
    // The target is the control's rectangle in its parent's coordinates, because the buffer
    // belongs to the surface.
    s->Buffer().CopyBlock(Rect(Left(), Top(), Width(), Height()), &FDIBCapsule->Image(), f.X, f.Y);
  }
  if (OnPaint) OnPaint(this, FPaintDC);
}
