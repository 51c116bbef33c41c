/*
 * Holds the geometry, visibility, colour and hint state that skin controls share, and turns raw
 * mouse messages into capture, click and double-click handling. Setters return early on an
 * unchanged value, repaint through the parent's InvalidateRect, and several then notify the parent
 * with ControlsChanged. The control updates its parent's child list when it is attached, moved to
 * another parent or destroyed.
 */
#include "OrbBaseControl.h"
#include "Changed.h"

#include "OrbWindowedControl.h"

TOrbBaseControl::TOrbBaseControl() = default;

TOrbBaseControl::~TOrbBaseControl() {
  if (FParent) FParent->RemoveControl(this);
}

void TOrbBaseControl::SetParent(TOrbWindowedControl* Value) {
  if (Value == FParent) return;
  if (FParent) {
    // The old rectangle is repainted in the old parent before the link is dropped; once FParent
    // changes, InvalidateControl would reach the new parent instead.
    InvalidateControl(FVisible);
    FParent->RemoveControl(this);
  }
  FParent = Value;
  if (FParent) {
    FParent->InsertControl(this);
    // A control that follows its parent's colour takes it on attaching without calling SetColor,
    // which would clear FParentColor.
    if (FParentColor) FColor = FParent->Color();
    Invalidate();
    FParent->ControlsChanged();
  }
}

void TOrbBaseControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (AWidth < 0) AWidth = 0;
  if (AHeight < 0) AHeight = 0;
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  // Repainting before the fields change covers the old rectangle; Invalidate below covers the new
  // one.
  InvalidateControl(FVisible);
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  Invalidate();
  Resize();
  if (FParent) FParent->ControlsChanged();
}

void TOrbBaseControl::SetVisible(bool Value) {
  if (Value == FVisible) return;
  // VisibleChanging runs while the old visibility still holds.
  VisibleChanging();
  FVisible = Value;
  // Shown or hidden, the rectangle must be painted again.
  InvalidateControl(true);
  if (FParent) FParent->ControlsChanged();
}

void TOrbBaseControl::SetEnabled(bool Value) {
  if (Changed(FEnabled, Value)) CMEnabledChanged();
}

void TOrbBaseControl::SetColor(TColor Value) {
  if (!Changed(FColor, Value)) return;
  FParentColor = false;
  CMColorChanged();
}

void TOrbBaseControl::SetParentColor(bool Value) {
  if (Changed(FParentColor, Value) && Value && FParent) CMParentColorChanged();
}

void TOrbBaseControl::CMParentColorChanged() {
  if (!FParentColor || !FParent) return;
  // SetColor clears FParentColor, so it is set back afterwards.
  SetColor(FParent->Color());
  FParentColor = true;
}

bool TOrbBaseControl::ShowHint() const {
  if (FParentShowHint && FParent) return FParent->ShowHint();
  return FShowHint;
}

bool TOrbBaseControl::MouseCapture() const {
  const TOrbWindowedControl* host =
      FParent ? FParent : dynamic_cast<const TOrbWindowedControl*>(this);
  return host && host->CaptureControl() == this;
}

void TOrbBaseControl::SetMouseCapture(bool Value) {
  TOrbWindowedControl* host = FParent ? FParent : dynamic_cast<TOrbWindowedControl*>(this);
  // Comparing with the current state makes a release do nothing unless this control holds the
  // capture, so it never clears another control's capture.
  if (!host || MouseCapture() == Value) return;
  host->SetCaptureControl(Value ? this : nullptr);
}

void TOrbBaseControl::Invalidate() {
  InvalidateControl(FVisible);
}

void TOrbBaseControl::InvalidateControl(bool IsVisible) {
  if (IsVisible && FParent) FParent->InvalidateRect(BoundsRect());
}

void TOrbBaseControl::Click() {
  if (OnClick) OnClick(this);
}

void TOrbBaseControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TOrbBaseControl::Resize() {
  if (OnResize) OnResize(this);
}

void TOrbBaseControl::WMLButtonDown(const TOrbMouseMessage& M) {
  if (FControlStyle & csCaptureMouse) SetMouseCapture(true);
  if (FControlStyle & csClickEvents) FClicked = true;
  if (OnMouseDown) OnMouseDown(this, TMouseButton::mbLeft, M.Shift, M.X, M.Y);
}

void TOrbBaseControl::WMLButtonUp(const TOrbMouseMessage& M) {
  if (FControlStyle & csCaptureMouse) SetMouseCapture(false);
  if (FClicked) {
    FClicked = false;
    // The click fires only if the release falls inside the client rectangle: with a width of 10, X
    // = 9 clicks and X = 10 does not.
    if (M.X >= 0 && M.Y >= 0 && M.X < FWidth && M.Y < FHeight) Click();
  }
  if (OnMouseUp) OnMouseUp(this, TMouseButton::mbLeft, M.Shift, M.X, M.Y);
}

void TOrbBaseControl::WMLButtonDblClk(const TOrbMouseMessage& M) {
  if (FControlStyle & csCaptureMouse) SetMouseCapture(true);
  // Only csClickEvents gates DblClick here; OnMouseDown still fires, with ssDouble added to the
  // shift state.
  if (FControlStyle & csClickEvents) DblClick();
  if (OnMouseDown) OnMouseDown(this, TMouseButton::mbLeft, M.Shift | ssDouble, M.X, M.Y);
}

// The right and middle buttons take no capture and make no click; they only forward to the mouse
// events.
void TOrbBaseControl::WMRButtonDown(const TOrbMouseMessage& M) {
  if (OnMouseDown) OnMouseDown(this, TMouseButton::mbRight, M.Shift, M.X, M.Y);
}

void TOrbBaseControl::WMRButtonUp(const TOrbMouseMessage& M) {
  if (OnMouseUp) OnMouseUp(this, TMouseButton::mbRight, M.Shift, M.X, M.Y);
}

void TOrbBaseControl::WMRButtonDblClk(const TOrbMouseMessage& M) {
  if (OnMouseDown) OnMouseDown(this, TMouseButton::mbRight, M.Shift | ssDouble, M.X, M.Y);
}

void TOrbBaseControl::WMMButtonDown(const TOrbMouseMessage& M) {
  if (OnMouseDown) OnMouseDown(this, TMouseButton::mbMiddle, M.Shift, M.X, M.Y);
}

void TOrbBaseControl::WMMButtonUp(const TOrbMouseMessage& M) {
  if (OnMouseUp) OnMouseUp(this, TMouseButton::mbMiddle, M.Shift, M.X, M.Y);
}

void TOrbBaseControl::WMMButtonDblClk(const TOrbMouseMessage& M) {
  if (OnMouseDown) OnMouseDown(this, TMouseButton::mbMiddle, M.Shift | ssDouble, M.X, M.Y);
}

void TOrbBaseControl::WMMouseMove(const TOrbMouseMessage& M) {
  if (OnMouseMove) OnMouseMove(this, M.Shift, M.X, M.Y);
}
