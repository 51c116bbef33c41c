/*
 * Keeps the children in creation order: hit tests search from the end and painting runs from the
 * start, so a later child lies on top. Each pointer event runs inside a dispatch bracket. The
 * bracket records the position and sends a message to the capture holder or the child under the
 * pointer, with coordinates made relative to it. At the outermost EndDispatch it settles hover and
 * the cursor. RemoveControl clears capture and hover, so no removed child is addressed again.
 */
#include "OrbWindowedControl.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Platform.h"

TOrbWindowedControl::TOrbWindowedControl() = default;

TOrbWindowedControl::~TOrbWindowedControl() {
  // Children outlive nothing here: they only forget their parent.
  for (TOrbBaseControl* c : FControls) c->FParent = nullptr;
}

void TOrbWindowedControl::InsertControl(TOrbBaseControl* Control) {
  FControls.push_back(Control);
}

void TOrbWindowedControl::RemoveControl(TOrbBaseControl* Control) {
  // Removes every occurrence, so a child inserted twice leaves no stale entry.
  FControls.erase(std::remove(FControls.begin(), FControls.end(), Control), FControls.end());
  // Only forget it: this runs from destructors too, when the window may already be gone.
  if (FCaptureControl == Control) FCaptureControl = nullptr;
  if (FEntered == Control) FEntered = nullptr;
}

TOrbBaseControl* TOrbWindowedControl::ControlAtPos(int X, int Y, bool AllowDisabled) const {
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
    TOrbBaseControl* c = *it;
    if (!c->Visible() || (!AllowDisabled && !c->Enabled())) continue;
    // Right and bottom edges are exclusive: a child 10 pixels wide at Left 5 covers X from 5 to
    // 14.
    if (X >= c->Left() && X < c->Left() + c->Width() && Y >= c->Top() && Y < c->Top() + c->Height())
      return c;
  }
  return nullptr;
}

void TOrbWindowedControl::SetCaptureControl(TOrbBaseControl* Control) {
  FCaptureControl = Control;
  // The window keeps the mouse captured while some control holds the capture, and lets it go when
  // the capture is cleared.
  if (FWindow) FWindow->SetMouseCapture(Control != nullptr);
}

void TOrbWindowedControl::InvalidateRect(const TRect& Rect) {
  if (FWindow) FWindow->Repaint(Rect);
}

void TOrbWindowedControl::Invalidate() {
  if (Visible()) InvalidateRect(ClientRect());
}

void TOrbWindowedControl::Update() {
  if (FWindow) FWindow->Update();
}

void TOrbWindowedControl::CMColorChanged() {
  Invalidate();
  // Copy the list: a handler might reparent a child.
  const std::vector<TOrbBaseControl*> children = FControls;
  for (TOrbBaseControl* c : children) c->CMParentColorChanged();
}

void TOrbWindowedControl::PaintControls(TOrbDC& DC) {
  // The list is copied for the same reason as in CMColorChanged, since a child's paint may change
  // it.
  const std::vector<TOrbBaseControl*> children = FControls;
  for (TOrbBaseControl* c : children) {
    if (!c->Visible() || !DC.RectVisible(c->BoundsRect())) continue;
    const int saved = DC.SaveDC();
    DC.OffsetOrigin(c->Left(), c->Top());
    DC.IntersectClipRect(c->ClientRect());
    c->WMPaint(&DC);
    DC.RestoreDC(saved);
  }
}

TOrbBaseControl* TOrbWindowedControl::Target(int X, int Y) const {
  if (FCaptureControl) return FCaptureControl;
  TOrbBaseControl* c = ControlAtPos(X, Y, false);
  return c ? c : const_cast<TOrbWindowedControl*>(this);
}

TOrbMouseMessage TOrbWindowedControl::MessageFor(const TOrbBaseControl* Control,
                                                 const TPlatformMouseEvent& E) const {
  TOrbMouseMessage m;
  m.X = E.X;
  m.Y = E.Y;
  // Coordinates become relative to the target, and for this control they stay client pixels: a
  // press at (30, 40) on a child at (10, 20) arrives as (20, 20).
  if (Control != this) {
    m.X -= Control->Left();
    m.Y -= Control->Top();
  }
  m.ScreenX = E.ScreenX;
  m.ScreenY = E.ScreenY;
  // The platform's double-click flag is dropped, because DeliverPress decides double clicks
  // itself.
  m.Shift = E.Shift & ~ssDouble;
  return m;
}

bool TOrbWindowedControl::IsDoubleClick(const TPlatformMouseEvent& E) {
  int interval = 500, distance = 4;
  if (FWindow) {
    interval = FWindow->Platform().DoubleClickTime();
    distance = FWindow->Platform().DoubleClickDistance();
  }
  const TLastPress& p = FLastPress;
  // With a 500 ms interval, presses at 1000 and 1400 ms make a pair, and a press at 1700 does not,
  // because the pair cleared the record. The check E.Time >= p.Time keeps the unsigned subtraction
  // from wrapping.
  const bool dbl = p.Valid && p.Button == E.Button && E.Time >= p.Time &&
                   E.Time - p.Time < static_cast<std::uint64_t>(interval) &&
                   std::abs(E.X - p.X) <= distance && std::abs(E.Y - p.Y) <= distance;
  // The press after a double click starts a new pair.
  if (dbl)
    FLastPress.Valid = false;
  else
    FLastPress = {true, E.Button, E.Time, E.X, E.Y};
  return dbl;
}

void TOrbWindowedControl::HandleMouseDown(const TPlatformMouseEvent& E) {
  PointerEvent(E, true, [&] { DeliverPress(E); });
}

