// The skin pieces of the main window: what each one cuts from the skin image, how it behaves, and
// which handler its events reach. Creation order is painting order.
#include "MainForm.h"
#include "OrbDIBButton.h"
#include "OrbDIBCapsule.h"
#include "OrbDIBControl.h"
#include "OrbDIBFormSkin.h"
#include "OrbDIBPaintControl.h"
#include "OrbDIBStretchControl.h"
#include "skin/SkinLayout.h"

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
  DIBForm->BorderSize().SetValues(SkinLayout::kBorder, SkinLayout::kBorder, SkinLayout::kBorder,
                                  SkinLayout::kBorder);
  for (TOrbTriangle* T : {&DIBForm->BorderOffsetTop(), &DIBForm->BorderOffsetBottom(),
                          &DIBForm->BorderOffsetLeft(), &DIBForm->BorderOffsetRight()})
    T->SetValues(SkinLayout::kEdgeHead, SkinLayout::kEdgeMiddle, SkinLayout::kEdgeTail);
  DIBForm->OnMouseDown = [this](TOrbBaseControl*, TMouseButton, TShiftState, int, int) {
    DIBFormMouseDown();
  };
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
  using namespace SkinLayout;
  // A piece of the skin image at its own size; stretch pieces get their length in DIBFormResize.
  auto Fixed = [this](const TSkinPiece& P) {
    return AddPiece<TOrbDIBControl>(P.W, P.H, P.X, P.Y, P.W, P.H, ctDown);
  };
  auto Stretched = [&](const TSkinPiece& P, int Width) {
    const TStretchDirection D = P.Stretch == TStretchKind::Vertical ? sdVertical : sdHorizontal;
    return Stretch(AddPiece<TOrbDIBStretchControl>(Width, P.H, P.X, P.Y, Width, P.H, ctDown), D,
                   P.P1, P.P2, P.P3);
  };
  // A button: its frames lie side by side in the skin, as many as the table says.
  auto Tool = [&](const TSkinPiece& P, TClickType Click, TFrames F, const std::string& Hint) {
    F.Count = P.Frames;
    return Button(P.W, P.H, P.X, P.Y, Click, F, Hint);
  };

  dibTopLeft = Fixed(kTopLeft);
  // The top-right strip is 8 pixels of the skin; the piece is as wide as the tool panel below it.
  dibTopRight = Stretched(kTopRight, kRightBorder.W);
  dibBottomRight = Fixed(kBottomRight);
  dibBottomLeft = Fixed(kBottomLeft);
  dibCaption = Stretched(kCaption, kCaption.W);
  dibRightBorder = Stretched(kRightBorder, kRightBorder.W);
  dibBottomBorder = Stretched(kBottomBorder, kBottomBorder.W);
  dibLeftBorder = Stretched(kLeftBorder, kLeftBorder.W);
  dibLogo = Tool(kLogo, ctDown, {2, 0, 0, 0, 1}, "");
  dibView = Tool(kView, ctDownUp, Four, "책 열기");
  dibBookList = Tool(kBookList, ctDownUp, Four, "서재");
  dibSearch = Tool(kSearch, ctDownUp, Four, "검색");
  dibMinimize = Tool(kMinimize, ctDownUp, Three, "최소화");
  dibMaximize = Tool(kMaximize, ctDownUp, Three, "");
  dibClose = Tool(kClose, ctDownUp, Three, "종료");
  dibOption = Tool(kOption, ctDownUp, Four, "환경 설정");
  dibWeb = Tool(kWeb, ctDownUp, Four, "홈 페이지");
  dibHelp = Tool(kHelp, ctDownUp, Four, "도움말");
  dibExit = Tool(kExit, ctDownUp, Four, "종료");
  dibPrevPage = Tool(kPrevPage, ctDown, Four, "이전 페이지");
  dibNextPage = Tool(kNextPage, ctDown, Four, "다음 페이지");
  dibOnePage = Tool(kOnePage, ctDown, Four, "단면 보기");
  dibTwoPage = Tool(kTwoPage, ctDown, Four, "양면 보기");
  dibMarkPen = Tool(kMarkPen, ctDownUp, Four, "형광펜");
  dibTag = Tool(kTag, ctDown, Four, "책갈피, 메모");
  dibBookSheet = AddPiece<TOrbDIBPaintControl>(100, 100, 0, 0, 0, 0, ctDown);
  dibBookSheet->SetDefaultDrawing(false);
  dibLarge = Tool(kLarge, ctDown, Four, "글자 크게");
  dibSmall = Tool(kSmall, ctDown, Four, "글자 작게");
  dibProgress = Fixed(kProgress);

  // Initial states: the library, search and options buttons are not built; the reading buttons
  // appear with a book.
  for (TOrbDIBButton* B : {dibBookList, dibSearch, dibOption, dibMarkPen, dibTag})
    B->SetEnabled(false);
  for (TOrbDIBButton* B :
       {dibPrevPage, dibNextPage, dibOnePage, dibTwoPage, dibMarkPen, dibTag, dibLarge, dibSmall})
    B->SetVisible(false);
  dibProgress->SetVisible(false);

  // Events.
  dibView->OnClick = [this](TOrbBaseControl*) { dibViewClick(); };
  dibPrevPage->OnMouseDown = [this](TOrbBaseControl*, TMouseButton, TShiftState, int, int) {
    dibPrevPageMouseDown();
  };
  dibNextPage->OnMouseDown = [this](TOrbBaseControl*, TMouseButton, TShiftState, int, int) {
    dibNextPageMouseDown();
  };
  dibOnePage->OnClick = [this](TOrbBaseControl*) { dibOnePageClick(); };
  dibTwoPage->OnClick = [this](TOrbBaseControl*) { dibTwoPageClick(); };
  dibLarge->OnMouseDown = [this](TOrbBaseControl*, TMouseButton, TShiftState, int, int) {
    dibLargeMouseDown();
  };
  dibSmall->OnMouseDown = [this](TOrbBaseControl*, TMouseButton, TShiftState, int, int) {
    dibSmallMouseDown();
  };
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
  dibProgress->OnMouseMove = [this](TOrbBaseControl*, TShiftState, int, int) {
    dibProgressMouseMove();
  };
  dibProgress->OnMouseUp = [this](TOrbBaseControl*, TMouseButton Button, TShiftState, int, int) {
    dibProgressMouseUp(Button);
  };
  dibProgress->OnPaint = [this](TOrbBaseControl*, TOrbDC*) { dibProgressPaint(); };
  dibBottomBorder->OnMouseDown = [this](TOrbBaseControl* C, TMouseButton Button, TShiftState, int X,
                                        int) { dibBottomBorderMouseDown(Button, C->Left() + X); };
  // The frame: moving by the caption, the window commands and what the pieces draw over their skin.
  for (TOrbControl* C : std::initializer_list<TOrbControl*>{dibTopLeft, dibTopRight, dibBottomRight,
                                                            dibCaption, dibRightBorder, dibLogo}) {
    C->OnMouseDown = [this](TOrbBaseControl*, TMouseButton Button, TShiftState, int, int) {
      dibCaptionMouseDown(Button);
    };
    C->OnMouseMove = [this](TOrbBaseControl*, TShiftState, int, int) { dibCaptionMouseMove(); };
    C->OnMouseUp = [this](TOrbBaseControl*, TMouseButton Button, TShiftState, int, int) {
      dibCaptionMouseUp(Button);
    };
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
  // The right button's release reaches the page area just before the menu opens.
  dibBookSheet->OnMouseUp = [this](TOrbBaseControl*, TMouseButton Button, TShiftState, int, int) {
    if (Button == TMouseButton::mbRight) MarkBookMenu();
  };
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

void TMainForm::InvalidateCaption() {
  dibCaption->Invalidate();
}
void TMainForm::InvalidatePageCount() {
  dibBottomRight->Invalidate();
  UpdatePageInfo();
}

// The desktop's side of the window: everything reaches the surface, which dispatches to the pieces.
TPlatformPixels TMainForm::Paint(const TRect& Area) {
  return DIBForm->WMPaint(Area);
}
void TMainForm::MouseDown(const TPlatformMouseEvent& Event) {
  DIBForm->HandleMouseDown(Event);
}
void TMainForm::MouseUp(const TPlatformMouseEvent& Event) {
  DIBForm->HandleMouseUp(Event);
}
void TMainForm::MouseMove(const TPlatformMouseEvent& Event) {
  DIBForm->HandleMouseMove(Event);
}
void TMainForm::MouseLeave() {
  DIBForm->HandleMouseLeave();
}
void TMainForm::KeyDown(int Key, TShiftState Shift) {
  FormKeyDown(Key, Shift);
}
void TMainForm::Wheel(int Delta, TShiftState Shift) {
  FormWheel(Delta);
}
void TMainForm::Resized(int Width, int Height) {
  // Whoever changes the size (a border drag, the maximize button, the keyboard, a tiling desktop,
  // a screen change), the page being read stays in view.
  HoldAnchor();
  DIBForm->SetBounds(0, 0, Width, Height);
}
// The frame ring, the outline and the margins follow the state, also when the size stays.
void TMainForm::StateChanged(TWindowState State) {
  DIBFormResize();
}
void TMainForm::FilesDropped(const std::vector<std::string>& Paths) {
  WMDropFiles(Paths);
}
std::string TMainForm::HintAt(TPoint Point, TRect& Area) {
  return DIBForm->HintAt(Point, Area);
}
