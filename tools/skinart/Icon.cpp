// The application icon. The book is the splash's book seen closer: brown cover, bowed cream
// pages with lines of text, a red ribbon; the tile is the splash's warm paper with the window's
// frame lines. Small sizes lose what would only blur: the curve of the text lines, the leaves,
// the shadow; 16 pixels is drawn by hand.
#include "Icon.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "SkinArt.h"

namespace {

constexpr TRgb kPaperTop{251, 246, 234};
constexpr TRgb kPaperBottom{231, 219, 197};
constexpr TRgb kTileLight{255, 253, 246};
constexpr TRgb kCoverDark{112, 62, 38};
constexpr TRgb kCover{140, 84, 52};
constexpr TRgb kPageShade{222, 206, 178};
constexpr TRgb kPage{248, 242, 228};
constexpr TRgb kPageLight{255, 251, 241};
constexpr TRgb kPageEdge{184, 160, 128};
constexpr TRgb kTextLine{150, 136, 118};
constexpr TRgb kSpine{168, 142, 110};
constexpr TRgb kRibbon{146, 48, 38};

// The book in a 256-unit square: spine at x = 128, pages 90 wide, outer edges from y = 74 to 172.
constexpr TOpenBook kBook{128, 90, 74, 172, 14, 10, 32};

void PaperGradient(cairo_t* cr, double top, double bottom) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
  cairo_pattern_add_color_stop_rgb(g, 0, kPaperTop.R / 255.0, kPaperTop.G / 255.0,
                                   kPaperTop.B / 255.0);
  cairo_pattern_add_color_stop_rgb(g, 1, kPaperBottom.R / 255.0, kPaperBottom.G / 255.0,
                                   kPaperBottom.B / 255.0);
  cairo_set_source(cr, g);
  cairo_pattern_destroy(g);
}

// The tile in pixels: its outer square, the width of its frame lines and its corner radius.
struct TTile {
  int L, T, Side, Line;
  double Radius;
};

TTile TileFor(int s) {
  TTile t;
  t.L = static_cast<int>(std::lround(s * 16 / 256.0));
  t.T = static_cast<int>(std::lround(s * 10 / 256.0));
  t.Side = s - 2 * t.L;
  t.Line = s >= 192 ? 2 : 1;
  t.Radius = s * 34 / 256.0;
  return t;
}

void DrawTile(cairo_t* cr, int s) {
  const TTile t = TileFor(s);
  // A soft shadow under the tile, falling a little downwards.
  const int layers = std::max(2, s / 24);
  for (int i = layers; i >= 1; --i) {
    const double g = i * s / 256.0 * 1.2;
    RoundedRect(cr, t.L - g * 0.6, t.T + s * 3 / 256.0 - g * 0.2, t.Side + g * 1.2,
                t.Side + g * 1.2, t.Radius + g);
    cairo_set_source_rgba(cr, 60 / 255.0, 40 / 255.0, 20 / 255.0, 0.22 / layers);
    cairo_fill(cr);
  }
  // Paper, then the frame: the dark outer line and a light line inside it.
  const double h = t.Line / 2.0;
  RoundedRect(cr, t.L + h, t.T + h, t.Side - t.Line, t.Side - t.Line, t.Radius - h);
  PaperGradient(cr, t.T, t.T + t.Side);
  cairo_fill_preserve(cr);
  SetSource(cr, Palette::kEdge);
  cairo_set_line_width(cr, t.Line);
  cairo_stroke(cr);
  const double in = t.Line + t.Line / 2.0;
  RoundedRect(cr, t.L + in, t.T + in, t.Side - 2 * in, t.Side - 2 * in, t.Radius - in);
  SetSource(cr, kTileLight, 0.9);
  cairo_set_line_width(cr, t.Line);
  cairo_stroke(cr);
}