void TOrbWindowedControl::DeliverPress(const TPlatformMouseEvent& E) {
  // A capture whose release never came (a dialog took it) ends with the next press of no other
  // held button.
  const TShiftState others = E.Shift & (ssLeft | ssRight | ssMiddle) &
                             ~(E.Button == TMouseButton::mbLeft    ? ssLeft
                               : E.Button == TMouseButton::mbRight ? ssRight
                                                                   : ssMiddle);
  // others holds the buttons still down besides the pressed one; a right press while the left
  // button is held keeps the left button's capture.
  if (FCaptureControl && !others) SetCaptureControl(nullptr);
  // The pointer may not have been seen at this place yet: the control under it is entered first.
  UpdateHover();
  bool dbl = IsDoubleClick(E);
  TOrbBaseControl* c = Target(E.X, E.Y);
  if (!(c->ControlStyle() & csDoubleClicks)) dbl = false;
  const TOrbMouseMessage m = MessageFor(c, E);
  switch (E.Button) {
    case TMouseButton::mbLeft:
      dbl ? c->WMLButtonDblClk(m) : c->WMLButtonDown(m);
      break;
    case TMouseButton::mbRight:
      dbl ? c->WMRButtonDblClk(m) : c->WMRButtonDown(m);
      break;
    case TMouseButton::mbMiddle:
      dbl ? c->WMMButtonDblClk(m) : c->WMMButtonDown(m);
      break;
  }
}

void TOrbWindowedControl::HandleMouseUp(const TPlatformMouseEvent& E) {
  PointerEvent(E, InClient(E.X, E.Y), [&] { DeliverRelease(E); });
}

void TOrbWindowedControl::DeliverRelease(const TPlatformMouseEvent& E) {
  TOrbBaseControl* c = Target(E.X, E.Y);
  const TOrbMouseMessage m = MessageFor(c, E);
  switch (E.Button) {
    case TMouseButton::mbLeft:
      c->WMLButtonUp(m);
      break;
    case TMouseButton::mbRight:
      c->WMRButtonUp(m);
      break;
    case TMouseButton::mbMiddle:
      c->WMMButtonUp(m);
      break;
  }
  // HandleMouseUp has just set FMouseInWindow, so a release outside the client area shows no menu.
  if (E.Button == TMouseButton::mbRight && FMouseInWindow && FWindow) {
    // The context menu of the control under the pointer, else of the nearest parent that has one.
    const TOrbBaseControl* owner = ControlAtPos(E.X, E.Y, false);
    if (!owner) owner = this;
    const TPlatformMenu* menu = nullptr;
    for (const TOrbBaseControl* o = owner; o && !menu; o = o->Parent()) menu = o->PopupMenu();
    if (menu) FWindow->Platform().PopupMenu(*menu, {E.ScreenX, E.ScreenY});
  }
}

void TOrbWindowedControl::HandleMouseMove(const TPlatformMouseEvent& E) {
  // While the capture is held, the pointer counts as inside the window even when it is off the
  // client area.
  PointerEvent(E, FCaptureControl || InClient(E.X, E.Y), [&] {
    TOrbBaseControl* c = Target(E.X, E.Y);
    c->WMMouseMove(MessageFor(c, E));
  });
}

void TOrbWindowedControl::HandleMouseLeave() {
  BeginDispatch();
  FMouseInWindow = false;
  FHoverDirty = true;
  EndDispatch();
}

void TOrbWindowedControl::ControlsChanged() {
  FHoverDirty = true;
  // Outside a dispatch, an empty bracket settles hover and the cursor at once; inside one, the
  // outer EndDispatch does it.
  if (!FDispatching) {
    BeginDispatch();
    EndDispatch();
  }
}

void TOrbWindowedControl::EndDispatch() {
  // Nested dispatches return here, and only the outermost one does the settling.
  if (--FDispatching > 0) return;
  // Settle hover; each enter or leave handler may change the tree again, so repeat until stable.
  for (int guard = 0; FHoverDirty && guard < 8; ++guard) {
    FHoverDirty = false;
    // Raised during UpdateHover, so a ControlsChanged from an enter or leave handler only marks
    // hover dirty instead of recursing.
    ++FDispatching;
    UpdateHover();
    --FDispatching;
  }
  FHoverDirty = false;
  UpdateCursor();
}

void TOrbWindowedControl::UpdateHover() {
  TOrbBaseControl* under = nullptr;
  const bool inside = FMouseInWindow && InClient(FMouseX, FMouseY);
  if (inside) {
    under = ControlAtPos(FMouseX, FMouseY, true);
    if (!under) under = this;
  }
  TOrbBaseControl* wanted = under;
  // While the capture is held, a different control under the pointer means none is entered, so the
  // capture holder gets a leave when the pointer moves off it.
  if (FCaptureControl && under != FCaptureControl) wanted = nullptr;
  if (wanted == FEntered) return;
  TOrbBaseControl* old = FEntered;
  FEntered = wanted;
  if (old) old->CMMouseLeave();
  // The leave handler may have removed the new control; only a control still known is told.
  if (wanted && FEntered == wanted) wanted->CMMouseEnter();
}

void TOrbWindowedControl::UpdateCursor() {
  if (!FWindow) return;
  const TOrbBaseControl* c = FCaptureControl;
  if (!c) c = ControlAtPos(FMouseX, FMouseY, true);
  if (!c) c = this;
  FWindow->SetCursor(c->Cursor());
}

std::string TOrbWindowedControl::HintAt(TPoint P, TRect& Area) const {
  const TOrbBaseControl* c = ControlAtPos(P.X, P.Y, true);
  if (c) {
    Area = c->BoundsRect();
  } else {
    c = this;
    Area = ClientRect();
  }
  // Area is set even when no hint is returned.
  if (!c->ShowHint()) return {};
  return c->Hint();
}
