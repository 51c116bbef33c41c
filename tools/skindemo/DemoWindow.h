// The skinned main window's frame in miniature, for the demonstration program and the benchmark:
// the 29 skin pieces of the reader's window, in its creation order and layout, cut from a skin
// image with the reader's skin map. The skin is a BMP when one is given, else a synthetic one drawn
// here.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Skin.h"

// Draws a plain, legible skin of 224 x 441 with every piece where the skin map puts it.
void DrawDemoSkin(TOrbDIB32& Skin);

class TDemoWindow {
 public:
  explicit TDemoWindow(TOrbDIBCapsule& Capsule);

  TOrbDIBFormSkin Surface;
  // The pieces by name, in creation order (painting order).
  TOrbDIBControl dibTopLeft;
  TOrbDIBStretchControl dibTopRight;
  TOrbDIBControl dibBottomRight, dibBottomLeft;
  TOrbDIBStretchControl dibCaption, dibRightBorder, dibBottomBorder, dibLeftBorder;
  TOrbDIBButton dibLogo, dibView, dibBookList, dibSearch, dibMinimize, dibMaximize, dibClose,
      dibOption, dibWeb, dibHelp, dibExit, dibPrevPage, dibNextPage, dibOnePage, dibTwoPage,
      dibMarkPen, dibTag;
  TOrbDIBPaintControl dibBookSheet;
  TOrbDIBButton dibLarge, dibSmall;
  TOrbDIBControl dibProgress;

  // Every piece, in creation order.
  std::vector<TOrbDIBControl*> Pieces();
  // Places the pieces for a window of W x H (normal or maximized).
  void Layout(int W, int H, bool Maximized);

 private:
  TOrbDIBCapsule& FCapsule;
};
