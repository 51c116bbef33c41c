/*
 * Carries out TOrbDC's clipped drawing on its TOrbDIB32. Logical rectangles are moved by the
 * origin into image coordinates, cut to the image and the clip region by ClipPieces, and each
 * piece is handed to the image's routines. The save stack holds full copies of origin, clip flag
 * and region. Blit serves both BitBlt forms, trimming the block to the source and copying rows,
 * through a scratch buffer when source and target are one image.
 */
#include "OrbDC.h"

#include <algorithm>
#include <cstring>

#include "OrbDIB32.h"

namespace {

bool Drawable(const TOrbDIB32& Image) {
  return !Image.Empty();
}

}  // namespace

void TOrbDC::Reset() {
  FOrigin = TPoint{};
  FHasClip = false;
  FClip.Clear();
  FSaved.clear();
}

TRegionKind TOrbDC::SelectClipRgn(const TRegion* Region) {
  // nullptr drops the clip, so only the image bounds limit drawing.
  if (Region == nullptr) {
    FHasClip = false;
    FClip.Clear();
    return SIMPLEREGION;
  }
  FHasClip = true;
  FClip = *Region;
  return FClip.Kind();
}

TRect TOrbDC::ImageRect() const {
  return TRect{0, 0, FTarget->Width(), FTarget->Height()};
}

void TOrbDC::ClipToImageIfUnclipped() {
  if (FHasClip) return;
  // Without a clip FClip is empty, so narrowing it directly would leave nothing; starting from the
  // whole image matches what the unclipped context could draw.
  FClip.SetRect(ImageRect());
  FHasClip = true;
}

TRegionKind TOrbDC::ExcludeClipRect(const TRect& R) {
  ClipToImageIfUnclipped();
  FClip.Exclude(ToDevice(R));
  return FClip.Kind();
}

TRegionKind TOrbDC::IntersectClipRect(const TRect& R) {
  ClipToImageIfUnclipped();
  FClip.Intersect(ToDevice(R));
  return FClip.Kind();
}

TRegion TOrbDC::VisibleRegion() const {
  if (!FHasClip) return TRegion(ImageRect());
  TRegion v = FClip;
  v.Intersect(ImageRect());
  return v;
}

bool TOrbDC::RectVisible(const TRect& R) const {
  // Cut to the image first, so a rectangle that meets the clip only outside the image is not
  // visible.
  const TRect d = IntersectRects(ToDevice(R), ImageRect());
  if (d.IsEmpty()) return false;
  return !FHasClip || FClip.RectVisible(d);
}

int TOrbDC::SaveDC() {
  FSaved.push_back(TSavedState{FOrigin, FHasClip, FClip});
  return static_cast<int>(FSaved.size());
}

bool TOrbDC::RestoreDC(int Saved) {
  const int depth = static_cast<int>(FSaved.size());
  // A negative value counts back from the top: at depth 3, -1 gives level 3 and -3 gives level 1;
  // 0 and levels outside 1..depth are refused.
  const int level = Saved < 0 ? depth + 1 + Saved : Saved;
  if (Saved == 0 || level < 1 || level > depth) return false;
  const TSavedState& s = FSaved[level - 1];
  FOrigin = s.Origin;
  FHasClip = s.HasClip;
  FClip = s.Clip;
  // The restored level is popped with those above it, so RestoreDC(2) at depth 3 leaves depth 1.
  FSaved.resize(level - 1);
  return true;
}

void TOrbDC::ClipPieces(const TRect& DeviceRect, std::vector<TRect>& Out) const {
  Out.clear();
  const TRect d = IntersectRects(DeviceRect, ImageRect());
  if (d.IsEmpty()) return;
  if (!FHasClip) {
    Out.push_back(d);
    return;
  }
  // One piece per clip rectangle that meets d; an empty clip region gives no pieces, so nothing is
  // drawn.
  for (const TRect& c : FClip.Rects()) {
    const TRect p = IntersectRects(c, d);
    if (!p.IsEmpty()) Out.push_back(p);
  }
}

void TOrbDC::FillRect(const TRect& R, uint32_t Pixel) {
  if (!Drawable(*FTarget)) return;
  std::vector<TRect> pieces;
  ClipPieces(ToDevice(R), pieces);
  for (const TRect& p : pieces) FTarget->FillBlock(p.Left, p.Top, p.Width(), p.Height(), Pixel);
}

