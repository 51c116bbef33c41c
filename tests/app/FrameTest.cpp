// The window frame: where every piece goes in the normal and the maximized window, the window's
// outline, moving the window by its caption, the window commands, and what the frame draws over
// its skin (the page-colour edge, the title, the page count). The reader runs on the fake platform.
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "OrbDIB32.h"
#include "OrbDIBButton.h"
#include "OrbDIBCapsule.h"
#include "OrbDIBControl.h"
#include "OrbDIBFormSkin.h"
#include "OrbDIBStretchControl.h"
#include "ReaderFixture.h"

namespace {

struct TBox {
  int Left, Top, Width, Height;
  friend bool operator==(const TBox&, const TBox&) = default;
};

std::ostream& operator<<(std::ostream& Out, const TBox& B) {
  return Out << "(" << B.Left << ", " << B.Top << ", " << B.Width << " x " << B.Height << ")";
}

class Frame : public ReaderTest {
 protected:
  TOrbBaseControl* Piece(const std::string& Name) {
    TMainForm& F = *Form;
    const std::map<std::string, TOrbBaseControl*> All = {{"dibTopLeft", F.dibTopLeft},
                                                         {"dibTopRight", F.dibTopRight},
                                                         {"dibBottomLeft", F.dibBottomLeft},
                                                         {"dibBottomRight", F.dibBottomRight},
                                                         {"dibCaption", F.dibCaption},
                                                         {"dibLogo", F.dibLogo},
                                                         {"dibLeftBorder", F.dibLeftBorder},
                                                         {"dibRightBorder", F.dibRightBorder},
                                                         {"dibBottomBorder", F.dibBottomBorder},
                                                         {"dibProgress", F.dibProgress},
                                                         {"dibMinimize", F.dibMinimize},
                                                         {"dibMaximize", F.dibMaximize},
                                                         {"dibClose", F.dibClose},
                                                         {"dibView", F.dibView},
                                                         {"dibBookList", F.dibBookList},
                                                         {"dibSearch", F.dibSearch},
                                                         {"dibPrevPage", F.dibPrevPage},
                                                         {"dibNextPage", F.dibNextPage},
                                                         {"dibOnePage", F.dibOnePage},
                                                         {"dibTwoPage", F.dibTwoPage},
                                                         {"dibMarkPen", F.dibMarkPen},
                                                         {"dibTag", F.dibTag},
                                                         {"dibLarge", F.dibLarge},
                                                         {"dibSmall", F.dibSmall},
                                                         {"dibOption", F.dibOption},
                                                         {"dibWeb", F.dibWeb},
                                                         {"dibHelp", F.dibHelp},
                                                         {"dibExit", F.dibExit},
                                                         {"dibBookSheet", F.dibBookSheet}};
    return All.at(Name);
  }
  static TBox BoxOf(const TOrbBaseControl* C) {
    return {C->Left(), C->Top(), C->Width(), C->Height()};
  }

  // The desktop maximizes or restores the window: the state first, then the new size.
  void Maximize(int W, int H) {
    Win().SetState(TWindowState::wsMaximized);
    Win().DesktopResize(0, 0, W, H);
  }
  void Restore(int L, int T, int W, int H) {
    Win().SetState(TWindowState::wsNormal);
    Win().DesktopResize(L, T, W, H);
  }

  // A click in the middle of a piece, through the desktop's input; never part of a double click.
  void ClickOn(TOrbBaseControl* C) {
    Time += 1000;
    const int X = C->Left() + C->Width() / 2, Y = C->Top() + C->Height() / 2;
    Win().Press(X, Y, Time);
    Win().Release(X, Y, Time + 10);
  }
  // A double click on a point of the piece that no button covers.
  void DoubleClickOn(TOrbBaseControl* C) {
    Time += 1000;
    const int X = C->Left() + 2, Y = C->Top() + C->Height() - 3;
    Win().Press(X, Y, Time);
    Win().Release(X, Y, Time + 10);
    Win().Press(X, Y, Time + 60);
    Win().Release(X, Y, Time + 70);
  }

