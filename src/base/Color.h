// The one colour value of the program, as stored in properties, menus and settings and as the
// platform's colour dialog and menu canvas take it: 0x00BBGGRR (red in the low byte). Values with
// the top byte 0xFF name a system colour by the index in the low byte; clNone and clDefault are
// markers, not colours. The image buffer turns a colour into a pixel (OrbPixel.h); the platform
// answers what a system colour looks like on this desktop (TPlatform::SystemColor).
#pragma once

#include <cstdint>

using TColor = std::uint32_t;

inline constexpr TColor clSystemColor = 0xFF000000u;
inline constexpr TColor clNone = 0x1FFFFFFFu;
inline constexpr TColor clDefault = 0x20000000u;

inline constexpr TColor clBlack = 0x000000u;
inline constexpr TColor clWhite = 0xFFFFFFu;

constexpr bool IsSystemColor(TColor Color) {
  return (Color & 0xFF000000u) == clSystemColor;
}

// The colour Percent (0..100) of the way from A to B, channel by channel.
constexpr TColor MixColour(TColor A, TColor B, int Percent) {
  TColor out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = static_cast<int>((A >> shift) & 0xFF), b = static_cast<int>((B >> shift) & 0xFF);
    out |= static_cast<TColor>(a + (b - a) * Percent / 100) << shift;
  }
  return out;
}

// System colours the program uses, by their classic index numbers.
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
