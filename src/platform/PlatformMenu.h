// Popup menus whose rows the reader may draw itself.
//
// The reader describes a menu as a tree of items; the platform shows it at a screen point, lets the
// reader pick, and runs the chosen item's OnClick after the menu has closed. Rows with an OnDraw
// handler are drawn by it through a small canvas; the others show their caption in the menu font.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/PlatformTypes.h"

// Drawing surface of one menu row, in row pixels. All colours are 0x00BBGGRR.
class TPlatformCanvas {
 public:
  virtual ~TPlatformCanvas() = default;
  virtual void FillRect(const TRect& Rect, TColor Color) = 0;
  // A one-pixel outline in Pen along the inside of Rect, the inside filled with Brush.
  virtual void Rectangle(const TRect& Rect, TColor Pen, TColor Brush) = 0;
  // Text (UTF-8) in the menu font with its top-left at (X, Y); the text's cell is first filled with
  // Background.
  virtual void TextOut(int X, int Y, const std::string& Utf8, TColor Color, TColor Background) = 0;
  virtual int TextWidth(const std::string& Utf8) = 0;
  virtual int TextHeight() = 0;
  // A block of 32-bit pixels (0xXXRRGGBB, the fourth byte ignored), Stride pixels per row.
  virtual void DrawPixels(int X, int Y, const std::uint32_t* Bits, int Width, int Height,
                          int Stride) = 0;
};

struct TPlatformMenuItem {
  std::string Caption;  // UTF-8; "&" marks the accelerator key ("&&" is a plain ampersand)
  int Tag = 0;
  bool Separator = false;
  bool Enabled = true;
  bool Checked = false;  // the row shows a check mark (rows with OnDraw draw their own)
  std::vector<TPlatformMenuItem> Items;  // non-empty: this item opens a submenu

  // Adjust the size the platform measured for the row (caption in the menu font plus margins).
  std::function<void(const TPlatformMenuItem& Item, int& Width, int& Height)> OnMeasure;
  // Draw the whole row. Selected is true while the row is highlighted.
  std::function<void(const TPlatformMenuItem& Item, TPlatformCanvas& Canvas, const TRect& Rect,
                     bool Selected)>
      OnDraw;
  std::function<void(const TPlatformMenuItem& Item)> OnClick;
};

struct TPlatformMenu {
  std::vector<TPlatformMenuItem> Items;
};
