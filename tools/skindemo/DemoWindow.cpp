/*
 * Draws a synthetic 224 x 441 skin and builds the demo window's pieces over it. DrawDemoSkin
 * paints each region with flat panel colour, grey gradients and block glyphs. The TDemoWindow
 * constructor parents each piece on Surface, points it at a rectangle of the capsule's image and
 * gives buttons their frame indices. Layout then places the pieces for one window size. The source
 * rectangles in the constructor must match where DrawDemoSkin paints, and Layout must follow
 * construction, since construction leaves every piece at 0, 0 with only its size set.
 */
#include "DemoWindow.h"

#include <vector>

namespace {

// Repeats v in all three bytes, so v = 200 gives 0xC8C8C8. v must stay within 0 to 255, or it
// spills into the next byte.
uint32_t Grey(int v) {
  return RGBToPixel(0x010101u * static_cast<unsigned>(v));
}
// Packs red in the low byte and blue in the third, so Rgb(222, 218, 208) is 0xD0DADE before
// conversion.
uint32_t Rgb(int r, int g, int b) {
  return RGBToPixel(static_cast<TColor>(r | (g << 8) | (b << 16)));
}

// Linen-grey frame colours.
const uint32_t kPanel = Rgb(222, 218, 208);
// Plate of pressed frames and fill of the left border.
const uint32_t kPanelDark = Rgb(196, 191, 180);
// Outer frame lines, the line under the caption and the top of a pressed plate.
const uint32_t kEdge = Rgb(128, 122, 112);
// Glyph ink in every frame except a disabled one.
const uint32_t kIcon = Rgb(70, 66, 60);

// The small buttons' glyphs 2 to 10 that are only blocks: ink, or a hole in the panel's colour
// (glyph 4 is a diagonal and drawn apart; a zero width ends a glyph).
struct TGlyphBlock {
  // Offset within the frame and size. W is zero in the unused slots that empty braces leave
  // behind, and drawing skips them.
  int X, Y, W, H;
  bool Hole;
};
// Row k - 2 serves small button k. Row 2 (k = 4) is empty because that glyph is drawn as a
// diagonal. Holes come after ink in a row, so they cut into it.
const TGlyphBlock kBlockGlyphs[9][4] = {
    {{9, 10, 10, 14, false}, {11, 12, 6, 10, true}},
    {{5, 11, 8, 13, false}, {15, 11, 8, 13, false}, {7, 13, 4, 9, true}, {17, 13, 4, 9, true}},
    {},
    {{10, 9, 8, 16, false}, {12, 21, 4, 4, true}},
    {{8, 16, 12, 2, false}, {13, 11, 2, 12, false}},
    {{8, 16, 12, 2, false}},
    {{9, 11, 10, 10, false}, {12, 14, 4, 4, true}},
    {{8, 12, 12, 10, false}, {10, 14, 8, 6, true}},
    {{12, 9, 4, 4, false}, {12, 15, 4, 10, false}},
};

// A vertical gradient strip: every column the same, so its middle column repeats cleanly.
void Gradient(TOrbDIB32& S, int X, int Y, int W, int H, int Top, int Bottom) {
  // H = 24, 238 to 210: row 12 gets 238 + (-28 * 12) / 23 = 224, and row 23 gets 210. The max
  // keeps H = 1 from dividing by zero.
  for (int y = 0; y < H; ++y)
    S.FillBlock(X, Y + y, W, 1, Grey(Top + (Bottom - Top) * y / std::max(H - 1, 1)));
}

// The four frames of a button: rest, hover (light plate), pressed (dark plate, icon moved by one),
// disabled (faint icon). Icon draws the glyph at an offset in a colour.
template <class TIcon>
void ButtonFrames(TOrbDIB32& S, int X, int Y, int W, int H, int Frames, TIcon Icon) {
  // Frames sit side by side, with frame f starting at X + f * W.
  for (int f = 0; f < Frames; ++f) {
    const int fx = X + f * W;
    S.FillBlock(fx, Y, W, H, kPanel);
    // Hover gets a light plate with a white top line and a dark bottom line. Pressed reverses
    // them, so it reads as sunk rather than raised.
    if (f == 1 || f == 2) {
      const uint32_t plate = f == 1 ? Rgb(240, 237, 229) : kPanelDark;
      S.FillBlock(fx + 2, Y + 2, W - 4, H - 4, plate);
      S.HorzLine(fx + 2, Y + 2, W - 4, f == 1 ? Grey(255) : kEdge);
      S.HorzLine(fx + 2, Y + H - 3, W - 4, f == 1 ? kEdge : Grey(250));
    }
    const int shift = f == 2 ? 1 : 0;
    // Only frame 3 of a four-frame set is faint, matching the disabled index the constructor sets.
    Icon(fx + shift, Y + shift, f == 3 && Frames == 4 ? Rgb(175, 170, 160) : kIcon);
  }
}

}  // namespace

