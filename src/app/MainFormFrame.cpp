// The window's frame: where every skin piece goes in the normal and the maximized window, the
// window's outline, moving the window by its caption, the caption-bar and tool-panel window
// commands, and what the frame pieces draw over their skin (the page-colour edge, the title, the
// page count).
//
// The window has no erase step to answer: the desktop window is opaque (it never clears an area
// before asking us to paint it) and the surface paints every pixel of its client area.
#include <sys/stat.h>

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

namespace {

bool IsHelpThere(const std::string& Path) {
  struct stat st;
  return ::stat(Path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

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

void TMainForm::DIBFormResize() {
  // The surface covers the whole client area, so its size is the window's.
  const int w = DIBForm->Width();
  const int h = DIBForm->Height();
  // The normal window keeps a 6-pixel ring for resizing by the border; the maximized one has none,
  // and the row of page and text-size buttons keeps its place in both.
  const bool max = FWindow->State() == TWindowState::wsMaximized;
  const int m = max ? 0 : SkinLayout::kBorder;

  using namespace SkinLayout;
  // Pieces of their own size keep it (SetPosition); the others take the placement's size.
  auto place = [&](TOrbControl* Control, const TPlacement& P) {
    const TPieceBounds r = Place(P, w, h, m);
    if (P.W == 0 && P.H == 0)
      Control->SetPosition(r.X, r.Y);
    else
      Control->SetBounds(r.X, r.Y, r.W, r.H);
  };
  place(dibTopLeft, kTopLeftAt);
  place(dibTopRight, kTopRightAt);
  place(dibBottomLeft, kBottomLeftAt);
  place(dibBottomRight, kBottomRightAt);
  place(dibCaption, kCaptionAt);
  place(dibLogo, kLogoAt);
  place(dibLeftBorder, kLeftBorderAt);
  place(dibRightBorder, kRightBorderAt);
  place(dibBottomBorder, kBottomBorderAt);
  place(dibProgress, kProgressAt);
  place(dibMinimize, kMinimizeAt);
  place(dibMaximize, kMaximizeAt);
  dibMaximize->DIBRect().SetLeft(max ? RestoreGlyphLeft : MaximizeGlyphLeft);
  place(dibClose, kCloseAt);
  place(dibView, kViewAt);
  place(dibBookList, kBookListAt);
  place(dibSearch, kSearchAt);
  place(dibPrevPage, kPrevPageAt);
  place(dibNextPage, kNextPageAt);
  place(dibOnePage, kOnePageAt);
  place(dibTwoPage, kTwoPageAt);
  place(dibMarkPen, kMarkPenAt);
  place(dibTag, kTagAt);
  place(dibLarge, kLargeAt);
  place(dibSmall, kSmallAt);
  place(dibOption, kOptionAt);
  place(dibWeb, kWebAt);
  place(dibHelp, kHelpAt);
  place(dibExit, kExitAt);
  // Its resize relays the book out for the new page size; painting the pages puts the marker
  // back over the page shown.
  place(dibBookSheet, kBookSheetAt);
  DIBForm->UpdateFormRegion(w + 1, h + 1);
  PlaceLibraryPanel();
  PlaceSettingsPanel();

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
  const TPoint p = CursorPos();
  const TRect b = FWindow->Bounds();
  FWindow->SetBounds(b.Left + p.X - DragPos.X, b.Top + p.Y - DragPos.Y, b.Width(), b.Height());
  DragPos = p;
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
  const TRect b = FWindow->Bounds();
  DIBForm->UpdateFormRegion(b.Width() + 1, b.Height() + 1);
}

void TMainForm::dibCloseClick() {
  // Closing keeps the place and the settings, as for every other way the window closes.
  FWindow->Close();
}

void TMainForm::dibHelpClick() {
  // Tavinel.chm beside the reader, or the HTML help we ship where there is no CHM.
  const std::string path = HelpFilePath();
  if (!FPlatform.OpenDocument(path)) ShowMessage(MsgHelpNotOpened(path, IsHelpThere(path)));
}

void TMainForm::dibWebClick() {
  // The help's "about" part: the version, the licence and where the reader keeps its files.
  std::string path;
  const std::string address = AboutPageUrl(path);
  if (address.empty() || !FPlatform.OpenDocument(address))
    ShowMessage(MsgHelpNotOpened(path, !address.empty()));
}

uint32_t TMainForm::PagePixel() const {
  return RGBToPixel(DIBForm->Color());
}

int CaptionTextWidth(TTovaFont& Font, const std::string& Text) {
  int w = 0;
  const auto* p = reinterpret_cast<const uint8_t*>(Text.c_str());
  while (*p) {
    if (*p < 0x80) {
      w += Font.CharWidths()[*p++];
    } else {
      if (p[1] == 0) break;
      w += Font.WideCharWidth(uint16_t(p[0] << 8 | p[1]));
      p += 2;
    }
  }
  return w;
}

std::string FitCaptionText(TTovaFont& Font, const std::string& Text, int Width) {
  if (CaptionTextWidth(Font, Text) <= Width) return Text;
  const std::string dots = "...";
  const int room = Width - CaptionTextWidth(Font, dots);
  if (room < 0) return {};
  // Whole characters from the start while they leave room for the dots.
  size_t end = 0;
  int w = 0;
  while (end < Text.size()) {
    const auto b = static_cast<uint8_t>(Text[end]);
    const size_t n = b < 0x80 ? 1 : 2;
    if (end + n > Text.size()) break;
    const int cw = n == 1
                       ? Font.CharWidths()[b]
                       : Font.WideCharWidth(uint16_t(b << 8 | static_cast<uint8_t>(Text[end + 1])));
    if (w + cw > room) break;
    w += cw;
    end += n;
  }
  return Text.substr(0, end) + dots;
}

void TMainForm::dibCaptionPaint() {
  // The piece goes back under the texts first, from the logo's end on: the paint's clip may be
  // smaller than the text, and text drawn again over its own shadow would darken its edges. (The
  // logo on the caption's left end stays: it is a piece of its own, drawn only when it changes.)
  const TOrbDIBStretchControl& c = *dibCaption;
  const int under = CaptionTitleLeft - 2;
  Buffer().CopyBlock(Rect(c.Left() + under, c.Top(), c.Width() - under, c.Height()), &c.Assembled(),
                     under, 0);
  // The bottom row meets the page: a line in the page colour, 2 pixels short of both ends.
  Buffer().HorzLine(c.Left() + 2, c.Top() + c.Height() - 1, c.Width() - 4, PagePixel());
  if (!FUIFont) return;
  // Black on a white copy one pixel right and down; the font is left black.
  auto draw = [&](int X, const std::string& Text) {
    FUIFont->SetColor(clWhite);
    FUIFont->DrawText(Buffer(), X + 1, c.Top() + 3, Text.c_str());
    FUIFont->SetColor(clBlack);
    FUIFont->DrawText(Buffer(), X, c.Top() + 2, Text.c_str());
  };
  // The page information at the right end, the title cut with dots before it.
  const std::string info = PageInfo();
  const int infoWidth = CaptionTextWidth(*FUIFont, info);
  const int right = c.Left() + c.Width() - CaptionRightMargin;
  if (!info.empty()) draw(right - infoWidth, info);
  const int titleRoom =
      right - (info.empty() ? 0 : infoWidth + CaptionInfoGap) - (c.Left() + CaptionTitleLeft);
  if (FTitle.empty() || titleRoom <= 0) return;
  draw(c.Left() + CaptionTitleLeft, FitCaptionText(*FUIFont, FTitle, titleRoom));
}

void TMainForm::dibBottomBorderPaint() {
  const TOrbDIBStretchControl& c = *dibBottomBorder;
  Buffer().HorzLine(c.Left() + 2, c.Top(), c.Width() - 4, PagePixel());
}

void TMainForm::dibLeftBorderPaint() {
  const TOrbDIBStretchControl& c = *dibLeftBorder;
  Buffer().VertLine(c.Left() + c.Width() - 1, c.Top() + 2, c.Height() - 4, PagePixel());
}

void TMainForm::dibRightBorderPaint() {
  const TOrbDIBStretchControl& c = *dibRightBorder;
  Buffer().VertLine(c.Left(), c.Top() + 2, c.Height() - 4, PagePixel());
}

void TMainForm::dibBottomRightPaint() {
  // The count comes once the whole book is laid out.
  if (FViewState == 1 && !FLayout.Complete()) return;
  DrawPageCount(FLayout.PageCount());
}

void TMainForm::DrawPageCount(int32_t Count) {
  if (!dcSkin) return;
  const std::string digits = std::to_string(std::max<int32_t>(Count, 0));
  const int n = static_cast<int>(digits.size());
  // Truncating division: six digits start 3 pixels left of the field, not 4.
  int x = dibBottomRight->Left() + CountFieldLeft + (CountFieldWidth - CountDigitW * n) / 2;
  const int y = dibBottomRight->Top() + 5;
  for (const char d : digits) {
    Buffer().CopyBlock(Rect(x, y, CountDigitW, CountDigitH), &dcSkin->Image(),
                       CountDigitsX + CountDigitW * (d - '0'), CountDigitsY);
    x += CountDigitW;
  }
}
