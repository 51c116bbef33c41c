// The one top-level window of the reader, seen from the core.
//
// The window owns no pixels: whenever the desktop needs an area shown, it asks its events object to
// paint that area into the core's 32-bit buffer and then puts the buffer on the screen unchanged
// (no copy, no scaling, one window pixel per buffer pixel). Input arrives as calls on the same
// events object, on the user-interface thread, one at a time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/PlatformTypes.h"

class TPlatform;

// What the window tells the core. Every method has a harmless default, so a user overrides only
// what it needs.
class TPlatformWindowEvents {
 public:
  virtual ~TPlatformWindowEvents() = default;

  // Bring `Area` (client pixels) of the buffer up to date and return the buffer. The window then
  // shows the buffer's pixels in that area. Returning an empty view shows nothing.
  virtual TPlatformPixels Paint(const TRect& Area) { return {}; }

  // Mouse input. Every press is reported as a press, also the second press of a double click:
  // the skin machinery applies the desktop's double-click interval itself (see TPlatform).
  virtual void MouseDown(const TPlatformMouseEvent& Event) {}
  virtual void MouseUp(const TPlatformMouseEvent& Event) {}
  virtual void MouseMove(const TPlatformMouseEvent& Event) {}
  // The pointer left the window (no button held).
  virtual void MouseLeave() {}

  // A key went down; Key is a TKeyCode value, never 0.
  virtual void KeyDown(int Key, TShiftState Shift) {}
  // The wheel turned: Delta in eighths of a degree, 120 for one notch of a common mouse, positive
  // away from the user. Touchpads send many small deltas.
  virtual void Wheel(int Delta, TShiftState Shift) {}

  // The client area now has this size (the window was resized by anyone, or maximized/restored).
  virtual void Resized(int Width, int Height) {}
  // The window's outer bounds changed (moved or resized); called after Resized when both happen.
  virtual void BoundsChanged(const TRect& Bounds) {}
  virtual void StateChanged(TWindowState State) {}
  // The window is on the screen for the first time. Called once, after the first show has been
  // handled by the desktop, so message boxes may be shown from here.
  virtual void Shown() {}
  // The window is about to close (by Close(), by the desktop's close request, or because the
  // program was asked to end); it is still on the screen. The place to keep what must outlive the
  // run.
  virtual void Closing() {}
  // The program was asked to end from outside the window: SIGTERM or SIGHUP (the session ends,
  // kill), SIGINT (Ctrl+C in a terminal). Closing follows at once and the event loop ends, so
  // nothing may wait for the user from here on.
  virtual void QuitRequested() {}

  // Files were dropped on the window, in the order the desktop gave them (full local paths).
  virtual void FilesDropped(const std::vector<std::string>& Paths) {}

  // The hint (tooltip) for the point, and the client rectangle in which the same hint stays valid.
  // An empty text shows no hint. The desktop decides when to ask (its usual hover delay).
  virtual std::string HintAt(TPoint Point, TRect& Area) { return {}; }
};

// The window's services. Created by TPlatform::CreateMainWindow; not shown until Show().
class TPlatformWindow {
 public:
  virtual ~TPlatformWindow() = default;

  virtual TPlatform& Platform() = 0;

  // Outer bounds on the screen (the window is frameless, so outer = client).
  virtual TRect Bounds() const = 0;
  // Move and resize at once; the minimum size applies. Resized/BoundsChanged follow.
  virtual void SetBounds(int Left, int Top, int Width, int Height) = 0;
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;

  virtual TWindowState State() const = 0;
  virtual void SetState(TWindowState State) = 0;

  // Full screen covers the whole screen without the desktop's panels; State() reads wsMaximized
  // meanwhile. Leaving it brings back the state from before.
  virtual void SetFullScreen(bool FullScreen) = 0;
  virtual bool FullScreen() const = 0;

  virtual void SetMinSize(int Width, int Height) = 0;
  virtual int MinWidth() const = 0;
  virtual int MinHeight() const = 0;

  // The window's shape (client pixels). An empty region removes the shape.
  virtual void SetRegion(const TRegion& Region) = 0;

  virtual void SetCursor(TCursorShape Cursor) = 0;
  // Keep receiving mouse input while the pointer is outside the window (between a press and its
  // release).
  virtual void SetMouseCapture(bool Capture) = 0;

  // Ask for `Area` to be painted when the event loop is next idle. Requests accumulate.
  virtual void Repaint(const TRect& Area) = 0;
  // Paint the requested areas now, before returning.
  virtual void Update() = 0;

  // Calls Then once, on the user-interface thread, when Milliseconds have passed; never after the
  // window is gone.
  virtual void StartTimer(int Milliseconds, std::function<void()> Then) = 0;

  virtual void SetTitle(const std::string& Utf8) = 0;
  virtual void Show() = 0;
  // Close the window; the event loop ends when it was the last one.
  virtual void Close() = 0;
};
