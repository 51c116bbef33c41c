// Moving through the book and changing how it is shown: the current view, one or two pages, the
// text size, the keys, the page buttons, clicks on the page area and the progress marker.
#include <algorithm>

#include "MainForm.h"
#include "OrbDIBButton.h"
#include "OrbDIBControl.h"
#include "OrbDIBPaintControl.h"
#include "OrbDIBStretchControl.h"
#include "TovaFont.h"
#include "skin/SkinLayout.h"

int32_t TMainForm::LastView() const {
  // The first page of the last view: in two-page mode the last even index.
  const int32_t Last = FLayout.PageCount() - 1;
  return Last < 0 ? 0 : Last / FPageMode * FPageMode;
}

void TMainForm::UpdatePageButtons() {
  dibPrevPage->SetEnabled(FCurrentPage != 0);
  dibNextPage->SetEnabled(FCurrentPage != LastView());
}

void TMainForm::GoToPage(int32_t Index) {
  if (FPageMode == 2) Index &= ~1;  // round down to even; -1 becomes -2
  if (Index == FCurrentPage) return;
  FCurrentPage = Index;
  if (Index < 0) {
    SetViewState(0);
  } else {
    SetViewState(1);
    UpdatePageButtons();
    if (!Dragging) {
      PlaceProgressMarker();
      dibProgress->Invalidate();
    }
  }
  dibBookSheet->Invalidate();
}

void TMainForm::SetViewState(uint8_t State) {
  if (State == FViewState) return;
  FViewState = State;
  TOrbDIBButton* const Reading[] = {dibPrevPage, dibNextPage, dibOnePage, dibTwoPage,
                                    dibMarkPen,  dibTag,      dibLarge,   dibSmall};
  if (State == 0) {
    for (TOrbDIBButton* B : Reading) B->SetVisible(false);
  } else if (State == 1) {
    dibBookSheet->SetVisible(true);
    for (TOrbDIBButton* B : Reading) B->SetVisible(true);
  }
}

void TMainForm::SetPageMode(uint8_t Mode) {
  if (Mode == FPageMode || Mode == 0 || Mode > 2) return;
  FPageMode = Mode;
  dibOnePage->SetEnabled(Mode == 2);
  dibTwoPage->SetEnabled(Mode == 1);
  dibBookSheetResize();
  dibBookSheet->Invalidate();
  InvalidatePageCount();
  dibProgress->Invalidate();
}

void TMainForm::NextPage() {
  const int32_t N = FCurrentPage + FPageMode;
  if (N < FLayout.PageCount()) {
    GoToPage(N);
    dibBookSheet->Invalidate();
  }
  FLayout.ClearAnchor();
}

void TMainForm::PrevPage() {
  if (FCurrentPage > 0) {
    // Never below the first page, also when one-page mode left an odd index behind.
    GoToPage(std::max(FCurrentPage - FPageMode, 0));
    dibBookSheet->Invalidate();
  }
  FLayout.ClearAnchor();
}

void TMainForm::FormKeyDown(int Key) {
  if (FViewState == 0) return;
  switch (Key) {
    case 32:  // space
    case 39:  // right arrow
      NextPage();
      break;
    case 8:   // backspace
    case 37:  // left arrow
      PrevPage();
      break;
    default:
      break;
  }
}

void TMainForm::dibPrevPageMouseDown() { PrevPage(); }
void TMainForm::dibNextPageMouseDown() { NextPage(); }

void TMainForm::dibBookSheetClick(int X) {
  if (FViewState != 1) return;
  if (X > dibBookSheet->Width() / 2)
    NextPage();
  else
    PrevPage();
}

void TMainForm::dibOnePageClick() {
  HoldAnchor();
  SetPageMode(1);
}

void TMainForm::dibTwoPageClick() {
  HoldAnchor();
  SetPageMode(2);
}

void TMainForm::ChangeTextSize(int Delta) {
  const int Size = FTextFont->FontSize();
  if (Delta > 0 && Size > 18) return;
  if (Delta < 0 && Size < 15) return;
  HoldAnchor();
  FTextFont->SetSize(Size + Delta);
  UpdateSizeButtons();
  Paginate();
  dibBookSheet->Invalidate();
}

void TMainForm::UpdateSizeButtons() {
  dibLarge->SetEnabled(FTextFont->FontSize() != 19);
  dibSmall->SetEnabled(FTextFont->FontSize() != 14);
}

void TMainForm::dibLargeMouseDown() { ChangeTextSize(+1); }
void TMainForm::dibSmallMouseDown() { ChangeTextSize(-1); }

int TMainForm::TrackLeft() const { return dibBottomBorder->Left(); }

int TMainForm::TrackRight() const {
  return dibBottomBorder->Left() + dibBottomBorder->Width() - dibProgress->Width();
}

int TMainForm::ProgressMarkerLeft() const {
  if (FPageMode >= FLayout.PageCount() || FCurrentPage < 0) return TrackLeft();
  // 64-bit: a very long book times a wide track passes 2^31.
  const int64_t Span = dibBottomBorder->Width() - dibProgress->Width();
  return TrackLeft() + static_cast<int>(Span * FCurrentPage / LastView());
}

void TMainForm::PlaceProgressMarker() { SetProgressLeft(ProgressMarkerLeft()); }

void TMainForm::dibProgressMouseDown(TMouseButton Button) {
  if (Button != TMouseButton::mbLeft) return;
  Dragging = true;
  DragStartLeft = dibProgress->Left();
  DragPos = CursorPos();
}

void TMainForm::dibProgressMouseMove() {
  if (!Dragging) return;
  const TPoint P = CursorPos();
  const int Lo = TrackLeft();
  const int Hi = std::max(TrackRight(), Lo);
  const int X = std::clamp(P.X - DragPos.X + DragStartLeft, Lo, Hi);
  if (X != dibProgress->Left()) {
    SetProgressLeft(X);
    const int64_t Page = Hi > Lo ? int64_t(X - Lo) * (FLayout.PageCount() - 1) / (Hi - Lo) : 0;
    if (FViewState == 1) GoToPage(static_cast<int32_t>(Page));
  }
  FLayout.ClearAnchor();
}

void TMainForm::dibProgressMouseUp(TMouseButton Button) {
  if (Button != TMouseButton::mbLeft) return;
  Dragging = false;
  PlaceProgressMarker();
}

void TMainForm::dibProgressPaint() {
  // The page number (of the left page in two-page mode) in the skin's 8 x 10 digits, centred.
  if (FCurrentPage < 0) return;
  const SkinLayout::TSkinPiece& Set = SkinLayout::kMarkerDigits;
  const std::string Digits = std::to_string(FCurrentPage + 1);
  const int N = static_cast<int>(Digits.size());
  int X = dibProgress->Left() + (dibProgress->Width() - Set.W * N) / 2;
  const int Y = dibProgress->Top() + 3;
  for (char C : Digits) {
    Buffer().CopyBlock(Rect(X, Y, Set.W, Set.H), &dcSkin->Image(), Set.X + Set.W * (C - '0'),
                       Set.Y);
    X += Set.W;
  }
}
