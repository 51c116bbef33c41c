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
    TMainForm& f = *Form;
    const std::map<std::string, TOrbBaseControl*> all = {{"dibTopLeft", f.dibTopLeft},
                                                         {"dibTopRight", f.dibTopRight},
                                                         {"dibBottomLeft", f.dibBottomLeft},
                                                         {"dibBottomRight", f.dibBottomRight},
                                                         {"dibCaption", f.dibCaption},
                                                         {"dibLogo", f.dibLogo},
                                                         {"dibLeftBorder", f.dibLeftBorder},
                                                         {"dibRightBorder", f.dibRightBorder},
                                                         {"dibBottomBorder", f.dibBottomBorder},
                                                         {"dibProgress", f.dibProgress},
                                                         {"dibMinimize", f.dibMinimize},
                                                         {"dibMaximize", f.dibMaximize},
                                                         {"dibClose", f.dibClose},
                                                         {"dibView", f.dibView},
                                                         {"dibBookList", f.dibBookList},
                                                         {"dibSearch", f.dibSearch},
                                                         {"dibPrevPage", f.dibPrevPage},
                                                         {"dibNextPage", f.dibNextPage},
                                                         {"dibOnePage", f.dibOnePage},
                                                         {"dibTwoPage", f.dibTwoPage},
                                                         {"dibMarkPen", f.dibMarkPen},
                                                         {"dibTag", f.dibTag},
                                                         {"dibLarge", f.dibLarge},
                                                         {"dibSmall", f.dibSmall},
                                                         {"dibOption", f.dibOption},
                                                         {"dibWeb", f.dibWeb},
                                                         {"dibHelp", f.dibHelp},
                                                         {"dibExit", f.dibExit},
                                                         {"dibBookSheet", f.dibBookSheet}};
    return all.at(Name);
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

  // A double click on a point of the piece that no button covers.
  void DoubleClickOn(TOrbBaseControl* C) {
    Time += 1000;
    const int x = C->Left() + 2, y = C->Top() + C->Height() - 3;
    Win().Press(x, y, Time);
    Win().Release(x, y, Time + 10);
    Win().Press(x, y, Time + 60);
    Win().Release(x, y, Time + 70);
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
    const int32_t cur = Form->CurrentPage();
    const TPageEntry& first = Form->Pages()[cur];
    if (first.ParagraphIndex > Start.ParagraphIndex ||
        (first.ParagraphIndex == Start.ParagraphIndex && first.Text > Start.Text))
      return false;
    const int32_t end = cur + Form->PageMode();
    if (end >= Form->PageCount()) return true;
    const TPageEntry& next = Form->Pages()[end];
    return next.ParagraphIndex > Start.ParagraphIndex ||
           (next.ParagraphIndex == Start.ParagraphIndex && next.Text > Start.Text);
  }
};

