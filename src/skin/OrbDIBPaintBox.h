// TOrbCustomDIBPaintBox: the double-buffered windowed control. It owns the back buffer, keeps it
// the size of the control, knows whether the buffer's background is up to date, and hands the
// buffer to the window on every paint. TOrbDIBSurface adds the paint sequence of the skin controls.
#pragma once

#include <functional>

#include "OrbDIB32.h"
#include "OrbWindowedControl.h"

using TPaintBufferEvent = std::function<void(TOrbBaseControl* Sender, TOrbDIB32& Buffer)>;

class TOrbCustomDIBPaintBox : public TOrbWindowedControl {
 public:
  TOrbCustomDIBPaintBox();
  ~TOrbCustomDIBPaintBox() override;

  TOrbDIB32& Buffer() { return FBuffer; }
  bool BufferReady() const { return FBufferReady; }

  // After the form's data has been read: the buffer takes the control's size.
  virtual void Loaded();
  // The background must be rendered again at the next paint.
  virtual void DiscardBuffer() { FBufferReady = false; }

  // The window asks for Area: bring the buffer up to date there and return it for the screen.
  virtual TPlatformPixels WMPaint(const TRect& Area);
  using TOrbWindowedControl::WMPaint;  // the painting into a given context stays available

  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  void CMMouseEnter() override;
  void CMMouseLeave() override;

 protected:
  // The buffer's OnChange: repaint at once. (The surface overrides it to do nothing.)
  virtual void BufferChanged();
  // Render the background into the buffer; here only marks it up to date.
  virtual void RenderBuffer() { FBufferReady = true; }
  // Renders the background when it is stale.
  virtual void Paint();
  void Resize() override;

  // The buffer as the window gets it, with the fourth byte made 0xFF over Area (the glyph blend
  // leaves it at 254 under text).
  TPlatformPixels HandOver(const TRect& Area) {
    FBuffer.MakeOpaque(Area);
    return TPlatformPixels{FBuffer.Bits(), FBuffer.Width(), FBuffer.Height()};
  }

  TOrbDIB32 FBuffer;
  bool FBufferReady = false;
  TPaintBufferEvent FOnPaintBuffer;

 private:
  bool FPainting = false;
};
