// Plain geometry values shared by every layer: the image buffer, the skin, the platform window and
// the reader. Two rectangle types, never mixed: TRect names two corners, TBlockRect a position and
// a size. Which one a routine takes is in its signature, not in its comment.
#pragma once

#include <algorithm>

struct TPoint {
  int X = 0;
  int Y = 0;
  friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

// A rectangle by its corners: (Left, Top) lies inside it, (Right, Bottom) just outside.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  // The corner rectangle of the block (X, Y, W, H).
  static constexpr TRect FromBounds(int X, int Y, int W, int H) {
    return TRect{X, Y, X + W, Y + H};
  }
  constexpr int Width() const { return Right - Left; }
  constexpr int Height() const { return Bottom - Top; }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  constexpr bool Contains(int X, int Y) const {
    return X >= Left && X < Right && Y >= Top && Y < Bottom;
  }
  constexpr TRect Offset(int DX, int DY) const {
    return TRect{Left + DX, Top + DY, Right + DX, Bottom + DY};
  }
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

// The common part of two corner rectangles; IsEmpty() when they do not overlap.
constexpr TRect IntersectRects(const TRect& A, const TRect& B) {
  return TRect{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
               std::min(A.Bottom, B.Bottom)};
}

// A rectangle as a position and a size (pixels): the block copies of the image buffer, the page
// text areas and the window's bounds are kept this way.
struct TBlockRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;

  static constexpr TBlockRect FromCorners(const TRect& R) {
    return TBlockRect{R.Left, R.Top, R.Width(), R.Height()};
  }
  constexpr TRect Corners() const { return TRect::FromBounds(Left, Top, Width, Height); }
  friend constexpr bool operator==(const TBlockRect&, const TBlockRect&) = default;
};

// One axis of a block copy of Size pixels from Other to Start (or from Start to Other): a part
// before 0 at Start is cut off, so Size shrinks by it and Other moves on by as much.
constexpr void TrimBlockStart(long long& Start, long long& Other, long long& Size) {
  if (Start >= 0) return;
  Size += Start;
  Other -= Start;
  Start = 0;
}

// The block (X, Y, W, H), as the block copies take it.
constexpr TBlockRect Rect(int X, int Y, int W, int H) {
  return TBlockRect{X, Y, W, H};
}