TEST_F(Frame, LayoutOfEveryPieceAt600x450NormalAnd1024x768Maximized) {
  Start({}, 600, 450);
  ASSERT_EQ(Win().State(), TWindowState::wsNormal);
  struct Row {
    const char* Name;
    TBox Normal;     // at 600 x 450
    TBox Maximized;  // at 1024 x 768
  };
  const Row table[] = {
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
  auto check = [&](bool Max) {
    for (const Row& r : table)
      EXPECT_EQ(BoxOf(Piece(r.Name)), Max ? r.Maximized : r.Normal)
          << r.Name << (Max ? " maximized" : " normal");
    // The maximize button shows the restore glyph exactly while the window is maximized.
    EXPECT_EQ(Form->dibMaximize->DIBRect().Left(), Max ? 163 : 115);
  };
  check(false);
  Maximize(1024, 768);
  check(true);
  Restore(100, 80, 600, 450);
  check(false);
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
  const Row table[] = {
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
      {"dibBookList", 0, 135, 52, 4, ctDownUp, "서재", true, true},
      {"dibSearch", 0, 183, 52, 4, ctDownUp, "검색", true, true},
      {"dibMinimize", 67, 0, 16, 3, ctDownUp, "최소화", true, true},
      {"dibMaximize", 115, 0, 16, 3, ctDownUp, "", true, true},
      {"dibClose", 146, 12, 16, 3, ctDownUp, "종료", true, true},
      {"dibOption", 0, 371, 28, 4, ctDownUp, "환경 설정", true, true},
      {"dibWeb", 112, 371, 28, 4, ctDownUp, "홈 페이지", true, true},
      {"dibHelp", 0, 406, 28, 4, ctDownUp, "도움말", true, true},
      {"dibExit", 112, 406, 28, 4, ctDownUp, "종료", true, true},
      {"dibPrevPage", 0, 231, 28, 4, ctDown, "이전 페이지", false, true},
      {"dibNextPage", 112, 231, 28, 4, ctDown, "다음 페이지", false, true},
      {"dibOnePage", 0, 266, 28, 4, ctDown, "단면 보기", false, true},
      {"dibTwoPage", 112, 266, 28, 4, ctDown, "양면 보기", false, false},  // two pages already
      {"dibMarkPen", 0, 301, 28, 4, ctDownUp, "형광펜 (Ctrl+H)", false, true},
      {"dibTag", 112, 301, 28, 4, ctDown, "책갈피, 메모", false, true},
      {"dibLarge", 0, 336, 28, 4, ctDown, "글자 크게", false, false},  // 19 points already
      {"dibSmall", 112, 336, 28, 4, ctDown, "글자 작게", false, true},
      {"dibProgress", 105, 33, 46, 1, ctDown, "", false, true},
  };
  for (const Row& r : table) {
    auto* c = dynamic_cast<TOrbDIBControl*>(Piece(r.Name));
    ASSERT_NE(c, nullptr) << r.Name;
    EXPECT_EQ(c->DIBRect().Left(), r.SrcX) << r.Name;
    EXPECT_EQ(c->DIBRect().Top(), r.SrcY) << r.Name;
    EXPECT_EQ(c->DIBRect().Right(), r.FrameW) << r.Name;
    EXPECT_EQ(c->FrameCount(), r.Frames) << r.Name;
    EXPECT_EQ(c->ClickType(), r.Click) << r.Name;
    EXPECT_EQ(c->Hint(), r.Hint) << r.Name;
    EXPECT_EQ(c->Visible(), r.Visible) << r.Name;
    EXPECT_EQ(c->Enabled(), r.Enabled) << r.Name;
    EXPECT_EQ(c->DIBCapsule(), Form->dcSkin.get()) << r.Name;
    EXPECT_TRUE(c->ShowHint()) << r.Name;
  }
  // Button frames at rest / under the mouse / pressed / disabled.
  auto indexes = [](TOrbDIBButton* B) {
    return std::vector<int>{B->EnabledIndex(), B->ScanedIndex(), B->PressedIndex(),
                            B->DisabledIndex()};
  };
  EXPECT_EQ(indexes(Form->dibLogo), (std::vector<int>{0, 0, 0, 1}));
  for (TOrbDIBButton* b : {Form->dibMinimize, Form->dibMaximize, Form->dibClose})
    EXPECT_EQ(indexes(b), (std::vector<int>{0, 1, 2, 0}));
  for (TOrbDIBButton* b : {Form->dibView, Form->dibWeb, Form->dibHelp, Form->dibExit,
                           Form->dibPrevPage, Form->dibSmall})
    EXPECT_EQ(indexes(b), (std::vector<int>{0, 1, 2, 3}));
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
  for (const Probe p : {Probe{0, 0, false},
                        {1, 1, false},
                        {599, 0, false},
                        {0, 449, false},
                        {599, 449, false},
                        {8, 0, true},
                        {0, 8, true},
                        {599, 225, true},
                        {300, 449, true},
                        {591, 0, true}})
    EXPECT_EQ(Win().Region().Contains(p.X, p.Y), p.Inside) << p.X << "," << p.Y;

  Maximize(1024, 768);
  EXPECT_EQ(Win().Region(), TRegion::Rect(0, 0, 1025, 769));
  Restore(50, 40, 700, 500);
  EXPECT_EQ(Win().Region(), TRegion::RoundRect(0, 0, 701, 501, 16, 16));

  // A minimized window takes the plain rectangle.
  Win().SetState(TWindowState::wsMinimized);
  std::optional<TRegion> rgn;
  Form->DIBFormGetFormRgn(rgn, 701, 501);
  ASSERT_TRUE(rgn);
  EXPECT_EQ(*rgn, TRegion::Rect(0, 0, 701, 501));
}

TEST_F(Frame, CaptionPiecesMoveTheNormalWindowOnly) {
  Start({}, 820, 620);
  Win().DesktopResize(200, 100, 800, 600);
  const char* const draggers[] = {"dibTopLeft", "dibTopRight",    "dibBottomRight",
                                  "dibCaption", "dibRightBorder", "dibLogo"};
  for (const char* name : draggers) {
    TOrbBaseControl* c = Piece(name);
    const TRect b0 = Win().Bounds();
    // A point of the piece no button covers.
    const int x = c->Left() + 2, y = c->Top() + c->Height() - 3;
    Time += 1000;
    Win().Press(x, y, Time);
    EXPECT_TRUE(Form->Dragging) << name;
    Win().Move(x + 30, y + 10, Time + 10);  // client coordinates of the window as it was
    Win().Move(x + 30 + 20 - 30, y + 10 - 5 - 10,
               Time + 20);  // 20 right, 5 up, after the window moved
    Win().Release(x + 20, y + 5, Time + 30);
    EXPECT_FALSE(Form->Dragging) << name;
    const TRect b1 = Win().Bounds();
    EXPECT_EQ(b1.Left - b0.Left, 50) << name;
    EXPECT_EQ(b1.Top - b0.Top, 5) << name;
    EXPECT_EQ(b1.Width(), 800) << name;
    EXPECT_EQ(b1.Height(), 600) << name;
  }

  // Neither the bottom-left corner, nor the right button, nor a maximized window moves anything.
  auto unmoved = [&](TOrbBaseControl* C, TMouseButton Button, const char* What) {
    const TRect b0 = Win().Bounds();
    const int x = C->Left() + 2, y = C->Top() + 2;
    Time += 1000;
    Win().Press(x, y, Time, Button);
    Win().Move(x + 40, y + 40, Time + 10);
    Win().Release(x + 40, y + 40, Time + 20, Button);
    EXPECT_EQ(Win().Bounds(), b0) << What;
    EXPECT_FALSE(Form->Dragging) << What;
  };
  unmoved(Form->dibBottomLeft, TMouseButton::mbLeft, "bottom-left corner");
  unmoved(Form->dibCaption, TMouseButton::mbRight, "right button");
  Maximize(1024, 768);
  unmoved(Form->dibCaption, TMouseButton::mbLeft, "maximized caption");
}

TEST_F(Frame, DoubleClickOnTheCaptionMaximizesAndRestores) {
  Start({}, 820, 620);
  for (const char* name : {"dibCaption", "dibTopRight", "dibLogo"}) {
    ASSERT_EQ(Win().State(), TWindowState::wsNormal);
    DoubleClickOn(Piece(name));
    EXPECT_EQ(Win().State(), TWindowState::wsMaximized) << name;
    EXPECT_EQ(Form->dibMaximize->DIBRect().Left(), 163) << name;
    EXPECT_FALSE(Form->Dragging) << name;
    Win().DesktopResize(0, 0, 1024, 768);
    DoubleClickOn(Piece(name));
    EXPECT_EQ(Win().State(), TWindowState::wsNormal) << name;
    EXPECT_EQ(Form->dibMaximize->DIBRect().Left(), 115) << name;
    Win().DesktopResize(10, 10, 800, 600);
  }
  // A double click anywhere else on the frame does nothing to the state.
  DoubleClickOn(Form->dibBottomLeft);
  EXPECT_EQ(Win().State(), TWindowState::wsNormal);
}

TEST_F(Frame, MaximizeButtonKeepsThePlaceInTheBook) {
  StartWithSample({}, 820, 620);
  Form->GoToPage(10);
  const TPageEntry start = Form->Pages()[Form->CurrentPage()];

  ClickOn(Form->dibMaximize);
  EXPECT_EQ(Win().State(), TWindowState::wsMaximized);
  EXPECT_EQ(Form->Anchor().Text, start.Text);
  Win().DesktopResize(0, 0, 1920, 1080);
  EXPECT_TRUE(Holds(start));
  // The outline follows at once, before the desktop's size change.
  ClickOn(Form->dibMaximize);
  EXPECT_EQ(Win().State(), TWindowState::wsNormal);
  EXPECT_EQ(Win().Region(), TRegion::RoundRect(0, 0, 1921, 1081, 16, 16));
  Win().DesktopResize(100, 100, 820, 620);
  EXPECT_TRUE(Holds(start));
  EXPECT_EQ(Form->Pages()[Form->CurrentPage()].Text, start.Text);
}

TEST_F(Frame, ProgressMarkerStaysOverThePageAcrossAResize) {
  StartWithSample({}, 820, 620);
  Form->GoToPage(10);
  const int32_t pages = Form->PageCount();
  const int markerLeft = Form->dibProgress->Left();
  ASSERT_GT(markerLeft, 20);
  // One pixel taller: the same pages and the same page shown; the layout puts the marker on its
  // new row and the pages' paint back over the page.
  Win().DesktopResize(100, 100, 820, 621);
  ASSERT_EQ(Form->PageCount(), pages);
  ASSERT_EQ(Form->CurrentPage(), 10);
  PaintAll();
  EXPECT_EQ(Form->dibProgress->Left(), markerLeft);
  EXPECT_EQ(Form->dibProgress->Top(), 621 - 21);
}

TEST_F(Frame, WindowCommands) {
  Start({}, 820, 620);
  struct Row {
    const char* Piece;
    std::string Call;
  };
  const Row table[] = {
      {"dibMinimize", "MinimizeApplication"},
      {"dibHelp", "OpenDocument " + AppDir + "Tavinel.chm"},
  };
  for (const Row& r : table) {
    Platform.Calls.clear();
    ClickOn(Piece(r.Piece));
    EXPECT_EQ(std::count(Platform.Calls.begin(), Platform.Calls.end(), r.Call), 1) << r.Piece;
    EXPECT_FALSE(Win().Closed());
  }
  // No help anywhere: both buttons say which file is missing, and the reader goes on.
  Platform.OpenDocumentResult = false;
  Platform.Calls.clear();
  ClickOn(Form->dibHelp);
  ClickOn(Form->dibWeb);
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            AppTitle + ": " + MsgHelpNotOpened(AppDir + "Tavinel.chm", false),
                            AppTitle + ": " + MsgHelpNotOpened(AppDir + "Tavinel.html", false)}));
  EXPECT_FALSE(Win().Closed());

  // Where there is no CHM the HTML help we ship opens; the home button opens its "about" part.
  const std::string html = WriteFile("Tavinel.html", "<html></html>");
  Platform.OpenDocumentResult = true;
  Platform.Calls.clear();
  ClickOn(Form->dibHelp);
  ClickOn(Form->dibWeb);
  EXPECT_EQ(std::count(Platform.Calls.begin(), Platform.Calls.end(), "OpenDocument " + html), 1);
  EXPECT_EQ(std::count(Platform.Calls.begin(), Platform.Calls.end(),
                       "OpenDocument " + FileUrl(html) + "#about"),
            1);
  EXPECT_TRUE(Messages().empty());
  // A desktop with no browser: the message gives the help file's path to open by hand.
  Platform.OpenDocumentResult = false;
  ClickOn(Form->dibWeb);
  ClickOn(Form->dibHelp);
  EXPECT_EQ(Messages(),
            std::vector<std::string>(2, AppTitle + ": " + MsgHelpNotOpened(html, true)));
  EXPECT_NE(MsgHelpNotOpened(html, true).find(html), std::string::npos);
  Platform.OpenDocumentResult = true;
  WriteFile("Tavinel.chm", "ITSF");
  Platform.Calls.clear();
  ClickOn(Form->dibHelp);
  EXPECT_EQ(std::count(Platform.Calls.begin(), Platform.Calls.end(),
                       "OpenDocument " + AppDir + "Tavinel.chm"),
            1);
}

