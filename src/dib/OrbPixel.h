// Pixel routines of the image buffer. A pixel is one 32-bit value 0xXXRRGGBB: blue, green, red and
// a fourth byte in memory. The fourth byte is not transparency; nothing treats it as opacity.
#pragma once

#include <cstdint>

#include "base/Color.h"

// Stores Value into Count consecutive cells from Dest. Count <= 0 stores nothing.
void FillLongs(uint32_t* Dest, int Count, uint32_t Value);

// 0x00BBGGRR -> 0xFFRRGGBB. The top byte of the argument is ignored.
constexpr uint32_t RGBToPixel(TColor Color) {
  return 0xFF000000u | ((Color & 0xFFu) << 16) | (Color & 0xFF00u) | ((Color >> 16) & 0xFFu);
}

// Resolves a system colour to its fixed value; any other colour is returned as it is.
TColor ColorToRGB(TColor Color);

// RGBToPixel after resolving system colours.
inline uint32_t ColorToPixel(TColor Color) {
  return RGBToPixel(ColorToRGB(Color));
}

// Per-byte weighted mix: each byte becomes (W * a + (256 - W) * b + 128) / 256, with a from A and
// b from B, W in 0..255. No carry crosses from one byte into the next. Note W = 255 does not give
// A back exactly (255 and 0 mix to 254).
constexpr uint32_t MixPixels(uint32_t A, uint32_t B, uint32_t W) {
  // Two bytes per step: the even bytes and the odd bytes each sit in 16-bit lanes, so one
  // multiply-add handles two lanes. Every lane result stays below 65536.
  const uint32_t V = 256 - W;
  const uint32_t even = ((A & 0x00FF00FFu) * W + (B & 0x00FF00FFu) * V + 0x00800080u) >> 8;
  const uint32_t odd = ((A >> 8) & 0x00FF00FFu) * W + ((B >> 8) & 0x00FF00FFu) * V + 0x00800080u;
  return (even & 0x00FF00FFu) | (odd & 0xFF00FF00u);
}
