// Logo, caption buttons and tool buttons.
//
// One visual language: dark grey line drawings on the panel; under the mouse a light plate rises
// behind the icon; pressed, the plate sinks (darker, shadowed at the top) and the icon moves one
// pixel down and right; disabled, the icon fades towards the panel and no plate is drawn.
#include <cmath>
#include <functional>

#include "SkinArt.h"

using namespace SkinLayout;

namespace {

enum class TState { Rest, Hover, Pressed, Disabled };

struct TPen {
  cairo_t* Cr;
  TRgb Ink;
  double Width;
};

void Stroke(const TPen& p) {
  SetSource(p.Cr, p.Ink);
  cairo_set_line_width(p.Cr, p.Width);
  cairo_stroke(p.Cr);
}

void Line(const TPen& p, double x1, double y1, double x2, double y2) {
  cairo_move_to(p.Cr, x1, y1);
  cairo_line_to(p.Cr, x2, y2);
  Stroke(p);
}

void FillRect(cairo_t* cr, TRgb c, double x, double y, double w, double h, double alpha = 1.0) {
  SetSource(cr, c, alpha);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

// ---------------------------------------------------------------------------------------------
// Big icons: drawn in a 26 x 26 box, 2-pixel strokes on whole-pixel coordinates.

void IconOpenBook(const TPen& p) {
  cairo_t* cr = p.Cr;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Two pages bowing away from the spine.
  cairo_move_to(cr, 13, 7);
  cairo_curve_to(cr, 10, 4.5, 5, 4, 1, 5);
  cairo_line_to(cr, 1, 21);
  cairo_curve_to(cr, 5, 20, 10, 20.5, 13, 23);
  cairo_curve_to(cr, 16, 20.5, 21, 20, 25, 21);
  cairo_line_to(cr, 25, 5);
  cairo_curve_to(cr, 21, 4, 16, 4.5, 13, 7);
  cairo_close_path(cr);
  Stroke(p);
  Line(p, 13, 7, 13, 22);
  // Lines of text.
  TPen thin{cr, p.Ink, 1.0};
  for (int i = 0; i < 3; ++i) {
    const double y = 9.5 + 4 * i;
    Line(thin, 4, y, 10, y);
    Line(thin, 16, y, 22, y);
  }
}

void IconLibrary(const TPen& p) {
  cairo_t* cr = p.Cr;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  // Two upright books, one leaning on them, all on a shelf.
  cairo_rectangle(cr, 2, 5, 5, 17);
  Stroke(p);
  cairo_rectangle(cr, 9, 8, 5, 14);
  Stroke(p);
  TPen thin{cr, p.Ink, 1.0};
  Line(thin, 3, 9.5, 6, 9.5);
  Line(thin, 3, 17.5, 6, 17.5);
  Line(thin, 10, 12.5, 13, 12.5);
  cairo_save(cr);
  cairo_translate(cr, 20.5, 22);
  cairo_rotate(cr, 0.36);
  cairo_rectangle(cr, -5, -16, 5, 16);
  Stroke(p);
  cairo_restore(cr);
  Line(p, 0, 24, 26, 24);
}

void IconSearch(const TPen& p) {
  cairo_t* cr = p.Cr;
  cairo_arc(cr, 11, 11, 7.5, 0, 2 * M_PI);
  Stroke(p);
  TPen thin{cr, p.Ink, 1.0};
  cairo_arc(cr, 11, 11, 4.5, M_PI * 1.05, M_PI * 1.45);
  Stroke(thin);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  TPen handle{cr, p.Ink, 3.2};
  Line(handle, 17, 17, 23, 23);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// ---------------------------------------------------------------------------------------------
// Small icons: drawn in an 18 x 18 box, 1.5-pixel strokes centred on pixel centres.

// A bold chevron pointing to the side of tipX, its open ends at backX.
void Chevron(const TPen& p, double backX, double tipX) {
  cairo_t* cr = p.Cr;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  TPen bold{cr, p.Ink, 2.2};
  cairo_move_to(cr, backX, 3.5);
  cairo_line_to(cr, tipX, 9.5);
  cairo_line_to(cr, backX, 15.5);
  Stroke(bold);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void IconPrev(const TPen& p) {
  Chevron(p, 11.5, 5.5);
}

void IconNext(const TPen& p) {
  Chevron(p, 6.5, 12.5);
}

void PageWithLines(const TPen& p, double x, double w) {
  cairo_rectangle(p.Cr, x + 0.5, 2.5, w - 1, 14);
  Stroke(p);
  TPen thin{p.Cr, p.Ink, 1.0};
  for (int i = 0; i < 3; ++i) Line(thin, x + 2.5, 5.5 + 3 * i, x + w - 2.5, 5.5 + 3 * i);
}

void IconOnePage(const TPen& p) {
  PageWithLines(p, 4, 10);
}

void IconTwoPage(const TPen& p) {
  PageWithLines(p, 0, 9);
  PageWithLines(p, 9, 9);
}

void IconMarkPen(const TPen& p) {
  cairo_t* cr = p.Cr;
  // The mark it leaves: a soft wide band under the tip.
  FillRect(cr, p.Ink, 1, 15, 11, 3, 0.38);
  // The pen, leaning right, with a chisel tip and a cap line.
  cairo_save(cr);
  cairo_translate(cr, 11, 8);
  cairo_rotate(cr, M_PI / 4);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, -3, -8.5);
  cairo_line_to(cr, 3, -8.5);
  cairo_line_to(cr, 3, 3);
  cairo_line_to(cr, 1.5, 7);
  cairo_line_to(cr, -1.5, 7);
  cairo_line_to(cr, -3, 3);
  cairo_close_path(cr);
  Stroke(p);
  Line(p, -3, -3.5, 3, -3.5);
  cairo_restore(cr);
}

void IconTag(const TPen& p) {
  cairo_t* cr = p.Cr;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_move_to(cr, 4.5, 1.5);
  cairo_line_to(cr, 13.5, 1.5);
  cairo_line_to(cr, 13.5, 16.5);
  cairo_line_to(cr, 9, 12.5);
  cairo_line_to(cr, 4.5, 16.5);
  cairo_close_path(cr);
  Stroke(p);
}

cairo_font_face_t* UiBold() {
  return FindFontFace("NanumGothic", "Bold");
}

void Glyph(cairo_t* cr, const char* text, double size, double x, double baseline, TRgb ink) {
  UseFont(cr, UiBold(), size, true);
  SetSource(cr, ink);
  cairo_move_to(cr, x, baseline);
  cairo_show_text(cr, text);
}

void IconLarge(const TPen& p) {
  Glyph(p.Cr, "가", 13, 0, 16, p.Ink);
  FillRect(p.Cr, p.Ink, 12, 4, 6, 2);
  FillRect(p.Cr, p.Ink, 14, 2, 2, 6);
}

void IconSmall(const TPen& p) {
  Glyph(p.Cr, "가", 10, 2, 15, p.Ink);
  FillRect(p.Cr, p.Ink, 12, 6, 6, 2);
}

void IconOption(const TPen& p) {
  cairo_t* cr = p.Cr;
  // A gear: eight teeth round a ring, a hole in the middle.
  const double cx = 9, cy = 9.5, outer = 7.5, inner = 5.6;
  cairo_new_path(cr);
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4;
    const double half = 0.24;
    cairo_arc(cr, cx, cy, inner, a - M_PI / 8 + 0.02, a - half);
    cairo_line_to(cr, cx + outer * std::cos(a - half * 0.62),
                  cy + outer * std::sin(a - half * 0.62));
    cairo_arc(cr, cx, cy, outer, a - half * 0.62, a + half * 0.62);
    cairo_line_to(cr, cx + inner * std::cos(a + half), cy + inner * std::sin(a + half));
  }
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  Stroke(p);
  cairo_arc(cr, cx, cy, 2.2, 0, 2 * M_PI);
  Stroke(p);
}

void IconWeb(const TPen& p) {
  cairo_t* cr = p.Cr;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, 1.5, 9.5);
  cairo_line_to(cr, 9, 2);
  cairo_line_to(cr, 16.5, 9.5);
  Stroke(p);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_move_to(cr, 3.5, 8);
  cairo_line_to(cr, 3.5, 16.5);
  cairo_line_to(cr, 14.5, 16.5);
  cairo_line_to(cr, 14.5, 8);
  Stroke(p);
  cairo_rectangle(cr, 7.5, 11.5, 3, 5);
  Stroke(p);
}

void IconHelp(const TPen& p) {
  cairo_t* cr = p.Cr;
  cairo_arc(cr, 9, 9.5, 7.5, 0, 2 * M_PI);
  Stroke(p);
  UseFont(cr, UiBold(), 12, true);
  const double w = TextWidth(cr, "?");
  Glyph(cr, "?", 12, std::round(9 - w / 2), 14, p.Ink);
}

void IconExit(const TPen& p) {
  cairo_t* cr = p.Cr;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  // A door frame open to the right, and the way out.
  cairo_move_to(cr, 10.5, 5);
  cairo_line_to(cr, 10.5, 1.5);
  cairo_line_to(cr, 2.5, 1.5);
  cairo_line_to(cr, 2.5, 17.5);
  cairo_line_to(cr, 10.5, 17.5);
  cairo_line_to(cr, 10.5, 14);
  Stroke(p);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  Line(p, 6.5, 9.5, 16, 9.5);
  cairo_move_to(cr, 13, 6.5);
  cairo_line_to(cr, 16, 9.5);
  cairo_line_to(cr, 13, 12.5);
  Stroke(p);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// ---------------------------------------------------------------------------------------------
// Caption glyphs: an 8 x 8 box centred in the 16 x 12 button, drawn pixel by pixel so that they
// stay sharp at this size. '#' is full ink, '+' a softened step.

void Mask(const TPen& p, const char* const* rows, int n) {
  for (int r = 0; r < n; ++r)
    for (int c = 0; rows[r][c]; ++c) {
      const char k = rows[r][c];
      if (k == '#')
        FillRect(p.Cr, p.Ink, c, r, 1, 1);
      else if (k == '+')
        FillRect(p.Cr, p.Ink, c, r, 1, 1, 0.4);
    }
}

void GlyphMinimize(const TPen& p) {
  static const char* const rows[] = {"        ", "        ", "        ", "        ",
                                     "        ", "        ", "########", "########"};
  Mask(p, rows, 8);
}

void GlyphMaximize(const TPen& p) {
  static const char* const rows[] = {"########", "########", "#      #", "#      #",
                                     "#      #", "#      #", "#      #", "########"};
  Mask(p, rows, 8);
}

void GlyphRestore(const TPen& p) {
  static const char* const rows[] = {"  ######", "  ######", "  #    #", "###### #",
                                     "###### #", "#    ###", "#    #  ", "######  "};
  Mask(p, rows, 8);
}

void GlyphClose(const TPen& p) {
  static const char* const rows[] = {"#+    +#", "##+  +##", "+##++##+", " +####+ ",
                                     " +####+ ", "+##++##+", "##+  +##", "#+    +#"};
  Mask(p, rows, 8);
}

using TIcon = void (*)(const TPen&);

// ---------------------------------------------------------------------------------------------

struct TButtonStyle {
  double Inset;         // plate inset from the frame edge (pixels)
  double Radius;        // plate corner radius
  double IconX, IconY;  // top-left of the icon box in the frame
  double Stroke;        // icon stroke width
  const char* Label;    // drawn under the icon, or null
  bool CloseButton;     // the warm plate of the close button
};

void DrawFrame(cairo_surface_t* skin, int fx, int fy, int fw, int fh, TState state, TIcon icon,
               const TButtonStyle& st, const std::function<TRgb(int row)>& background) {
  TPixels px(skin);
  px.Flush();
  for (int r = 0; r < fh; ++r) px.Fill(fx, fy + r, fw, 1, background(r));
  px.MarkDirty();

  cairo_t* cr = cairo_create(skin);
  cairo_rectangle(cr, fx, fy, fw, fh);
  cairo_clip(cr);
  cairo_translate(cr, fx, fy);

  const double in = st.Inset;
  TRgb ink = Palette::kInk;
  if (state == TState::Hover) {
    RoundedRect(cr, in + 0.5, in + 0.5, fw - 2 * in - 1, fh - 2 * in - 1, st.Radius);
    SetSource(cr, st.CloseButton ? Palette::kCloseHover : Palette::kPlateHover);
    cairo_fill_preserve(cr);
    SetSource(cr, st.CloseButton ? Palette::kCloseHover : Palette::kPlateHoverEdge);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    ink = st.CloseButton ? TRgb{255, 250, 244} : Palette::kInkHover;
  } else if (state == TState::Pressed) {
    RoundedRect(cr, in + 0.5, in + 0.5, fw - 2 * in - 1, fh - 2 * in - 1, st.Radius);
    SetSource(cr, st.CloseButton ? Palette::kClosePressed : Palette::kPlatePressed);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // Shadow along the inside of the top edge: the plate is sunk.
    SetSource(cr, st.CloseButton ? Mix(Palette::kClosePressed, TRgb{0, 0, 0}, 0.25)
                                 : Palette::kPlatePressedShadow);
    cairo_rectangle(cr, in + 1, in + 1, fw - 2 * in - 2, 1);
    cairo_fill(cr);
    cairo_restore(cr);
    SetSource(cr, st.CloseButton ? Palette::kClosePressed : Palette::kPlatePressedEdge);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    ink = st.CloseButton ? TRgb{255, 240, 230} : Palette::kInkHover;
  } else if (state == TState::Disabled) {
    ink = Palette::kInkDisabled;
  }

  const double shift = state == TState::Pressed ? 1.0 : 0.0;
  cairo_save(cr);
  cairo_translate(cr, st.IconX + shift, st.IconY + shift);
  icon(TPen{cr, ink, st.Stroke});
  cairo_restore(cr);

  if (st.Label) {
    UseFont(cr, FindFontFace("NanumGothic", "Bold"), 11, true);
    const double w = TextWidth(cr, st.Label);
    SetSource(cr, ink);
    cairo_move_to(cr, std::round((fw - w) / 2) + shift, fh - 7 + shift);
    cairo_show_text(cr, st.Label);
  }
  cairo_destroy(cr);
}

void DrawToolButton(cairo_surface_t* skin, const TSkinPiece& piece, TIcon icon,
                    const TButtonStyle& st, const std::function<TRgb(int)>& background) {
  const TState states[4] = {TState::Rest, TState::Hover, TState::Pressed, TState::Disabled};
  for (int f = 0; f < piece.Frames; ++f)
    DrawFrame(skin, piece.X + f * piece.W, piece.Y, piece.W, piece.H, states[f], icon, st,
              background);
}

void DrawLogo(cairo_surface_t* skin) {
  // The logo sits 2 rows below the caption bar's top, from the last column of the left cap on.
  auto background = [](int row) { return CaptionColor(row + 2); };
  for (int f = 0; f < 2; ++f) {
    const int fx = kLogo.X + f * kLogo.W, fy = kLogo.Y;
    TPixels px(skin);
    px.Flush();
    for (int r = 0; r < kLogo.H; ++r) px.Fill(fx, fy + r, kLogo.W, 1, background(r));
    px.MarkDirty();
    const bool enabled = f == 0;
    cairo_t* cr = cairo_create(skin);
    cairo_rectangle(cr, fx, fy, kLogo.W, kLogo.H);
    cairo_clip(cr);
    cairo_translate(cr, fx, fy);
    // A small open book, the product's mark, drawn pixel by pixel: '#' outline, '+' a softened
    // step of the outline, 'o' the pages.
    static const char* const book[] = {
        "+##+     +##+", "#oo+#+ +#+oo#", "#oooo+#+oooo#", "#ooooo#ooooo#", "#ooooo#ooooo#",
        "#ooooo#ooooo#", "#ooooo#ooooo#", "#ooooo#ooooo#", "##+ooo#ooo+##", "  ++#####++  ",
    };
    const TRgb mark = enabled ? Palette::kAccent : Palette::kInkDisabled;
    for (int r = 0; r < 10; ++r)
      for (int c = 0; book[r][c]; ++c) {
        const char k = book[r][c];
        if (k == '#')
          FillRect(cr, mark, 4 + c, 3 + r, 1, 1);
        else if (k == '+')
          FillRect(cr, mark, 4 + c, 3 + r, 1, 1, 0.55);
        else if (k == 'o')
          FillRect(cr, enabled ? TRgb{250, 244, 232} : Palette::kHilite, 4 + c, 3 + r, 1, 1);
      }
    // The name.
    UseFont(cr, FindFontFace("NanumGothic", "Bold"), 13, true);
    SetSource(cr, enabled ? TRgb{52, 44, 36} : Palette::kInkDisabled);
    cairo_move_to(cr, 23, 12);
    cairo_show_text(cr, "타비넬");
    cairo_destroy(cr);
    // A groove separating the logo from the book title that follows it.
    px.Flush();
    for (int r = 2; r < kLogo.H - 1; ++r) {
      px.Set(fx + 78, fy + r, Mix(background(r), Palette::kShade, 0.8));
      px.Set(fx + 79, fy + r, Mix(background(r), Palette::kHilite, 0.8));
    }
    px.MarkDirty();
  }
}

}  // namespace

void DrawButtons(cairo_surface_t* skin) {
  DrawLogo(skin);

  // Caption buttons sit 3 rows below the caption bar's top.
  auto onCaption = [](int row) { return CaptionColor(row + 3); };
  const TButtonStyle caption{0, 2.5, 4, 2, 1.0, nullptr, false};
  TButtonStyle closeStyle = caption;
  closeStyle.CloseButton = true;
  DrawToolButton(skin, kMinimize, GlyphMinimize, caption, onCaption);
  DrawToolButton(skin, kMaximize, GlyphMaximize, caption, onCaption);
  DrawToolButton(skin, kRestore, GlyphRestore, caption, onCaption);
  DrawToolButton(skin, kClose, GlyphClose, closeStyle, onCaption);

  // Tool buttons stand on the flat part of the panel.
  auto onPanel = [](int) { return Palette::kBase; };
  TButtonStyle big{2, 4, 13, 4, 2.0, nullptr, false};
  big.Label = "책 열기";
  DrawToolButton(skin, kView, IconOpenBook, big, onPanel);
  big.Label = "서재";
  DrawToolButton(skin, kBookList, IconLibrary, big, onPanel);
  big.Label = "검색";
  DrawToolButton(skin, kSearch, IconSearch, big, onPanel);

  const TButtonStyle small{1, 3.5, 5, 8, 1.5, nullptr, false};
  DrawToolButton(skin, kPrevPage, IconPrev, small, onPanel);
  DrawToolButton(skin, kNextPage, IconNext, small, onPanel);
  DrawToolButton(skin, kOnePage, IconOnePage, small, onPanel);
  DrawToolButton(skin, kTwoPage, IconTwoPage, small, onPanel);
  DrawToolButton(skin, kMarkPen, IconMarkPen, small, onPanel);
  DrawToolButton(skin, kTag, IconTag, small, onPanel);
  DrawToolButton(skin, kLarge, IconLarge, small, onPanel);
  DrawToolButton(skin, kSmall, IconSmall, small, onPanel);
  DrawToolButton(skin, kOption, IconOption, small, onPanel);
  DrawToolButton(skin, kWeb, IconWeb, small, onPanel);
  DrawToolButton(skin, kHelp, IconHelp, small, onPanel);
  DrawToolButton(skin, kExit, IconExit, small, onPanel);
}

cairo_surface_t* DrawSkin() {
  cairo_surface_t* skin = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(skin);
  // Unused areas stay a neutral panel colour.
  SetSource(cr, Palette::kBase);
  cairo_paint(cr);
  cairo_destroy(cr);
  DrawFramePieces(skin);
  DrawMarkerAndDigits(skin);
  DrawButtons(skin);
  return skin;
}
