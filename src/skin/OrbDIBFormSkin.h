// TOrbDIBFormSkin: the surface of a borderless window, turned into a skinned window. It paints a
// frame cut from the skin image into its buffer, lets the reader resize the window by dragging the
// frame's edges and corners (with the sizing cursors), and asks its owner for the window's shape.
//
// It covers the whole client area of its window (Window()), whose bounds, state and minimum size it
// reads and changes. Skin layout: the top edge strip (corner, head, middle, tail, corner) at row 0,
// B.Top high; the bottom strip below it; then the left and right edge columns side by side.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "OrbDIBSurface.h"
#include "OrbTriangle.h"

class TOrbDIBFormSkin;

// Fill RGN with the window's shape for a window of AWidth x AHeight; leave it empty to keep the
// current shape.
using TOrbGetFormRgnEvent = std::function<void(TOrbDIBFormSkin* Sender, std::optional<TRegion>& RGN,
                                               int AWidth, int AHeight)>;

class TOrbDIBFormSkin : public TOrbDIBSurface {
 public:
  TOrbDIBFormSkin();

  // Frame thickness of the left, top, right and bottom sides; 6 each after construction.
  TOrbRect& BorderSize() { return FBorderSize; }
  // Per side: head P1, stretchable middle P2 (its length in the skin), tail P3. Head and tail
  // also widen the corner zones for resizing.
  TOrbTriangle& BorderOffsetBottom() { return FBorderOffsetBottom; }
  TOrbTriangle& BorderOffsetLeft() { return FBorderOffsetLeft; }
  TOrbTriangle& BorderOffsetRight() { return FBorderOffsetRight; }
  TOrbTriangle& BorderOffsetTop() { return FBorderOffsetTop; }

  bool Dragging() const { return FDragging; }
  // Frame zone last found under the pointer: 0 none, 1 left, 2 top, 3 right, 4 bottom,
  // 5 top-left, 6 bottom-left, 7 top-right, 8 bottom-right.
  std::uint8_t HitZone() const { return FHitZone; }

  // Ask OnGetFormRgn for the shape of a AWidth x AHeight window and give it to the window.
  void UpdateFormRegion(int AWidth, int AHeight);

  TOrbGetFormRgnEvent OnGetFormRgn;

  void WMLButtonDown(const TOrbMouseMessage& Message) override;
  void WMLButtonUp(const TOrbMouseMessage& Message) override;
  void WMMouseMove(const TOrbMouseMessage& Message) override;

 protected:
  // Background, then (in the normal window state) the sixteen frame pieces. The pieces are written
  // straight into the buffer, regardless of the paint's clip.
  void RenderBuffer() override;

 private:
  void HitTest(int X, int Y);
  void DragTo(int PX, int PY);

  TOrbRect FBorderSize;
  TOrbTriangle FBorderOffsetBottom, FBorderOffsetLeft, FBorderOffsetRight, FBorderOffsetTop;
  bool FDragging = false;
  std::uint8_t FHitZone = 0;
};
