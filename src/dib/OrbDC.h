// The drawing context of an image: what the skin layer draws through when it must honour the
// paint sequence's clipping (background fills, the stretch piece's transfer, outlines).
//
// It carries an origin (where logical (0, 0) falls in the image) and an optional clip region in
// image coordinates; without one the whole image is drawable. Every operation takes logical
// coordinates, moves them by the origin and writes only pixels inside both the clip region and
// the image. SaveDC/RestoreDC keep the origin and the clip on a stack, so a painter can move the
// origin to a child's corner, narrow the clip to it, paint, and put everything back.
//
// A context belongs to one TOrbDIB32 (its DC()) and never outlives it. It is reset (origin 0, no
// clip, nothing saved) whenever the image is given new pixels by SetSize. Drawing does nothing on
// an empty image.
#pragma once

#include <cstdint>
#include <vector>

#include "base/Geometry.h"
#include "base/Region.h"

class TOrbDIB32;

class TOrbDC {
 public:
  explicit TOrbDC(TOrbDIB32& Target) : FTarget(&Target) {}
  TOrbDC(const TOrbDC&) = delete;
  TOrbDC& operator=(const TOrbDC&) = delete;

  TOrbDIB32& Target() const { return *FTarget; }

  // Origin 0, no clip region, save stack emptied.
  void Reset();

  TPoint Origin() const { return FOrigin; }
  void SetOrigin(int X, int Y) { FOrigin = TPoint{X, Y}; }
  void OffsetOrigin(int DX, int DY) { FOrigin = TPoint{FOrigin.X + DX, FOrigin.Y + DY}; }

  bool HasClipRegion() const { return FHasClip; }
  // The clip region in image coordinates; meaningful only while HasClipRegion().
  const TRegion& ClipRegion() const { return FClip; }
  // Copies Region (image coordinates) as the clip; nullptr removes the clip. Returns the kind of
  // the resulting clip (SIMPLEREGION for the whole image when removed).
  TRegionKind SelectClipRgn(const TRegion* Region);
  // Logical corner rectangle R is taken out of the clip (out of the whole image when there is
  // no clip yet). Returns what is left.
  TRegionKind ExcludeClipRect(const TRect& R);
  // The clip becomes its part inside logical corner rectangle R.
  TRegionKind IntersectClipRect(const TRect& R);
  // True when some pixel of logical corner rectangle R is inside the image and the clip.
  bool RectVisible(const TRect& R) const;
  // The pixels this context may write, in image coordinates.
  TRegion VisibleRegion() const;

  // Pushes origin and clip; returns the new depth (1 for the first save).
  int SaveDC();
  // Restores the state saved at depth Saved (a positive depth from SaveDC), or the one |Saved|
  // levels back when Saved is negative; the levels above are dropped. False, and no change, for a
  // depth that does not exist.
  bool RestoreDC(int Saved = -1);
  int SaveDepth() const { return static_cast<int>(FSaved.size()); }

  // Fills logical corner rectangle R with Pixel.
  void FillRect(const TRect& R, uint32_t Pixel);
  // A one-pixel outline of logical corner rectangle R (columns Left..Right-1, rows Top..Bottom-1),
  // the inside left alone: a one-pixel pen with a hollow brush.
  void Rectangle(const TRect& R, uint32_t Pixel);
  // Copies the W x H block at logical (SrcX, SrcY) of Src's image to logical (X, Y) here, pixels
  // unchanged. Only this context's clip applies; source pixels outside Src's image are not read
  // and their destination pixels are left alone.
  void BitBlt(int X, int Y, int W, int H, const TOrbDC& Src, int SrcX, int SrcY);
  // The same from an image directly (its pixel (SrcX, SrcY), no origin).
  void BitBlt(int X, int Y, int W, int H, const TOrbDIB32& Src, int SrcX, int SrcY);

 private:
  struct TSavedState {
    TPoint Origin;
    bool HasClip;
    TRegion Clip;
  };

  // The whole image in image coordinates.
  TRect ImageRect() const;
  // Without a clip region, makes the whole image the clip so that it can be narrowed.
  void ClipToImageIfUnclipped();
  // Device rectangle R clipped to the image and the clip, as disjoint pieces.
  void ClipPieces(const TRect& DeviceRect, std::vector<TRect>& Out) const;
  TRect ToDevice(const TRect& R) const {
    return TRect{R.Left + FOrigin.X, R.Top + FOrigin.Y, R.Right + FOrigin.X, R.Bottom + FOrigin.Y};
  }
  void Blit(int X, int Y, int W, int H, const TOrbDIB32& Src, int SrcX, int SrcY);

  TOrbDIB32* FTarget;
  TPoint FOrigin;
  bool FHasClip = false;
  TRegion FClip;
  std::vector<TSavedState> FSaved;
};