TEST_F(Frame, CloseButtonsSaveThePlaceAndClose) {
  for (const char* name : {"dibClose", "dibExit"}) {
    StartWithSample({}, 820, 620);
    Form->GoToPage(6);
    ClickOn(Piece(name));
    EXPECT_TRUE(Win().Closed()) << name;
    // The history now holds the book with the page being read.
    const std::string history = ReadFile(Form->HistoryPath());
    EXPECT_NE(history.find(Sample()), std::string::npos) << name;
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
  auto checkLines = [&](uint32_t Page, const char* When) {
    for (const Line l : {Line{"dibCaption", true},
                         {"dibBottomBorder", true},
                         {"dibLeftBorder", false},
                         {"dibRightBorder", false}}) {
      const TOrbBaseControl* c = Piece(l.Piece);
      // The row or column the line runs along, and its two ends 2 pixels in from the piece's ends.
      const int fixed =
          l.Horizontal
              ? (std::string(l.Piece) == "dibCaption" ? c->Top() + c->Height() - 1 : c->Top())
              : (std::string(l.Piece) == "dibLeftBorder" ? c->Left() + c->Width() - 1 : c->Left());
      const int From = l.Horizontal ? c->Left() : c->Top();
      const int length = l.Horizontal ? c->Width() : c->Height();
      auto at = [&](int I) { return l.Horizontal ? Px(From + I, fixed) : Px(fixed, From + I); };
      EXPECT_NE(at(1), Page) << l.Piece << " " << When;
      EXPECT_EQ(at(2), Page) << l.Piece << " " << When;
      EXPECT_EQ(at(length / 2), Page) << l.Piece << " " << When;
      EXPECT_EQ(at(length - 3), Page) << l.Piece << " " << When;
      EXPECT_NE(at(length - 2), Page) << l.Piece << " " << When;
    }
  };
  checkLines(0xFFFDE9, "default page colour");
  Form->ApplyPreset(3);  // 초록색
  PaintAll();
  checkLines(0x004E00, "green preset");
  Maximize(1024, 768);
  PaintAll();
  checkLines(0x004E00, "maximized");
}

TEST_F(Frame, TitleIsDrawnBlackOverAWhiteCopy) {
  Start({}, 820, 620);
  PaintAll();
  TOrbDIB32 expected;
  expected.Assign(&Form->Buffer());  // the caption without a title: skin and the page-colour line

  Form->OpenBook(Sample());
  ASSERT_FALSE(Form->Title().empty());
  PaintAll();
  TTovaFont& ui = *Form->UIFont();
  const TOrbBaseControl* c = Form->dibCaption;
  // The title from past the logo, the page information ending 10 pixels short of the caption's end.
  const std::string info = Form->PageInfo();
  ASSERT_EQ(info, "1 / " + std::to_string(Form->PageCount()));
  const int infoX = c->Left() + c->Width() - 10 - CaptionTextWidth(ui, info);
  for (const auto& [X, Text] : {std::pair{c->Left() + 82, Form->Title()}, {infoX, info}}) {
    ui.SetColor(0xFFFFFF);
    ui.DrawText(expected, X + 1, c->Top() + 3, Text.c_str());
    ui.SetColor(0);
    ui.DrawText(expected, X, c->Top() + 2, Text.c_str());
  }
  int differ = 0, dark = 0;
  for (int y = c->Top(); y < c->Top() + c->Height(); ++y)
    for (int x = c->Left(); x < c->Left() + c->Width(); ++x) {
      const uint32_t p = Px(x, y);
      differ += p != (expected.ScanLine(y)[x] & 0xFFFFFF);
      dark += (p >> 16) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
    }
  EXPECT_EQ(differ, 0);
  EXPECT_GT(dark, 20) << "the title is there, in black";
  EXPECT_EQ(ui.Color(), 0u) << "the caption leaves the font black";
}

TEST_F(Frame, LongTitleIsCutWithDotsBeforeThePageInformation) {
  // A long name in a narrow window: the title ends in "..." clear of the page information.
  const std::string longTitle = "\xB0\xA1" + std::string(60, 'W');  // 가WWW...
  Start({}, 600, 450);
  Form->OpenBook(WriteFile(longTitle + ".txt", "\xB0\xA1\r\n"));
  TTovaFont& ui = *Form->UIFont();
  const TOrbBaseControl* c = Form->dibCaption;
  const int room = c->Width() - 10 - CaptionTextWidth(ui, Form->PageInfo()) - 16 - 82;
  const std::string shown = FitCaptionText(ui, Form->Title(), room);
  ASSERT_GT(CaptionTextWidth(ui, Form->Title()), room);
  EXPECT_LE(CaptionTextWidth(ui, shown), room);
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");
  EXPECT_EQ(shown.substr(0, shown.size() - 3), Form->Title().substr(0, shown.size() - 3));
  // The widest cut that fits: one more character would not.
  const size_t kept = shown.size() - 3;
  const size_t next = kept + (static_cast<uint8_t>(Form->Title()[kept]) < 0x80 ? 1 : 2);
  EXPECT_GT(CaptionTextWidth(ui, Form->Title().substr(0, next) + "..."), room);

  // The cut at two-byte characters and the cases without a cut.
  const std::string ga = "\xB0\xA1";
  const int gaW = CaptionTextWidth(ui, ga), dotsW = CaptionTextWidth(ui, "...");
  const struct {
    std::string Text;
    int Width;
    std::string Fits;
  } cases[] = {
      {ga + ga + ga, 3 * gaW, ga + ga + ga},
      {ga + ga + ga, 2 * gaW + dotsW - 1, ga + "..."},
      {ga + ga + ga, 2 * gaW + dotsW, ga + ga + "..."},
      {ga + "ab", dotsW - 1, ""},
      {"", 0, ""},
  };
  for (const auto& t : cases) EXPECT_EQ(FitCaptionText(ui, t.Text, t.Width), t.Fits) << t.Width;

  // Painted: nothing of the title reaches the page information's gap.
  PaintAll();
  const int gapLeft = c->Left() + c->Width() - 10 - CaptionTextWidth(ui, Form->PageInfo()) - 16;
  const auto& assembled = static_cast<const TOrbDIBStretchControl*>(c)->Assembled();
  for (int y = c->Top(); y < c->Top() + c->Height() - 1; ++y)
    for (int x = gapLeft + 2; x < gapLeft + 14; ++x)
      EXPECT_EQ(Px(x, y), assembled.ScanLine(y - c->Top())[x - c->Left()] & 0xFFFFFF)
          << x << "," << y;
}

TEST_F(Frame, CaptionRepaintedInPiecesLooksAsPaintedWhole) {
  // The caption asks to be drawn again (a new page, a new title), and the desktop first exposes a
  // small part of it (a tooltip or a menu going away): the caption is drawn within that part's
  // clip, its title in full. The caption's own background goes under the title every time, so the
  // text drawn outside the clip lands on background, not on the last title.
  Start({}, 820, 620);
  Form->OpenBook(Sample());
  PaintAll();
  const TOrbBaseControl* c = Form->dibCaption;
  std::vector<uint32_t> whole;
  for (int y = c->Top(); y < c->Top() + c->Height(); ++y)
    for (int x = c->Left(); x < c->Left() + c->Width(); ++x) whole.push_back(Px(x, y));
  for (int round = 0; round < 6; ++round) {
    Form->dibCaption->Invalidate();
    const int x = c->Left() + 90 + 9 * round;
    Win().Expose(TRect{x, c->Top(), x + 3, c->Top() + 11});
    Win().PaintPending();
  }
  size_t i = 0;
  int differ = 0;
  for (int y = c->Top(); y < c->Top() + c->Height(); ++y)
    for (int x = c->Left(); x < c->Left() + c->Width(); ++x) differ += Px(x, y) != whole[i++];
  EXPECT_EQ(differ, 0);
}

TEST_F(Frame, PageCountDigitsAreCentredInTheirField) {
  Start({}, 820, 620);
  PaintAll();
  const int left = Form->dibBottomRight->Left(), top = Form->dibBottomRight->Top();
  struct Row {
    int32_t Count;
    int Offset;  // of the first digit from Left + 9
  };
  for (const Row r : {Row{7, 21}, {42, 16}, {123, 11}, {654321, -3}, {0, 21}}) {
    // A marker colour around the field shows exactly where the digits went.
    Form->Buffer().FillBlock(left - 10, top, 85, 19, 0x123456);
    Form->DrawPageCount(r.Count);
    const std::string digits = std::to_string(r.Count);
    const int x0 = left + 9 + r.Offset;
    for (int y = top + 5; y < top + 18; ++y) {
      EXPECT_EQ(Px(x0 - 1, y), 0x123456u) << r.Count;
      EXPECT_EQ(Px(x0 + 10 * static_cast<int>(digits.size()), y), 0x123456u) << r.Count;
    }
    for (size_t i = 0; i < digits.size(); ++i) {
      const int d = digits[i] - '0';
      int differ = 0;
      for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 10; ++x)
          differ += Px(x0 + 10 * static_cast<int>(i) + x, top + 5 + y) !=
                    SkinPx(105 + 10 * d + x, 59 + y);
      EXPECT_EQ(differ, 0) << r.Count << " digit " << i;
    }
  }
}

