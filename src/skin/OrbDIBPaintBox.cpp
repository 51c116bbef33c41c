#include "OrbDIBPaintBox.h"

TOrbCustomDIBPaintBox::TOrbCustomDIBPaintBox() {
  // Through the virtual table at call time, so a descendant's override is the one that runs.
  FBuffer.OnChange = [this](TThreadPersistent*) { BufferChanged(); };
  // A new paint box is 192 x 192 with an empty buffer until Loaded or its first Resize.
  SetSizeRaw(192, 192);
}

TOrbCustomDIBPaintBox::~TOrbCustomDIBPaintBox() {
  FBuffer.OnChange = nullptr;
}

void TOrbCustomDIBPaintBox::Loaded() {
  FBuffer.SetSize(Width(), Height());
}

void TOrbCustomDIBPaintBox::BufferChanged() {
  // Repainting from inside a paint would only paint the same area twice.
  if (FPainting) return;
  Invalidate();
  Update();
}

void TOrbCustomDIBPaintBox::Resize() {
  // Bracketed, so the size change itself raises no BufferChanged.
  FBuffer.BeginUpdate();
  FBuffer.SetSize(Width(), Height());
  FBuffer.EndUpdate();
  TOrbWindowedControl::Resize();
  DiscardBuffer();
}

void TOrbCustomDIBPaintBox::Paint() {
  if (!FBufferReady) RenderBuffer();
}

TPlatformPixels TOrbCustomDIBPaintBox::WMPaint(const TRect& Area) {
  FPainting = true;
  try {
    Paint();
    PaintControls(FBuffer.DC());
  } catch (...) {
    FPainting = false;
    throw;
  }
  FPainting = false;
  // The whole client area goes to the window; the window shows the part it asked for.
  return HandOver(Area);
}

void TOrbCustomDIBPaintBox::CMMouseEnter() {
  TOrbWindowedControl::CMMouseEnter();
  if (Enabled() && OnMouseEnter) OnMouseEnter(this);
}

void TOrbCustomDIBPaintBox::CMMouseLeave() {
  TOrbWindowedControl::CMMouseLeave();
  if (Enabled() && OnMouseLeave) OnMouseLeave(this);
}
