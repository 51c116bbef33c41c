/*
 * Paints the surface. The background fill goes through the buffer's drawing context, so the clip
 * that WMPaint sets limits it to the uncovered parts of the requested area. A resize marks every
 * skin child to be drawn again.
 */
#include "OrbDIBSurface.h"

#include "Changed.h"
#include "OrbDIBControl.h"

TOrbDIBSurface::TOrbDIBSurface() {
  SetControlStyle(ControlStyle() | csAcceptsControls | csOpaque);
}

void TOrbDIBSurface::SetDIBCapsule(TOrbDIBCapsule* Value) {
  if (Changed(FDIBCapsule, Value)) DiscardBuffer();
}

void TOrbDIBSurface::RenderBuffer() {
  FBuffer.DC().FillRect(TRect{0, 0, Width(), Height()}, ColorToPixel(Color()));
}

void TOrbDIBSurface::Resize() {
  TOrbCustomDIBPaintBox::Resize();
  for (TOrbBaseControl* c : Controls())
    if (auto* d = dynamic_cast<TOrbDIBControl*>(c)) d->ResetDrawn();
}

TPlatformPixels TOrbDIBSurface::WMPaint(const TRect& Area) {
  TOrbDC& dc = FBuffer.DC();
  if (!FBufferReady) {
    const TRegion area(Area);
    dc.SelectClipRgn(&area);
    const int saved = dc.SaveDC();
    // Topmost first: every skin control in the area will draw itself, so the background is not
    // needed under it.
    bool empty = false;
    const std::vector<TOrbBaseControl*>& children = Controls();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      auto* c = dynamic_cast<TOrbDIBControl*>(*it);
      // Controls outside the clip are skipped, so they keep their pixels and are not drawn again.
      if (!c || !c->Visible() || !dc.RectVisible(c->BoundsRect())) continue;
      empty = dc.ExcludeClipRect(c->BoundsRect()) == NULLREGION;
      c->ResetDrawn();
      if (empty) break;
    }
    TOrbCustomDIBPaintBox::RenderBuffer();  // the buffer counts as ready from here on
    if (!empty) RenderBuffer();
    if (FOnPaintBuffer) FOnPaintBuffer(this, FBuffer);
    // The state was saved after the area clip was selected, so restoring it drops the child
    // exclusions and leaves PaintControls the full requested area.
    dc.RestoreDC(saved);
  }
  PaintControls(dc);
  // The clip is removed so that later writes through the context are not limited to this paint's
  // area.
  dc.SelectClipRgn(nullptr);
  return HandOver(Area);
}