  // Brings the whole window up to date, as the desktop's next paints would.
  void PaintAll() {
    Win().PaintPending();
    Win().Expose({0, 0, Win().ClientWidth(), Win().ClientHeight()});
  }
  uint32_t Px(int X, int Y) { return Form->Buffer().ScanLine(Y)[X] & 0xFFFFFF; }
  uint32_t SkinPx(int X, int Y) { return Form->dcSkin->Image().ScanLine(Y)[X] & 0xFFFFFF; }
  uint32_t PagePx() { return RGBToPixel(Form->DIBForm->Color()) & 0xFFFFFF; }

  // Does the view hold the text that began page Start?
  bool Holds(const TPageEntry& Start) {
    const int32_t Cur = Form->CurrentPage();
    const TPageEntry& First = Form->Pages()[Cur];
    if (First.ParagraphIndex > Start.ParagraphIndex ||
        (First.ParagraphIndex == Start.ParagraphIndex && First.Text > Start.Text))
      return false;
    const int32_t End = Cur + Form->PageMode();
    if (End >= Form->PageCount()) return true;
    const TPageEntry& Next = Form->Pages()[End];
    return Next.ParagraphIndex > Start.ParagraphIndex ||
           (Next.ParagraphIndex == Start.ParagraphIndex && Next.Text > Start.Text);
  }

