/*
 * Keeps a region as a list of disjoint, non-empty corner rectangles and edits it with rectangle
 * arithmetic. Subtract splits one rectangle around another into at most four bands. Union passes
 * the new rectangle through Subtract against every stored one and adds only the uncovered pieces,
 * and Exclude subtracts from every stored rectangle. Intersect keeps the non-empty overlaps, and
 * the queries scan the list in order.
 */
#include "OrbRegion.h"

#include <algorithm>

namespace {

bool Overlaps(const TRect& A, const TRect& B) { return !IntersectRects(A, B).IsEmpty(); }

// Appends the parts of A outside B (up to four bands: above, below, left, right).
void Subtract(const TRect& A, const TRect& B, std::vector<TRect>& Out) {
  if (!Overlaps(A, B)) {
    Out.push_back(A);
    return;
  }
  // The bands above and below B take A's whole width, so the side bands need only the rows where A
  // and B overlap.
  if (B.Top > A.Top) Out.push_back(TRect{A.Left, A.Top, A.Right, B.Top});
  if (B.Bottom < A.Bottom) Out.push_back(TRect{A.Left, B.Bottom, A.Right, A.Bottom});
  // Example: A (0,0,10,10) minus B (2,3,5,6) gives (0,0,10,3), (0,6,10,10), (0,3,2,6) and
  // (5,3,10,6).
  const int top = std::max(A.Top, B.Top), bottom = std::min(A.Bottom, B.Bottom);
  if (B.Left > A.Left) Out.push_back(TRect{A.Left, top, B.Left, bottom});
  if (B.Right < A.Right) Out.push_back(TRect{B.Right, top, A.Right, bottom});
}

}  // namespace

TOrbRegionKind TOrbRegion::Kind() const {
  if (FRects.empty()) return NULLREGION;
  return FRects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

TRect TOrbRegion::BoundsRect() const {
  if (FRects.empty()) return TRect{};
  // Seeded from the first rectangle rather than zero, so a region far from the origin does not
  // gain a (0,0) corner.
  TRect b = FRects.front();
  for (const TRect& r : FRects) {
    b.Left = std::min(b.Left, r.Left);
    b.Top = std::min(b.Top, r.Top);
    b.Right = std::max(b.Right, r.Right);
    b.Bottom = std::max(b.Bottom, r.Bottom);
  }
  return b;
}

long long TOrbRegion::Area() const {
  long long a = 0;
  // Because the rectangles are disjoint, the plain sum is exact, and the 64-bit product keeps
  // large rectangles from overflowing int.
  for (const TRect& r : FRects) a += static_cast<long long>(r.Width()) * r.Height();
  return a;
}

void TOrbRegion::SetRect(const TRect& R) {
  FRects.clear();
  if (!R.IsEmpty()) FRects.push_back(R);
}

void TOrbRegion::Union(const TRect& R) {
  if (R.IsEmpty()) return;
  // Add only the parts of R that no existing rectangle covers, so the list stays disjoint.
  std::vector<TRect> pieces{R}, next;
  for (const TRect& have : FRects) {
    next.clear();
    for (const TRect& p : pieces) Subtract(p, have, next);
    pieces.swap(next);
    // R is already fully covered, so there is nothing to add.
    if (pieces.empty()) return;
  }
  FRects.insert(FRects.end(), pieces.begin(), pieces.end());
}

void TOrbRegion::Union(const TOrbRegion& Other) {
  // A self-union changes nothing, and appending to FRects while iterating it would invalidate the
  // loop.
  if (&Other == this) return;
  for (const TRect& r : Other.FRects) Union(r);
}

void TOrbRegion::Intersect(const TRect& R) {
  std::vector<TRect> kept;
  for (const TRect& r : FRects) {
    const TRect i = IntersectRects(r, R);
    if (!i.IsEmpty()) kept.push_back(i);
  }
  // If R misses every rectangle, the region becomes empty.
  FRects.swap(kept);
}

void TOrbRegion::Intersect(const TOrbRegion& Other) {
  // Intersecting with itself leaves the region unchanged.
  if (&Other == this) return;
  // Both lists are disjoint, so the pairwise intersections are disjoint too.
  std::vector<TRect> kept;
  for (const TRect& a : FRects)
    for (const TRect& b : Other.FRects) {
      const TRect i = IntersectRects(a, b);
      if (!i.IsEmpty()) kept.push_back(i);
    }
  FRects.swap(kept);
}

void TOrbRegion::Exclude(const TRect& R) {
  if (R.IsEmpty()) return;
  std::vector<TRect> kept;
  for (const TRect& r : FRects) Subtract(r, R, kept);
  FRects.swap(kept);
}

void TOrbRegion::Offset(int DX, int DY) {
  for (TRect& r : FRects) r = TRect{r.Left + DX, r.Top + DY, r.Right + DX, r.Bottom + DY};
}

bool TOrbRegion::RectVisible(const TRect& R) const {
  if (R.IsEmpty()) return false;
  // An empty R never counts as visible, even when it lies inside the region.
  return std::any_of(FRects.begin(), FRects.end(), [&](const TRect& r) { return Overlaps(r, R); });
}

bool TOrbRegion::Contains(int X, int Y) const {
  return std::any_of(FRects.begin(), FRects.end(),
                     [&](const TRect& r) { return X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom; });
}