void DrawDemoSkin(TOrbDIB32& S) {
  S.SetSize(224, 441);
  S.FillBlock(0, 0, 224, 441, kPanel);
  // Window frame: top and bottom strips 67 x 6, left and right columns 6 x 55. Dark outer line,
  // light inner band.
  for (int row = 0; row < 2; ++row) {
    const int y = row * 6;
    for (int i = 0; i < 6; ++i)
      S.HorzLine(0, y + i, 67, i == (row ? 5 : 0) ? kEdge : Grey(236 - 4 * i));
  }
  // Columns at x 0 to 5 and 6 to 11, from y 12 for 55 rows, shaded like the strips.
  for (int col = 0; col < 2; ++col)
    for (int i = 0; i < 6; ++i)
      S.VertLine(col * 6 + i, 12, 55, i == (col ? 5 : 0) ? kEdge : Grey(236 - 4 * i));
  // Caption bar pieces (24 high): left cap, caption strip, top-right strip.
  Gradient(S, 12, 12, 4, 24, 238, 210);
  Gradient(S, 16, 12, 17, 24, 238, 210);
  Gradient(S, 33, 12, 8, 24, 238, 210);
  S.HorzLine(12, 35, 29, kEdge);
  // Left border, tool panel, bottom pieces.
  S.FillBlock(12, 36, 4, 17, kPanelDark);
  // Source of dibRightBorder at 33, 36.
  S.FillBlock(33, 36, 65, 17, kPanel);
  S.VertLine(33, 36, 17, kEdge);
  // Rows 53 to 71 feed dibBottomLeft, dibBottomBorder and dibBottomRight.
  Gradient(S, 12, 53, 4, 19, 214, 196);
  Gradient(S, 16, 53, 17, 19, 214, 196);
  Gradient(S, 33, 53, 65, 19, 214, 196);
  // Progress marker and digits.
  S.FillBlock(105, 33, 46, 15, Rgb(92, 110, 140));
  S.FillBlock(106, 34, 44, 13, Rgb(120, 140, 172));
  // Marker digits are 8 wide at y 49, and count digits are 10 wide at y 59.
  for (int d = 0; d < 10; ++d) {
    S.FillBlock(105 + 8 * d, 49, 8, 10, Rgb(120, 140, 172));
    S.FillBlock(105 + 10 * d, 59, 10, 13, Rgb(206, 201, 190));
    // Digit d gets d + 1 marks, wrapping every 6 (marker) or 8 (count). Marker digit 7 has six
    // marks on its first row and two at y + 4.
    for (int i = 0; i <= d; ++i) {  // tally marks stand in for digit shapes
      S.VertLine(106 + 8 * d + (i % 6), 50 + (i / 6) * 4, 3, Grey(250));
      S.VertLine(106 + 10 * d + (i % 8), 61 + (i / 8) * 5, 4, kIcon);
    }
  }
  // Caption buttons (16 x 12, three frames): minimize, maximize, restore, close. The maximize
  // and restore glyphs are lines: across (true) or down, from X, Y in the frame, Len long.
  struct TStroke {
    // A line across (true) or down.
    bool Across;
    int X, Y, Len;
  };
  // Indexed by Kind. Minimize (0) draws a block, and close (3) draws a cross in code. Maximize has
  // a doubled top line, and restore is two overlapping boxes.
  const std::vector<TStroke> glyphLines[] = {
      {},
      {{true, 4, 2, 8}, {true, 4, 3, 8}, {true, 4, 9, 8}, {false, 4, 2, 8}, {false, 11, 2, 8}},
      {{true, 6, 2, 6},
       {false, 11, 2, 5},
       {true, 4, 5, 6},
       {true, 4, 9, 6},
       {false, 4, 5, 5},
       {false, 9, 5, 5}},
      {}};
  // Three 16-wide frames. When Y > 0 (the close row), the gradient runs 12 darker, from 226 to
  // 214.
  auto capButton = [&](int X, int Y, int Kind) {
    for (int f = 0; f < 3; ++f) {
      const int fx = X + 16 * f;
      Gradient(S, fx, Y, 16, 12, 238 - 12 * (Y > 0), 226 - 12 * (Y > 0));
      // Hover and pressed get a 12 x 10 plate. The pressed glyph moves by one.
      if (f > 0) S.FillBlock(fx + 2, Y + 1, 12, 10, f == 1 ? Rgb(245, 242, 235) : kPanelDark);
      const int o = f == 2 ? 1 : 0;
      const uint32_t c = kIcon;
      if (Kind == 0) S.FillBlock(fx + 5 + o, Y + 8 + o, 6, 2, c);
      for (const TStroke& l : glyphLines[Kind])
        if (l.Across)
          S.HorzLine(fx + l.X + o, Y + l.Y + o, l.Len, c);
        else
          S.VertLine(fx + l.X + o, Y + l.Y + o, l.Len, c);
      // Two crossing diagonals of 2 x 1 dashes: at i = 0 they start at x + 4 and x + 10, and at i
      // = 6 at x + 10 and x + 4.
      if (Kind == 3)
        for (int i = 0; i < 7; ++i) {
          S.FillBlock(fx + 4 + i + o, Y + 2 + i + o, 2, 1, c);
          S.FillBlock(fx + 10 - i + o, Y + 2 + i + o, 2, 1, c);
        }
    }
  };
  // Minimize covers x 67 to 114 and maximize 115 to 162. Restore at 163 is not its own piece:
  // Layout moves dibMaximize's source there when maximized.
  capButton(67, 0, 0);
  capButton(115, 0, 1);
  capButton(163, 0, 2);
  // Close sits on row 12, x 146 to 193, where the constructor reads it.
  capButton(146, 12, 3);
  // Logo: two frames of 81 x 15 on the caption bar.
  for (int f = 0; f < 2; ++f) {
    // Frame 1 is the faint one, because the constructor gives the two-frame logo disabled index 1.
    Gradient(S, 81 * f, 72, 81, 15, 236, 220);
    const uint32_t c = f ? Rgb(180, 176, 168) : Rgb(150, 60, 40);
    S.FillBlock(81 * f + 2, 74, 11, 11, c);
    for (int i = 0; i < 6; ++i) S.FillBlock(81 * f + 16 + i * 10, 77, 7, 5, c);
  }
  // Big tool buttons 52 x 48: open book, library, search.
  ButtonFrames(S, 0, 87, 52, 48, 4, [&](int x, int y, uint32_t c) {  // an open book
    S.FillBlock(x + 12, y + 14, 13, 2, c);
    S.FillBlock(x + 27, y + 14, 13, 2, c);
    S.FillBlock(x + 12, y + 32, 28, 2, c);
    S.FillBlock(x + 12, y + 14, 2, 20, c);
    S.FillBlock(x + 38, y + 14, 2, 20, c);
    S.FillBlock(x + 25, y + 14, 2, 20, c);
  });
  ButtonFrames(S, 0, 135, 52, 48, 4, [&](int x, int y, uint32_t c) {  // books on a shelf
    for (int i = 0; i < 4; ++i)
      S.FillBlock(x + 14 + 6 * i, y + 14 + (i % 2) * 3, 4, 18 - (i % 2) * 3, c);
    S.FillBlock(x + 11, y + 33, 30, 2, c);
  });
  ButtonFrames(S, 0, 183, 52, 48, 4, [&](int x, int y, uint32_t c) {  // a magnifier
    S.FillBlock(x + 16, y + 12, 12, 2, c);
    S.FillBlock(x + 16, y + 24, 12, 2, c);
    S.FillBlock(x + 14, y + 14, 2, 10, c);
    S.FillBlock(x + 28, y + 14, 2, 10, c);
    for (int i = 0; i < 8; ++i) S.FillBlock(x + 28 + i, y + 26 + i, 3, 2, c);
  });
  // Small buttons 28 x 35, two per row: a simple glyph each.
  const int rows[] = {231, 266, 301, 336, 371, 406};
  for (int r = 0; r < 6; ++r)
    for (int col = 0; col < 2; ++col)
      ButtonFrames(S, col * 112, rows[r], 28, 35, 4, [&, r, col](int x, int y, uint32_t c) {
        // k = 2r + col runs in the constructor's order: 0 previous, 1 next, 2 and 3 one and two
        // page, 4 mark pen, 5 tag, 6 and 7 large and small, 8 option, 9 web, 10 help, 11 exit.
        const int k = r * 2 + col;
        switch (k) {
          case 0:  // previous page: a left arrow
          case 1:  // next page: a right arrow
            for (int i = 0; i < 7; ++i)
              S.VertLine(x + (k ? 17 - i : 10 + i), y + 17 - i, 2 * i + 1, c);
            break;
          case 4:
            for (int i = 0; i < 10; ++i) S.FillBlock(x + 8 + i, y + 22 - i, 3, 2, c);
            break;
          case 2:
          case 3:
          case 5:
          case 6:
          case 7:
          case 8:
          case 9:
          case 10:
            // Skips zero-width slots. Holes take kPanel, so on hover and pressed plates they show
            // panel colour.
            for (const TGlyphBlock& b : kBlockGlyphs[k - 2])
              if (b.W) S.FillBlock(x + b.X, y + b.Y, b.W, b.H, b.Hole ? kPanel : c);
            break;
          default:
            for (int i = 0; i < 8; ++i) {
              S.FillBlock(x + 9 + i, y + 12 + i, 2, 1, c);
              S.FillBlock(x + 17 - i, y + 12 + i, 2, 1, c);
            }
            break;
        }
      });
}