void DrawBook(cairo_t* cr, int s) {
  const double k = s / 256.0;
  const double px = 1 / k;  // one pixel in book units
  const bool small = s <= 64;
  cairo_save(cr);
  // The book sits a little above the tile's middle; the ribbon hangs below it.
  cairo_scale(cr, k, k);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

  // Shadow of the book on the paper.
  if (!small) {
    for (int i = 4; i >= 1; --i) {
      cairo_save(cr);
      cairo_translate(cr, kBook.Cx + 3, kBook.Bottom + 14);
      cairo_scale(cr, kBook.Pw + 10 + i * 4, 8 + i * 2);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
      cairo_set_source_rgba(cr, 92 / 255.0, 64 / 255.0, 40 / 255.0, 0.035);
      cairo_fill(cr);
    }
  }
  // Cover round the pages, thicker below.
  const double coverGrow = std::max(7.0, 2 * px), coverDrop = std::max(4.0, 1.5 * px);
  for (int side : {-1, 1}) {
    kBook.PagePath(cr, side, coverGrow, coverDrop);
    SetSource(cr, kCoverDark);
    cairo_fill(cr);
    kBook.PagePath(cr, side, coverGrow - std::max(1.5, px), coverDrop - std::max(2.5, px));
    SetSource(cr, kCover);
    cairo_fill(cr);
  }
  // Edges of the leaves under the top pages.
  if (!small) kBook.LeafEdges(cr, 3, 1.6);
  for (int side : {-1, 1}) {
    kBook.PagePath(cr, side, 0);
    cairo_pattern_t* g = cairo_pattern_create_linear(kBook.Cx, 0, kBook.Cx + side * kBook.Pw, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, kPageShade.R / 255.0, kPageShade.G / 255.0,
                                     kPageShade.B / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 0.16, kPage.R / 255.0, kPage.G / 255.0, kPage.B / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, kPageLight.R / 255.0, kPageLight.G / 255.0,
                                     kPageLight.B / 255.0);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetSource(cr, kPageEdge);
    cairo_set_line_width(cr, px);
    cairo_stroke(cr);
  }

  // Lines of text. Large sizes follow the bow of the page; small ones are straight, on whole pixel
  // rows, darker, and fewer, so that they read as lines and not as a grey wash.
  const int lines = s >= 256 ? 7 : s >= 128 ? 6 : s >= 64 ? 5 : s >= 48 ? 4 : 3;
  const double lineWidth = (s >= 192 ? 2 : 1) * px;
  for (int side : {-1, 1}) {
    for (int i = 0; i < lines; ++i) {
      const double v = 0.2 + 0.62 * i / (lines - 1);
      const bool last = i == lines / 2 - (lines > 4 ? 0 : 1) || i == lines - 1;
      const double len = last && lines > 3 ? 0.5 : 1.0;
      const double uFrom = side > 0 ? 0.16 : 0.84, uTo = uFrom + side * 0.68 * len;
      cairo_new_path(cr);
      if (small) {
        // One pixel row, at the height the line has in the middle of the page.
        const double um = 0.5;
        const double y = kBook.PageTop(um) + (kBook.PageBottom(um) - kBook.PageTop(um)) * v;
        const double yPix = (std::floor(y * k) + 0.5) / k;
        const double x1 = std::round(kBook.PageX(uFrom, side) * k) / k,
                     x2 = std::round(kBook.PageX(uTo, side) * k) / k;
        cairo_move_to(cr, x1, yPix);
        cairo_line_to(cr, x2, yPix);
        cairo_set_line_width(cr, px);
        SetSource(cr, kTextLine, 0.9);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_stroke(cr);
      } else {
        for (int j = 0; j <= 24; ++j) {
          const double uu = uFrom + (uTo - uFrom) * j / 24.0;
          const double y = kBook.PageTop(uu) + (kBook.PageBottom(uu) - kBook.PageTop(uu)) * v;
          if (j == 0)
            cairo_move_to(cr, kBook.PageX(uu, side), y);
          else
            cairo_line_to(cr, kBook.PageX(uu, side), y);
        }
        cairo_set_line_width(cr, lineWidth);
        SetSource(cr, kTextLine, 0.7);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
      }
    }
  }
  // The fold at the spine.
  cairo_move_to(cr, kBook.Cx, kBook.PageTop(0));
  cairo_line_to(cr, kBook.Cx, kBook.PageBottom(0));
  SetSource(cr, kSpine);
  cairo_set_line_width(cr, px);
  cairo_stroke(cr);

  // The ribbon: out of the bottom of the book at the spine, a gentle S, a swallow-tail end.
  // Small sizes keep it short, clear of the tile's frame.
  const double y0 = kBook.PageBottom(0) - 4, len = s <= 32 ? 30 : s <= 64 ? 40 : 52;
  const double w = std::max(9.0, 2 * px);
  cairo_move_to(cr, kBook.Cx + 2, y0);
  cairo_curve_to(cr, kBook.Cx + 6, y0 + len * 0.35, kBook.Cx + 1, y0 + len * 0.65, kBook.Cx + 6,
                 y0 + len);
  cairo_line_to(cr, kBook.Cx + 6 + w * 0.5, y0 + len - w * 0.6);
  cairo_line_to(cr, kBook.Cx + 6 + w, y0 + len - w * 0.1);
  cairo_curve_to(cr, kBook.Cx + 1 + w, y0 + len * 0.65, kBook.Cx + 6 + w, y0 + len * 0.35,
                 kBook.Cx + 2 + w, y0);
  cairo_close_path(cr);
  SetSource(cr, kRibbon);
  cairo_fill(cr);
  cairo_restore(cr);
}

