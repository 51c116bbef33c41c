// Moving through the book and changing how it is shown: the current view, one or two pages, the
// text size, the keys, the page buttons, clicks on the page area and the progress marker.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "BookSearch.h"
#include "MainForm.h"
#include "OrbDIBButton.h"
#include "OrbDIBControl.h"
#include "OrbDIBPaintControl.h"
#include "OrbDIBStretchControl.h"
#include "TovaFont.h"
#include "skin/SkinLayout.h"

int32_t TMainForm::LastView() const {
  // The first page of the last view: in two-page mode the last even index.
  const int32_t last = FLayout.PageCount() - 1;
  return last < 0 ? 0 : last / FPageMode * FPageMode;
}

void TMainForm::UpdatePageButtons() {
  dibPrevPage->SetEnabled(FCurrentPage != 0);
  dibNextPage->SetEnabled(!FLayout.Complete() || FCurrentPage != LastView());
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
  FinishLayout();
  GoToPage(LastView());
  FLayout.ClearAnchor();
}

int TMainForm::ReadPercent() const {
  if (FCurrentPage < 0 || PageCount() <= 0) return 0;
  // The share of the book up to the end of the view: the last view reads 100.
  const int64_t read = std::min<int64_t>(int64_t(FCurrentPage) + FPageMode, PageCount());
  return static_cast<int>(read * 100 / PageCount());
}

std::string TMainForm::PageInfo() const {
  if (FViewState != 1 || FCurrentPage < 0 || PageCount() <= 0 || !FLayout.Complete()) return {};
  return std::to_string(FCurrentPage + 1) + " / " + std::to_string(PageCount());
}

void TMainForm::UpdatePageInfo() {
  const std::string info = PageInfo();
  dibProgress->SetHint(info.empty() ? std::string()
                                    : info + "쪽 (" + std::to_string(ReadPercent()) + "%)");
  InvalidateCaption();
}

