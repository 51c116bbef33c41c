#include "base/Region.h"

#include <algorithm>
#include <cmath>

namespace {

bool Overlaps(const TRect& A, const TRect& B) {
  return !IntersectRects(A, B).IsEmpty();
}

// Appends the parts of A outside B (up to four bands: above, below, left, right).
void Subtract(const TRect& A, const TRect& B, std::vector<TRect>& Out) {
  if (!Overlaps(A, B)) {
    Out.push_back(A);
    return;
  }
  if (B.Top > A.Top) Out.push_back(TRect{A.Left, A.Top, A.Right, B.Top});
  if (B.Bottom < A.Bottom) Out.push_back(TRect{A.Left, B.Bottom, A.Right, A.Bottom});
  const int top = std::max(A.Top, B.Top), bottom = std::min(A.Bottom, B.Bottom);
  if (B.Left > A.Left) Out.push_back(TRect{A.Left, top, B.Left, bottom});
  if (B.Right < A.Right) Out.push_back(TRect{B.Right, top, A.Right, bottom});
}

}  // namespace

TRegionKind TRegion::Kind() const {
  if (FRects.empty()) return NULLREGION;
  return FRects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

TRect TRegion::BoundsRect() const {
  if (FRects.empty()) return TRect{};
  TRect b = FRects.front();
  for (const TRect& r : FRects) {
    b.Left = std::min(b.Left, r.Left);
    b.Top = std::min(b.Top, r.Top);
    b.Right = std::max(b.Right, r.Right);
    b.Bottom = std::max(b.Bottom, r.Bottom);
  }
  return b;
}

long long TRegion::Area() const {
  long long a = 0;
  for (const TRect& r : FRects) a += static_cast<long long>(r.Width()) * r.Height();
  return a;
}

void TRegion::SetRect(const TRect& R) {
  FRects.clear();
  if (!R.IsEmpty()) FRects.push_back(R);
}

void TRegion::Union(const TRect& R) {
  if (R.IsEmpty()) return;
  // Add only the parts of R that no existing rectangle covers, so the list stays disjoint.
  std::vector<TRect> pieces{R}, next;
  for (const TRect& have : FRects) {
    next.clear();
    for (const TRect& p : pieces) Subtract(p, have, next);
    pieces.swap(next);
    if (pieces.empty()) return;
  }
  FRects.insert(FRects.end(), pieces.begin(), pieces.end());
}

void TRegion::Union(const TRegion& Other) {
  if (&Other == this) return;
  for (const TRect& r : Other.FRects) Union(r);
}

void TRegion::Intersect(const TRect& R) {
  std::vector<TRect> kept;
  for (const TRect& r : FRects) {
    const TRect i = IntersectRects(r, R);
    if (!i.IsEmpty()) kept.push_back(i);
  }
  FRects.swap(kept);
}

void TRegion::Intersect(const TRegion& Other) {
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

void TRegion::Exclude(const TRect& R) {
  if (R.IsEmpty()) return;
  std::vector<TRect> kept;
  for (const TRect& r : FRects) Subtract(r, R, kept);
  FRects.swap(kept);
}

void TRegion::Offset(int DX, int DY) {
  for (TRect& r : FRects) r = TRect{r.Left + DX, r.Top + DY, r.Right + DX, r.Bottom + DY};
}

bool TRegion::RectVisible(const TRect& R) const {
  if (R.IsEmpty()) return false;
  return std::any_of(FRects.begin(), FRects.end(), [&](const TRect& r) { return Overlaps(r, R); });
}

bool TRegion::Contains(int X, int Y) const {
  return std::any_of(FRects.begin(), FRects.end(),
                     [&](const TRect& r) { return r.Contains(X, Y); });
}

TRegion TRegion::RoundRect(int Left, int Top, int Right, int Bottom, int EllipseW, int EllipseH) {
  TRegion r;
  const int w = Right - Left, h = Bottom - Top;
  if (w <= 0 || h <= 0) return r;
  // The corner ellipse cannot be larger than the rectangle.
  const int ew = std::min(std::max(EllipseW, 0), w), eh = std::min(std::max(EllipseH, 0), h);
  if (ew < 2 || eh < 2) return Rect(Left, Top, Right, Bottom);
  const double a = ew / 2.0, b = eh / 2.0;
  const int rows = (eh + 1) / 2;  // rows shaped by the top (and, mirrored, the bottom) corners
  std::vector<int> inset(rows);
  for (int i = 0; i < rows; ++i) {
    // Distance of the row's centre from the ellipse's centre row, then the ellipse's half width
    // there.
    const double dy = b - (i + 0.5);
    const double half = a * std::sqrt(std::max(0.0, 1.0 - (dy * dy) / (b * b)));
    inset[i] = static_cast<int>(std::lround(a - half));
  }
  // Top corners, the straight middle, bottom corners: one band per row, each below the last, so
  // the list stays disjoint. Consecutive rows with the same inset merge.
  auto add = [&](int y0, int y1, int in) {
    if (y1 <= y0) return;
    if (!r.FRects.empty()) {
      TRect& last = r.FRects.back();
      if (last.Bottom == y0 && last.Left == Left + in && last.Right == Right - in) {
        last.Bottom = y1;
        return;
      }
    }
    r.FRects.push_back(TRect{Left + in, y0, Right - in, y1});
  };
  const int shaped = std::min(rows, h / 2);
  for (int i = 0; i < shaped; ++i) add(Top + i, Top + i + 1, inset[i]);
  add(Top + shaped, Bottom - shaped, 0);
  for (int i = shaped - 1; i >= 0; --i) add(Bottom - i - 1, Bottom - i, inset[i]);
  return r;
}
