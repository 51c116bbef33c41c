// The window's frame: where every skin piece goes in the normal and the maximized window, the
// window's outline, moving the window by its caption, the caption-bar and tool-panel window
// commands, and what the frame pieces draw over their skin (the page-colour edge, the title, the
// page count).
//
// The window has no erase step to answer: the desktop window is opaque (it never clears an area
// before asking us to paint it) and the surface paints every pixel of its client area.
#include <algorithm>
#include <string>

#include "AppPaths.h"
#include "MainForm.h"
#include "OrbDIB32.h"
#include "OrbDIBButton.h"
#include "OrbDIBCapsule.h"
#include "OrbDIBControl.h"
#include "OrbDIBFormSkin.h"
#include "OrbDIBPaintControl.h"
#include "OrbDIBStretchControl.h"
#include "OrbPixel.h"
#include "TovaFont.h"
#include "skin/SkinLayout.h"

#ifndef TAVINEL_HOME_PAGE
#define TAVINEL_HOME_PAGE ""
#endif

namespace {

// Frame rows of the maximize button in the skin: the maximize glyph, and the restore glyph shown
// while the window is maximized.
constexpr int MaximizeGlyphLeft = SkinLayout::kMaximize.X;
constexpr int RestoreGlyphLeft = SkinLayout::kRestore.X;

// The skin's page-count digits: digit d is frame d of the set.
constexpr int CountDigitW = SkinLayout::kCountDigits.W;
constexpr int CountDigitH = SkinLayout::kCountDigits.H;
constexpr int CountDigitsX = SkinLayout::kCountDigits.X;
constexpr int CountDigitsY = SkinLayout::kCountDigits.Y;
// The count is centred in a 53-pixel field that begins 9 pixels from the piece's left.
constexpr int CountFieldLeft = 9;
constexpr int CountFieldWidth = 53;

// The caption's texts: the title starts past the logo, the page information ends short of the
// caption's end.
constexpr int CaptionTitleLeft = 82;
constexpr int CaptionRightMargin = 10;
constexpr int CaptionInfoGap = 16;

}  // namespace

std::string TMainForm::HomePage() {
  return TAVINEL_HOME_PAGE;
}

void TMainForm::DIBFormResize() {
  // The surface covers the whole client area, so its size is the window's.
  const int W = DIBForm->Width();
  const int H = DIBForm->Height();
  // The normal window keeps a 6-pixel ring for resizing by the border; the maximized one has none,
  // and the row of page and text-size buttons keeps its place in both.
  const bool Max = FWindow->State() == TWindowState::wsMaximized;
  const int M = Max ? 0 : 6;

  dibTopLeft->SetPosition(M, M);
  if (Max)
    dibTopRight->SetPosition(W - 65, 0);
  else
    dibTopRight->SetBounds(W - 71, 6, 65, 24);
  dibBottomLeft->SetPosition(M, H - 19 - M);
  dibBottomRight->SetPosition(W - 65 - M, H - 19 - M);
  dibCaption->SetBounds(M + 4, M, W - 69 - 2 * M, 24);
  dibLogo->SetPosition(M + 3, M + 2);
  dibLeftBorder->SetBounds(M, M + 24, 4, H - 43 - 2 * M);
  dibRightBorder->SetBounds(W - 65 - M, M + 24, 65, H - 43 - 2 * M);
  dibBottomBorder->SetBounds(M + 4, H - 19 - M, W - 69 - 2 * M, 19);
  dibProgress->SetPosition(20, H - 15 - M);
  dibMinimize->SetPosition(W - 50 - M, M + 3);
  dibMaximize->SetPosition(W - 34 - M, M + 3);
  dibMaximize->DIBRect().SetLeft(Max ? RestoreGlyphLeft : MaximizeGlyphLeft);
  dibClose->SetPosition(W - 18 - M, M + 3);
  dibView->SetPosition(W - 54 - M, M + 26);
  dibBookList->SetPosition(W - 54 - M, M + 80);
  dibSearch->SetPosition(W - 54 - M, M + 134);
  dibPrevPage->SetPosition(W - 57 - M, 204);
  dibNextPage->SetPosition(W - 29 - M, 204);
  dibOnePage->SetPosition(W - 57 - M, 241);
  dibTwoPage->SetPosition(W - 29 - M, 241);
  dibMarkPen->SetPosition(W - 57 - M, 278);
  dibTag->SetPosition(W - 29 - M, 278);
  dibLarge->SetPosition(W - 57 - M, 315);
  dibSmall->SetPosition(W - 29 - M, 315);
  dibOption->SetPosition(W - 57 - M, H - 90 - M);
  dibWeb->SetPosition(W - 29 - M, H - 90 - M);
  dibHelp->SetPosition(W - 57 - M, H - 55 - M);
  dibExit->SetPosition(W - 29 - M, H - 55 - M);
  // Its resize relays the book out for the new page size; painting the pages puts the marker
  // back over the page shown.
  dibBookSheet->SetBounds(M + 4, M + 24, W - 69 - 2 * M, H - 43 - 2 * M);
  DIBForm->UpdateFormRegion(W + 1, H + 1);

  // The moved pieces asked for no repaint, and the frame ring comes and goes with the state.
  DIBForm->ControlsChanged();
  DIBForm->DiscardBuffer();
  DIBForm->Invalidate();
}