void TOrbDC::Rectangle(const TRect& R, uint32_t Pixel) {
  if (R.IsEmpty()) return;
  const int w = R.Width(), h = R.Height();
  // Top row always, bottom row only when it differs from the top, side columns only over the rows
  // between, and the right side only when it differs from the left: a 1 x 5 rectangle fills rows 0
  // and 4 and the one column between once.
  FillRect(TRect{R.Left, R.Top, R.Right, R.Top + 1}, Pixel);
  if (h > 1) FillRect(TRect{R.Left, R.Bottom - 1, R.Right, R.Bottom}, Pixel);
  if (h > 2) {
    FillRect(TRect{R.Left, R.Top + 1, R.Left + 1, R.Bottom - 1}, Pixel);
    if (w > 1) FillRect(TRect{R.Right - 1, R.Top + 1, R.Right, R.Bottom - 1}, Pixel);
  }
}

void TOrbDC::BitBlt(int X, int Y, int W, int H, const TOrbDC& Src, int SrcX, int SrcY) {
  // Src's origin shifts the source position, but its clip is not applied.
  Blit(X, Y, W, H, Src.Target(), SrcX + Src.FOrigin.X, SrcY + Src.FOrigin.Y);
}

void TOrbDC::BitBlt(int X, int Y, int W, int H, const TOrbDIB32& Src, int SrcX, int SrcY) {
  Blit(X, Y, W, H, Src, SrcX, SrcY);
}

void TOrbDC::Blit(int X, int Y, int W, int H, const TOrbDIB32& Src, int SrcX, int SrcY) {
  if (!Drawable(*FTarget) || !Drawable(Src) || W <= 0 || H <= 0) return;
  // Destination block in image coordinates, trimmed so that its source lies inside Src.
  long long dx = static_cast<long long>(X) + FOrigin.X, dy = static_cast<long long>(Y) + FOrigin.Y;
  long long sx = SrcX, sy = SrcY, w = W, h = H;
  TrimBlockStart(sx, dx, w);
  TrimBlockStart(sy, dy, h);
  // Shortened so the block's last column and row fall inside Src.
  w = std::min<long long>(w, Src.Width() - sx);
  h = std::min<long long>(h, Src.Height() - sy);
  if (w <= 0 || h <= 0) return;
  const long long lim = 1LL << 30;
  // Corners at or beyond 2^30 in either direction draw nothing, keeping the int conversions of dx
  // and dy below exact.
  if (dx <= -lim || dy <= -lim || dx >= lim || dy >= lim) return;
  std::vector<TRect> pieces;
  ClipPieces(TRect{static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(dx + w),
                   static_cast<int>(dy + h)},
             pieces);
  if (pieces.empty()) return;
  // A copy within one image goes through a scratch copy of the source block, so overlapping
  // pieces never read pixels another piece has already written.
  std::vector<uint32_t> scratch;
  const uint32_t* base = Src.Bits();
  long long stride = Src.Width();
  long long ox = 0, oy = 0;  // position of the scratch block's first pixel in Src
  // Only a copy from the target image itself can overlap; other sources are read in place.
  if (&Src == FTarget) {
    scratch.resize(static_cast<size_t>(w * h));
    for (long long r = 0; r < h; ++r)
      std::memcpy(&scratch[static_cast<size_t>(r * w)], Src.ScanLine(static_cast<int>(sy + r)) + sx,
                  static_cast<size_t>(w) * 4);
    base = scratch.data();
    stride = w;
    ox = sx;
    oy = sy;
  }
  for (const TRect& p : pieces) {
    // Source position in base: with sx 10, dx 50 and a piece starting at column 55, the column is
    // 15 in Src, or 5 in the scratch block since ox is 10.
    const long long psx = sx + (p.Left - dx) - ox, psy = sy + (p.Top - dy) - oy;
    const size_t bytes = static_cast<size_t>(p.Width()) * 4;
    for (int r = 0; r < p.Height(); ++r)
      std::memcpy(FTarget->ScanLine(p.Top + r) + p.Left, base + (psy + r) * stride + psx, bytes);
  }
}
