// A set of pixels kept as a list of disjoint corner rectangles. The drawing context clips to one;
// the window surface builds its paint area from one (the invalid rectangle minus the rectangles of
// the controls that draw themselves); the main window gives one to the desktop as its shape (an
// empty region there means "no shape": the window is its plain rectangle).
#pragma once

#include <vector>

#include "base/Geometry.h"

// What an operation on a clip leaves behind, with the usual numbering of such results.
enum TRegionKind : int { NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };

class TRegion {
 public:
  TRegion() = default;
  explicit TRegion(const TRect& R) { SetRect(R); }

  // The corner rectangle (Left, Top)-(Right, Bottom); empty when it has no pixels.
  static TRegion Rect(int Left, int Top, int Right, int Bottom) {
    return TRegion(TRect{Left, Top, Right, Bottom});
  }
  // A rectangle with rounded corners whose corner ellipse is EllipseW x EllipseH, built row by row
  // as the desktop's rounded-rectangle region of the same arguments would be, rows of the same
  // width merged. Right and Bottom lie outside the shape.
  static TRegion RoundRect(int Left, int Top, int Right, int Bottom, int EllipseW, int EllipseH);

  bool IsEmpty() const { return FRects.empty(); }
  TRegionKind Kind() const;
  // Disjoint, non-empty rectangles in no particular order.
  const std::vector<TRect>& Rects() const { return FRects; }
  // The smallest rectangle holding the region; all zero when empty.
  TRect BoundsRect() const;
  // Number of pixels in the region.
  long long Area() const;

  void Clear() { FRects.clear(); }
  void SetRect(const TRect& R);
  void Union(const TRect& R);
  void Union(const TRegion& Other);
  void Intersect(const TRect& R);
  void Intersect(const TRegion& Other);
  void Exclude(const TRect& R);
  void Offset(int DX, int DY);

  // True when any pixel of R lies in the region.
  bool RectVisible(const TRect& R) const;
  bool Contains(int X, int Y) const;

  // The same rectangles in the same order.
  friend bool operator==(const TRegion&, const TRegion&) = default;

 private:
  std::vector<TRect> FRects;
};
