// The skin pieces of the main window: what each one cuts from the skin image, how it behaves, and
// which handler its events reach. Creation order is painting order.
#include "MainForm.h"
#include "OrbDIBButton.h"
#include "OrbDIBCapsule.h"
#include "OrbDIBControl.h"
#include "OrbDIBFormSkin.h"
#include "OrbDIBPaintControl.h"
#include "OrbDIBStretchControl.h"

namespace {

struct TFrames {
  int Count, Enabled, Scaned, Pressed, Disabled;
};

}  // namespace

template <class T>
T* TMainForm::AddPiece(int W, int H, int SrcX, int SrcY, int FrameW, int SrcH, TClickType Click) {
  auto Piece = std::make_unique<T>();
  T* P = Piece.get();
  P->SetParent(DIBForm.get());
  P->SetBounds(0, 0, W, H);
  P->SetDIBCapsule(dcSkin.get());
  P->DIBRect().SetValues(SrcX, SrcY, FrameW, SrcH);
  P->SetClickType(Click);
  FPieces.push_back(std::move(Piece));
  return P;
}

void TMainForm::CreateComponents() {
  dcSkin = std::make_unique<TOrbDIBCapsule>();
  DIBForm = std::make_unique<TOrbDIBFormSkin>();
  DIBForm->SetWindow(FWindow.get());
  DIBForm->SetDIBCapsule(dcSkin.get());
  DIBForm->SetColor(DefaultSheetColor);
  DIBForm->SetShowHint(true);
  DIBForm->BorderSize().SetValues(6, 6, 6, 6);
  for (TOrbTriangle* T : {&DIBForm->BorderOffsetTop(), &DIBForm->BorderOffsetBottom(),
                          &DIBForm->BorderOffsetLeft(), &DIBForm->BorderOffsetRight()})
    T->SetValues(27, 1, 27);
  DIBForm->OnMouseDown = [this](TOrbBaseControl*, TMouseButton, TShiftState, int, int) { DIBFormMouseDown(); };
  DIBForm->OnResize = [this](TOrbBaseControl*) { DIBFormResize(); };
  DIBForm->OnGetFormRgn = [this](TOrbDIBFormSkin*, std::optional<TRegion>& RGN, int AWidth,
                                 int AHeight) { DIBFormGetFormRgn(RGN, AWidth, AHeight); };

  auto Stretch = [](TOrbDIBStretchControl* S, TStretchDirection D, int P1, int P2, int P3) {
    S->SetDirection(D);
    S->DIBOffset().SetValues(P1, P2, P3);
    return S;
  };
  auto Button = [this](int W, int H, int SrcX, int SrcY, TClickType Click, TFrames F,
                       const std::string& Hint) {
    TOrbDIBButton* B = AddPiece<TOrbDIBButton>(W, H, SrcX, SrcY, W, H, Click);
    B->SetFrameCount(F.Count);
    B->SetEnabledIndex(F.Enabled);
    B->SetScanedIndex(F.Scaned);
    B->SetPressedIndex(F.Pressed);
    B->SetDisabledIndex(F.Disabled);
    B->SetHint(Hint);
    return B;
  };
  const TFrames Four{4, 0, 1, 2, 3};
  const TFrames Three{3, 0, 1, 2, 0};

  dibTopLeft = AddPiece<TOrbDIBControl>(4, 24, 12, 12, 4, 24, ctDown);
  dibTopRight = Stretch(AddPiece<TOrbDIBStretchControl>(65, 24, 33, 12, 65, 24, ctDown), sdHorizontal, 7, 1, 0);
  dibBottomRight = AddPiece<TOrbDIBControl>(65, 19, 33, 53, 65, 19, ctDown);
  dibBottomLeft = AddPiece<TOrbDIBControl>(4, 19, 12, 53, 4, 19, ctDown);
  dibCaption = Stretch(AddPiece<TOrbDIBStretchControl>(17, 24, 16, 12, 17, 24, ctDown), sdHorizontal, 8, 1, 8);
  dibRightBorder = Stretch(AddPiece<TOrbDIBStretchControl>(65, 17, 33, 36, 65, 17, ctDown), sdVertical, 8, 1, 8);
  dibBottomBorder = Stretch(AddPiece<TOrbDIBStretchControl>(17, 19, 16, 53, 17, 19, ctDown), sdHorizontal, 8, 1, 8);
  dibLeftBorder = Stretch(AddPiece<TOrbDIBStretchControl>(4, 17, 12, 36, 4, 17, ctDown), sdVertical, 8, 1, 8);
  dibLogo = Button(81, 15, 0, 72, ctDown, {2, 0, 0, 0, 1}, "");
  dibView = Button(52, 48, 0, 87, ctDownUp, Four, "책 열기");
  dibBookList = Button(52, 48, 0, 135, ctDownUp, Four, "서재");
  dibSearch = Button(52, 48, 0, 183, ctDownUp, Four, "검색");
  dibMinimize = Button(16, 12, 67, 0, ctDownUp, Three, "최소화");
  dibMaximize = Button(16, 12, 115, 0, ctDownUp, Three, "");
  dibClose = Button(16, 12, 146, 12, ctDownUp, Three, "종료");
  dibOption = Button(28, 35, 0, 371, ctDownUp, Four, "환경 설정");
  dibWeb = Button(28, 35, 112, 371, ctDownUp, Four, "홈 페이지");
  dibHelp = Button(28, 35, 0, 406, ctDownUp, Four, "도움말");
  dibExit = Button(28, 35, 112, 406, ctDownUp, Four, "종료");
  dibPrevPage = Button(28, 35, 0, 231, ctDown, Four, "이전 페이지");
  dibNextPage = Button(28, 35, 112, 231, ctDown, Four, "다음 페이지");
  dibOnePage = Button(28, 35, 0, 266, ctDown, Four, "단면 보기");
  dibTwoPage = Button(28, 35, 112, 266, ctDown, Four, "양면 보기");
  dibMarkPen = Button(28, 35, 0, 301, ctDownUp, Four, "형광펜");
  dibTag = Button(28, 35, 112, 301, ctDown, Four, "책갈피, 메모");
  dibBookSheet = AddPiece<TOrbDIBPaintControl>(100, 100, 0, 0, 0, 0, ctDown);
  dibBookSheet->SetDefaultDrawing(false);
  dibLarge = Button(28, 35, 0, 336, ctDown, Four, "글자 크게");
  dibSmall = Button(28, 35, 112, 336, ctDown, Four, "글자 작게");
  dibProgress = AddPiece<TOrbDIBControl>(46, 15, 105, 33, 46, 15, ctDown);

  // Initial states: the library, search and options buttons are not built; the reading buttons
  // appear with a book.
  for (TOrbDIBButton* B : {dibBookList, dibSearch, dibOption, dibMarkPen, dibTag}) B->SetEnabled(false);
  for (TOrbDIBButton* B : {dibPrevPage, dibNextPage, dibOnePage, dibTwoPage, dibMarkPen, dibTag, dibLarge, dibSmall})
    B->SetVisible(false);
  dibProgress->SetVisible(false);

  // Events.
  dibView->OnClick = [this](TOrbBaseControl*) { dibViewClick(); };
  dibPrevPage->OnMouseDown = [this](TOrbBaseControl*, TMouseButton, TShiftState, int, int) { dibPrevPageMouseDown(); };
  dibNextPage->OnMouseDown = [this](TOrbBaseControl*, TMouseButton, TShiftState, int, int) { dibNextPageMouseDown(); };
  dibOnePage->OnClick = [this](TOrbBaseControl*) { dibOnePageClick(); };
  dibTwoPage->OnClick = [this](TOrbBaseControl*) { dibTwoPageClick(); };
  dibLarge->OnMouseDown = [this](TOrbBaseControl*, TMouseButton, TShiftState, int, int) { dibLargeMouseDown(); };
  dibSmall->OnMouseDown = [this](TOrbBaseControl*, TMouseButton, TShiftState, int, int) { dibSmallMouseDown(); };
  dibBookSheet->OnClick = [this](TOrbBaseControl*) {
    // The cursor's place in the page area, read from the desktop as the click is handled.
    const TPoint P = CursorPos();
    const TRect W = FWindow->Bounds();
    dibBookSheetClick(P.X - W.Left - dibBookSheet->Left());
  };
  dibBookSheet->OnPaint = [this](TOrbBaseControl*, TOrbDC*) { dibBookSheetPaint(); };
  dibBookSheet->OnResize = [this](TOrbBaseControl*) { dibBookSheetResize(); };
  dibProgress->OnMouseDown = [this](TOrbBaseControl*, TMouseButton Button, TShiftState, int, int) {
    dibProgressMouseDown(Button);
  };
  dibProgress->OnMouseMove = [this](TOrbBaseControl*, TShiftState, int, int) { dibProgressMouseMove(); };
  dibProgress->OnMouseUp = [this](TOrbBaseControl*, TMouseButton Button, TShiftState, int, int) {
    dibProgressMouseUp(Button);
  };
  dibProgress->OnPaint = [this](TOrbBaseControl*, TOrbDC*) { dibProgressPaint(); };
  // The frame: moving by the caption, the window commands and what the pieces draw over their skin.
  for (TOrbControl* C : std::initializer_list<TOrbControl*>{dibTopLeft, dibTopRight, dibBottomRight, dibCaption,
                                                            dibRightBorder, dibLogo}) {
    C->OnMouseDown = [this](TOrbBaseControl*, TMouseButton Button, TShiftState, int, int) {
      dibCaptionMouseDown(Button);
    };
    C->OnMouseMove = [this](TOrbBaseControl*, TShiftState, int, int) { dibCaptionMouseMove(); };
    C->OnMouseUp = [this](TOrbBaseControl*, TMouseButton Button, TShiftState, int, int) { dibCaptionMouseUp(Button); };
  }
  for (TOrbControl* C : std::initializer_list<TOrbControl*>{dibCaption, dibTopRight, dibLogo})
    C->OnDblClick = [this](TOrbBaseControl*) { dibMaximizeClick(); };
  dibMinimize->OnClick = [this](TOrbBaseControl*) { dibMinimizeClick(); };
  dibMaximize->OnClick = [this](TOrbBaseControl*) { dibMaximizeClick(); };
  dibClose->OnClick = [this](TOrbBaseControl*) { dibCloseClick(); };
  dibExit->OnClick = [this](TOrbBaseControl*) { dibCloseClick(); };
  dibHelp->OnClick = [this](TOrbBaseControl*) { dibHelpClick(); };
  dibWeb->OnClick = [this](TOrbBaseControl*) { dibWebClick(); };
  dibCaption->OnPaint = [this](TOrbBaseControl*, TOrbDC*) { dibCaptionPaint(); };
  dibBottomBorder->OnPaint = [this](TOrbBaseControl*, TOrbDC*) { dibBottomBorderPaint(); };
  dibLeftBorder->OnPaint = [this](TOrbBaseControl*, TOrbDC*) { dibLeftBorderPaint(); };
  dibRightBorder->OnPaint = [this](TOrbBaseControl*, TOrbDC*) { dibRightBorderPaint(); };
  dibBottomRight->OnPaint = [this](TOrbBaseControl*, TOrbDC*) { dibBottomRightPaint(); };
  // The page area's context menu (fonts and colours).
  CreateBookMenu();
  dibBookSheet->SetPopupMenu(&pmBook);
}

