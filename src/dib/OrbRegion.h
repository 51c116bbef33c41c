// A clip region: a set of pixels kept as a list of disjoint rectangles (corner form, right and
// bottom exclusive). The drawing context clips to one; the window surface builds its paint area
// from one (the invalid rectangle minus the rectangles of the controls that draw themselves).
#pragma once

#include <vector>

#include "OrbTypes.h"

// What an operation on a clip leaves behind, with the usual numbering of such results.
enum TOrbRegionKind : int { NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };

class TOrbRegion {
 public:
  TOrbRegion() = default;
  explicit TOrbRegion(const TRect& R) { SetRect(R); }

  bool IsEmpty() const { return FRects.empty(); }
  TOrbRegionKind Kind() const;
  // Disjoint, non-empty rectangles in no particular order.
  const std::vector<TRect>& Rects() const { return FRects; }
  // The smallest rectangle holding the region; all zero when empty.
  TRect BoundsRect() const;
  // Number of pixels in the region.
  long long Area() const;

  void Clear() { FRects.clear(); }
  void SetRect(const TRect& R);
  void Union(const TRect& R);
  void Union(const TOrbRegion& Other);
  void Intersect(const TRect& R);
  void Intersect(const TOrbRegion& Other);
  void Exclude(const TRect& R);
  void Offset(int DX, int DY);

  // True when any pixel of R lies in the region.
  bool RectVisible(const TRect& R) const;
  bool Contains(int X, int Y) const;

 private:
  std::vector<TRect> FRects;
};