TEST_F(Frame, PageCountShowsTheLaidOutBook) {
  Start({}, 820, 620);
  PaintAll();
  // Pixels of the digits shown that differ from the skin's digits of Count.
  auto mismatch = [&](int32_t Count) {
    const int left = Form->dibBottomRight->Left(), y0 = Form->dibBottomRight->Top() + 5;
    const std::string digits = std::to_string(Count);
    int x = left + 9 + (53 - 10 * static_cast<int>(digits.size())) / 2, differ = 0;
    for (const char c : digits) {
      for (int y = 0; y < 13; ++y)
        for (int i = 0; i < 10; ++i)
          differ += Px(x + i, y0 + y) != SkinPx(105 + 10 * (c - '0') + i, 59 + y);
      x += 10;
    }
    return differ;
  };
  EXPECT_EQ(mismatch(0), 0) << "before any book";
  Form->OpenBook(Sample());
  PaintAll();
  ASSERT_GT(Form->PageCount(), 9);
  EXPECT_EQ(mismatch(Form->PageCount()), 0);
  // A relayout to fewer pages shows the new count.
  const int32_t before = Form->PageCount();
  Maximize(1400, 1000);
  PaintAll();
  EXPECT_LT(Form->PageCount(), before);
  EXPECT_EQ(mismatch(Form->PageCount()), 0);
}

}  // namespace
