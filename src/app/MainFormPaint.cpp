// Drawing the page area: the splash before a book is open, one page or two facing pages of
// justified text with the shadow of the fold between them.
//
// Everything is drawn straight into the window surface's back buffer, in the surface's
// coordinates; page rectangles are relative to the page area and are moved by its position.
#include <algorithm>

#include "MainForm.h"
#include "OrbDIB32.h"
#include "OrbDIBControl.h"
#include "OrbDIBPaintControl.h"
#include "OrbDIBStretchControl.h"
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

// (256 - M) * C / 256 on the blue, green and red bytes; the fourth byte stays.
inline uint32_t Darken(uint32_t Pixel, uint32_t M) {
  const uint32_t K = 256 - M;
  const uint32_t RB = (((Pixel & 0x00FF00FFu) * K) >> 8) & 0x00FF00FFu;
  const uint32_t G = (((Pixel & 0x0000FF00u) * K) >> 8) & 0x0000FF00u;
  return (Pixel & 0xFF000000u) | RB | G;
}

}  // namespace

void TMainForm::dibBookSheetPaint() {
  const int Left = dibBookSheet->Left();
  const int Top = dibBookSheet->Top();
  const int Width = dibBookSheet->Width();
  const int Height = dibBookSheet->Height();
  if (FViewState == 0) {
    if (!FSplashImage) return;
    const int X0 = (Width - SplashWidth) / 2 + Left;
    const int Y0 = (Height - SplashHeight) / 2 + Top;
    Buffer().CopyBlock(Rect(X0, Y0, SplashWidth, SplashHeight), FSplashImage.get(), 0, 0);
    FUIFont->DrawText(Buffer(), X0 + 10, Y0 + 20, "Build 140");
  } else if (FViewState == 1) {
    if (FCurrentPage < 0 || FCurrentPage >= FLayout.PageCount()) return;
    DrawPage(FCurrentPage, FLayout.LeftPageRect());
    if (FPageMode == 2) {
      DrawGutterShadow();
      if (FCurrentPage + 1 < FLayout.PageCount())
        DrawPage(FCurrentPage + 1, FLayout.RightPageRect());
    }
    if (!Dragging) PlaceProgressMarker();
  }
}

void TMainForm::DrawPage(int32_t Index, const TPageRect& R) {
  const int S = FTextFont->PixelSize();
  const int Advance = S * 160 / 100;
  const int X = R.Left + dibBookSheet->Left();
  int Y = R.Top + dibBookSheet->Top();
  const int W = R.Width;
  int RemainingHeight = R.Height;

  int I = FLayout.Pages()[Index].ParagraphIndex;
  const uint8_t* P = FLayout.Pages()[Index].Text;
  const uint8_t* First = FText->Paragraphs(I).Text();
  // A page that begins inside a paragraph takes over the quotes opened earlier in it. The walk
  // steps by characters, as the drawing does, so a marker's parameter byte or the second byte of
  // a character never counts as a quote.
  FDoubleOpen = FSingleOpen = false;
  for (const uint8_t* C = First; C < P;) {
    if (*C == '"') FDoubleOpen = !FDoubleOpen;
    if (*C == '\'') FSingleOpen = !FSingleOpen;
    C += (*C == 31 || *C >= 128) && !EndsLine(C[1]) ? 2 : 1;
  }

  const int ParagraphCount = FText->ParagraphCount();
  while (RemainingHeight - S >= 0) {
    const uint8_t* Q;
    if (P == First) {
      // Quotes never carry over from one paragraph to the next.
      FDoubleOpen = FSingleOpen = false;
      Q = FitLine(P, W - S);
      DrawLine(X + S, Y, W - S, 3, static_cast<int>(Q - P), P);
    } else {
      Q = FitLine(P, W);
      DrawLine(X, Y, W, 3, static_cast<int>(Q - P), P);
    }
    RemainingHeight -= Advance;
    Y += Advance;
    P = Q;
    if (EndsLine(*Q)) {
      if (++I >= ParagraphCount) break;
      P = First = FText->Paragraphs(I).Text();
    }
  }
}

