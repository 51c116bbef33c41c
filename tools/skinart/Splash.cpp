// The splash picture: warm paper, an open book in soft light, and the product's name.
//
// The reader draws its build text at (10, 20) over the picture in black, so the top-left corner
// (about x 5 ... 200, y 15 ... 40) stays light and plain.
#include "Splash.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kW = 484, kH = 304;

// The open book: spine at x = 338, pages 118 wide, outer edges from y = 122 to 238.
constexpr TOpenBook kBook{338, 118, 122, 238, 16, 12, 40};

void RadialGlow(cairo_t* cr, double cx, double cy, double rx, double ry, TRgb c, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(g, 0, c.R / 255.0, c.G / 255.0, c.B / 255.0, alpha);
  cairo_pattern_add_color_stop_rgba(g, 0.55, c.R / 255.0, c.G / 255.0, c.B / 255.0, alpha * 0.45);
  cairo_pattern_add_color_stop_rgba(g, 1, c.R / 255.0, c.G / 255.0, c.B / 255.0, 0);
  cairo_set_source(cr, g);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
}

void DrawBackground(cairo_t* cr) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kH);
  cairo_pattern_add_color_stop_rgb(g, 0, 251 / 255.0, 246 / 255.0, 234 / 255.0);
  cairo_pattern_add_color_stop_rgb(g, 1, 234 / 255.0, 220 / 255.0, 196 / 255.0);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  // Soft light falling from the upper right, and a warm dimming in the lower left.
  RadialGlow(cr, 400, 30, 330, 230, TRgb{255, 251, 238}, 0.85);
  RadialGlow(cr, 20, 320, 260, 140, TRgb{196, 170, 132}, 0.28);
  // Broad bands of window light slanting down from the upper right, fading out before they reach
  // the corner where the build text goes.
  for (int i = 0; i < 3; ++i) {
    const double x0 = 250 + 70 * i, w = 34 + 10 * i;
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, 0, 0, kH);
    cairo_pattern_add_color_stop_rgba(fade, 0, 1, 1, 0.97, 0.20);
    cairo_pattern_add_color_stop_rgba(fade, 0.8, 1, 1, 0.97, 0.0);
    cairo_set_source(cr, fade);
    cairo_move_to(cr, x0, 0);
    cairo_line_to(cr, x0 + w, 0);
    cairo_line_to(cr, x0 + w - 150, kH);
    cairo_line_to(cr, x0 - 150, kH);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
  }
}

void DrawBook(cairo_t* cr) {
  // Shadow on the table.
  RadialGlow(cr, kBook.Cx + 6, kBook.Bottom + 20, kBook.Pw + 34, 22, TRgb{92, 64, 40}, 0.38);
  // Cover, showing round the pages and a little more below them (its thickness).
  for (int side : {-1, 1}) {
    kBook.PagePath(cr, side, 6, 3);
    SetSource(cr, TRgb{112, 62, 38});
    cairo_fill(cr);
    kBook.PagePath(cr, side, 5, 1);
    SetSource(cr, TRgb{140, 84, 52});
    cairo_fill(cr);
  }
  // Stacked leaves under the top page: a few thin edges.
  kBook.LeafEdges(cr, 4, 1.3);
  for (int side : {-1, 1}) {
    kBook.PagePath(cr, side, 0);
    cairo_pattern_t* g = cairo_pattern_create_linear(kBook.Cx, 0, kBook.Cx + side * kBook.Pw, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 222 / 255.0, 206 / 255.0, 178 / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 0.16, 246 / 255.0, 239 / 255.0, 223 / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, side > 0 ? 1.0 : 250 / 255.0, 249 / 255.0, 238 / 255.0);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    // The outer edge curls away from the light.
    cairo_pattern_t* curl = cairo_pattern_create_linear(kBook.Cx + side * (kBook.Pw - 18), 0,
                                                        kBook.Cx + side * kBook.Pw, 0);
    cairo_pattern_add_color_stop_rgba(curl, 0, 0.55, 0.45, 0.32, 0.0);
    cairo_pattern_add_color_stop_rgba(curl, 1, 0.55, 0.45, 0.32, 0.16);
    cairo_set_source(cr, curl);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(curl);
    SetSource(cr, TRgb{184, 160, 128});
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // Lines of text following the bow of the page.
    cairo_set_line_width(cr, 1.6);
    SetSource(cr, TRgb{150, 136, 118}, 0.55);
    const int lines = 11;
    for (int i = 0; i < lines; ++i) {
      const double v = 0.12 + 0.76 * i / (lines - 1);
      // Lines start at the inner margin on the right page and at the outer margin on the left
      // one; the last lines of paragraphs are short.
      const double len = (i == 4 || i == lines - 1) ? 0.45 : 1.0;
      const double uFrom = side > 0 ? 0.13 : 0.87, uTo = uFrom + side * 0.74 * len;
      cairo_new_path(cr);
      for (int k = 0; k <= 24; ++k) {
        const double uu =
            side > 0 ? uFrom + (uTo - uFrom) * k / 24.0 : uFrom + (uTo - uFrom) * k / 24.0;
        const double x = kBook.PageX(uu, side);
        const double y = kBook.PageTop(uu) + (kBook.PageBottom(uu) - kBook.PageTop(uu)) * v;
        if (k == 0)
          cairo_move_to(cr, x, y);
        else
          cairo_line_to(cr, x, y);
      }
      cairo_stroke(cr);
    }
  }
  // Spine fold.
  cairo_move_to(cr, kBook.Cx, kBook.PageTop(0));
  cairo_line_to(cr, kBook.Cx, kBook.PageBottom(0));
  SetSource(cr, TRgb{168, 142, 110});
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  // A ribbon marker hanging out of the bottom of the book.
  cairo_move_to(cr, kBook.Cx + 3, kBook.PageBottom(0) - 6);
  cairo_curve_to(cr, kBook.Cx + 7, kBook.PageBottom(0) + 12, kBook.Cx + 2, kBook.PageBottom(0) + 24,
                 kBook.Cx + 9, kBook.PageBottom(0) + 36);
  cairo_line_to(cr, kBook.Cx + 12, kBook.PageBottom(0) + 30);
  cairo_line_to(cr, kBook.Cx + 16, kBook.PageBottom(0) + 33);
  cairo_curve_to(cr, kBook.Cx + 10, kBook.PageBottom(0) + 22, kBook.Cx + 14,
                 kBook.PageBottom(0) + 10, kBook.Cx + 9, kBook.PageBottom(0) - 6);
  cairo_close_path(cr);
  SetSource(cr, TRgb{146, 48, 38});
  cairo_fill(cr);
}

