// Plain value types shared by the platform interface and the code above it.
//
// Nothing here knows a toolkit. Coordinates are device pixels: the window shows our buffer 1:1, so
// a client pixel, a buffer pixel and a screen pixel are the same size. Points, rectangles, regions
// and colours are the base library's (TPoint, TRect, TRegion, TColor).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Geometry.h"
#include "base/Region.h"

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
// reads the same on every desktop. Letters and digits are their upper-case ASCII codes. Keys
// without a code here are not reported.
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
constexpr int vkAdd = 107;       // + on the keypad
constexpr int vkSubtract = 109;  // - on the keypad
constexpr int vkF1 = 112;        // F1 .. F12 follow in order
constexpr int vkF3 = 114;
constexpr int vkF11 = 122;
constexpr int vkF12 = 123;
constexpr int vkOemPlus = 187;   // the main keyboard's = / + key
constexpr int vkOemMinus = 189;  // the main keyboard's - key
}  // namespace TKeyCode

// One mouse event as the desktop reports it.
struct TPlatformMouseEvent {
  TMouseButton Button = TMouseButton::mbLeft;  // the button that changed; mbLeft for moves
  TShiftState Shift = 0;                       // modifiers and the buttons held after the event
  int X = 0, Y = 0;                            // client pixels
  int ScreenX = 0, ScreenY = 0;                // the same point on the screen
  std::uint64_t Time = 0;                      // milliseconds, from any fixed start
};

// A view of the 32-bit picture the window shows: pixels 0xFFRRGGBB, top row first, rows packed
// (Width x 4 bytes). Every pixel of the area the window asked to paint has 0xFF in its fourth byte,
// so a desktop that reads that byte as opacity shows it solid. The window only reads the pixels,
// and only while it paints.
struct TPlatformPixels {
  const std::uint32_t* Bits = nullptr;
  int Width = 0;
  int Height = 0;
};