TDemoWindow::TDemoWindow(TOrbDIBCapsule& Capsule) : FCapsule(Capsule) {
  Surface.SetDIBCapsule(&Capsule);
  Surface.SetColor(0x00E9FDFF);
  for (TOrbTriangle* t : {&Surface.BorderOffsetTop(), &Surface.BorderOffsetBottom(),
                          &Surface.BorderOffsetLeft(), &Surface.BorderOffsetRight()})
    t->SetValues(27, 1, 27);
  // SX, SY is the top left in the skin. FrameW is one frame's width in the skin, and Frames is the
  // number of frames beside each other.
  struct TPiece {
    TOrbDIBControl* C;
    int W, H, SX, SY, FrameW, Frames;
  };
  const TPiece pieces[] = {
      {&dibTopLeft, 4, 24, 12, 12, 4, 1},         {&dibTopRight, 65, 24, 33, 12, 65, 1},
      {&dibBottomRight, 65, 19, 33, 53, 65, 1},   {&dibBottomLeft, 4, 19, 12, 53, 4, 1},
      {&dibCaption, 100, 24, 16, 12, 17, 1},      {&dibRightBorder, 65, 100, 33, 36, 65, 1},
      {&dibBottomBorder, 100, 19, 16, 53, 17, 1}, {&dibLeftBorder, 4, 100, 12, 36, 4, 1},
      {&dibLogo, 81, 15, 0, 72, 81, 2},           {&dibView, 52, 48, 0, 87, 52, 4},
      {&dibBookList, 52, 48, 0, 135, 52, 4},      {&dibSearch, 52, 48, 0, 183, 52, 4},
      {&dibMinimize, 16, 12, 67, 0, 16, 3},       {&dibMaximize, 16, 12, 115, 0, 16, 3},
      {&dibClose, 16, 12, 146, 12, 16, 3},        {&dibOption, 28, 35, 0, 371, 28, 4},
      {&dibWeb, 28, 35, 112, 371, 28, 4},         {&dibHelp, 28, 35, 0, 406, 28, 4},
      {&dibExit, 28, 35, 112, 406, 28, 4},        {&dibPrevPage, 28, 35, 0, 231, 28, 4},
      {&dibNextPage, 28, 35, 112, 231, 28, 4},    {&dibOnePage, 28, 35, 0, 266, 28, 4},
      {&dibTwoPage, 28, 35, 112, 266, 28, 4},     {&dibMarkPen, 28, 35, 0, 301, 28, 4},
      {&dibTag, 28, 35, 112, 301, 28, 4},         {&dibBookSheet, 100, 100, 0, 0, 0, 1},
      {&dibLarge, 28, 35, 0, 336, 28, 4},         {&dibSmall, 28, 35, 112, 336, 28, 4},
      {&dibProgress, 46, 15, 105, 33, 46, 1},
  };
  // Pieces are parented in this array's order.
  for (const TPiece& p : pieces) {
    p.C->SetParent(&Surface);
    p.C->SetBounds(0, 0, p.W, p.H);
    // The book sheet has no skin image. It only gets a parent and a size.
    if (p.C == &dibBookSheet) continue;
    // The source height is the piece's own height.
    p.C->DIBRect().SetValues(p.SX, p.SY, p.FrameW, p.H);
    p.C->SetFrameCount(p.Frames);
    p.C->SetDIBCapsule(&Capsule);
    // Four frames are rest, hover, pressed, disabled, as ButtonFrames draws them. Three frames
    // (caption buttons) have no disabled state. The two-frame logo has only disabled at 1.
    if (auto* b = dynamic_cast<TOrbDIBButton*>(p.C)) {
      if (p.Frames == 4) {
        b->SetScanedIndex(1);
        b->SetPressedIndex(2);
        b->SetDisabledIndex(3);
      } else if (p.Frames == 3) {
        b->SetScanedIndex(1);
        b->SetPressedIndex(2);
      } else {
        b->SetDisabledIndex(1);
      }
      // The 81-wide logo is the only button left out. The loop further down then overrides the
      // click type for the page and size buttons.
      if (p.W != 81) b->SetClickType(ctDownUp);
    }
  }
  dibBookSheet.SetDefaultDrawing(false);
  dibTopRight.DIBOffset().SetValues(7, 1, 0);
  for (TOrbDIBStretchControl* s : {&dibCaption, &dibBottomBorder})
    s->DIBOffset().SetValues(8, 1, 8);
  // The side borders stretch downward instead of across.
  for (TOrbDIBStretchControl* s : {&dibRightBorder, &dibLeftBorder}) {
    s->SetDirection(sdVertical);
    s->DIBOffset().SetValues(8, 1, 8);
  }
  for (TOrbDIBButton* b :
       {&dibPrevPage, &dibNextPage, &dibOnePage, &dibTwoPage, &dibLarge, &dibSmall})
    b->SetClickType(ctDown);
  // These show their faint frame 3.
  for (TOrbDIBButton* b : {&dibBookList, &dibSearch, &dibOption, &dibMarkPen, &dibTag})
    b->SetEnabled(false);
  const std::pair<TOrbDIBButton*, const char*> hints[] = {
      {&dibView, "책 열기"},         {&dibBookList, "서재"},        {&dibSearch, "검색"},
      {&dibMinimize, "최소화"},      {&dibClose, "종료"},           {&dibOption, "환경 설정"},
      {&dibWeb, "홈 페이지"},        {&dibHelp, "도움말"},          {&dibExit, "종료"},
      {&dibPrevPage, "이전 페이지"}, {&dibNextPage, "다음 페이지"}, {&dibOnePage, "단면 보기"},
      {&dibTwoPage, "양면 보기"},    {&dibMarkPen, "형광펜"},       {&dibTag, "책갈피, 메모"},
      {&dibLarge, "글자 크게"},      {&dibSmall, "글자 작게"}};
  for (const auto& [b, h] : hints) b->SetHint(h);
  Surface.SetShowHint(true);
}

