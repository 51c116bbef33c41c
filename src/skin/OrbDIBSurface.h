// TOrbDIBSurface: the paint box with a background colour, the skin image holder and the paint
// sequence that lets the skin controls draw straight into the buffer without being painted over.
//
// A paint with an up-to-date buffer only hands the buffer to the window. After a skin control
// invalidated itself, the controls in the painted area draw themselves again, the background is
// rendered only where no control lies (not at all when they cover the area), and the rest of the
// buffer keeps its pixels.
#pragma once

#include "OrbDIBCapsule.h"
#include "OrbDIBPaintBox.h"

class TOrbDIBSurface : public TOrbCustomDIBPaintBox {
 public:
  TOrbDIBSurface();

  // The skin image holder; not owned. A different holder discards the buffer (no repaint asked).
  TOrbDIBCapsule* DIBCapsule() const { return FDIBCapsule; }
  void SetDIBCapsule(TOrbDIBCapsule* Value);

  TPaintBufferEvent& OnPaintBuffer() { return FOnPaintBuffer; }

  TPlatformPixels WMPaint(const TRect& Area) override;
  using TOrbCustomDIBPaintBox::WMPaint;

 protected:
  // The children write into the buffer all the time; a repaint per write is what the surface
  // avoids.
  void BufferChanged() override {}
  // Fills the buffer with Color through its drawing context, so the paint's clip applies.
  void RenderBuffer() override;
  void Resize() override;

 private:
  TOrbDIBCapsule* FDIBCapsule = nullptr;
};