  std::uint64_t Time = 0;
};

TEST_F(Frame, LayoutOfEveryPieceAt600x450NormalAnd1024x768Maximized) {
  Start({}, 600, 450);
  ASSERT_EQ(Win().State(), TWindowState::wsNormal);
  struct Row {
    const char* Name;
    TBox Normal;     // at 600 x 450
    TBox Maximized;  // at 1024 x 768
  };
  const Row Table[] = {
      {"dibTopLeft", {6, 6, 4, 24}, {0, 0, 4, 24}},
      {"dibTopRight", {529, 6, 65, 24}, {959, 0, 65, 24}},
      {"dibBottomLeft", {6, 425, 4, 19}, {0, 749, 4, 19}},
      {"dibBottomRight", {529, 425, 65, 19}, {959, 749, 65, 19}},
      {"dibCaption", {10, 6, 519, 24}, {4, 0, 955, 24}},
      {"dibLogo", {9, 8, 81, 15}, {3, 2, 81, 15}},
      {"dibLeftBorder", {6, 30, 4, 395}, {0, 24, 4, 725}},
      {"dibRightBorder", {529, 30, 65, 395}, {959, 24, 65, 725}},
      {"dibBottomBorder", {10, 425, 519, 19}, {4, 749, 955, 19}},
      {"dibProgress", {20, 429, 46, 15}, {20, 753, 46, 15}},
      {"dibMinimize", {544, 9, 16, 12}, {974, 3, 16, 12}},
      {"dibMaximize", {560, 9, 16, 12}, {990, 3, 16, 12}},
      {"dibClose", {576, 9, 16, 12}, {1006, 3, 16, 12}},
      {"dibView", {540, 32, 52, 48}, {970, 26, 52, 48}},
      {"dibBookList", {540, 86, 52, 48}, {970, 80, 52, 48}},
      {"dibSearch", {540, 140, 52, 48}, {970, 134, 52, 48}},
      {"dibPrevPage", {537, 204, 28, 35}, {967, 204, 28, 35}},
      {"dibNextPage", {565, 204, 28, 35}, {995, 204, 28, 35}},
      {"dibOnePage", {537, 241, 28, 35}, {967, 241, 28, 35}},
      {"dibTwoPage", {565, 241, 28, 35}, {995, 241, 28, 35}},
      {"dibMarkPen", {537, 278, 28, 35}, {967, 278, 28, 35}},
      {"dibTag", {565, 278, 28, 35}, {995, 278, 28, 35}},
      {"dibLarge", {537, 315, 28, 35}, {967, 315, 28, 35}},
      {"dibSmall", {565, 315, 28, 35}, {995, 315, 28, 35}},
      {"dibOption", {537, 354, 28, 35}, {967, 678, 28, 35}},
      {"dibWeb", {565, 354, 28, 35}, {995, 678, 28, 35}},
      {"dibHelp", {537, 389, 28, 35}, {967, 713, 28, 35}},
      {"dibExit", {565, 389, 28, 35}, {995, 713, 28, 35}},
      {"dibBookSheet", {10, 30, 519, 395}, {4, 24, 955, 725}},
  };
  auto Check = [&](bool Max) {
    for (const Row& R : Table)
      EXPECT_EQ(BoxOf(Piece(R.Name)), Max ? R.Maximized : R.Normal)
          << R.Name << (Max ? " maximized" : " normal");
    // The maximize button shows the restore glyph exactly while the window is maximized.
    EXPECT_EQ(Form->dibMaximize->DIBRect().Left(), Max ? 163 : 115);
  };
  Check(false);
  Maximize(1024, 768);
  Check(true);
  Restore(100, 80, 600, 450);
  Check(false);
}

TEST_F(Frame, PiecesCutTheirSkinAndStartReady) {
  Start({}, 600, 450);
  struct Row {
    const char* Name;
    int SrcX, SrcY, FrameW, Frames;
    TClickType Click;
    const char* Hint;
    bool Visible, Enabled;
  };
  const Row Table[] = {
      {"dibTopLeft", 12, 12, 4, 1, ctDown, "", true, true},
      {"dibTopRight", 33, 12, 65, 1, ctDown, "", true, true},
      {"dibBottomRight", 33, 53, 65, 1, ctDown, "", true, true},
      {"dibBottomLeft", 12, 53, 4, 1, ctDown, "", true, true},
      {"dibCaption", 16, 12, 17, 1, ctDown, "", true, true},
      {"dibRightBorder", 33, 36, 65, 1, ctDown, "", true, true},
      {"dibBottomBorder", 16, 53, 17, 1, ctDown, "", true, true},
      {"dibLeftBorder", 12, 36, 4, 1, ctDown, "", true, true},
      {"dibLogo", 0, 72, 81, 2, ctDown, "", true, true},
      {"dibView", 0, 87, 52, 4, ctDownUp, "책 열기", true, true},
      {"dibBookList", 0, 135, 52, 4, ctDownUp, "서재", true, false},
      {"dibSearch", 0, 183, 52, 4, ctDownUp, "검색", true, false},
      {"dibMinimize", 67, 0, 16, 3, ctDownUp, "최소화", true, true},
      {"dibMaximize", 115, 0, 16, 3, ctDownUp, "", true, true},
      {"dibClose", 146, 12, 16, 3, ctDownUp, "종료", true, true},
      {"dibOption", 0, 371, 28, 4, ctDownUp, "환경 설정", true, false},
      {"dibWeb", 112, 371, 28, 4, ctDownUp, "홈 페이지", true, true},
      {"dibHelp", 0, 406, 28, 4, ctDownUp, "도움말", true, true},
      {"dibExit", 112, 406, 28, 4, ctDownUp, "종료", true, true},
      {"dibPrevPage", 0, 231, 28, 4, ctDown, "이전 페이지", false, true},
      {"dibNextPage", 112, 231, 28, 4, ctDown, "다음 페이지", false, true},
      {"dibOnePage", 0, 266, 28, 4, ctDown, "단면 보기", false, true},
      {"dibTwoPage", 112, 266, 28, 4, ctDown, "양면 보기", false, false},  // two pages already
      {"dibMarkPen", 0, 301, 28, 4, ctDownUp, "형광펜", false, false},
      {"dibTag", 112, 301, 28, 4, ctDown, "책갈피, 메모", false, false},
      {"dibLarge", 0, 336, 28, 4, ctDown, "글자 크게", false, false},  // 19 points already
      {"dibSmall", 112, 336, 28, 4, ctDown, "글자 작게", false, true},
      {"dibProgress", 105, 33, 46, 1, ctDown, "", false, true},
  };
  for (const Row& R : Table) {
    auto* C = dynamic_cast<TOrbDIBControl*>(Piece(R.Name));
    ASSERT_NE(C, nullptr) << R.Name;
    EXPECT_EQ(C->DIBRect().Left(), R.SrcX) << R.Name;
    EXPECT_EQ(C->DIBRect().Top(), R.SrcY) << R.Name;
    EXPECT_EQ(C->DIBRect().Right(), R.FrameW) << R.Name;
    EXPECT_EQ(C->FrameCount(), R.Frames) << R.Name;
    EXPECT_EQ(C->ClickType(), R.Click) << R.Name;
    EXPECT_EQ(C->Hint(), R.Hint) << R.Name;
    EXPECT_EQ(C->Visible(), R.Visible) << R.Name;
    EXPECT_EQ(C->Enabled(), R.Enabled) << R.Name;
    EXPECT_EQ(C->DIBCapsule(), Form->dcSkin.get()) << R.Name;
    EXPECT_TRUE(C->ShowHint()) << R.Name;
  }
  // Button frames at rest / under the mouse / pressed / disabled.
  auto Indexes = [](TOrbDIBButton* B) {
    return std::vector<int>{B->EnabledIndex(), B->ScanedIndex(), B->PressedIndex(),
                            B->DisabledIndex()};
  };
  EXPECT_EQ(Indexes(Form->dibLogo), (std::vector<int>{0, 0, 0, 1}));
  for (TOrbDIBButton* B : {Form->dibMinimize, Form->dibMaximize, Form->dibClose})
    EXPECT_EQ(Indexes(B), (std::vector<int>{0, 1, 2, 0}));
  for (TOrbDIBButton* B : {Form->dibView, Form->dibWeb, Form->dibHelp, Form->dibExit,
                           Form->dibPrevPage, Form->dibSmall})
    EXPECT_EQ(Indexes(B), (std::vector<int>{0, 1, 2, 3}));
  // Only the page area draws nothing of its own.
  EXPECT_FALSE(Form->dibBookSheet->DefaultDrawing());
  EXPECT_EQ(Form->dibBookSheet->PopupMenu(), &Form->pmBook);
}

TEST_F(Frame, OutlineIsRoundedOnlyInTheNormalState) {
  Start({}, 600, 450);
  // The region is asked for one pixel wider and higher than the window, as the desktop's rounded
  // region leaves out its right and bottom edge.
  EXPECT_EQ(Win().Region(), TRegion::RoundRect(0, 0, 601, 451, 16, 16));
  struct Probe {
    int X, Y;
    bool Inside;
  };
  for (const Probe P : {Probe{0, 0, false},
                        {1, 1, false},
                        {599, 0, false},
                        {0, 449, false},
                        {599, 449, false},
                        {8, 0, true},
                        {0, 8, true},
                        {599, 225, true},
                        {300, 449, true},
                        {591, 0, true}})
    EXPECT_EQ(Win().Region().Contains(P.X, P.Y), P.Inside) << P.X << "," << P.Y;

  Maximize(1024, 768);
  EXPECT_EQ(Win().Region(), TRegion::Rect(0, 0, 1025, 769));
  Restore(50, 40, 700, 500);
  EXPECT_EQ(Win().Region(), TRegion::RoundRect(0, 0, 701, 501, 16, 16));

  // A minimized window takes the plain rectangle.
  Win().SetState(TWindowState::wsMinimized);
  std::optional<TRegion> Rgn;
  Form->DIBFormGetFormRgn(Rgn, 701, 501);
  ASSERT_TRUE(Rgn);
  EXPECT_EQ(*Rgn, TRegion::Rect(0, 0, 701, 501));
}

TEST_F(Frame, CaptionPiecesMoveTheNormalWindowOnly) {
  Start({}, 820, 620);
  Win().DesktopResize(200, 100, 800, 600);
  const char* const Draggers[] = {"dibTopLeft", "dibTopRight",    "dibBottomRight",
                                  "dibCaption", "dibRightBorder", "dibLogo"};
  for (const char* Name : Draggers) {
    TOrbBaseControl* C = Piece(Name);
    const TRect B0 = Win().Bounds();
    // A point of the piece no button covers.
    const int X = C->Left() + 2, Y = C->Top() + C->Height() - 3;
    Time += 1000;
    Win().Press(X, Y, Time);
    EXPECT_TRUE(Form->Dragging) << Name;
    Win().Move(X + 30, Y + 10, Time + 10);  // client coordinates of the window as it was
    Win().Move(X + 30 + 20 - 30, Y + 10 - 5 - 10,
               Time + 20);  // 20 right, 5 up, after the window moved
    Win().Release(X + 20, Y + 5, Time + 30);
    EXPECT_FALSE(Form->Dragging) << Name;
    const TRect B1 = Win().Bounds();
    EXPECT_EQ(B1.Left - B0.Left, 50) << Name;
    EXPECT_EQ(B1.Top - B0.Top, 5) << Name;
    EXPECT_EQ(B1.Width(), 800) << Name;
    EXPECT_EQ(B1.Height(), 600) << Name;
  }

  // Neither the bottom-left corner, nor the right button, nor a maximized window moves anything.
  auto Unmoved = [&](TOrbBaseControl* C, TMouseButton Button, const char* What) {
    const TRect B0 = Win().Bounds();
    const int X = C->Left() + 2, Y = C->Top() + 2;
    Time += 1000;
    Win().Press(X, Y, Time, Button);
    Win().Move(X + 40, Y + 40, Time + 10);
    Win().Release(X + 40, Y + 40, Time + 20, Button);
    EXPECT_EQ(Win().Bounds(), B0) << What;
    EXPECT_FALSE(Form->Dragging) << What;
  };
  Unmoved(Form->dibBottomLeft, TMouseButton::mbLeft, "bottom-left corner");
  Unmoved(Form->dibCaption, TMouseButton::mbRight, "right button");
  Maximize(1024, 768);
  Unmoved(Form->dibCaption, TMouseButton::mbLeft, "maximized caption");
}

TEST_F(Frame, DoubleClickOnTheCaptionMaximizesAndRestores) {
  Start({}, 820, 620);
  for (const char* Name : {"dibCaption", "dibTopRight", "dibLogo"}) {
    ASSERT_EQ(Win().State(), TWindowState::wsNormal);
    DoubleClickOn(Piece(Name));
    EXPECT_EQ(Win().State(), TWindowState::wsMaximized) << Name;
    EXPECT_EQ(Form->dibMaximize->DIBRect().Left(), 163) << Name;
    EXPECT_FALSE(Form->Dragging) << Name;
    Win().DesktopResize(0, 0, 1024, 768);
    DoubleClickOn(Piece(Name));
    EXPECT_EQ(Win().State(), TWindowState::wsNormal) << Name;
    EXPECT_EQ(Form->dibMaximize->DIBRect().Left(), 115) << Name;
    Win().DesktopResize(10, 10, 800, 600);
  }
  // A double click anywhere else on the frame does nothing to the state.
  DoubleClickOn(Form->dibBottomLeft);
  EXPECT_EQ(Win().State(), TWindowState::wsNormal);
}

TEST_F(Frame, MaximizeButtonKeepsThePlaceInTheBook) {
  StartWithSample({}, 820, 620);
  Form->GoToPage(10);
  const TPageEntry Start = Form->Pages()[Form->CurrentPage()];

  ClickOn(Form->dibMaximize);
  EXPECT_EQ(Win().State(), TWindowState::wsMaximized);
  EXPECT_EQ(Form->Anchor().Text, Start.Text);
  Win().DesktopResize(0, 0, 1920, 1080);
  EXPECT_TRUE(Holds(Start));
  // The outline follows at once, before the desktop's size change.
  ClickOn(Form->dibMaximize);
  EXPECT_EQ(Win().State(), TWindowState::wsNormal);
  EXPECT_EQ(Win().Region(), TRegion::RoundRect(0, 0, 1921, 1081, 16, 16));
  Win().DesktopResize(100, 100, 820, 620);
  EXPECT_TRUE(Holds(Start));
  EXPECT_EQ(Form->Pages()[Form->CurrentPage()].Text, Start.Text);
}

TEST_F(Frame, ProgressMarkerStaysOverThePageAcrossAResize) {
  StartWithSample({}, 820, 620);
  Form->GoToPage(10);
  const int32_t Pages = Form->PageCount();
  const int MarkerLeft = Form->dibProgress->Left();
  ASSERT_GT(MarkerLeft, 20);
  // One pixel taller: the same pages and the same page shown; the layout puts the marker on its
  // new row and the pages' paint back over the page.
  Win().DesktopResize(100, 100, 820, 621);
  ASSERT_EQ(Form->PageCount(), Pages);
  ASSERT_EQ(Form->CurrentPage(), 10);
  PaintAll();
  EXPECT_EQ(Form->dibProgress->Left(), MarkerLeft);
  EXPECT_EQ(Form->dibProgress->Top(), 621 - 21);
}

TEST_F(Frame, WindowCommands) {
  Start({}, 820, 620);
  struct Row {
    const char* Piece;
    std::string Call;
  };
  const Row Table[] = {
      {"dibMinimize", "MinimizeApplication"},
      {"dibHelp", "OpenDocument " + AppDir + "Tavinel.chm"},
      {"dibWeb", "OpenDocument " + TMainForm::HomePage()},
  };
  ASSERT_FALSE(TMainForm::HomePage().empty());
  for (const Row& R : Table) {
    Platform.Calls.clear();
    ClickOn(Piece(R.Piece));
    EXPECT_EQ(std::count(Platform.Calls.begin(), Platform.Calls.end(), R.Call), 1) << R.Piece;
    EXPECT_FALSE(Win().Closed());
  }
  // A desktop that cannot open the help file or the home page says so itself; the reader goes on.
  Platform.OpenDocumentResult = false;
  ClickOn(Form->dibHelp);
  EXPECT_TRUE(Messages().empty());

  // Where there is no CHM the HTML help we ship opens; a CHM beside the reader comes first.
  WriteFile("Tavinel.html", "<html></html>");
  Platform.Calls.clear();
  ClickOn(Form->dibHelp);
  EXPECT_EQ(std::count(Platform.Calls.begin(), Platform.Calls.end(),
                       "OpenDocument " + AppDir + "Tavinel.html"),
            1);
  WriteFile("Tavinel.chm", "ITSF");
  Platform.Calls.clear();
  ClickOn(Form->dibHelp);
  EXPECT_EQ(std::count(Platform.Calls.begin(), Platform.Calls.end(),
                       "OpenDocument " + AppDir + "Tavinel.chm"),
            1);
}

TEST_F(Frame, CloseButtonsSaveThePlaceAndClose) {
  for (const char* Name : {"dibClose", "dibExit"}) {
    StartWithSample({}, 820, 620);
    Form->GoToPage(6);
    ClickOn(Piece(Name));
    EXPECT_TRUE(Win().Closed()) << Name;
    // The history now holds the book with the page being read.
    const std::string History = ReadFile(Form->HistoryPath());
    EXPECT_NE(History.find(Sample()), std::string::npos) << Name;
    Form.reset();
    std::filesystem::remove(Dir + "/History.dat");
  }
}

TEST_F(Frame, InnerEdgeLinesTakeThePageColour) {
  Start({}, 640, 480);
  PaintAll();
  struct Line {
    const char* Piece;
    bool Horizontal;
  };
  auto CheckLines = [&](uint32_t Page, const char* When) {
    for (const Line L : {Line{"dibCaption", true},
                         {"dibBottomBorder", true},
                         {"dibLeftBorder", false},
                         {"dibRightBorder", false}}) {
      const TOrbBaseControl* C = Piece(L.Piece);
      // The row or column the line runs along, and its two ends 2 pixels in from the piece's ends.
      const int Fixed =
          L.Horizontal
              ? (std::string(L.Piece) == "dibCaption" ? C->Top() + C->Height() - 1 : C->Top())
              : (std::string(L.Piece) == "dibLeftBorder" ? C->Left() + C->Width() - 1 : C->Left());
      const int From = L.Horizontal ? C->Left() : C->Top();
      const int Length = L.Horizontal ? C->Width() : C->Height();
      auto At = [&](int I) { return L.Horizontal ? Px(From + I, Fixed) : Px(Fixed, From + I); };
      EXPECT_NE(At(1), Page) << L.Piece << " " << When;
      EXPECT_EQ(At(2), Page) << L.Piece << " " << When;
      EXPECT_EQ(At(Length / 2), Page) << L.Piece << " " << When;
      EXPECT_EQ(At(Length - 3), Page) << L.Piece << " " << When;
      EXPECT_NE(At(Length - 2), Page) << L.Piece << " " << When;
    }
  };
  CheckLines(0xFFFDE9, "default page colour");
  Form->ApplyPreset(3);  // 초록색
  PaintAll();
  CheckLines(0x004E00, "green preset");
  Maximize(1024, 768);
  PaintAll();
  CheckLines(0x004E00, "maximized");
}

TEST_F(Frame, TitleIsDrawnBlackOverAWhiteCopy) {
  Start({}, 820, 620);
  PaintAll();
  TOrbDIB32 Expected;
  Expected.Assign(&Form->Buffer());  // the caption without a title: skin and the page-colour line

  Form->OpenBook(Sample());
  ASSERT_FALSE(Form->Title().empty());
  PaintAll();
  TTovaFont& UI = *Form->UIFont();
  const TOrbBaseControl* C = Form->dibCaption;
  // The title from past the logo, the page information ending 10 pixels short of the caption's end.
  const std::string Info = Form->PageInfo();
  ASSERT_EQ(Info, "1 / " + std::to_string(Form->PageCount()));
  const int InfoX = C->Left() + C->Width() - 10 - CaptionTextWidth(UI, Info);
  for (const auto& [X, Text] : {std::pair{C->Left() + 82, Form->Title()}, {InfoX, Info}}) {
    UI.SetColor(0xFFFFFF);
    UI.DrawText(Expected, X + 1, C->Top() + 3, Text.c_str());
    UI.SetColor(0);
    UI.DrawText(Expected, X, C->Top() + 2, Text.c_str());
  }
  int Differ = 0, Dark = 0;
  for (int Y = C->Top(); Y < C->Top() + C->Height(); ++Y)
    for (int X = C->Left(); X < C->Left() + C->Width(); ++X) {
      const uint32_t P = Px(X, Y);
      Differ += P != (Expected.ScanLine(Y)[X] & 0xFFFFFF);
      Dark += (P >> 16) < 0x60 && ((P >> 8) & 0xFF) < 0x60 && (P & 0xFF) < 0x60;
    }
  EXPECT_EQ(Differ, 0);
  EXPECT_GT(Dark, 20) << "the title is there, in black";
  EXPECT_EQ(UI.Color(), 0u) << "the caption leaves the font black";
}

TEST_F(Frame, LongTitleIsCutWithDotsBeforeThePageInformation) {
  // A long name in a narrow window: the title ends in "..." clear of the page information.
  const std::string Long = "\xB0\xA1" + std::string(60, 'W');  // 가WWW...
  Start({}, 600, 450);
  Form->OpenBook(WriteFile(Long + ".txt", "\xB0\xA1\r\n"));
  TTovaFont& UI = *Form->UIFont();
  const TOrbBaseControl* C = Form->dibCaption;
  const int Room = C->Width() - 10 - CaptionTextWidth(UI, Form->PageInfo()) - 16 - 82;
  const std::string Shown = FitCaptionText(UI, Form->Title(), Room);
  ASSERT_GT(CaptionTextWidth(UI, Form->Title()), Room);
  EXPECT_LE(CaptionTextWidth(UI, Shown), Room);
  EXPECT_EQ(Shown.substr(Shown.size() - 3), "...");
  EXPECT_EQ(Shown.substr(0, Shown.size() - 3), Form->Title().substr(0, Shown.size() - 3));
  // The widest cut that fits: one more character would not.
  const size_t Kept = Shown.size() - 3;
  const size_t Next = Kept + (static_cast<uint8_t>(Form->Title()[Kept]) < 0x80 ? 1 : 2);
  EXPECT_GT(CaptionTextWidth(UI, Form->Title().substr(0, Next) + "..."), Room);

  // The cut at two-byte characters and the cases without a cut.
  const std::string Ga = "\xB0\xA1";
  const int GaW = CaptionTextWidth(UI, Ga), DotsW = CaptionTextWidth(UI, "...");
  const struct {
    std::string Text;
    int Width;
    std::string Fits;
  } Cases[] = {
      {Ga + Ga + Ga, 3 * GaW, Ga + Ga + Ga},
      {Ga + Ga + Ga, 2 * GaW + DotsW - 1, Ga + "..."},
      {Ga + Ga + Ga, 2 * GaW + DotsW, Ga + Ga + "..."},
      {Ga + "ab", DotsW - 1, ""},
      {"", 0, ""},
  };
  for (const auto& T : Cases) EXPECT_EQ(FitCaptionText(UI, T.Text, T.Width), T.Fits) << T.Width;

  // Painted: nothing of the title reaches the page information's gap.
  PaintAll();
  const int GapLeft = C->Left() + C->Width() - 10 - CaptionTextWidth(UI, Form->PageInfo()) - 16;
  const auto& Assembled = static_cast<const TOrbDIBStretchControl*>(C)->Assembled();
  for (int Y = C->Top(); Y < C->Top() + C->Height() - 1; ++Y)
    for (int X = GapLeft + 2; X < GapLeft + 14; ++X)
      EXPECT_EQ(Px(X, Y), Assembled.ScanLine(Y - C->Top())[X - C->Left()] & 0xFFFFFF)
          << X << "," << Y;
}

TEST_F(Frame, CaptionRepaintedInPiecesLooksAsPaintedWhole) {
  // The caption asks to be drawn again (a new page, a new title), and the desktop first exposes a
  // small part of it (a tooltip or a menu going away): the caption is drawn within that part's
  // clip, its title in full. The caption's own background goes under the title every time, so the
  // text drawn outside the clip lands on background, not on the last title.
  Start({}, 820, 620);
  Form->OpenBook(Sample());
  PaintAll();
  const TOrbBaseControl* C = Form->dibCaption;
  std::vector<uint32_t> Whole;
  for (int Y = C->Top(); Y < C->Top() + C->Height(); ++Y)
    for (int X = C->Left(); X < C->Left() + C->Width(); ++X) Whole.push_back(Px(X, Y));
  for (int Round = 0; Round < 6; ++Round) {
    Form->dibCaption->Invalidate();
    const int X = C->Left() + 90 + 9 * Round;
    Win().Expose(TRect{X, C->Top(), X + 3, C->Top() + 11});
    Win().PaintPending();
  }
  size_t I = 0;
  int Differ = 0;
  for (int Y = C->Top(); Y < C->Top() + C->Height(); ++Y)
    for (int X = C->Left(); X < C->Left() + C->Width(); ++X) Differ += Px(X, Y) != Whole[I++];
  EXPECT_EQ(Differ, 0);
}

TEST_F(Frame, PageCountDigitsAreCentredInTheirField) {
  Start({}, 820, 620);
  PaintAll();
  const int Left = Form->dibBottomRight->Left(), Top = Form->dibBottomRight->Top();
  struct Row {
    int32_t Count;
    int Offset;  // of the first digit from Left + 9
  };
  for (const Row R : {Row{7, 21}, {42, 16}, {123, 11}, {654321, -3}, {0, 21}}) {
    // A marker colour around the field shows exactly where the digits went.
    Form->Buffer().FillBlock(Left - 10, Top, 85, 19, 0x123456);
    Form->DrawPageCount(R.Count);
    const std::string Digits = std::to_string(R.Count);
    const int X0 = Left + 9 + R.Offset;
    for (int Y = Top + 5; Y < Top + 18; ++Y) {
      EXPECT_EQ(Px(X0 - 1, Y), 0x123456u) << R.Count;
      EXPECT_EQ(Px(X0 + 10 * static_cast<int>(Digits.size()), Y), 0x123456u) << R.Count;
    }
    for (size_t I = 0; I < Digits.size(); ++I) {
      const int D = Digits[I] - '0';
      int Differ = 0;
      for (int Y = 0; Y < 13; ++Y)
        for (int X = 0; X < 10; ++X)
          Differ += Px(X0 + 10 * static_cast<int>(I) + X, Top + 5 + Y) !=
                    SkinPx(105 + 10 * D + X, 59 + Y);
      EXPECT_EQ(Differ, 0) << R.Count << " digit " << I;
    }
  }
}

TEST_F(Frame, PageCountShowsTheLaidOutBook) {
  Start({}, 820, 620);
  PaintAll();
  // Pixels of the digits shown that differ from the skin's digits of Count.
  auto Mismatch = [&](int32_t Count) {
    const int Left = Form->dibBottomRight->Left(), Y0 = Form->dibBottomRight->Top() + 5;
    const std::string Digits = std::to_string(Count);
    int X = Left + 9 + (53 - 10 * static_cast<int>(Digits.size())) / 2, Differ = 0;
    for (const char C : Digits) {
      for (int Y = 0; Y < 13; ++Y)
        for (int I = 0; I < 10; ++I)
          Differ += Px(X + I, Y0 + Y) != SkinPx(105 + 10 * (C - '0') + I, 59 + Y);
      X += 10;
    }
    return Differ;
  };
  EXPECT_EQ(Mismatch(0), 0) << "before any book";
  Form->OpenBook(Sample());
  PaintAll();
  ASSERT_GT(Form->PageCount(), 9);
  EXPECT_EQ(Mismatch(Form->PageCount()), 0);
  // A relayout to fewer pages shows the new count.
  const int32_t Before = Form->PageCount();
  Maximize(1400, 1000);
  PaintAll();
  EXPECT_LT(Form->PageCount(), Before);
  EXPECT_EQ(Mismatch(Form->PageCount()), 0);
}

}  // namespace