void TMainForm::DIBFormGetFormRgn(std::optional<TRegion>& RGN, int AWidth, int AHeight) {
  if (FWindow->State() == TWindowState::wsNormal)
    RGN = TRegion::RoundRect(0, 0, AWidth, AHeight, 16, 16);
  else
    RGN = TRegion::Rect(0, 0, AWidth, AHeight);
}

void TMainForm::dibCaptionMouseDown(TMouseButton Button) {
  // A maximized window stays where it is.
  if (Button != TMouseButton::mbLeft || FWindow->State() != TWindowState::wsNormal) return;
  Dragging = true;
  DragPos = CursorPos();
}

void TMainForm::dibCaptionMouseMove() {
  if (!Dragging) return;
  // Step by step from the last cursor position: the pieces hold the mouse while the button is
  // down, so the moves keep coming when the cursor runs ahead of the window.
  const TPoint P = CursorPos();
  const TRect B = FWindow->Bounds();
  FWindow->SetBounds(B.Left + P.X - DragPos.X, B.Top + P.Y - DragPos.Y, B.Width(), B.Height());
  DragPos = P;
}

void TMainForm::dibCaptionMouseUp(TMouseButton Button) {
  if (Button == TMouseButton::mbLeft) Dragging = false;
}

void TMainForm::dibMinimizeClick() {
  FPlatform.MinimizeApplication();
}

void TMainForm::dibMaximizeClick() {
  // The size change relays the book out; the anchor keeps the page being read.
  HoldAnchor();
  FWindow->SetState(FWindow->State() == TWindowState::wsNormal ? TWindowState::wsMaximized
                                                               : TWindowState::wsNormal);
  const TRect B = FWindow->Bounds();
  DIBForm->UpdateFormRegion(B.Width() + 1, B.Height() + 1);
}

void TMainForm::dibCloseClick() {
  // Closing keeps the place and the settings, as for every other way the window closes.
  FWindow->Close();
}

void TMainForm::dibHelpClick() {
  // Tavinel.chm beside the reader, or the HTML help we ship where there is no CHM. Whatever the
  // desktop makes of it (no viewer, no file) is its own business.
  FPlatform.OpenDocument(HelpFilePath());
}

void TMainForm::dibWebClick() {
  const std::string Address = HomePage();
  if (!Address.empty()) FPlatform.OpenDocument(Address);
}

uint32_t TMainForm::PagePixel() const {
  return RGBToPixel(DIBForm->Color());
}

int CaptionTextWidth(TTovaFont& Font, const std::string& Text) {
  int W = 0;
  const auto* P = reinterpret_cast<const uint8_t*>(Text.c_str());
  while (*P) {
    if (*P < 0x80) {
      W += Font.CharWidths()[*P++];
    } else {
      if (P[1] == 0) break;
      W += Font.WideCharWidth(uint16_t(P[0] << 8 | P[1]));
      P += 2;
    }
  }
  return W;
}

