// TOrbFormHost: connects the desktop window to a skinned surface. It forwards painting, mouse
// input, hints and size changes to the surface, which covers the whole client area, and hands
// everything else (keys, dropped files, bounds, state, first show, closing) to the owner's events.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "OrbDIBPaintBox.h"
#include "platform/PlatformWindow.h"

class TOrbFormHost : public TPlatformWindowEvents {
 public:
  // Surface must outlive the host.
  explicit TOrbFormHost(TOrbCustomDIBPaintBox& Surface) : FSurface(Surface) {}

  std::function<void(int Key, TShiftState Shift)> OnKeyDown;
  std::function<void(int Delta, TShiftState Shift)> OnWheel;
  std::function<void(const std::vector<std::string>& Paths)> OnFilesDropped;
  std::function<void(const TRect& Bounds)> OnBoundsChanged;
  std::function<void(TWindowState State)> OnStateChanged;
  std::function<void()> OnShow;
  std::function<void()> OnClosing;

  TPlatformPixels Paint(const TRect& Area) override { return FSurface.WMPaint(Area); }
  void MouseDown(const TPlatformMouseEvent& Event) override { FSurface.HandleMouseDown(Event); }
  void MouseUp(const TPlatformMouseEvent& Event) override { FSurface.HandleMouseUp(Event); }
  void MouseMove(const TPlatformMouseEvent& Event) override { FSurface.HandleMouseMove(Event); }
  void MouseLeave() override { FSurface.HandleMouseLeave(); }
  void Resized(int Width, int Height) override { FSurface.SetBounds(0, 0, Width, Height); }
  std::string HintAt(TPoint Point, TRect& Area) override { return FSurface.HintAt(Point, Area); }

  void Wheel(int Delta, TShiftState Shift) override {
    if (OnWheel) OnWheel(Delta, Shift);
  }
  void KeyDown(int Key, TShiftState Shift) override {
    if (OnKeyDown) OnKeyDown(Key, Shift);
  }
  void FilesDropped(const std::vector<std::string>& Paths) override {
    if (OnFilesDropped) OnFilesDropped(Paths);
  }
  void BoundsChanged(const TRect& Bounds) override {
    if (OnBoundsChanged) OnBoundsChanged(Bounds);
  }
  void StateChanged(TWindowState State) override {
    if (OnStateChanged) OnStateChanged(State);
  }
  void Shown() override {
    if (OnShow) OnShow();
  }
  void Closing() override {
    if (OnClosing) OnClosing();
  }

 private:
  TOrbCustomDIBPaintBox& FSurface;
};
