#include "OrbControl.h"

#include "Changed.h"

TOrbControl::TOrbControl() {
  SetSizeRaw(96, 96);
}

void TOrbControl::SetDefaultDrawing(bool Value) {
  if (Changed(FDefaultDrawing, Value)) Invalidate();
}

void TOrbControl::WMPaint(TOrbDC* DC) {
  if (!DC) return;
  FPaintDC = DC;
  try {
    DoPaint();
  } catch (...) {
    FPaintDC = nullptr;
    throw;
  }
  FPaintDC = nullptr;
}

void TOrbControl::DoPaint() {
  // The dotted outline of a control without its own drawing exists only while designing a form;
  // at run time nothing is drawn here.
  if (OnPaint) OnPaint(this, FPaintDC);
}

void TOrbControl::WMLButtonDown(const TOrbMouseMessage& Message) {
  TOrbBaseControl::WMLButtonDown(Message);
  if (FClickType == ctDown && FClicked) {
    FClicked = false;
    Click();
  }
}

void TOrbControl::CMEnabledChanged() {
  if (OnEnabledChange) OnEnabledChange(this);
  Invalidate();
}

void TOrbControl::CMMouseEnter() {
  TOrbBaseControl::CMMouseEnter();
  if (Enabled() && OnMouseEnter) OnMouseEnter(this);
}

void TOrbControl::CMMouseLeave() {
  TOrbBaseControl::CMMouseLeave();
  if (Enabled() && OnMouseLeave) OnMouseLeave(this);
}
