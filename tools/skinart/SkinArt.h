// The skin artwork: palette, the colour model the frame pieces follow, and the routines that draw
// every piece into the 224 x 441 skin image.
//
// The reader copies pieces without blending, so each button frame must carry exactly the pixels of
// the strip it sits on. Instead of hoping they match, the frame strips and the button backgrounds
// are both read from the same small colour model below (the header gradient, the panel colour).
#pragma once

#include "ArtCommon.h"
#include "skin/SkinLayout.h"

namespace Palette {
constexpr TRgb kEdge{112, 104, 92};              // outer line of the window
constexpr TRgb kHilite{243, 240, 233};           // one-pixel light line inside the outer line
constexpr TRgb kHeaderTop{237, 233, 224};        // caption bar gradient, top
constexpr TRgb kBase{219, 214, 203};             // borders, tool panel, caption bottom
constexpr TRgb kShade{188, 181, 168};            // line around the page
constexpr TRgb kPagePlaceholder{255, 253, 233};  // under the page-colour lines (always drawn over)
constexpr TRgb kInk{78, 71, 62};                 // icons at rest
constexpr TRgb kInkHover{44, 39, 33};
constexpr TRgb kInkDisabled{176, 170, 158};
constexpr TRgb kPlateHover{247, 244, 238};
constexpr TRgb kPlateHoverEdge{193, 186, 173};
constexpr TRgb kPlatePressed{198, 191, 178};
constexpr TRgb kPlatePressedEdge{150, 142, 128};
constexpr TRgb kPlatePressedShadow{178, 171, 157};
constexpr TRgb kCloseHover{190, 86, 64};
constexpr TRgb kClosePressed{150, 62, 44};
constexpr TRgb kAccent{122, 78, 42};  // the logo's book
constexpr TRgb kMarkerFill{250, 248, 242};
constexpr TRgb kMarkerEdge{124, 115, 101};
constexpr TRgb kMarkerInk{70, 62, 52};
constexpr TRgb kCountInk{84, 77, 67};
}  // namespace Palette

// Caption bar colour at a window row of the normal window (0 = the outer line; the caption bar
// covers rows 6 to 29). Rows below 30 are the panel colour.
TRgb HeaderColor(int windowRow);
// True for the pixels of a w x h window that its rounded outline keeps.
bool InsideOutline(int x, int y, int w, int h);
// Caption-bar colour at a row of the caption pieces (0 ... 23).
inline TRgb CaptionColor(int captionRow) {
  return HeaderColor(captionRow + SkinLayout::kBorder);
}
// The bottom border (progress track) at a row 0 ... 18, in its middle column.
TRgb TrackColor(int row);

// Frame ring, caption, borders, panel, bottom pieces, progress marker and both digit sets.
void DrawFramePieces(cairo_surface_t* skin);
void DrawMarkerAndDigits(cairo_surface_t* skin);
// Logo, caption buttons and the fifteen tool buttons in all their frames.
void DrawButtons(cairo_surface_t* skin);

// The whole skin image (RGB24, 224 x 441).
cairo_surface_t* DrawSkin();
