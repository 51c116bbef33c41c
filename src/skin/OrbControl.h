// TOrbControl: the base of every skin piece of the window. It has no window of its own: it lives on
// a windowed surface, which paints it during its own paint with a drawing context whose origin is
// the control's corner and whose clip is the control. It adds when a click fires (ClickType), an
// outline colour, a switch for the class's own drawing, an owner-paint event and three
// notifications.
#pragma once

#include <cstdint>
#include <functional>

#include "OrbBaseControl.h"

// ctDown fires the click when the left button goes down; ctDownUp when it comes up inside.
enum TClickType : std::uint8_t { ctDown = 0, ctDownUp = 1 };

// DC: the context of the paint in progress, origin at the control's corner, clipped to it.
using TOrbControlPaintEvent = std::function<void(TOrbBaseControl* Sender, TOrbDC* DC)>;

class TOrbControl : public TOrbBaseControl {
 public:
  TOrbControl();

  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value) { FBorderColor = Value; }  // no repaint: a plain field
  TClickType ClickType() const { return FClickType; }
  void SetClickType(TClickType Value) { FClickType = Value; }
  bool DefaultDrawing() const { return FDefaultDrawing; }
  void SetDefaultDrawing(bool Value);

  // Moves the control without a repaint or any notification; the caller repaints.
  void SetPosition(int X, int Y) { SetPositionRaw(X, Y); }

  TNotifyEvent OnEnabledChange;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TOrbControlPaintEvent OnPaint;

  void WMPaint(TOrbDC* DC) override;
  void WMLButtonDown(const TOrbMouseMessage& Message) override;
  void CMEnabledChanged() override;
  void CMMouseEnter() override;
  void CMMouseLeave() override;

 protected:
  // Paint into FPaintDC; called only while a paint message is handled.
  virtual void DoPaint();

  TOrbDC* FPaintDC = nullptr;  // the context of the paint being handled; null at all other times

 private:
  TColor FBorderColor = 0;
  TClickType FClickType = ctDown;
  bool FDefaultDrawing = true;
};
