// Where the pieces go on the window, and the few frame handlers the reader cannot do without.
//
// This is a plain fixed arrangement of the normal window: a caption bar on top, the tool panel on
// the right, the progress track at the bottom and the page area in between. The full frame (the
// maximized arrangement, the window outline, moving by the caption, the title and page count in
// the skin's own lettering, help and home page) takes its place, bound to the same resize event.
#include "MainForm.h"
#include "OrbDIB32.h"
#include "OrbDIBButton.h"
#include "OrbDIBControl.h"
#include "OrbDIBFormSkin.h"
#include "OrbDIBPaintControl.h"
#include "OrbDIBStretchControl.h"
#include "TovaFont.h"

void TMainForm::PlacePieces() {
  const int W = DIBForm->Width();
  const int H = DIBForm->Height();
  auto At = [](TOrbBaseControl* C, int X, int Y) { C->SetBounds(X, Y, C->Width(), C->Height()); };
  At(dibTopLeft, 6, 6);
  dibTopRight->SetBounds(W - 71, 6, 65, 24);
  At(dibBottomLeft, 6, H - 25);
  At(dibBottomRight, W - 71, H - 25);
  dibCaption->SetBounds(10, 6, W - 81, 24);
  At(dibLogo, 9, 8);
  dibLeftBorder->SetBounds(6, 30, 4, H - 55);
  dibRightBorder->SetBounds(W - 71, 30, 65, H - 55);
  dibBottomBorder->SetBounds(10, H - 25, W - 81, 19);
  At(dibMinimize, W - 56, 9);
  At(dibMaximize, W - 40, 9);
  At(dibClose, W - 24, 9);
  At(dibView, W - 60, 32);
  At(dibBookList, W - 60, 86);
  At(dibSearch, W - 60, 140);
  At(dibPrevPage, W - 63, 204);
  At(dibNextPage, W - 35, 204);
  At(dibOnePage, W - 63, 241);
  At(dibTwoPage, W - 35, 241);
  At(dibMarkPen, W - 63, 278);
  At(dibTag, W - 35, 278);
  At(dibLarge, W - 63, 315);
  At(dibSmall, W - 35, 315);
  At(dibOption, W - 63, H - 96);
  At(dibWeb, W - 35, H - 96);
  At(dibHelp, W - 63, H - 61);
  At(dibExit, W - 35, H - 61);
  dibBookSheet->SetBounds(10, 30, W - 81, H - 55);
  // The marker's left follows the page shown; only its row is fixed here.
  dibProgress->SetBounds(ProgressMarkerLeft(), H - 21, dibProgress->Width(), dibProgress->Height());
  DIBForm->Invalidate();
}

void TMainForm::BindFrameEvents() {
  dibClose->OnClick = [this](TOrbBaseControl*) { dibCloseClick(); };
  dibExit->OnClick = [this](TOrbBaseControl*) { dibCloseClick(); };
  dibMinimize->OnClick = [this](TOrbBaseControl*) { FPlatform.MinimizeApplication(); };
  dibMaximize->OnClick = [this](TOrbBaseControl*) {
    HoldAnchor();
    FWindow->SetState(FWindow->State() == TWindowState::wsNormal ? TWindowState::wsMaximized
                                                                  : TWindowState::wsNormal);
  };
  dibCaption->OnPaint = [this](TOrbBaseControl*, TOrbDC*) {
    if (!FUIFont || FTitle.empty()) return;
    FUIFont->DrawText(Buffer(), dibCaption->Left() + 82, dibCaption->Top() + 5, FTitle.c_str());
  };
  dibBottomRight->OnPaint = [this](TOrbBaseControl*, TOrbDC*) {
    // The page count in the skin's 10 x 13 digits, centred in the 53-pixel field.
    if (FViewState != 1) return;
    const std::string Digits = std::to_string(FPageCount);
    int X = dibBottomRight->Left() + 9 + (53 - 10 * static_cast<int>(Digits.size())) / 2;
    for (char C : Digits) {
      Buffer().CopyBlock(Rect(X, dibBottomRight->Top() + 5, 10, 13), &dcSkin->Image(), 105 + 10 * (C - '0'), 59);
      X += 10;
    }
  };
}

void TMainForm::dibCloseClick() {
  Guarded([&] { SaveReadingPosition(); });
  FWindow->Close();
}
