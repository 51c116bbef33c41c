// Plain value types shared by the platform interface and the code above it.
//
// Nothing here knows a toolkit. Coordinates are device pixels: the window shows our buffer 1:1, so a
// client pixel, a buffer pixel and a screen pixel are the same size. Colours are colour values of the
// form 0x00BBGGRR (red in the low byte), the form the settings and the menus use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TPlatformPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TPlatformPoint&, const TPlatformPoint&) = default;
};

// A rectangle by its corners; Right and Bottom lie just outside it.
struct TPlatformRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  static TPlatformRect FromBounds(int X, int Y, int W, int H) { return {X, Y, X + W, Y + H}; }
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(int X, int Y) const { return X >= Left && X < Right && Y >= Top && Y < Bottom; }
  friend bool operator==(const TPlatformRect&, const TPlatformRect&) = default;
};

// The shape of a top-level window: the union of the listed rectangles, in client pixels.
// An empty list means "no shape": the window is its plain rectangle.
struct TPlatformRegion {
  std::vector<TPlatformRect> Rects;

  static TPlatformRegion Rect(int Left, int Top, int Right, int Bottom);
  // A rectangle with rounded corners whose corner ellipse is EllipseW x EllipseH, built row by row
  // as the desktop's rounded-rectangle region of the same arguments would be. Right and Bottom lie
  // outside the shape.
  static TPlatformRegion RoundRect(int Left, int Top, int Right, int Bottom, int EllipseW, int EllipseH);
  bool Contains(int X, int Y) const;
  friend bool operator==(const TPlatformRegion&, const TPlatformRegion&) = default;
};

// Colour value 0x00BBGGRR.
using TColorRef = std::uint32_t;

// System colours the reader asks for, by their classic index numbers.
enum TSystemColor : int {
  scMenu = 4,
  scWindow = 5,
  scWindowText = 8,
  scMenuText = 7,
  scHighlight = 13,
  scHighlightText = 14,
  scBtnFace = 15,
  scMenuHighlight = 29,
};

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

enum class TCursorShape { crDefault, crSizeWE, crSizeNS, crSizeNWSE, crSizeNESW };

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Modifier keys and buttons held during an input event; ssDouble marks the second press of a
// double click as the skin machinery delivers it to a control.
using TShiftState = unsigned;
constexpr TShiftState ssShift = 1u << 0;
constexpr TShiftState ssAlt = 1u << 1;
constexpr TShiftState ssCtrl = 1u << 2;
constexpr TShiftState ssLeft = 1u << 3;
constexpr TShiftState ssRight = 1u << 4;
constexpr TShiftState ssMiddle = 1u << 5;
constexpr TShiftState ssDouble = 1u << 6;

// Key codes handed to key events: the classic virtual-key numbers, so that the reader's key table
// reads the same on every desktop. Letters and digits are their upper-case ASCII codes. Keys without
// a code here are not reported.
namespace TKeyCode {
constexpr int vkBack = 8;
constexpr int vkTab = 9;
constexpr int vkReturn = 13;
constexpr int vkEscape = 27;
constexpr int vkSpace = 32;
constexpr int vkPrior = 33;
constexpr int vkNext = 34;
constexpr int vkEnd = 35;
constexpr int vkHome = 36;
constexpr int vkLeft = 37;
constexpr int vkUp = 38;
constexpr int vkRight = 39;
constexpr int vkDown = 40;
constexpr int vkDelete = 46;
}  // namespace TKeyCode

// One mouse event as the desktop reports it.
struct TPlatformMouseEvent {
  TMouseButton Button = TMouseButton::mbLeft;  // the button that changed; mbLeft for moves
  TShiftState Shift = 0;                       // modifiers and the buttons held after the event
  int X = 0, Y = 0;                            // client pixels
  int ScreenX = 0, ScreenY = 0;                // the same point on the screen
  std::uint64_t Time = 0;                      // milliseconds, from any fixed start
};

// A view of the 32-bit picture the window shows: pixels 0xXXRRGGBB, top row first, rows packed
// (Width x 4 bytes). The window reads it only while it paints.
struct TPlatformPixels {
  std::uint32_t* Bits = nullptr;
  int Width = 0;
  int Height = 0;
};
