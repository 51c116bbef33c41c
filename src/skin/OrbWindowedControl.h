// TOrbWindowedControl: the one control with a window of its own. It holds the windowless
// children, turns the window's raw input into control messages and paints the children.
//
// Input rules, the same for every child:
//   - A press goes to the child holding the mouse capture, else to the topmost visible enabled
//   child
//     under the pointer (the last created wins), else to this control itself. A control with
//     csCaptureMouse captures the mouse on a left press; the capture ends at the left release, so
//     the release and every move in between reach the pressed control wherever the pointer is.
//   - Double clicks: a press of the same button within the desktop's interval and distance of the
//     previous press (which was not itself the second of a double click) is a double click. A
//     control with csDoubleClicks receives it as a double-click message instead of the press;
//     others as a press.
//   - Enter and leave: the topmost visible child under the pointer (enabled or not), else this
//   control,
//     is the one "under the mouse". While a control holds the capture only it is told, when the
//     pointer leaves or re-enters it. After the capture ends, the control under the pointer is told
//     that the mouse entered.
//   - The cursor shown is that of the control holding the capture, else that of the control under
//   the
//     pointer.
//   - A right release shows the popup menu of the enabled control under the pointer (or of its
//   parent).
//   - Hints: the hint of the control under the pointer, when its ShowHint holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OrbBaseControl.h"
#include "OrbDC.h"
#include "platform/PlatformWindow.h"

class TOrbWindowedControl : public TOrbBaseControl {
 public:
  TOrbWindowedControl();
  ~TOrbWindowedControl() override;

  // The desktop window this control covers (its client area). Not owned; may be null (then
  // nothing is shown and repaint requests go nowhere).
  TPlatformWindow* Window() const { return FWindow; }
  void SetWindow(TPlatformWindow* Value) { FWindow = Value; }

  // Children in creation order.
  const std::vector<TOrbBaseControl*>& Controls() const { return FControls; }
  // The topmost visible child whose rectangle holds (X, Y); disabled children only when
  // AllowDisabled.
  TOrbBaseControl* ControlAtPos(int X, int Y, bool AllowDisabled) const;
  TOrbBaseControl* CaptureControl() const { return FCaptureControl; }
  // The control the mouse last "entered" (see the rules above), or nullptr.
  TOrbBaseControl* MouseControl() const { return FEntered; }

  // Repaint requests, in client pixels.
  void InvalidateRect(const TRect& Rect);
  void Invalidate() override;
  // Paint what was requested, now.
  void Update();

  // Paints each visible child that DC can still reach, first to last, with DC's origin moved to the
  // child's corner and its clip narrowed to the child.
  void PaintControls(TOrbDC& DC);

  // Raw input from the window (client pixels).
  void HandleMouseDown(const TPlatformMouseEvent& Event);
  void HandleMouseUp(const TPlatformMouseEvent& Event);
  void HandleMouseMove(const TPlatformMouseEvent& Event);
  void HandleMouseLeave();
  std::string HintAt(TPoint Point, TRect& Area) const;

  // A child changed its visibility or bounds: the control under the pointer may be another now.
  void ControlsChanged();

 protected:
  void CMColorChanged() override;

 private:
  friend class TOrbBaseControl;
  void InsertControl(TOrbBaseControl* Control);
  void RemoveControl(TOrbBaseControl* Control);
  void SetCaptureControl(TOrbBaseControl* Control);

  TOrbBaseControl* Target(int X, int Y) const;
  void DeliverPress(const TPlatformMouseEvent& E);
  void DeliverRelease(const TPlatformMouseEvent& E);
  TOrbMouseMessage MessageFor(const TOrbBaseControl* Control,
                              const TPlatformMouseEvent& Event) const;
  bool IsDoubleClick(const TPlatformMouseEvent& Event);
  bool InClient(int X, int Y) const { return 0 <= X && X < Width() && 0 <= Y && Y < Height(); }
  void UpdateHover();
  void UpdateCursor();
  // Every handler may change the tree; hover and cursor are brought up to date once at the end.
  void BeginDispatch() { ++FDispatching; }
  void EndDispatch();
  // A press, release or move: the pointer's place is kept, Deliver runs, and the hover is settled
  // after it, all inside one dispatch.
  template <class F>
  void PointerEvent(const TPlatformMouseEvent& E, bool InWindow, F&& Deliver) {
    BeginDispatch();
    FMouseInWindow = InWindow;
    FMouseX = E.X;
    FMouseY = E.Y;
    Deliver();
    FHoverDirty = true;
    EndDispatch();
  }

  TPlatformWindow* FWindow = nullptr;
  std::vector<TOrbBaseControl*> FControls;  // not owned; each child removes itself when destroyed
  TOrbBaseControl* FCaptureControl = nullptr;
  TOrbBaseControl* FEntered = nullptr;
  bool FMouseInWindow = false;
  int FMouseX = 0, FMouseY = 0;  // last pointer position in client pixels
  int FDispatching = 0;
  bool FHoverDirty = false;

  struct TLastPress {
    bool Valid = false;
    TMouseButton Button = TMouseButton::mbLeft;
    std::uint64_t Time = 0;
    int X = 0, Y = 0;
  } FLastPress;
};
