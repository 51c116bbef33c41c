// TOrbBaseControl: what every control of the skinned window has, windowed or not: bounds, parent,
// visibility, enabled state, colour, cursor, hint, popup menu and the mouse messages with their
// standard handling (capture from press to release, click on release inside, double click).
//
// The handlers are virtual and named after the messages they stand for; a descendant that
// changes a message's handling runs the inherited handler first, then adds its own. Coordinates in
// a message are the receiving control's client pixels.
#pragma once

#include <functional>
#include <string>

#include "OrbDC.h"
#include "base/Color.h"
#include "base/Geometry.h"
#include "platform/PlatformMenu.h"
#include "platform/PlatformTypes.h"

class TOrbBaseControl;
class TOrbWindowedControl;

using TNotifyEvent = std::function<void(TOrbBaseControl* Sender)>;
using TMouseEvent = std::function<void(TOrbBaseControl* Sender, TMouseButton Button,
                                       TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent =
    std::function<void(TOrbBaseControl* Sender, TShiftState Shift, int X, int Y)>;

// Control style flags.
enum : unsigned {
  csCaptureMouse = 1u << 0,     // keeps the mouse from a left press to its release
  csClickEvents = 1u << 1,      // a left press and a release inside make a click
  csDoubleClicks = 1u << 2,     // the second press of a double click arrives as a double click
  csOpaque = 1u << 3,           // covers its whole rectangle
  csAcceptsControls = 1u << 4,  // may hold child controls
};

// One mouse message as a control receives it.
struct TOrbMouseMessage {
  int X = 0, Y = 0;              // client pixels of the receiving control
  int ScreenX = 0, ScreenY = 0;  // the same point on the screen
  TShiftState Shift = 0;
};

class TOrbBaseControl {
 public:
  TOrbBaseControl();
  virtual ~TOrbBaseControl();
  TOrbBaseControl(const TOrbBaseControl&) = delete;
  TOrbBaseControl& operator=(const TOrbBaseControl&) = delete;

  // The windowed control this one sits on (nullptr for the window's own surface or an orphan).
  TOrbWindowedControl* Parent() const { return FParent; }
  // Appends the control to the new parent's children (creation order is painting order: a later
  // child paints over an earlier one) and removes it from the old one.
  void SetParent(TOrbWindowedControl* Value);

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // Corner rectangle in the parent's client pixels.
  TRect BoundsRect() const { return TRect{FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
  TRect ClientRect() const { return TRect{0, 0, FWidth, FHeight}; }
  // A change repaints the old and the new rectangle and then calls Resize (OnResize).
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }

  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);

  // Colour 0x00BBGGRR or a system colour. While ParentColor is true the control takes its parent's
  // colour whenever that changes; setting a colour of its own clears ParentColor.
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);

  TCursorShape Cursor() const { return FCursor; }
  void SetCursor(TCursorShape Value) { FCursor = Value; }

  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value) { FHint = Value; }
  // Whether the hint is shown; while ParentShowHint is true the parent's setting counts.
  bool ShowHint() const;
  void SetShowHint(bool Value) {
    FShowHint = Value;
    FParentShowHint = false;
  }
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool Value) { FParentShowHint = Value; }

  // Shown at the pointer on a right click; not owned. nullptr: the parent's menu, if any.
  const TPlatformMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(const TPlatformMenu* Value) { FPopupMenu = Value; }

  unsigned ControlStyle() const { return FControlStyle; }
  void SetControlStyle(unsigned Value) { FControlStyle = Value; }

  bool MouseCapture() const;
  void SetMouseCapture(bool Value);

  // Ask for the control's rectangle to be repainted (nothing while hidden).
  virtual void Invalidate();

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnResize;

  // Messages, delivered by the windowed control that holds the mouse.
  virtual void WMLButtonDown(const TOrbMouseMessage& Message);
  virtual void WMLButtonUp(const TOrbMouseMessage& Message);
  virtual void WMLButtonDblClk(const TOrbMouseMessage& Message);
  virtual void WMRButtonDown(const TOrbMouseMessage& Message);
  virtual void WMRButtonUp(const TOrbMouseMessage& Message);
  virtual void WMRButtonDblClk(const TOrbMouseMessage& Message);
  virtual void WMMButtonDown(const TOrbMouseMessage& Message);
  virtual void WMMButtonUp(const TOrbMouseMessage& Message);
  virtual void WMMButtonDblClk(const TOrbMouseMessage& Message);
  virtual void WMMouseMove(const TOrbMouseMessage& Message);
  virtual void CMMouseEnter() {}
  virtual void CMMouseLeave() {}
  virtual void CMEnabledChanged() { Invalidate(); }
  virtual void CMColorChanged() { Invalidate(); }
  virtual void CMParentColorChanged();
  // Paint into DC, whose origin is the control's top-left corner and whose clip is limited to the
  // control. A null DC paints nothing.
  virtual void WMPaint(TOrbDC* DC) {}

 protected:
  virtual void Click();
  virtual void DblClick();
  // After every bounds change: fires OnResize.
  virtual void Resize();
  // Before the visibility changes.
  virtual void VisibleChanging() {}
  // Repaint the rectangle in the parent without the virtual Invalidate's side effects.
  void InvalidateControl(bool IsVisible);
  // Moves without any notification (for TOrbControl::SetPosition).
  void SetPositionRaw(int X, int Y) {
    FLeft = X;
    FTop = Y;
  }
  // The size a constructor gives: no repaint, no Resize.
  void SetSizeRaw(int W, int H) {
    FWidth = W;
    FHeight = H;
  }

  bool FClicked = false;  // a left press made a click that is still pending

 private:
  friend class TOrbWindowedControl;

  TOrbWindowedControl* FParent = nullptr;
  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  bool FVisible = true;
  bool FEnabled = true;
  TColor FColor = clWindow;
  bool FParentColor = true;
  TCursorShape FCursor = TCursorShape::crDefault;
  std::string FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  const TPlatformMenu* FPopupMenu = nullptr;
  unsigned FControlStyle = csCaptureMouse | csClickEvents | csDoubleClicks;
};