// 16 pixels: the tile and the logo's book, one character per pixel.
//   E frame line, e a softened frame corner, h light line, ' ' paper,
//   # cover, + softened cover, p page, l text line, s spine, r ribbon.
const char* const kIcon16[16] = {
    " EEEEEEEEEEEEEE ", "EhhhhhhhhhhhhhhE", "E              E", "E ###+    +### E",
    "E #pp##  ##pp# E", "E #pppp##pppp# E", "E #lllpssplll# E", "E #ppppsspppp# E",
    "E #llppssplll# E", "E #ppppsspppp# E", "E ##+pp##pp+## E", "E  ++###r##++  E",
    "E       r      E", "E       r      E", "E              E", " EEEEEEEEEEEEEE ",
};

cairo_surface_t* DrawIcon16() {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
  cairo_t* cr = cairo_create(surface);
  auto dot = [&](int x, int y, TRgb c, double a) {
    cairo_rectangle(cr, x, y, 1, 1);
    SetSource(cr, c, a);
    cairo_fill(cr);
  };
  const struct {
    char Key;
    TRgb Colour;
    double Alpha;
  } inks[] = {{'E', Palette::kEdge, 1.0},
              {'e', Palette::kEdge, 0.45},
              {'h', kTileLight, 0.9},
              {'#', kCoverDark, 1.0},
              {'+', kCoverDark, 0.55},
              {'p', kPage, 1.0},
              {'l', Mix(kTextLine, kCoverDark, 0.25), 1.0},
              {'s', Mix(kPage, kSpine, 0.6), 1.0},
              {'r', kRibbon, 1.0}};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const char c = kIcon16[y][x];
      const TRgb paper = Mix(kPaperTop, kPaperBottom, y / 15.0);
      const bool insideTile = y >= 1 && y <= 14 && x >= 1 && x <= 14;
      // Paper first under everything inside the frame.
      if (insideTile && c != 'E' && c != 'e') dot(x, y, paper, 1.0);
      for (const auto& ink : inks)
        if (ink.Key == c) dot(x, y, ink.Colour, ink.Alpha);
    }
  cairo_destroy(cr);
  return surface;
}

}  // namespace

cairo_surface_t* DrawIcon(int Size) {
  if (Size == 16) return DrawIcon16();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Size, Size);
  cairo_t* cr = cairo_create(surface);
  DrawTile(cr, Size);
  DrawBook(cr, Size);
  cairo_destroy(cr);
  return surface;
}

bool WriteIconSet(const std::string& OutDir) {
  bool ok = true;
  for (int s : kIconSizes) {
    const std::string dir = OutDir + "/" + std::to_string(s) + "x" + std::to_string(s) + "/apps";
    cairo_surface_t* icon = DrawIcon(s);
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    ok = !error && WritePng(icon, dir + "/tavinel.png") && ok;
    cairo_surface_destroy(icon);
  }
  return ok;
}

cairo_surface_t* IconSheet() {
  const int pad = 16, rowH = 256 + 2 * pad;
  int w = pad;
  for (int s : kIconSizes) w += s + pad;
  // Enlarged: 16 ten times, 32 six times, 48 four times.
  const int zoom[3][2] = {{16, 10}, {32, 6}, {48, 4}};
  w = std::max(w, 160 + 192 + 192 + 4 * pad);
  const int h = 2 * rowH + 192 + 2 * pad;
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(sheet);
  const TRgb desks[2] = {{236, 236, 236}, {48, 52, 58}};
  for (int row = 0; row < 2; ++row) {
    SetSource(cr, desks[row]);
    cairo_rectangle(cr, 0, row * rowH, w, rowH);
    cairo_fill(cr);
    int x = pad;
    for (int s : kIconSizes) {
      cairo_surface_t* icon = DrawIcon(s);
      cairo_set_source_surface(cr, icon, x, row * rowH + pad + 256 - s);
      cairo_paint(cr);
      cairo_surface_destroy(icon);
      x += s + pad;
    }
  }
  SetSource(cr, desks[0]);
  cairo_rectangle(cr, 0, 2 * rowH, w, h - 2 * rowH);
  cairo_fill(cr);
  int x = pad;
  for (const auto& [s, z] : zoom) {
    cairo_surface_t* icon = DrawIcon(s);
    cairo_save(cr);
    cairo_translate(cr, x, 2 * rowH + pad);
    cairo_scale(cr, z, z);
    cairo_set_source_surface(cr, icon, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(icon);
    x += s * z + pad;
  }
  cairo_destroy(cr);
  return sheet;
}