void TMainForm::DrawLine(int X, int Y, int Width, int Mode, int Count, const uint8_t* P) {
  if (Count <= 0) return;
  const int32_t* CW = FTextFont->CharWidths();
  const uint8_t* Last = P + Count - 1;
  const uint8_t* const End = P + Count;  // where the next line starts, or the terminator
  int Extra = 0;
  int Rem = 0;
  const bool LastOfParagraph = EndsLine(*End);

  if (!(LastOfParagraph && Mode == 3)) {
    // Trailing spaces are neither measured nor drawn.
    while (Last >= P && *Last == ' ') --Last;
    int Sum = 0;
    int Spaces = 0;
    for (const uint8_t* C = P; C <= Last;) {
      const uint8_t B = *C;
      if (B == 31) {
        C += EndsLine(C[1]) ? 1 : 2;
      } else if (B < 128) {
        if (B == ' ') ++Spaces;
        Sum += CW[B];
        ++C;
      } else if (EndsLine(C[1])) {
        ++C;  // a lone lead byte takes no room
      } else {
        Sum += FTextFont->WideCharWidth(B * 256 + C[1]);
        C += 2;
      }
    }
    const int Free = Width - Sum;
    switch (Mode) {
      case 3:
        if (Spaces > 0) {
          Extra = Free / Spaces;
          Rem = Free % Spaces;
        }
        break;
      case 1:
        X += Free / 2;
        break;
      case 2:
        X += Free;
        break;
      default:
        break;
    }
  }

  TOrbDIB32& Dib = Buffer();
  for (const uint8_t* C = P; C <= Last;) {
    const uint8_t B = *C;
    if (B == 31) {
      C += EndsLine(C[1]) ? 1 : 2;
    } else if (B == ' ') {
      X += CW[32] + Extra;
      if (Rem > 0) {
        ++X;
        --Rem;
      }
      ++C;
    } else if (B < 128) {
      uint8_t Glyph = B;
      // Every second quotation mark of a paragraph is drawn as the closing mark.
      if (B == '"') {
        FDoubleOpen = !FDoubleOpen;
        if (!FDoubleOpen) Glyph = 128;
      } else if (B == '\'') {
        FSingleOpen = !FSingleOpen;
        if (!FSingleOpen) Glyph = 129;
      }
      FTextFont->DrawChar(Dib, X, Y, Glyph);
      X += CW[B];
      ++C;
    } else if (EndsLine(C[1])) {
      ++C;
    } else {
      const int Code = B * 256 + C[1];
      FTextFont->DrawWideChar(Dib, X, Y, Code);
      X += FTextFont->WideCharWidth(Code);
      C += 2;
    }
  }
}

void TMainForm::DrawGutterShadow() {
  TOrbDIB32& Dib = Buffer();
  const int SheetLeft = dibBookSheet->Left();
  const int SheetTop = dibBookSheet->Top();
  const int SheetWidth = dibBookSheet->Width();
  const int SheetHeight = dibBookSheet->Height();
  const int BandLeft = SheetLeft + (SheetWidth - ShadowWidth) / 2;
  // Seven shaped rows at each end and the profile row in between: Height + 1 rows in all, the
  // last one on the frame just below the sheet.
  const int Middle = std::max(SheetHeight - 13, 0);
  const int Rows = 14 + Middle;
  const int X0 = std::max(BandLeft, 0);
  const int X1 = std::min(BandLeft + ShadowWidth, Dib.Width());
  if (X0 >= X1) return;
  for (int R = 0; R < Rows; ++R) {
    const int Y = SheetTop + R;
    if (Y < 0 || Y >= Dib.Height()) continue;
    const uint8_t* Mask = ShadowMask[R < 7 ? R : R < 7 + Middle ? 7 : R - Middle + 1];
    uint32_t* Row = Dib.ScanLine(Y);
    const bool OnFrame = Y >= SheetTop + SheetHeight;
    if (OnFrame) RestoreFrameUnderShadow(Row, X0, X1, Y);
    for (int X = X0; X < X1; ++X) Row[X] = Darken(Row[X], Mask[X - BandLeft]);
    if (OnFrame) FShadowRowUnder.Drawn.assign(Row + X0, Row + X1);
  }
}

// Page turns repaint the page area only, so the frame row under the shadow's last row keeps the
// shadow of the previous paint; darkening it again would blacken it a little more at every turn.
// When the row still holds exactly the shadow we left, put back the frame's pixels first; when the
// frame has been drawn anew since, its pixels are the ones to keep.
void TMainForm::RestoreFrameUnderShadow(uint32_t* Row, int X0, int X1, int Y) {
  TShadowRowUnder& S = FShadowRowUnder;
  if (S.Y == Y && S.X0 == X0 && S.X1 == X1 && std::equal(S.Drawn.begin(), S.Drawn.end(), Row + X0))
    std::copy(S.Under.begin(), S.Under.end(), Row + X0);
  S.X0 = X0;
  S.X1 = X1;
  S.Y = Y;
  S.Under.assign(Row + X0, Row + X1);
}
