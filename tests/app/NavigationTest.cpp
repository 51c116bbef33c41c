// Moving through the book: views, page modes, the reading buttons, keys, clicks on the page area,
// the text-size buttons and the progress marker, driven through the fake desktop where the reader
// takes its input from it.
#include <algorithm>

#include "OrbDIB32.h"
#include "OrbDIBButton.h"
#include "OrbDIBCapsule.h"
#include "OrbDIBControl.h"
#include "OrbDIBStretchControl.h"
#include "ReaderFixture.h"
#include "Reference.h"

namespace {

class Navigation : public ReaderTest {
 protected:
  // A book of N one-line paragraphs on a 719 x 545 page area: 11 lines a page.
  void OpenLines(int N) {
    std::string book;
    for (int i = 0; i < N; ++i) book += "\xB0\xA1\r\n";  // 가
    Start();
    SetSheet(719, 545);
    Form->OpenBook(WriteFile("lines.txt", book));
    ASSERT_EQ(Form->ViewState(), 1);
  }
  std::vector<TOrbDIBButton*> ReadingButtons() {
    return {Form->dibPrevPage, Form->dibNextPage, Form->dibOnePage, Form->dibTwoPage,
            Form->dibMarkPen,  Form->dibTag,      Form->dibLarge,   Form->dibSmall};
  }
  // Clicks the middle of a control through the desktop's input.
  // A click DX from the control's left edge, half way down.
  void ClickOn(const TOrbBaseControl* C, int DX) {
    ClickAt(C->Left() + DX, C->Top() + C->Height() / 2);
  }
  using ReaderTest::ClickOn;
};

TEST_F(Navigation, ReadingButtonsFollowTheViewState) {
  Start();
  for (TOrbDIBButton* b : ReadingButtons()) EXPECT_FALSE(b->Visible());
  EXPECT_FALSE(Form->dibProgress->Visible());
  EXPECT_EQ(Form->ViewState(), 0);
  EXPECT_LT(Form->CurrentPage(), 0);

  Form->OpenBook(Sample());
  for (TOrbDIBButton* b : ReadingButtons()) EXPECT_TRUE(b->Visible());
  EXPECT_TRUE(Form->dibProgress->Visible());
  EXPECT_TRUE(Form->dibMarkPen->Enabled());
  EXPECT_TRUE(Form->dibTag->Enabled()) << "bookmarks are built";
  EXPECT_FALSE(Form->dibPrevPage->Enabled());
  EXPECT_TRUE(Form->dibNextPage->Enabled());
  EXPECT_FALSE(Form->dibTwoPage->Enabled()) << "the button of the mode in force is disabled";
  EXPECT_TRUE(Form->dibOnePage->Enabled());

  // A rejected file leaves the book shown, with its buttons and marker.
  Form->OpenBook(WriteFile("binary.txt", std::string(200, '\x07')));
  for (TOrbDIBButton* b : ReadingButtons()) EXPECT_TRUE(b->Visible());
  EXPECT_TRUE(Form->dibProgress->Visible());
}

TEST_F(Navigation, ViewsOfASevenPageBook) {
  OpenLines(70);  // 11 * 6 + 4: seven pages
  ASSERT_EQ(Form->PageCount(), 7);
  struct Step {
    const char* Action;
    int32_t Page;
    bool PrevEnabled, NextEnabled;
  };
  const Step steps[] = {
      {"start", 0, false, true}, {"next", 2, true, true},  {"next", 4, true, true},
      {"next", 6, true, false},  {"next", 6, true, false}, {"prev", 4, true, true},
      {"one", 4, true, true},    {"next", 5, true, true},  {"next", 6, true, false},
      {"two", 6, true, false},   {"prev", 4, true, true},
  };
  for (const Step& s : steps) {
    const std::string a = s.Action;
    if (a == "next") Form->NextPage();
    if (a == "prev") Form->PrevPage();
    if (a == "one") Form->dibOnePageClick();
    if (a == "two") Form->dibTwoPageClick();
    EXPECT_EQ(Form->CurrentPage(), s.Page) << a;
    EXPECT_EQ(Form->dibPrevPage->Enabled(), s.PrevEnabled) << a << " at " << s.Page;
    EXPECT_EQ(Form->dibNextPage->Enabled(), s.NextEnabled) << a << " at " << s.Page;
  }
}

TEST_F(Navigation, OddPageBecomesAnEvenViewAndBackStaysInTheBook) {
  OpenLines(70);
  Form->dibOnePageClick();
  Form->NextPage();
  ASSERT_EQ(Form->CurrentPage(), 1);
  Form->dibTwoPageClick();
  EXPECT_EQ(Form->CurrentPage(), 0);
  Form->PrevPage();
  EXPECT_EQ(Form->CurrentPage(), 0);
  EXPECT_FALSE(Form->dibPrevPage->Enabled());
}

TEST_F(Navigation, ShortBooksHaveOneView) {
  for (int lines : {1, 15}) {  // one page; two pages (one view in two-page mode)
    Platform.Store.clear();    // no page mode kept from the round before
    OpenLines(lines);
    EXPECT_FALSE(Form->dibNextPage->Enabled()) << lines;
    Form->dibOnePageClick();
    EXPECT_EQ(Form->dibNextPage->Enabled(), lines > 11) << lines;
    Form.reset();
  }
}

TEST_F(Navigation, KeysTurnPages) {
  Start();
  // Nothing happens on the splash.
  Win().Key(TKeyCode::vkSpace);
  Win().Key(TKeyCode::vkEnd);
  EXPECT_LT(Form->CurrentPage(), 0);
  Form->OpenBook(Sample());
  const int32_t last = Form->LastView();
  ASSERT_GT(last, 8);
  using namespace TKeyCode;
  const struct {
    int Key;
    int32_t Page;
  } keys[] = {{vkSpace, 2},   {vkRight, 4}, {vkDown, 6},  {vkNext, 8}, {vkBack, 6},
              {vkLeft, 4},    {vkUp, 2},    {vkPrior, 0}, {vkLeft, 0}, {vkEnd, last},
              {vkNext, last}, {vkHome, 0},  {'A', 0},     {vkF3, 0}};
  for (const auto& k : keys) {
    Win().Key(k.Key, ssShift);  // Shift does not matter
    EXPECT_EQ(Form->CurrentPage(), k.Page) << "key " << k.Key;
  }
}

// The keys --help, the help page and the manual list do what those texts say, in both page modes.
TEST_F(Navigation, ListedKeysDoWhatTheListSays) {
  StartWithSample();
  for (const int mode : {2, 1}) {
    mode == 1 ? Form->dibOnePageClick() : Form->dibTwoPageClick();
    for (const TRefAction& k : Reference().Keys) {
      for (const int code : k.Codes) {
        if (code == 0) continue;
        Form->GoToPage(4);
        Win().Key(code);
        EXPECT_EQ(Form->CurrentPage(), 4 + k.Step * mode) << k.NamesEnglish[0] << " code " << code;
      }
    }
  }
}

TEST_F(Navigation, ControlKeys) {
  Start();
  // Ctrl+O asks for a book also on the splash, and the others wait for one.
  Platform.NextOpenDialogFile = Sample();
  Win().Key('O', ssCtrl);
  ASSERT_EQ(Form->ViewState(), 1);
  EXPECT_EQ(Form->FileName(), Sample());
  using namespace TKeyCode;
  const struct {
    int Key;
    int Size, Mode;
  } steps[] = {{vkOemMinus, 18, 2}, {vkSubtract, 17, 2}, {'1', 17, 1}, {vkOemPlus, 18, 1},
               {vkAdd, 19, 1},      {vkAdd, 19, 1},      {'2', 19, 2}, {'2', 19, 2}};
  for (const auto& s : steps) {
    Win().Key(s.Key, ssCtrl);
    EXPECT_EQ(Font().FontSize(), s.Size) << "key " << s.Key;
    EXPECT_EQ(Form->PageMode(), s.Mode) << "key " << s.Key;
  }
  // Without Ctrl a digit or a letter turns nothing.
  Win().Key('1');
  Win().Key('O');
  EXPECT_EQ(Form->PageMode(), 2);
  EXPECT_EQ(Form->CurrentPage(), 0);
}

TEST_F(Navigation, FullScreenByF11AndBackByF11OrEscape) {
  Start();
  EXPECT_FALSE(Win().FullScreen());
  Win().Key(TKeyCode::vkF11);  // also without a book
  EXPECT_TRUE(Win().FullScreen());
  EXPECT_EQ(Win().State(), TWindowState::wsMaximized);
  Win().Key(TKeyCode::vkF11);
  EXPECT_FALSE(Win().FullScreen());
  EXPECT_EQ(Win().State(), TWindowState::wsNormal);
  Win().Key(TKeyCode::vkF11);
  Win().Key(TKeyCode::vkEscape);
  EXPECT_FALSE(Win().FullScreen());
  Win().Key(TKeyCode::vkEscape);  // nothing to leave
  EXPECT_FALSE(Win().FullScreen());
}

TEST_F(Navigation, WheelTurnsAPagePerNotch) {
  StartWithSample();
  Form->dibOnePageClick();
  // Deltas, and the page after each: a notch is 120 whatever steps bring it; a turn the other
  // way drops the steps gathered so far.
  const struct {
    int Delta;
    int32_t Page;
  } steps[] = {{-120, 1}, {-240, 3}, {-40, 3}, {-40, 3}, {-39, 3}, {-1, 4},  {-119, 4},
               {60, 4},   {60, 3},   {-60, 3}, {120, 2}, {360, 0}, {120, 0}, {-121, 1}};
  for (const auto& s : steps) {
    Win().Wheel(s.Delta);
    EXPECT_EQ(Form->CurrentPage(), s.Page) << "delta " << s.Delta;
  }
}

TEST_F(Navigation, PressOnTheTrackJumpsThere) {
  StartWithSample();
  TOrbBaseControl* track = Form->dibBottomBorder;
  TOrbBaseControl* marker = Form->dibProgress;
  const int y = track->Top() + 8;
  const int far = track->Left() + track->Width() - 3;
  ClickAt(far, y);
  EXPECT_EQ(Form->CurrentPage(), Form->LastView());
  EXPECT_EQ(marker->Left(), track->Left() + track->Width() - marker->Width());
  // The middle of the track: the marker centred there, the page of its place.
  const int mid = track->Left() + track->Width() / 2;
  ClickAt(mid, y);
  const int span = track->Width() - marker->Width();
  const int64_t expect =
      (int64_t(mid - marker->Width() / 2 - track->Left()) * (Form->PageCount() - 1) + span / 2) /
      span;
  EXPECT_EQ(Form->CurrentPage(), int32_t(expect) & ~1);
  EXPECT_FALSE(Form->Dragging);
  ClickAt(track->Left() + 1, y);
  EXPECT_EQ(Form->CurrentPage(), 0);
}

TEST_F(Navigation, GoToAnswers) {
  const struct {
    const char* Input;
    int32_t Count;
    bool Ok;
    int32_t Page;
  } cases[] = {
      {"1", 10, true, 0},
      {" 7 ", 10, true, 6},
      {"10", 10, true, 9},
      {"9999", 10, true, 9},
      {"0%", 10, true, 0},
      {"50%", 11, true, 5},
      {"50 %", 10, true, 5},
      {"100%", 10, true, 9},
      {"33%", 301, true, 99},
      {"0", 10, false, 0},
      {"", 10, false, 0},
      {"%", 10, false, 0},
      {"-3", 10, false, 0},
      {"101%", 10, false, 0},
      {"5쪽", 10, false, 0},
      {"1.5", 10, false, 0},
      {"12345678901", 10, false, 0},
      {"1", 0, false, 0},
  };
  for (const auto& c : cases) {
    int32_t page = -7;
    EXPECT_EQ(ParseGoTo(c.Input, c.Count, page), c.Ok) << c.Input;
    if (c.Ok) {
      EXPECT_EQ(page, c.Page) << c.Input;
    }
  }
}

TEST_F(Navigation, GoToDialogByCtrlG) {
  OpenLines(11 * 40);
  Form->dibOnePageClick();
  ASSERT_EQ(Form->PageCount(), 40);
  Platform.NextInput = "25";
  Win().Key('G', ssCtrl);
  EXPECT_EQ(Form->CurrentPage(), 24);
  EXPECT_NE(std::find(Platform.Calls.begin(), Platform.Calls.end(),
                      "InputText 이동: 쪽 번호(1-40) 또는 백분율(예: 50%): [1]"),
            Platform.Calls.end());
  Platform.NextInput = "100%";
  Win().Key('G', ssCtrl);
  EXPECT_EQ(Form->CurrentPage(), 39);
  // A wrong answer is said so, and the page stays; a cancel says nothing.
  Platform.NextInput = "스물";
  Win().Key('G', ssCtrl);
  EXPECT_EQ(Form->CurrentPage(), 39);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find(MsgBadGoTo), std::string::npos);
  Win().Key('G', ssCtrl);
  EXPECT_EQ(Form->CurrentPage(), 39);
  EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(Navigation, MarkerHintAndPageInformation) {
  OpenLines(11 * 40);
  Form->dibOnePageClick();
  auto hintOnMarker = [&] {
    TRect area;
    TOrbBaseControl* m = Form->dibProgress;
    return Win().Events().HintAt({m->Left() + 3, m->Top() + 3}, area);
  };
  EXPECT_EQ(Form->PageInfo(), "1 / 40");
  EXPECT_EQ(hintOnMarker(), "1 / 40쪽 (2%)");
  Platform.NextInput = "20";
  Win().Key('G', ssCtrl);
  EXPECT_EQ(hintOnMarker(), "20 / 40쪽 (50%)");
  Form->dibTwoPageClick();  // pages 19 and 20 shown: 20 of 40 read
  EXPECT_EQ(Form->PageInfo(), "19 / 40");
  EXPECT_EQ(hintOnMarker(), "19 / 40쪽 (50%)");
  Win().Key(TKeyCode::vkEnd);
  EXPECT_EQ(hintOnMarker(), "39 / 40쪽 (100%)");
  // A new page count reaches the hint too.
  Win().Key(TKeyCode::vkOemMinus, ssCtrl);
  EXPECT_EQ(Form->PageInfo(),
            std::to_string(Form->CurrentPage() + 1) + " / " + std::to_string(Form->PageCount()));
}

TEST_F(Navigation, ClicksOnThePageArea) {
  StartWithSample();
  TOrbBaseControl* sheet = Form->dibBookSheet;
  ClickOn(sheet, sheet->Width() / 2 + 1);
  EXPECT_EQ(Form->CurrentPage(), 2);
  ClickOn(sheet, sheet->Width() - 1);
  EXPECT_EQ(Form->CurrentPage(), 4);
  ClickOn(sheet, sheet->Width() / 2);  // exactly the middle column goes back
  EXPECT_EQ(Form->CurrentPage(), 2);
  ClickOn(sheet, 0);
  EXPECT_EQ(Form->CurrentPage(), 0);
  // Fast clicks are clicks too: the page area never turns a second press into a double click.
  const int x = sheet->Left() + sheet->Width() - 5, y = sheet->Top() + 50;
  Win().Press(x, y, 50000);
  Win().Release(x, y, 50010);
  Win().Press(x, y, 50050);
  Win().Release(x, y, 50060);
  EXPECT_EQ(Form->CurrentPage(), 4);
}

TEST_F(Navigation, ButtonsThroughTheDesktop) {
  StartWithSample();
  ClickOn(Form->dibNextPage);
  EXPECT_EQ(Form->CurrentPage(), 2);
  ClickOn(Form->dibPrevPage);
  EXPECT_EQ(Form->CurrentPage(), 0);
  ClickOn(Form->dibOnePage);
  EXPECT_EQ(Form->PageMode(), 1);
  ClickOn(Form->dibOnePage);  // disabled now: nothing
  EXPECT_EQ(Form->PageMode(), 1);
  ClickOn(Form->dibTwoPage);
  EXPECT_EQ(Form->PageMode(), 2);
}

TEST_F(Navigation, TextSizeButtons) {
  StartWithSample();
  EXPECT_EQ(Font().FontSize(), 19);
  EXPECT_FALSE(Form->dibLarge->Enabled());
  const struct {
    bool Larger;
    int Size;
    bool LargeEnabled, SmallEnabled;
  } steps[] = {{false, 18, true, true}, {false, 17, true, true},  {false, 16, true, true},
               {false, 15, true, true}, {false, 14, true, false}, {false, 14, true, false},
               {true, 15, true, true},  {true, 16, true, true},   {true, 17, true, true},
               {true, 18, true, true},  {true, 19, false, true},  {true, 19, false, true}};
  for (const auto& s : steps) {
    if (s.Larger)
      Form->dibLargeMouseDown();
    else
      Form->dibSmallMouseDown();
    EXPECT_EQ(Font().FontSize(), s.Size);
    EXPECT_EQ(Form->dibLarge->Enabled(), s.LargeEnabled) << s.Size;
    EXPECT_EQ(Form->dibSmall->Enabled(), s.SmallEnabled) << s.Size;
  }
  // Through the desktop: any button pressed on the size buttons counts.
  Form->dibSmall->SetEnabled(true);
  Time += 1000;
  Win().Press(Form->dibSmall->Left() + 3, Form->dibSmall->Top() + 3, Time, TMouseButton::mbRight);
  Win().Release(Form->dibSmall->Left() + 3, Form->dibSmall->Top() + 3, Time + 5,
                TMouseButton::mbRight);
  EXPECT_EQ(Font().FontSize(), 18);
}

TEST_F(Navigation, MarkerPlacement) {
  StartWithSample();
  TOrbBaseControl* track = Form->dibBottomBorder;
  TOrbBaseControl* marker = Form->dibProgress;
  const int left = track->Left();
  const int span = track->Width() - marker->Width();
  const int32_t last = Form->LastView();
  ASSERT_GT(last, 4);
  for (int32_t page : {0, 2, last / 2 / 2 * 2, last}) {
    Form->GoToPage(page);
    EXPECT_EQ(marker->Left(), left + int(int64_t(span) * page / last)) << "page " << page;
  }
}

TEST_F(Navigation, DraggingTheMarker) {
  StartWithSample();
  TOrbBaseControl* track = Form->dibBottomBorder;
  TOrbBaseControl* marker = Form->dibProgress;
  const int trackLeft = track->Left();
  const int trackRight = trackLeft + track->Width() - marker->Width();
  const int y = marker->Top() + 5;
  int x = marker->Left() + 10;
  Win().Press(x, y, 1000);
  EXPECT_TRUE(Form->Dragging);
  // Half-way: the page follows the marker's place, rounded down to an even view.
  const int mid = (trackLeft + trackRight) / 2;
  Win().Move(x + (mid - marker->Left()), y);
  const int32_t expect =
      int32_t(int64_t(mid - trackLeft) * (Form->PageCount() - 1) / (trackRight - trackLeft)) & ~1;
  EXPECT_EQ(marker->Left(), mid);
  EXPECT_EQ(Form->CurrentPage(), expect);
  // Far beyond the right end: the marker stops there and the last view is shown.
  Win().Move(x + 5000, y);
  EXPECT_EQ(marker->Left(), trackRight);
  EXPECT_EQ(Form->CurrentPage(), Form->LastView());
  Win().Release(x + 5000, y, 1100);
  EXPECT_FALSE(Form->Dragging);
  EXPECT_EQ(marker->Left(), trackRight);
  // A drag step lets go of any held place.
  Form->HoldAnchor();
  Win().Press(trackRight + 5, y, 3000);
  Win().Move(trackLeft - 100, y);
  EXPECT_EQ(Form->Anchor().Text, nullptr);
  EXPECT_EQ(marker->Left(), trackLeft);
  EXPECT_EQ(Form->CurrentPage(), 0);
  Win().Release(trackLeft - 100, y, 3100);
}

TEST_F(Navigation, MarkerOfAOneViewBookReturnsLeft) {
  OpenLines(15);
  TOrbBaseControl* marker = Form->dibProgress;
  const int trackLeft = Form->dibBottomBorder->Left();
  EXPECT_EQ(marker->Left(), trackLeft);
  const int y = marker->Top() + 5;
  Win().Press(marker->Left() + 5, y, 1000);
  Win().Move(marker->Left() + 205, y);
  EXPECT_EQ(marker->Left(), trackLeft + 200) << "the marker moves";
  EXPECT_EQ(Form->CurrentPage(), 0) << "the view does not";
  Win().Release(marker->Left() + 5, y, 1100);
  EXPECT_EQ(marker->Left(), trackLeft);
}

TEST_F(Navigation, PageNumberOnTheMarker) {
  OpenLines(11 * 130);
  Form->dibOnePageClick();
  Form->GoToPage(122);  // page 123: three digits, 24 pixels, centred on the 46-pixel marker
  Win().PaintPending();
  TOrbDIB32& buf = Form->Buffer();
  const TOrbDIB32& skin = Form->dcSkin->Image();
  const int x0 = Form->dibProgress->Left() + (46 - 24) / 2;
  const int y0 = Form->dibProgress->Top() + 3;
  const int digits[3] = {1, 2, 3};
  for (int d = 0; d < 3; ++d)
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 8; ++x)
        ASSERT_EQ(buf.ScanLine(y0 + y)[x0 + 8 * d + x],
                  skin.ScanLine(49 + y)[105 + 8 * digits[d] + x])
            << "digit " << d << " at " << x << "," << y;
}

}  // namespace