std::string FitCaptionText(TTovaFont& Font, const std::string& Text, int Width) {
  if (CaptionTextWidth(Font, Text) <= Width) return Text;
  const std::string Dots = "...";
  const int Room = Width - CaptionTextWidth(Font, Dots);
  if (Room < 0) return {};
  // Whole characters from the start while they leave room for the dots.
  size_t End = 0;
  int W = 0;
  while (End < Text.size()) {
    const auto B = static_cast<uint8_t>(Text[End]);
    const size_t N = B < 0x80 ? 1 : 2;
    if (End + N > Text.size()) break;
    const int CW = N == 1
                       ? Font.CharWidths()[B]
                       : Font.WideCharWidth(uint16_t(B << 8 | static_cast<uint8_t>(Text[End + 1])));
    if (W + CW > Room) break;
    W += CW;
    End += N;
  }
  return Text.substr(0, End) + Dots;
}

void TMainForm::dibCaptionPaint() {
  // The piece goes back under the texts first, from the logo's end on: the paint's clip may be
  // smaller than the text, and text drawn again over its own shadow would darken its edges. (The
  // logo on the caption's left end stays: it is a piece of its own, drawn only when it changes.)
  const TOrbDIBStretchControl& C = *dibCaption;
  const int Under = CaptionTitleLeft - 2;
  Buffer().CopyBlock(Rect(C.Left() + Under, C.Top(), C.Width() - Under, C.Height()), &C.Assembled(),
                     Under, 0);
  // The bottom row meets the page: a line in the page colour, 2 pixels short of both ends.
  Buffer().HorzLine(C.Left() + 2, C.Top() + C.Height() - 1, C.Width() - 4, PagePixel());
  if (!FUIFont) return;
  // Black on a white copy one pixel right and down; the font is left black.
  auto Draw = [&](int X, const std::string& Text) {
    FUIFont->SetColor(clWhite);
    FUIFont->DrawText(Buffer(), X + 1, C.Top() + 3, Text.c_str());
    FUIFont->SetColor(clBlack);
    FUIFont->DrawText(Buffer(), X, C.Top() + 2, Text.c_str());
  };
  // The page information at the right end, the title cut with dots before it.
  const std::string Info = PageInfo();
  const int InfoWidth = CaptionTextWidth(*FUIFont, Info);
  const int Right = C.Left() + C.Width() - CaptionRightMargin;
  if (!Info.empty()) Draw(Right - InfoWidth, Info);
  const int TitleRoom =
      Right - (Info.empty() ? 0 : InfoWidth + CaptionInfoGap) - (C.Left() + CaptionTitleLeft);
  if (FTitle.empty() || TitleRoom <= 0) return;
  Draw(C.Left() + CaptionTitleLeft, FitCaptionText(*FUIFont, FTitle, TitleRoom));
}

void TMainForm::dibBottomBorderPaint() {
  const TOrbDIBStretchControl& C = *dibBottomBorder;
  Buffer().HorzLine(C.Left() + 2, C.Top(), C.Width() - 4, PagePixel());
}

void TMainForm::dibLeftBorderPaint() {
  const TOrbDIBStretchControl& C = *dibLeftBorder;
  Buffer().VertLine(C.Left() + C.Width() - 1, C.Top() + 2, C.Height() - 4, PagePixel());
}

void TMainForm::dibRightBorderPaint() {
  const TOrbDIBStretchControl& C = *dibRightBorder;
  Buffer().VertLine(C.Left(), C.Top() + 2, C.Height() - 4, PagePixel());
}

void TMainForm::dibBottomRightPaint() {
  DrawPageCount(FLayout.PageCount());
}

void TMainForm::DrawPageCount(int32_t Count) {
  if (!dcSkin) return;
  const std::string Digits = std::to_string(std::max<int32_t>(Count, 0));
  const int N = static_cast<int>(Digits.size());
  // Truncating division: six digits start 3 pixels left of the field, not 4.
  int X = dibBottomRight->Left() + CountFieldLeft + (CountFieldWidth - CountDigitW * N) / 2;
  const int Y = dibBottomRight->Top() + 5;
  for (const char D : Digits) {
    Buffer().CopyBlock(Rect(X, Y, CountDigitW, CountDigitH), &dcSkin->Image(),
                       CountDigitsX + CountDigitW * (D - '0'), CountDigitsY);
    X += CountDigitW;
  }
}
