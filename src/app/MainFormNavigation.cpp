// Moving through the book and changing how it is shown: the current view, one or two pages, the
// text size, the keys, the page buttons, clicks on the page area and the progress marker.
#include <algorithm>
#include <cctype>
#include <cstdlib>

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
    // A crash or a power cut loses at most the last moments of reading.
    ScheduleSave();
  }
  UpdatePageInfo();
  dibBookSheet->Invalidate();
}

void TMainForm::GoToFirstPage() {
  if (FViewState != 1) return;
  GoToPage(0);
  FLayout.ClearAnchor();
}

void TMainForm::GoToLastPage() {
  if (FViewState != 1) return;
  GoToPage(LastView());
  FLayout.ClearAnchor();
}

int TMainForm::ReadPercent() const {
  if (FCurrentPage < 0 || PageCount() <= 0) return 0;
  // The share of the book up to the end of the view: the last view reads 100.
  const int64_t Read = std::min<int64_t>(int64_t(FCurrentPage) + FPageMode, PageCount());
  return static_cast<int>(Read * 100 / PageCount());
}

std::string TMainForm::PageInfo() const {
  if (FViewState != 1 || FCurrentPage < 0 || PageCount() <= 0) return {};
  return std::to_string(FCurrentPage + 1) + " / " + std::to_string(PageCount());
}

void TMainForm::UpdatePageInfo() {
  const std::string Info = PageInfo();
  dibProgress->SetHint(Info.empty() ? std::string()
                                    : Info + "쪽 (" + std::to_string(ReadPercent()) + "%)");
  InvalidateCaption();
}

bool ParseGoTo(const std::string& Input, int32_t PageCount, int32_t& Page) {
  // Digits with blanks around them, and a percent sign after them for a share of the book.
  size_t B = 0, E = Input.size();
  while (B < E && std::isspace(static_cast<unsigned char>(Input[B]))) ++B;
  while (E > B && std::isspace(static_cast<unsigned char>(Input[E - 1]))) --E;
  bool Percent = false;
  if (E > B && Input[E - 1] == '%') {
    Percent = true;
    --E;
    while (E > B && std::isspace(static_cast<unsigned char>(Input[E - 1]))) --E;
  }
  if (B == E || E - B > 9 || PageCount <= 0) return false;
  int64_t N = 0;
  for (size_t I = B; I < E; ++I) {
    if (Input[I] < '0' || Input[I] > '9') return false;
    N = N * 10 + (Input[I] - '0');
  }
  if (Percent) {
    if (N > 100) return false;
    // 0% is the first page and 100% the last, rounded to the nearest page between.
    Page = static_cast<int32_t>((N * (PageCount - 1) + 50) / 100);
    return true;
  }
  if (N < 1) return false;
  Page = static_cast<int32_t>(std::min<int64_t>(N, PageCount) - 1);
  return true;
}

void TMainForm::GoToDialog() {
  if (FViewState != 1 || PageCount() <= 0) return;
  std::string Input = std::to_string(FCurrentPage + 1);
  const std::string Prompt = "쪽 번호(1-" + std::to_string(PageCount()) + ") 또는 백분율(예: 50%):";
  if (!FPlatform.InputText(GoToCaption, Prompt, Input)) return;
  int32_t Page = 0;
  if (!ParseGoTo(Input, PageCount(), Page)) {
    ShowMessage(MsgBadGoTo);
    return;
  }
  GoToPage(Page);
  FLayout.ClearAnchor();
}

void TMainForm::ToggleFullScreen() {
  HoldAnchor();
  FWindow->SetFullScreen(!FWindow->FullScreen());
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

void TMainForm::FormKeyDown(int Key, TShiftState Shift) {
  using namespace TKeyCode;
  // Commands that need no book.
  if (Shift & ssCtrl) {
    switch (Key) {
      case 'O':
        dibViewClick();
        return;
      case 'G':
        GoToDialog();
        return;
      case vkOemPlus:
      case vkAdd:
        if (FViewState == 1) ChangeTextSize(+1);
        return;
      case vkOemMinus:
      case vkSubtract:
        if (FViewState == 1) ChangeTextSize(-1);
        return;
      case '1':
        if (FViewState == 1) dibOnePageClick();
        return;
      case '2':
        if (FViewState == 1) dibTwoPageClick();
        return;
      default:
        return;
    }
  }
  if (Key == vkF11) {
    ToggleFullScreen();
    return;
  }
  if (Key == vkEscape && FWindow->FullScreen()) {
    ToggleFullScreen();
    return;
  }
  if (FViewState == 0) return;
  switch (Key) {
    case vkSpace:
    case vkRight:
    case vkDown:
    case vkNext:
      NextPage();
      break;
    case vkBack:
    case vkLeft:
    case vkUp:
    case vkPrior:
      PrevPage();
      break;
    case vkHome:
      GoToFirstPage();
      break;
    case vkEnd:
      GoToLastPage();
      break;
    default:
      break;
  }
}

void TMainForm::FormWheel(int Delta) {
  if (FViewState != 1) return;
  // A notch is 120; touchpads send a notch in many small steps, which add up. A turn the other
  // way starts over.
  if ((Delta > 0) != (FWheelRest > 0)) FWheelRest = 0;
  FWheelRest += Delta;
  while (FWheelRest >= WheelNotch) {
    FWheelRest -= WheelNotch;
    PrevPage();
  }
  while (FWheelRest <= -WheelNotch) {
    FWheelRest += WheelNotch;
    NextPage();
  }
}

void TMainForm::dibPrevPageMouseDown() {
  PrevPage();
}
void TMainForm::dibNextPageMouseDown() {
  NextPage();
}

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

void TMainForm::dibLargeMouseDown() {
  ChangeTextSize(+1);
}
void TMainForm::dibSmallMouseDown() {
  ChangeTextSize(-1);
}

int TMainForm::TrackLeft() const {
  return dibBottomBorder->Left();
}

int TMainForm::TrackRight() const {
  return dibBottomBorder->Left() + dibBottomBorder->Width() - dibProgress->Width();
}

int TMainForm::ProgressMarkerLeft() const {
  if (FPageMode >= FLayout.PageCount() || FCurrentPage < 0) return TrackLeft();
  // 64-bit: a very long book times a wide track passes 2^31.
  const int64_t Span = dibBottomBorder->Width() - dibProgress->Width();
  return TrackLeft() + static_cast<int>(Span * FCurrentPage / LastView());
}

void TMainForm::PlaceProgressMarker() {
  SetProgressLeft(ProgressMarkerLeft());
}

void TMainForm::dibBottomBorderMouseDown(TMouseButton Button, int X) {
  // A press on the marker's track jumps there, the marker centred on the press.
  if (Button != TMouseButton::mbLeft || FViewState != 1 || PageCount() <= 0) return;
  const int Lo = TrackLeft();
  const int Hi = std::max(TrackRight(), Lo);
  const int Left = std::clamp(X - dibProgress->Width() / 2, Lo, Hi);
  const int64_t Page =
      Hi > Lo ? (int64_t(Left - Lo) * (PageCount() - 1) + (Hi - Lo) / 2) / (Hi - Lo) : 0;
  GoToPage(static_cast<int32_t>(Page));
  FLayout.ClearAnchor();
}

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
