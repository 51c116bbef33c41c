#include <algorithm>
#include <cstring>

#include "OrbDIB32.h"

void StretchRowScalar(uint32_t* Dst, const uint32_t* Top, const uint32_t* Bottom, uint32_t XPos0,
                      uint32_t XStep, int Count, int LastColumn, uint32_t Wy) {
  uint32_t xpos = XPos0;
  for (int i = 0; i < Count; ++i, xpos += XStep) {
    const int sx = static_cast<int>(xpos >> 16);
    const int nx = sx < LastColumn ? sx + 1 : sx;
    const uint32_t wx = 255 - ((xpos >> 8) & 255);
    const uint32_t left = MixPixels(Top[sx], Bottom[sx], Wy);
    const uint32_t right = MixPixels(Top[nx], Bottom[nx], Wy);
    Dst[i] = MixPixels(left, right, wx);
  }
}

void StretchRowSSE2(uint32_t* Dst, const uint32_t* Top, const uint32_t* Bottom, uint32_t XPos0,
                    uint32_t XStep, int Count, int LastColumn, uint32_t Wy) {
  StretchRowScalar(Dst, Top, Bottom, XPos0, XStep, Count, LastColumn, Wy);
}

void TOrbDIB32::StretchBlock(const TRect& DstRect, const TOrbDIB32* Src, const TRect& SrcRect) {
  (void)DstRect;
  (void)Src;
  (void)SrcRect;
  Changed();
}
