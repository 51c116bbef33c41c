// Frame ring, caption bar, borders, tool panel, progress marker and digits.
#include <algorithm>
#include <cmath>

#include "SkinArt.h"

using namespace SkinLayout;

TRgb HeaderColor(int windowRow) {
  const double t = std::clamp((windowRow - 2) / 27.0, 0.0, 1.0);
  return Mix(Palette::kHeaderTop, Palette::kBase, t);
}

namespace {
// Corner radius of the window outline (the region is a rounded rectangle with a 16 x 16 ellipse).
constexpr double kOutlineRadius = 8.0;
}  // namespace

bool InsideOutline(int x, int y, int w, int h) {
  if (x < 0 || y < 0 || x >= w || y >= h) return false;
  const double r = kOutlineRadius;
  const double cx = x < r ? r : (x >= w - r ? w - r : x + 0.5);
  const double cy = y < r ? r : (y >= h - r ? h - r : y + 0.5);
  const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
  return dx * dx + dy * dy <= r * r + 0.5;
}

namespace {

bool OnOutlineEdge(int x, int y, int w, int h) {
  if (!InsideOutline(x, y, w, h)) return false;
  return !InsideOutline(x - 1, y, w, h) || !InsideOutline(x + 1, y, w, h) ||
         !InsideOutline(x, y - 1, w, h) || !InsideOutline(x, y + 1, w, h);
}

// The ring of a model window of w x h pixels: the outer line, a light line inside it, then the
// body colour (the caption gradient near the top, the panel colour elsewhere). Pixels outside the
// rounded outline are clipped away by the window region; they get the outer line's colour so that
// a platform with a slightly different outline shows no bright specks.
TRgb RingColor(int x, int y, int w, int h) {
  if (!InsideOutline(x, y, w, h)) return Palette::kEdge;
  if (OnOutlineEdge(x, y, w, h)) return Palette::kEdge;
  if (OnOutlineEdge(x - 1, y, w, h) || OnOutlineEdge(x + 1, y, w, h) ||
      OnOutlineEdge(x, y - 1, w, h) || OnOutlineEdge(x, y + 1, w, h))
    return Palette::kHilite;
  return HeaderColor(y);
}

// The progress track: a shallow groove along the middle of the bottom border.
constexpr int kGrooveRow = 10;
constexpr TRgb kGroove[3] = {{189, 182, 169}, {203, 197, 185}, {235, 231, 223}};

}  // namespace

TRgb TrackColor(int row) {
  if (row >= kGrooveRow && row < kGrooveRow + 3) return kGroove[row - kGrooveRow];
  return Palette::kBase;
}

