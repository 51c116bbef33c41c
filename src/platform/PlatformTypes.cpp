#include "platform/PlatformTypes.h"

#include <algorithm>
#include <cmath>

TPlatformRegion TPlatformRegion::Rect(int Left, int Top, int Right, int Bottom) {
  TPlatformRegion r;
  if (Right > Left && Bottom > Top) r.Rects.push_back({Left, Top, Right, Bottom});
  return r;
}

TPlatformRegion TPlatformRegion::RoundRect(int Left, int Top, int Right, int Bottom, int EllipseW,
                                           int EllipseH) {
  TPlatformRegion r;
  const int w = Right - Left, h = Bottom - Top;
  if (w <= 0 || h <= 0) return r;
  // The corner ellipse cannot be larger than the rectangle.
  const int ew = std::min(std::max(EllipseW, 0), w), eh = std::min(std::max(EllipseH, 0), h);
  if (ew < 2 || eh < 2) return Rect(Left, Top, Right, Bottom);
  const double a = ew / 2.0, b = eh / 2.0;
  const int rows = (eh + 1) / 2;  // rows shaped by the top (and, mirrored, the bottom) corners
  std::vector<int> inset(rows);
  for (int i = 0; i < rows; ++i) {
    // Distance of the row's centre from the ellipse's centre row, then the ellipse's half width there.
    const double dy = b - (i + 0.5);
    const double half = a * std::sqrt(std::max(0.0, 1.0 - (dy * dy) / (b * b)));
    inset[i] = static_cast<int>(std::lround(a - half));
  }
  // Top corners, the straight middle, bottom corners. Consecutive rows with the same inset merge.
  auto add = [&](int y0, int y1, int in) {
    if (y1 <= y0) return;
    if (!r.Rects.empty()) {
      TPlatformRect& last = r.Rects.back();
      if (last.Bottom == y0 && last.Left == Left + in && last.Right == Right - in) {
        last.Bottom = y1;
        return;
      }
    }
    r.Rects.push_back({Left + in, y0, Right - in, y1});
  };
  const int shaped = std::min(rows, h / 2);
  for (int i = 0; i < shaped; ++i) add(Top + i, Top + i + 1, inset[i]);
  add(Top + shaped, Bottom - shaped, 0);
  for (int i = shaped - 1; i >= 0; --i) add(Bottom - i - 1, Bottom - i, inset[i]);
  return r;
}

bool TPlatformRegion::Contains(int X, int Y) const {
  for (const TPlatformRect& rc : Rects)
    if (rc.Contains(X, Y)) return true;
  return false;
}