bool ParseGoTo(const std::string& Input, int32_t PageCount, int32_t& Page) {
  // Digits with blanks around them, and a percent sign after them for a share of the book.
  size_t b = 0, e = Input.size();
  while (b < e && std::isspace(static_cast<unsigned char>(Input[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(Input[e - 1]))) --e;
  bool percent = false;
  if (e > b && Input[e - 1] == '%') {
    percent = true;
    --e;
    while (e > b && std::isspace(static_cast<unsigned char>(Input[e - 1]))) --e;
  }
  if (b == e || e - b > 9 || PageCount <= 0) return false;
  int64_t n = 0;
  for (size_t i = b; i < e; ++i) {
    if (Input[i] < '0' || Input[i] > '9') return false;
    n = n * 10 + (Input[i] - '0');
  }
  if (percent) {
    if (n > 100) return false;
    // 0% is the first page and 100% the last, rounded to the nearest page between.
    Page = static_cast<int32_t>((n * (PageCount - 1) + 50) / 100);
    return true;
  }
  if (n < 1) return false;
  Page = static_cast<int32_t>(std::min<int64_t>(n, PageCount) - 1);
  return true;
}

void TMainForm::GoToDialog() {
  FinishLayout();
  if (FViewState != 1 || PageCount() <= 0) return;
  std::string input = std::to_string(FCurrentPage + 1);
  const std::string prompt = "쪽 번호(1-" + std::to_string(PageCount()) + ") 또는 백분율(예: 50%):";
  if (!FPlatform.InputText(GoToCaption, prompt, input)) return;
  int32_t page = 0;
  if (!ParseGoTo(input, PageCount(), page)) {
    ShowMessage(MsgBadGoTo);
    return;
  }
  GoToPage(page);
  FLayout.ClearAnchor();
}

void TMainForm::ToggleFullScreen() {
  HoldAnchor();
  FWindow->SetFullScreen(!FWindow->FullScreen());
}

void TMainForm::SetViewState(uint8_t State) {
  if (State == FViewState) return;
  FViewState = State;
  TOrbDIBButton* const reading[] = {dibPrevPage, dibNextPage, dibOnePage, dibTwoPage,
                                    dibMarkPen,  dibTag,      dibLarge,   dibSmall};
  if (State == 0) {
    SetHighlighter(false);
    for (TOrbDIBButton* b : reading) b->SetVisible(false);
  } else if (State == 1) {
    dibBookSheet->SetVisible(true);
    for (TOrbDIBButton* b : reading) b->SetVisible(true);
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
  const int32_t n = FCurrentPage + FPageMode;
  // The next view may lie past the pages laid out so far while the rest is still being laid out.
  LayOutThrough(n + FPageMode - 1);
  if (n < FLayout.PageCount()) {
    GoToPage(n);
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
      case 'F':
        OpenSearch();
        return;
      case 'H':
        if (FViewState == 1) SetHighlighter(!FHighlighter);
        return;
      case 'C':
        CopySelection();
        return;
      case 'B':
        if (Shift & ssShift)
          OpenMarksPanel();
        else
          ToggleBookmark();
        return;
      case 'M':
        WriteMemo();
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
  if (Key == vkEscape && MarksPanelOpen()) {
    CloseMarksPanel();
    return;
  }
  if (Key == vkEscape && SearchOpen()) {
    CloseSearch();
    return;
  }
  if (Key == vkF3) {
    // Without a search yet, F3 asks for one.
    if (FSearch)
      FindNext(FSearch->Query().Utf8(), !(Shift & ssShift));
    else
      OpenSearch();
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
  // With the highlighter on, the press selects; a click on a highlight opens its menu as the
  // button comes up. Neither turns a page.
  if (FHighlighter) return;
  if (HighlightAt(FPressAt.X, FPressAt.Y) >= 0) {
    FMenuPending = true;
    return;
  }
  if (FViewState != 1 || !FClicksTurnPages) return;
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
  const int size = FTextFont->FontSize();
  if (Delta > 0 && size > 18) return;
  if (Delta < 0 && size < 15) return;
  HoldAnchor();
  FTextFont->SetSize(size + Delta);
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
  const int64_t span = dibBottomBorder->Width() - dibProgress->Width();
  return TrackLeft() + static_cast<int>(span * FCurrentPage / LastView());
}

void TMainForm::PlaceProgressMarker() {
  SetProgressLeft(ProgressMarkerLeft());
}

void TMainForm::dibBottomBorderMouseDown(TMouseButton Button, int X) {
  // A press on the marker's track jumps there, the marker centred on the press.
  if (Button != TMouseButton::mbLeft || FViewState != 1) return;
  FinishLayout();
  if (PageCount() <= 0) return;
  const int lo = TrackLeft();
  const int hi = std::max(TrackRight(), lo);
  const int left = std::clamp(X - dibProgress->Width() / 2, lo, hi);
  const int64_t page =
      hi > lo ? (int64_t(left - lo) * (PageCount() - 1) + (hi - lo) / 2) / (hi - lo) : 0;
  GoToPage(static_cast<int32_t>(page));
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
  const TPoint p = CursorPos();
  const int lo = TrackLeft();
  const int hi = std::max(TrackRight(), lo);
  const int x = std::clamp(p.X - DragPos.X + DragStartLeft, lo, hi);
  if (x != dibProgress->Left()) {
    SetProgressLeft(x);
    const int64_t page = hi > lo ? int64_t(x - lo) * (FLayout.PageCount() - 1) / (hi - lo) : 0;
    if (FViewState == 1) GoToPage(static_cast<int32_t>(page));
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
  const SkinLayout::TSkinPiece& set = SkinLayout::kMarkerDigits;
  const std::string digits = std::to_string(FCurrentPage + 1);
  const int n = static_cast<int>(digits.size());
  int x = dibProgress->Left() + (dibProgress->Width() - set.W * n) / 2;
  const int y = dibProgress->Top() + 3;
  for (char c : digits) {
    Buffer().CopyBlock(Rect(x, y, set.W, set.H), &dcSkin->Image(), set.X + set.W * (c - '0'),
                       set.Y);
    x += set.W;
  }
}