void DrawFramePieces(cairo_surface_t* skin) {
  TPixels px(skin);
  px.Flush();
  // The ring strips are cut from a model window just large enough to hold every part of them.
  const int model = kBorder + kEdgeHead + kEdgeMiddle + kEdgeTail + kBorder;  // 67
  for (int y = 0; y < kBorder; ++y)
    for (int x = 0; x < kTopEdge.W; ++x) {
      px.Set(kTopEdge.X + x, kTopEdge.Y + y, RingColor(x, y, model, model));
      px.Set(kBottomEdge.X + x, kBottomEdge.Y + y, RingColor(x, model - kBorder + y, model, model));
    }
  for (int y = 0; y < kLeftEdge.H; ++y)
    for (int x = 0; x < kBorder; ++x) {
      px.Set(kLeftEdge.X + x, kLeftEdge.Y + y, RingColor(x, kBorder + y, model, model));
      px.Set(kRightEdge.X + x, kRightEdge.Y + y,
             RingColor(model - kBorder + x, kBorder + y, model, model));
    }

  // Caption row: the left cap, the stretchable bar and the right part under the caption buttons.
  // The bar's last two rows frame the page: a shaded line, then the row the reader paints in the
  // page colour. The page-colour lines stop two pixels short of each end, so the shade steps round
  // the corners there.
  for (int r = 0; r < 24; ++r) {
    for (int c = 0; c < kTopLeft.W; ++c) px.Set(kTopLeft.X + c, kTopLeft.Y + r, CaptionColor(r));
    for (int c = 0; c < kTopRight.W; ++c) px.Set(kTopRight.X + c, kTopRight.Y + r, CaptionColor(r));
    for (int c = 0; c < kCaption.W; ++c) {
      const bool ends = c < 2 || c >= kCaption.W - 2;
      TRgb v = CaptionColor(r);
      if (r == 22 && !ends) v = Palette::kShade;
      if (r == 23) v = ends ? Palette::kShade : Palette::kPagePlaceholder;
      px.Set(kCaption.X + c, kCaption.Y + r, v);
    }
  }

  // Side borders: the page-colour column next to the page, the shade outside it.
  for (int r = 0; r < kLeftBorder.H; ++r) {
    const bool ends = r < 2 || r >= kLeftBorder.H - 2;
    for (int c = 0; c < kLeftBorder.W; ++c) {
      TRgb v = Palette::kBase;
      if (c == kLeftBorder.W - 1) v = ends ? Palette::kShade : Palette::kPagePlaceholder;
      if (c == kLeftBorder.W - 2 && !ends) v = Palette::kShade;
      px.Set(kLeftBorder.X + c, kLeftBorder.Y + r, v);
    }
    for (int c = 0; c < kRightBorder.W; ++c) {
      TRgb v = Palette::kBase;
      if (c == 0) v = ends ? Palette::kShade : Palette::kPagePlaceholder;
      if (c == 1 && !ends) v = Palette::kShade;
      px.Set(kRightBorder.X + c, kRightBorder.Y + r, v);
    }
  }

  // Bottom row: the track (with its groove, rounded off at both ends) and the two fixed pieces.
  for (int r = 0; r < kBottomBorder.H; ++r) {
    for (int c = 0; c < kBottomBorder.W; ++c) {
      const bool ends = c < 2 || c >= kBottomBorder.W - 2;
      TRgb v = TrackColor(r);
      if (r >= kGrooveRow && r < kGrooveRow + 3) {
        const int fromEnd = std::min(c, kBottomBorder.W - 1 - c);
        if (fromEnd < 3)
          v = Palette::kBase;
        else if (fromEnd == 3)
          v = Mix(Palette::kBase, TrackColor(r), r == kGrooveRow + 1 ? 0.7 : 0.35);
      }
      if (r == 0) v = ends ? Palette::kShade : Palette::kPagePlaceholder;
      if (r == 1) v = ends ? Palette::kBase : Palette::kShade;
      px.Set(kBottomBorder.X + c, kBottomBorder.Y + r, v);
    }
    for (int c = 0; c < kBottomLeft.W; ++c)
      px.Set(kBottomLeft.X + c, kBottomLeft.Y + r, Palette::kBase);
    for (int c = 0; c < kBottomRight.W; ++c)
      px.Set(kBottomRight.X + c, kBottomRight.Y + r, Palette::kBase);
  }
  px.MarkDirty();
}

