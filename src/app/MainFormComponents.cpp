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
  auto piece = std::make_unique<T>();
  T* p = piece.get();
  p->SetParent(DIBForm.get());
  p->SetBounds(0, 0, W, H);
  p->SetDIBCapsule(dcSkin.get());
  p->DIBRect().SetValues(SrcX, SrcY, FrameW, SrcH);
  p->SetClickType(Click);
  FPieces.push_back(std::move(piece));
  return p;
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
  for (TOrbTriangle* t : {&DIBForm->BorderOffsetTop(), &DIBForm->BorderOffsetBottom(),
                          &DIBForm->BorderOffsetLeft(), &DIBForm->BorderOffsetRight()})
    t->SetValues(SkinLayout::kEdgeHead, SkinLayout::kEdgeMiddle, SkinLayout::kEdgeTail);
  DIBForm->OnMouseDown = [this](TOrbBaseControl*, TMouseButton, TShiftState, int, int) {
    DIBFormMouseDown();
  };
  DIBForm->OnResize = [this](TOrbBaseControl*) { DIBFormResize(); };
  DIBForm->OnGetFormRgn = [this](TOrbDIBFormSkin*, std::optional<TRegion>& RGN, int AWidth,
                                 int AHeight) { DIBFormGetFormRgn(RGN, AWidth, AHeight); };

  auto stretch = [](TOrbDIBStretchControl* S, TStretchDirection D, int P1, int P2, int P3) {
    S->SetDirection(D);
    S->DIBOffset().SetValues(P1, P2, P3);
    return S;
  };
  auto button = [this](int W, int H, int SrcX, int SrcY, TClickType Click, TFrames F,
                       const std::string& Hint) {
    TOrbDIBButton* b = AddPiece<TOrbDIBButton>(W, H, SrcX, SrcY, W, H, Click);
    b->SetFrameCount(F.Count);
    b->SetEnabledIndex(F.Enabled);
    b->SetScanedIndex(F.Scaned);
    b->SetPressedIndex(F.Pressed);
    b->SetDisabledIndex(F.Disabled);
    b->SetHint(Hint);
    return b;
  };
  const TFrames four{4, 0, 1, 2, 3};
  const TFrames three{3, 0, 1, 2, 0};
  using namespace SkinLayout;
  // A piece of the skin image at its own size; stretch pieces get their length in DIBFormResize.
  auto fixed = [this](const TSkinPiece& P) {
    return AddPiece<TOrbDIBControl>(P.W, P.H, P.X, P.Y, P.W, P.H, ctDown);
  };
  auto stretched = [&](const TSkinPiece& P, int Width) {
    const TStretchDirection d = P.Stretch == TStretchKind::Vertical ? sdVertical : sdHorizontal;
    return stretch(AddPiece<TOrbDIBStretchControl>(Width, P.H, P.X, P.Y, Width, P.H, ctDown), d,
                   P.P1, P.P2, P.P3);
  };
  // A button: its frames lie side by side in the skin, as many as the table says.
  auto tool = [&](const TSkinPiece& P, TClickType Click, TFrames F, const std::string& Hint) {
    F.Count = P.Frames;
    return button(P.W, P.H, P.X, P.Y, Click, F, Hint);
  };

  dibTopLeft = fixed(kTopLeft);
  // The top-right strip is 8 pixels of the skin; the piece is as wide as the tool panel below it.
  dibTopRight = stretched(kTopRight, kRightBorder.W);
  dibBottomRight = fixed(kBottomRight);
  dibBottomLeft = fixed(kBottomLeft);
  dibCaption = stretched(kCaption, kCaption.W);
  dibRightBorder = stretched(kRightBorder, kRightBorder.W);
  dibBottomBorder = stretched(kBottomBorder, kBottomBorder.W);
  dibLeftBorder = stretched(kLeftBorder, kLeftBorder.W);
  dibLogo = tool(kLogo, ctDown, {2, 0, 0, 0, 1}, "");
  dibView = tool(kView, ctDownUp, four, "책 열기");
  dibBookList = tool(kBookList, ctDownUp, four, "서재");
  dibSearch = tool(kSearch, ctDownUp, four, "검색");
  dibMinimize = tool(kMinimize, ctDownUp, three, "최소화");
  dibMaximize = tool(kMaximize, ctDownUp, three, "");
  dibClose = tool(kClose, ctDownUp, three, "종료");
  dibOption = tool(kOption, ctDownUp, four, "환경 설정");
  dibWeb = tool(kWeb, ctDownUp, four, "홈 페이지");
  dibHelp = tool(kHelp, ctDownUp, four, "도움말");
  dibExit = tool(kExit, ctDownUp, four, "종료");
  dibPrevPage = tool(kPrevPage, ctDown, four, "이전 페이지");
  dibNextPage = tool(kNextPage, ctDown, four, "다음 페이지");
  dibOnePage = tool(kOnePage, ctDown, four, "단면 보기");
  dibTwoPage = tool(kTwoPage, ctDown, four, "양면 보기");
  dibMarkPen = tool(kMarkPen, ctDownUp, four, "형광펜 (Ctrl+H)");
  dibTag = tool(kTag, ctDown, four, "책갈피, 메모");
  dibBookSheet = AddPiece<TOrbDIBPaintControl>(100, 100, 0, 0, 0, 0, ctDown);
  dibBookSheet->SetDefaultDrawing(false);
  dibLarge = tool(kLarge, ctDown, four, "글자 크게");
  dibSmall = tool(kSmall, ctDown, four, "글자 작게");
  dibProgress = fixed(kProgress);

  // Initial states: the reading buttons appear with a book.
  for (TOrbDIBButton* b :
       {dibPrevPage, dibNextPage, dibOnePage, dibTwoPage, dibMarkPen, dibTag, dibLarge, dibSmall})
    b->SetVisible(false);
  dibProgress->SetVisible(false);

  // Events.
  dibView->OnClick = [this](TOrbBaseControl*) { dibViewClick(); };
  dibBookList->OnClick = [this](TOrbBaseControl*) { dibBookListClick(); };
  dibSearch->OnClick = [this](TOrbBaseControl*) { Guarded([this] { OpenSearch(); }); };
  dibOption->OnClick = [this](TOrbBaseControl*) { Guarded([this] { dibOptionClick(); }); };
  dibTag->OnClick = [this](TOrbBaseControl*) { Guarded([this] { ToggleBookmark(); }); };
  // The right button on it shows the bookmarks panel (as Ctrl+Shift+B does).
  dibTag->OnMouseDown = [this](TOrbBaseControl*, TMouseButton Button, TShiftState, int, int) {
    if (Button == TMouseButton::mbRight) Guarded([this] { OpenMarksPanel(); });
  };
  dibPrevPage->OnMouseDown = [this](TOrbBaseControl*, TMouseButton, TShiftState, int, int) {
    dibPrevPageMouseDown();
  };
  dibNextPage->OnMouseDown = [this](TOrbBaseControl*, TMouseButton, TShiftState, int, int) {
    dibNextPageMouseDown();
  };
  dibOnePage->OnClick = [this](TOrbBaseControl*) { dibOnePageClick(); };
  dibMarkPen->OnClick = [this](TOrbBaseControl*) { SetHighlighter(!FHighlighter); };
  dibTwoPage->OnClick = [this](TOrbBaseControl*) { dibTwoPageClick(); };
  dibLarge->OnMouseDown = [this](TOrbBaseControl*, TMouseButton, TShiftState, int, int) {
    dibLargeMouseDown();
  };
  dibSmall->OnMouseDown = [this](TOrbBaseControl*, TMouseButton, TShiftState, int, int) {
    dibSmallMouseDown();
  };
  dibBookSheet->OnClick = [this](TOrbBaseControl*) {
    // The cursor's place in the page area, read from the desktop as the click is handled.
    const TPoint p = CursorPos();
    const TRect w = FWindow->Bounds();
    dibBookSheetClick(p.X - w.Left - dibBookSheet->Left());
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
  for (TOrbControl* c : std::initializer_list<TOrbControl*>{dibTopLeft, dibTopRight, dibBottomRight,
                                                            dibCaption, dibRightBorder, dibLogo}) {
    c->OnMouseDown = [this](TOrbBaseControl*, TMouseButton Button, TShiftState, int, int) {
      dibCaptionMouseDown(Button);
    };
    c->OnMouseMove = [this](TOrbBaseControl*, TShiftState, int, int) { dibCaptionMouseMove(); };
    c->OnMouseUp = [this](TOrbBaseControl*, TMouseButton Button, TShiftState, int, int) {
      dibCaptionMouseUp(Button);
    };
  }
  for (TOrbControl* c : std::initializer_list<TOrbControl*>{dibCaption, dibTopRight, dibLogo})
    c->OnDblClick = [this](TOrbBaseControl*) { dibMaximizeClick(); };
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
  dibBookSheet->OnMouseUp = [this](TOrbBaseControl*, TMouseButton Button, TShiftState, int X,
                                   int Y) {
    if (Button == TMouseButton::mbRight) MarkBookMenu();
    Guarded([&] { dibBookSheetMouseUp(Button, X, Y); });
  };
  // The highlighter's selection.
  dibBookSheet->OnMouseDown = [this](TOrbBaseControl*, TMouseButton Button, TShiftState, int X,
                                     int Y) {
    Guarded([&] { dibBookSheetMouseDown(Button, X, Y); });
  };
  dibBookSheet->OnMouseMove = [this](TOrbBaseControl*, TShiftState, int X, int Y) {
    dibBookSheetMouseMove(X, Y);
  };
}

void TMainForm::DestroyComponents() {
  // Children leave their parent as they go; the surface goes last.
  while (!FPieces.empty()) FPieces.pop_back();
  DIBForm.reset();
}

TPoint TMainForm::CursorPos() const {
  const TPoint p = FPlatform.CursorPos();
  return TPoint{p.X, p.Y};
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
