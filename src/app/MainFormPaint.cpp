// Drawing the page area: the splash before a book is open, one page or two facing pages of
// justified text with the shadow of the fold between them.
//
// Everything is drawn straight into the window surface's back buffer, in the surface's
// coordinates; page rectangles are relative to the page area and are moved by its position.
#include <algorithm>

#include "MainForm.h"
#include "OrbDIB32.h"
#include "OrbDIBControl.h"
#include "OrbDIBFormSkin.h"
#include "OrbDIBPaintControl.h"
#include "OrbDIBStretchControl.h"
#include "QuoteMarks.h"
#include "TavVersion.h"
#include "TovaFont.h"
#include "TovaText.h"

namespace {

inline bool EndsLine(uint8_t B) {
  return B == 0 || B == 10;
}

// Darkening of the band between two facing pages, 39 columns. Rows 0..6 shape the top end,
// row 7 is the profile across the fold, rows 8..14 shape the bottom end.
constexpr int ShadowWidth = 39;
constexpr uint8_t ShadowMask[15][ShadowWidth] = {
    {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 2, 4, 4, 3, 1, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 1, 4, 6, 7, 6, 3, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1,  1,  2,  5, 7, 10, 10, 6, 3, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 3, 7, 13, 13, 11, 9, 6, 3,  1,  1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1,  1,  1,  1,  2,  5, 7, 10, 13, 14, 15, 4, 1, 0, 0, 0,
     0, 0, 2, 5, 17, 18, 16, 14, 11, 9, 6, 3,  1,  1,  1,  1, 1, 1, 1},
    {1, 1, 1,  1,  1,  1,  1,  1,  2,  5, 7, 10, 13, 15, 17, 18, 14, 2, 0, 0,
     0, 2, 19, 23, 20, 18, 16, 14, 11, 9, 6, 3,  1,  1,  1,  1,  1,  1, 1},
    {1,  1,  1,  1,  1,  1,  1,  1,  2,  5, 7, 10, 13, 15, 17, 19, 20, 18, 27, 0,
     34, 24, 28, 24, 20, 18, 16, 14, 11, 9, 6, 3,  1,  1,  1,  1,  1,  1,  1},
    {1,  1,  1,  1,  1,  1,  1,  1,  2,  5, 7, 10, 13, 15, 17, 19, 20, 24, 29, 50,
     36, 32, 28, 24, 20, 19, 16, 14, 11, 9, 6, 3,  1,  1,  1,  1,  1,  1,  1},
    {1,  1,  1,  1,  1,  1,  1,  1,  2,  5, 7, 10, 13, 15, 17, 19, 20, 24, 29, 49,
     36, 32, 28, 23, 20, 19, 16, 14, 11, 9, 6, 3,  1,  1,  1,  1,  1,  1,  1},
    {0,  0,  0,  0,  0,  0,  1,  1,  2,  5, 7, 10, 12, 14, 17, 19, 20, 24, 28, 49,
     35, 32, 28, 23, 20, 18, 16, 14, 11, 9, 6, 3,  1,  1,  1,  1,  1,  0,  0},
    {0,  0,  0,  0,  0,  0,  0,  0,  0,  0, 4, 8, 12, 14, 17, 19, 20, 24, 28, 49,
     35, 32, 28, 23, 20, 18, 16, 14, 11, 9, 6, 3, 0,  0,  0,  0,  0,  0,  0},
    {0,  0,  0,  0,  0,  0,  0,  0,  0, 0, 0, 0, 1, 11, 16, 19, 20, 24, 28, 49,
     35, 32, 28, 23, 20, 18, 16, 12, 7, 1, 0, 0, 0, 0,  0,  0,  0,  0,  0},
    {0,  0,  0,  0,  0,  0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 15, 20, 24, 28, 49,
     35, 32, 28, 23, 19, 13, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0,  0,  0},
    {0,  0,  0,  0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 13, 23, 28, 49,
     35, 32, 28, 18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0,  0},
    {0,  0,  0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 16, 28, 49,
     35, 31, 18, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0},
    {0,  0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 29, 50,
     36, 32, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

// How light a colour (0x00BBGGRR) looks, 0 .. 255000: its bytes weighed as the eye weighs red,
// green and blue.
int Lightness(TColor C) {
  return 2126 * static_cast<int>(C & 0xFF) + 7152 * static_cast<int>(C >> 8 & 0xFF) +
         722 * static_cast<int>(C >> 16 & 0xFF);
}

// (256 - M) * C / 256 on the blue, green and red bytes; the fourth byte stays.
inline uint32_t Darken(uint32_t Pixel, uint32_t M) {
  const uint32_t k = 256 - M;
  const uint32_t rb = (((Pixel & 0x00FF00FFu) * k) >> 8) & 0x00FF00FFu;
  const uint32_t g = (((Pixel & 0x0000FF00u) * k) >> 8) & 0x0000FF00u;
  return (Pixel & 0xFF000000u) | rb | g;
}

}  // namespace

const char* const TMainForm::SplashVersionText = "Version " TAVINEL_VERSION;

void TMainForm::dibBookSheetPaint() {
  const int left = dibBookSheet->Left();
  const int top = dibBookSheet->Top();
  const int width = dibBookSheet->Width();
  const int height = dibBookSheet->Height();
  if (FViewState == 0) {
    // Nothing is seen before the first show (a paint then only fills the buffer): the picture is
    // decoded when it is, if ever (a book given at start comes first).
    TOrbDIB32* splash = FShownOnce ? SplashImage() : nullptr;
    if (!splash) return;
    const int x0 = (width - SplashWidth) / 2 + left;
    const int y0 = (height - SplashHeight) / 2 + top;
    Buffer().CopyBlock(Rect(x0, y0, SplashWidth, SplashHeight), splash, 0, 0);
    FUIFont->DrawText(Buffer(), x0 + 10, y0 + 20, SplashVersionText);
  } else if (FViewState == 1) {
    if (FCurrentPage < 0 || FCurrentPage >= FLayout.PageCount()) return;
    // Light text on a dark page is drawn with heavier edges, so that it weighs what dark text
    // weighs on a light page.
    FTextFont->SetHeavierEdges(Lightness(FTextFont->Color()) > Lightness(DIBForm->Color()));
    // Highlights are tints of the page colour: a new page colour makes them anew.
    if (!FHighlights.empty() &&
        (FHighlightSheet != DIBForm->Color() || FHighlightText != FTextFont->Color()))
      UpdateHighlightMarks(false);
    DrawPage(FCurrentPage, FLayout.LeftPageRect());
    DrawRibbon(FCurrentPage, FLayout.LeftPageRect());
    if (FPageMode == 2) {
      DrawGutterShadow();
      if (FCurrentPage + 1 < FLayout.PageCount()) {
        DrawPage(FCurrentPage + 1, FLayout.RightPageRect());
        DrawRibbon(FCurrentPage + 1, FLayout.RightPageRect());
      }
    }
    if (!Dragging) PlaceProgressMarker();
  }
}

void TMainForm::DrawPage(int32_t Index, const TPageRect& R) {
  const int left = dibBookSheet->Left(), top = dibBookSheet->Top();
  // The marks that may lie on this page, their paragraphs looked up once, layer after layer.
  struct TPageMark {
    const uint8_t* First;
    TLineMark Part;
  };
  std::vector<TPageMark> pageMarks;
  const int32_t firstParagraph = FLayout.Pages()[Index].ParagraphIndex;
  for (const std::vector<TTextMark>& layer : FMarks)
    for (const TTextMark& m : layer) {
      if (m.ParagraphIndex < firstParagraph || m.ParagraphIndex >= FText->ParagraphCount())
        continue;
      const uint8_t* first = FText->Paragraphs(m.ParagraphIndex).Text();
      pageMarks.push_back(
          {first, {first + m.Offset, first + m.Offset + m.Length, RGBToPixel(m.Color)}});
    }
  std::vector<TLineMark> lineMarks;
  WalkPage(Index, R,
           [&](int X, int Y, int W, const uint8_t* P, const uint8_t* Q, const uint8_t* First) {
             // The parts of the marks on this line.
             lineMarks.clear();
             for (const TPageMark& m : pageMarks)
               if (m.First == First && m.Part.To > P && m.Part.From < Q)
                 lineMarks.push_back(m.Part);
             DrawLine(left + X, top + Y, W, 3, static_cast<int>(Q - P), P, lineMarks, First);
           });
}

void TMainForm::SetMarks(TMarkLayer Layer, std::vector<TTextMark> Marks) {
  FMarks[static_cast<int>(Layer)] = std::move(Marks);
  if (dibBookSheet) dibBookSheet->Invalidate();
}

TColor TMainForm::SearchMarkColor() const {
  const TColor sheet = DIBForm ? DIBForm->Color() : DefaultSheetColor;
  const TColor text = FTextFont ? FTextFont->Color() : 0;
  TColor out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = static_cast<int>(sheet >> shift & 0xFF),
              b = static_cast<int>(text >> shift & 0xFF);
    out |= static_cast<TColor>((a * 3 + b) / 4) << shift;
  }
  return out;
}

int TMainForm::MarkTop(int Y) const {
  return Y - FTextFont->PixelSize() / 6;
}

int TMainForm::MarkHeight() const {
  const int s = FTextFont->PixelSize();
  return s + 2 * (s / 6);
}

void TMainForm::WalkPage(int32_t Index, const TPageRect& R,
                         const std::function<void(int X, int Y, int W, const uint8_t* P,
                                                  const uint8_t* Q, const uint8_t* First)>& Line) {
  const int s = FTextFont->PixelSize();
  const int advance = FLayout.LineAdvance(s);
  const TPageRect column = FLayout.TextRect(R, s);
  const int x = column.Left;
  int y = column.Top;
  const int w = column.Width;
  int remainingHeight = column.Height;

  int i = FLayout.Pages()[Index].ParagraphIndex;
  const uint8_t* p = FLayout.Pages()[Index].Text;
  const uint8_t* first = FText->Paragraphs(i).Text();

  const int paragraphCount = FText->ParagraphCount();
  while (remainingHeight - s >= 0) {
    const uint8_t* q;
    if (p == first) {
      q = SetLine(first, p, w - s);
      Line(x + s, y, w - s, p, q, first);
    } else {
      q = SetLine(first, p, w);
      Line(x, y, w, p, q, first);
    }
    remainingHeight -= advance;
    y += advance;
    p = q;
    if (EndsLine(*q)) {
      if (++i >= paragraphCount) break;
      p = first = FText->Paragraphs(i).Text();
    }
  }
}

uint8_t TMainForm::SingleGlyph(const uint8_t* First, const uint8_t* C) {
  if (!QuoteMarks::IsQuote(*C)) return *C;
  const bool closes = QuoteMarks::QuoteCloses(First, C);
  if (*C == '"') return closes ? 128 : 130;
  return closes ? 129 : 131;
}

void TMainForm::DrawLine(int X, int Y, int Width, int Mode, int Count, const uint8_t* P,
                         std::span<const TLineMark> Marks, const uint8_t* First) {
  if (Count <= 0) return;
  if (First == nullptr) First = P;
  TTovaFont& font = *FTextFont;
  const LinePlace::TSpread spread = LinePlace::Spread(font, X, Width, Mode, P, Count, First,
                                                      FLayout.Typesetting().SpreadSyllables);
  if (!Marks.empty()) DrawLineMarks(Y, spread, P, Marks);
  TOrbDIB32& dib = Buffer();
  LinePlace::Walk(font, spread, P, [&](const uint8_t* C, const uint8_t* Next, int CX, int) {
    const uint8_t b = *C;
    if (b == 31 || b == ' ') return;
    if (b < 128)
      font.DrawChar(dib, CX, Y, SingleGlyph(First, C));
    else if (Next == C + 2)  // a lead byte without its second byte is not drawn
      font.DrawWideChar(dib, CX, Y, static_cast<uint16_t>(b * 256 + C[1]));
  });
}

// The rectangles of a line's marks, placed by the same walk as the glyphs that follow.
void TMainForm::DrawLineMarks(int Y, const LinePlace::TSpread& Spread, const uint8_t* P,
                              std::span<const TLineMark> Marks) {
  TOrbDIB32& dib = Buffer();
  for (const TLineMark& m : Marks) {
    const LinePlace::TColumns c = LinePlace::RangeColumns(*FTextFont, Spread, P, m.From, m.To);
    if (c.X1 > c.X0) dib.FillBlock(c.X0, MarkTop(Y), c.X1 - c.X0, MarkHeight(), m.Pixel);
  }
}

void TMainForm::DrawGutterShadow() {
  TOrbDIB32& dib = Buffer();
  const int sheetLeft = dibBookSheet->Left();
  const int sheetTop = dibBookSheet->Top();
  const int sheetWidth = dibBookSheet->Width();
  const int sheetHeight = dibBookSheet->Height();
  const int bandLeft = sheetLeft + (sheetWidth - ShadowWidth) / 2;
  // Seven shaped rows at each end and the profile row in between: Height + 1 rows in all, the
  // last one on the frame just below the sheet.
  const int middle = std::max(sheetHeight - 13, 0);
  const int rows = 14 + middle;
  const int x0 = std::max(bandLeft, 0);
  const int x1 = std::min(bandLeft + ShadowWidth, dib.Width());
  if (x0 >= x1) return;
  for (int r = 0; r < rows; ++r) {
    const int y = sheetTop + r;
    if (y < 0 || y >= dib.Height()) continue;
    const uint8_t* mask = ShadowMask[r < 7 ? r : r < 7 + middle ? 7 : r - middle + 1];
    uint32_t* row = dib.ScanLine(y);
    const bool onFrame = y >= sheetTop + sheetHeight;
    if (onFrame) RestoreFrameUnderShadow(row, x0, x1, y);
    for (int x = x0; x < x1; ++x) row[x] = Darken(row[x], mask[x - bandLeft]);
    if (onFrame) FShadowRowUnder.Drawn.assign(row + x0, row + x1);
  }
}

// Page turns repaint the page area only, so the frame row under the shadow's last row keeps the
// shadow of the previous paint; darkening it again would blacken it a little more at every turn.
// When the row still holds exactly the shadow we left, put back the frame's pixels first; when the
// frame has been drawn anew since, its pixels are the ones to keep.
void TMainForm::RestoreFrameUnderShadow(uint32_t* Row, int X0, int X1, int Y) {
  TShadowRowUnder& s = FShadowRowUnder;
  if (s.Y == Y && s.X0 == X0 && s.X1 == X1 && std::equal(s.Drawn.begin(), s.Drawn.end(), Row + X0))
    std::copy(s.Under.begin(), s.Under.end(), Row + X0);
  s.X0 = X0;
  s.X1 = X1;
  s.Y = Y;
  s.Under.assign(Row + X0, Row + X1);
}
