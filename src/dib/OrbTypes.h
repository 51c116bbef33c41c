// Small value types shared by the image buffer and everything that draws into it.
#pragma once

#include <algorithm>
#include <cstdint>

// A rectangle as four integers. Most users read it as two corners (Left, Top) inclusive and
// (Right, Bottom) exclusive; the block copies of TOrbDIB32 read it as (X, Y, width, height) instead.
// Each routine says which reading it uses.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  constexpr int Width() const { return Right - Left; }
  constexpr int Height() const { return Bottom - Top; }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

// The common part of two corner rectangles; IsEmpty() when they do not overlap.
constexpr TRect IntersectRects(const TRect& A, const TRect& B) {
  return TRect{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
               std::min(A.Bottom, B.Bottom)};
}

struct TPoint {
  int X = 0;
  int Y = 0;
  friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

// Builds a rectangle from four numbers in the order given; callers of the block copies pass
// (X, Y, W, H) through it.
constexpr TRect Rect(int Left, int Top, int Right, int Bottom) { return TRect{Left, Top, Right, Bottom}; }

// The corner rectangle of the block (X, Y, W, H).
constexpr TRect Bounds(int X, int Y, int W, int H) { return TRect{X, Y, X + W, Y + H}; }

// A colour as stored in properties, menus and settings: 0x00BBGGRR. Values with the top byte 0xFF
// name a system colour by the index in the low byte; clNone and clDefault are markers, not colours.
using TColor = uint32_t;

inline constexpr TColor clSystemColor = 0xFF000000u;
inline constexpr TColor clNone = 0x1FFFFFFFu;
inline constexpr TColor clDefault = 0x20000000u;

inline constexpr TColor clBlack = 0x000000u;
inline constexpr TColor clWhite = 0xFFFFFFu;

// System colours the program uses. There is no desktop theme to ask, so ColorToPixel resolves
// them to fixed values (listed in OrbPixel.cpp).
inline constexpr TColor clMenu = clSystemColor | 4;
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clMenuText = clSystemColor | 7;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clHighlight = clSystemColor | 13;
inline constexpr TColor clHighlightText = clSystemColor | 14;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnShadow = clSystemColor | 16;
inline constexpr TColor clGrayText = clSystemColor | 17;
inline constexpr TColor clBtnText = clSystemColor | 18;
inline constexpr TColor clBtnHighlight = clSystemColor | 20;
inline constexpr TColor clMenuHighlight = clSystemColor | 29;