namespace {

// Pixel digits. '#' is full ink, '+' about half; anything else is background.
// Small set: 5 x 8 in an 8 x 10 cell; large set: 6 x 10 in a 10 x 13 cell.
const char* const kSmallDigits[10][8] = {
    {"+###+", "#   #", "#   #", "#   #", "#   #", "#   #", "#   #", "+###+"},
    {"  #  ", "+##  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "},
    {"+###+", "#   #", "    #", "   #+", "  #+ ", " #+  ", "#+   ", "#####"},
    {"+###+", "#   #", "    #", "  ##+", "    #", "    #", "#   #", "+###+"},
    {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # ", "   # "},
    {"#####", "#    ", "#    ", "####+", "    #", "    #", "#   #", "+###+"},
    {" +###", "#+   ", "#    ", "####+", "#   #", "#   #", "#   #", "+###+"},
    {"#####", "    #", "   #+", "   # ", "  #+ ", "  #  ", "  #  ", "  #  "},
    {"+###+", "#   #", "#   #", "+###+", "#   #", "#   #", "#   #", "+###+"},
    {"+###+", "#   #", "#   #", "#   #", "+####", "    #", "   +#", "###+ "},
};

const char* const kLargeDigits[10][10] = {
    {"+####+", "##  ##", "##  ##", "##  ##", "##  ##", "##  ##", "##  ##", "##  ##", "##  ##",
     "+####+"},
    {"  ##  ", "+###  ", "  ##  ", "  ##  ", "  ##  ", "  ##  ", "  ##  ", "  ##  ", "  ##  ",
     "######"},
    {"+####+", "##  ##", "    ##", "    ##", "   ##+", "  ##+ ", " ##+  ", "##+   ", "##    ",
     "######"},
    {"+####+", "##  ##", "    ##", "    ##", "  ###+", "    ##", "    ##", "    ##", "##  ##",
     "+####+"},
    {"    ##", "   ###", "  +###", "  #+##", " #+ ##", "#+  ##", "######", "    ##", "    ##",
     "    ##"},
    {"######", "##    ", "##    ", "#####+", "    ##", "    ##", "    ##", "    ##", "##  ##",
     "+####+"},
    {" +###+", "+#+   ", "##    ", "##    ", "#####+", "##  ##", "##  ##", "##  ##", "##  ##",
     "+####+"},
    {"######", "    ##", "    ##", "   ##+", "   ## ", "  +#+ ", "  ##  ", "  ##  ", "  ##  ",
     "  ##  "},
    {"+####+", "##  ##", "##  ##", "##  ##", "+####+", "##  ##", "##  ##", "##  ##", "##  ##",
     "+####+"},
    {"+####+", "##  ##", "##  ##", "##  ##", "##  ##", "+#####", "    ##", "    ##", "   +#+",
     "+###+ "},
};

void PutGlyph(TPixels& px, int x0, int y0, const char* const* rows, int h, TRgb ink, TRgb bg) {
  for (int r = 0; r < h; ++r)
    for (int c = 0; rows[r][c]; ++c) {
      const char k = rows[r][c];
      const double a = k == '#' ? 1.0 : k == '+' ? 0.5 : 0.0;
      if (a > 0) px.Set(x0 + c, y0 + r, Mix(bg, ink, a));
    }
}

}  // namespace

void DrawMarkerAndDigits(cairo_surface_t* skin) {
  TPixels px(skin);
  px.Flush();
  // The marker stands on the track: its corners show the track's middle column.
  for (int r = 0; r < kProgress.H; ++r)
    for (int c = 0; c < kProgress.W; ++c)
      px.Set(kProgress.X + c, kProgress.Y + r, TrackColor(r + 4));
  px.MarkDirty();

  cairo_t* cr = cairo_create(skin);
  // A flat tab with a one-pixel outline and rounded corners; the page number goes on the flat part.
  const double x0 = kProgress.X + 0.5, y0 = kProgress.Y + 0.5;
  const double w = kProgress.W - 1.0, h = kProgress.H - 1.0, rad = 3.0;
  RoundedRect(cr, x0, y0, w, h, rad);
  SetSource(cr, Palette::kMarkerFill);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.0);
  SetSource(cr, Palette::kMarkerEdge);
  cairo_stroke(cr);
  // A light line under the top edge and a soft one over the bottom edge give the tab some body
  // without touching the rows where the digits go (3 ... 12).
  SetSource(cr, Palette::kHilite);
  cairo_rectangle(cr, kProgress.X + 3, kProgress.Y + 1, kProgress.W - 6, 1);
  cairo_fill(cr);
  SetSource(cr, Mix(Palette::kMarkerFill, Palette::kBase, 0.6));
  cairo_rectangle(cr, kProgress.X + 3, kProgress.Y + kProgress.H - 2, kProgress.W - 6, 1);
  cairo_fill(cr);
  cairo_destroy(cr);

  px.Flush();
  for (int d = 0; d < 10; ++d) {
    const int sx = kMarkerDigits.X + kMarkerDigits.W * d, sy = kMarkerDigits.Y;
    px.Fill(sx, sy, kMarkerDigits.W, kMarkerDigits.H, Palette::kMarkerFill);
    PutGlyph(px, sx + 2, sy + 1, kSmallDigits[d], 8, Palette::kMarkerInk, Palette::kMarkerFill);
    const int lx = kCountDigits.X + kCountDigits.W * d, ly = kCountDigits.Y;
    px.Fill(lx, ly, kCountDigits.W, kCountDigits.H, Palette::kBase);
    PutGlyph(px, lx + 2, ly + 2, kLargeDigits[d], 10, Palette::kCountInk, Palette::kBase);
  }
  px.MarkDirty();
}