void DrawTitle(cairo_t* cr) {
  UseFont(cr, FindFontFace("NanumMyeongjo", "Bold"), 60);
  // A faint lift under the name, then the name itself.
  SetSource(cr, TRgb{255, 252, 242}, 0.9);
  cairo_move_to(cr, 35, 151);
  cairo_show_text(cr, "타비넬");
  SetSource(cr, TRgb{64, 42, 26});
  cairo_move_to(cr, 34, 150);
  cairo_show_text(cr, "타비넬");
  // A short rule and the name in Latin letters, spaced out.
  SetSource(cr, TRgb{150, 110, 74});
  cairo_rectangle(cr, 37, 166, 44, 1);
  cairo_fill(cr);
  UseFont(cr, FindFontFace("NanumMyeongjo", "Bold"), 12);
  double x = 37;
  for (const char* p = "TAVINEL"; *p; ++p) {
    const char s[2] = {*p, 0};
    cairo_move_to(cr, x, 186);
    cairo_show_text(cr, s);
    x += TextWidth(cr, s) + 5;
  }
  UseFont(cr, FindFontFace("NanumMyeongjo"), 13);
  SetSource(cr, TRgb{118, 92, 66});
  cairo_move_to(cr, 37, 212);
  cairo_show_text(cr, "종이책처럼 편안한 한글 책 읽기");
}

// A fine paper grain from a fixed sequence, kept out of the corner where the build text goes.
void Grain(cairo_surface_t* s) {
  TPixels px(s);
  px.Flush();
  uint32_t state = 0x2545F491u;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      const double quiet = (x < 215 && y < 52) ? 0.0 : 1.0;
      const int n = static_cast<int>((state >> 24) % 7) - 3;
      const int d = static_cast<int>(std::lround(n * quiet));
      if (!d) continue;
      TRgb c = px.Get(x, y);
      c.R = std::clamp(c.R + d, 0, 255);
      c.G = std::clamp(c.G + d, 0, 255);
      c.B = std::clamp(c.B + d, 0, 255);
      px.Set(x, y, c);
    }
  px.MarkDirty();
}

}  // namespace

cairo_surface_t* DrawSplash() {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH);
  cairo_t* cr = cairo_create(s);
  DrawBackground(cr);
  DrawBook(cr);
  DrawTitle(cr);
  // A thin frame so the picture sits as a card on any page colour.
  cairo_rectangle(cr, 0.5, 0.5, kW - 1, kH - 1);
  SetSource(cr, TRgb{200, 184, 160});
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  cairo_destroy(cr);
  Grain(s);
  return s;
}