void TMainForm::DestroyComponents() {
  // Children leave their parent as they go; the surface goes last.
  while (!FPieces.empty()) FPieces.pop_back();
  DIBForm.reset();
}

TPoint TMainForm::CursorPos() const {
  const TPoint P = FPlatform.CursorPos();
  return TPoint{P.X, P.Y};
}

void TMainForm::SetProgressLeft(int Left) {
  if (Left == dibProgress->Left()) return;
  dibProgress->SetLeft(Left);
}

void TMainForm::InvalidateCaption() { dibCaption->Invalidate(); }
void TMainForm::InvalidatePageCount() { dibBottomRight->Invalidate(); }

// The desktop's side of the window: everything reaches the surface, which dispatches to the pieces.
TPlatformPixels TMainForm::Paint(const TRect& Area) {
  return DIBForm->WMPaint(Area);
}
void TMainForm::MouseDown(const TPlatformMouseEvent& Event) { DIBForm->HandleMouseDown(Event); }
void TMainForm::MouseUp(const TPlatformMouseEvent& Event) { DIBForm->HandleMouseUp(Event); }
void TMainForm::MouseMove(const TPlatformMouseEvent& Event) { DIBForm->HandleMouseMove(Event); }
void TMainForm::MouseLeave() { DIBForm->HandleMouseLeave(); }
void TMainForm::KeyDown(int Key, TShiftState Shift) { FormKeyDown(Key); }
void TMainForm::Resized(int Width, int Height) { DIBForm->SetBounds(0, 0, Width, Height); }
// The frame ring, the outline and the margins follow the state, also when the size stays.
void TMainForm::StateChanged(TWindowState State) { DIBFormResize(); }
void TMainForm::FilesDropped(const std::vector<std::string>& Paths) { WMDropFiles(Paths); }
std::string TMainForm::HintAt(TPoint Point, TRect& Area) {
  return DIBForm->HintAt(Point, Area);
}
