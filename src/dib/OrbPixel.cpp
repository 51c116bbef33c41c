#include "OrbPixel.h"

#include <algorithm>

void FillLongs(uint32_t* Dest, int Count, uint32_t Value) {
  if (Count <= 0) return;
  std::fill_n(Dest, Count, Value);
}

// Fixed values for the system colours: there is no desktop theme to ask. They are the familiar
// light defaults: white windows, light grey menus and button faces, a blue highlight.
TColor ColorToRGB(TColor Color) {
  if ((Color & 0xFF000000u) != clSystemColor) return Color;
  switch (Color & 0xFFu) {
    case 4:
      return 0xF0F0F0u;  // clMenu
    case 5:
      return 0xFFFFFFu;  // clWindow
    case 7:
      return 0x000000u;  // clMenuText
    case 8:
      return 0x000000u;  // clWindowText
    case 13:
      return 0xD77800u;  // clHighlight (R 0, G 120, B 215)
    case 14:
      return 0xFFFFFFu;  // clHighlightText
    case 15:
      return 0xF0F0F0u;  // clBtnFace
    case 16:
      return 0xA0A0A0u;  // clBtnShadow
    case 17:
      return 0x6D6D6Du;  // clGrayText
    case 18:
      return 0x000000u;  // clBtnText
    case 20:
      return 0xFFFFFFu;  // clBtnHighlight
    case 29:
      return 0xFF9933u;  // clMenuHighlight (R 51, G 153, B 255)
    default:
      return 0x000000u;  // a system colour we do not know: black
  }
}