// Keeps only the children of Surface that are DIB controls, in the order Surface.Controls() gives
// them.
std::vector<TOrbDIBControl*> TDemoWindow::Pieces() {
  std::vector<TOrbDIBControl*> r;
  for (TOrbBaseControl* c : Surface.Controls())
    if (auto* d = dynamic_cast<TOrbDIBControl*>(c)) r.push_back(d);
  return r;
}

// With W = 600, H = 450 and a normal window (m = 6), the caption spans x 10 to 528, and the
// top-right piece starts at 529. The side borders run from y 30 for 395 rows to 425, where the
// bottom strip begins.
void TDemoWindow::Layout(int W, int H, bool Max) {
  const int m = Max ? 0 : 6;   // the resize ring of the normal window
  const int up = Max ? 6 : 0;  // the upper tool buttons move up by 6 when maximized
  dibTopLeft.SetPosition(m, m);
  dibTopRight.SetBounds(W - 65 - m, m, 65, 24);
  dibBottomLeft.SetPosition(m, H - 19 - m);
  dibBottomRight.SetPosition(W - 65 - m, H - 19 - m);
  dibCaption.SetBounds(m + 4, m, W - 69 - 2 * m, 24);
  dibLogo.SetPosition(m + 3, m + 2);
  dibLeftBorder.SetBounds(m, m + 24, 4, H - 43 - 2 * m);
  dibRightBorder.SetBounds(W - 65 - m, m + 24, 65, H - 43 - 2 * m);
  dibBottomBorder.SetBounds(m + 4, H - 19 - m, W - 69 - 2 * m, 19);
  dibProgress.SetPosition(20, H - 15 - m);
  dibMinimize.SetPosition(W - 50 - m, m + 3);
  dibMaximize.SetPosition(W - 34 - m, m + 3);
  // A maximized window shows the restore glyph from x 163 in the same control.
  dibMaximize.DIBRect().SetLeft(Max ? 163 : 115);
  dibClose.SetPosition(W - 18 - m, m + 3);
  dibView.SetPosition(W - 60 + up, 32 - up);
  dibBookList.SetPosition(W - 60 + up, 86 - up);
  dibSearch.SetPosition(W - 60 + up, 140 - up);
  TOrbDIBButton* pairs[][2] = {{&dibPrevPage, &dibNextPage},
                               {&dibOnePage, &dibTwoPage},
                               {&dibMarkPen, &dibTag},
                               {&dibLarge, &dibSmall}};
  // Rows are 37 apart, from y 204 to 315. The right button is 28 to the right, one button width.
  for (int i = 0; i < 4; ++i) {
    pairs[i][0]->SetPosition(W - 63 + up, 204 + 37 * i);
    pairs[i][1]->SetPosition(W - 35 + up, 204 + 37 * i);
  }
  // These four are anchored to the bottom edge, so they follow H.
  dibOption.SetPosition(W - 63 + up, H - 96 + up);
  dibWeb.SetPosition(W - 35 + up, H - 96 + up);
  dibHelp.SetPosition(W - 63 + up, H - 61 + up);
  dibExit.SetPosition(W - 35 + up, H - 61 + up);
  // Fills the inside of the frame: the caption's width and the side borders' height.
  dibBookSheet.SetBounds(m + 4, m + 24, W - 69 - 2 * m, H - 43 - 2 * m);
  // Pieces moved without notification: have the whole surface drawn again.
  for (TOrbDIBControl* c : Pieces()) c->Invalidate();
}
