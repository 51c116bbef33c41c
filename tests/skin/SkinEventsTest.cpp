// Mouse sequences through the fake platform: which events fire in which order, which frame a
// button shows, and which repaints are asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinFixture.h"

namespace {

// Records every event of the controls it is attached to as "name:Event" lines.
struct TEventLog {
  std::vector<std::string> Lines;

  void Attach(TOrbControl& C, const std::string& Name) {
    C.OnClick = [this, Name](TOrbBaseControl*) { Lines.push_back(Name + ":Click"); };
    C.OnDblClick = [this, Name](TOrbBaseControl*) { Lines.push_back(Name + ":DblClick"); };
    C.OnMouseDown = [this, Name](TOrbBaseControl*, TMouseButton, TShiftState S, int, int) {
      Lines.push_back(Name + ((S & ssDouble) ? ":DownDouble" : ":Down"));
    };
    C.OnMouseUp = [this, Name](TOrbBaseControl*, TMouseButton, TShiftState, int, int) {
      Lines.push_back(Name + ":Up");
    };
    C.OnMouseEnter = [this, Name](TOrbBaseControl*) { Lines.push_back(Name + ":Enter"); };
    C.OnMouseLeave = [this, Name](TOrbBaseControl*) { Lines.push_back(Name + ":Leave"); };
  }
  std::vector<std::string> Take() { return std::exchange(Lines, {}); }
};

using Lines = std::vector<std::string>;

// A step of a mouse script on a window with button "b" at (10, 10, 4, 3); "in" is (11, 11) on the
// button, "out" is (30, 30) on the bare surface.
enum class TStep { MoveIn, MoveOut, PressIn, PressOut, ReleaseIn, ReleaseOut };

struct TButtonCase {
  const char* Name;
  TClickType Type;
  std::vector<TStep> Steps;
  std::vector<int> Frames;  // the frame shown after each step (after the pending paints)
  Lines Events;             // all events of the script
};

void PrintTo(const TButtonCase& C, std::ostream* Os) {
  *Os << C.Name;
}

class ButtonScript : public ::testing::TestWithParam<TButtonCase> {};

TEST_P(ButtonScript, FramesAndEvents) {
  const TButtonCase& tc = GetParam();
  TSkinWindow w;
  TOrbDIBButton b;
  SetUpButton(b, w, 10, 10);
  b.SetClickType(tc.Type);
  TEventLog log;
  log.Attach(b, "b");
  w.Window->PaintPending();
  std::uint64_t t = 1000;
  std::vector<int> frames;
  for (TStep s : tc.Steps) {
    t += 1000;  // far apart: no double clicks here
    const int at = s == TStep::MoveIn || s == TStep::PressIn || s == TStep::ReleaseIn ? 11 : 30;
    if (s == TStep::MoveIn || s == TStep::MoveOut)
      w.Window->Move(at, at, t);
    else if (s == TStep::PressIn || s == TStep::PressOut)
      w.Window->Press(at, at, t);
    else
      w.Window->Release(at, at, t);
    // The frame follows through a repaint (and the extra one a frame change asks for).
    while (!w.Window->PendingRepaints().empty()) w.Window->PaintPending();
    frames.push_back(b.FrameIndex());
    // The screen shows the frame too: its top-left pixel is '#' and the next one is the digit.
    EXPECT_EQ(CharOf(w.Window->Screen()[10 * 64 + 11], kSkinAlphabet),
              static_cast<char>('0' + b.FrameIndex()));
  }
  EXPECT_EQ(frames, tc.Frames);
  EXPECT_EQ(log.Take(), tc.Events);
}

using S = TStep;
INSTANTIATE_TEST_SUITE_P(
    Sequences, ButtonScript,
    ::testing::Values(
        TButtonCase{
            "HoverAndLeave", ctDownUp, {S::MoveIn, S::MoveOut}, {1, 0}, {"b:Enter", "b:Leave"}},
        TButtonCase{"ClickDownUp",
                    ctDownUp,
                    {S::MoveIn, S::PressIn, S::ReleaseIn},
                    {1, 2, 1},
                    {"b:Enter", "b:Down", "b:Click", "b:Up"}},
        TButtonCase{"ClickDown",
                    ctDown,
                    {S::MoveIn, S::PressIn, S::ReleaseIn},
                    {1, 2, 1},
                    {"b:Enter", "b:Down", "b:Click", "b:Up"}},
        // Press, move off, release outside: pressed -> at rest -> at rest, and no click.
        TButtonCase{"ReleaseOutsideDownUp",
                    ctDownUp,
                    {S::MoveIn, S::PressIn, S::MoveOut, S::ReleaseOut},
                    {1, 2, 0, 0},
                    {"b:Enter", "b:Down", "b:Leave", "b:Up"}},
        // With ctDown the click has fired at the press already.
        TButtonCase{"ReleaseOutsideDown",
                    ctDown,
                    {S::MoveIn, S::PressIn, S::MoveOut, S::ReleaseOut},
                    {1, 2, 0, 0},
                    {"b:Enter", "b:Down", "b:Click", "b:Leave", "b:Up"}},
        // Press, move off, move back, release: pressed -> rest -> pressed -> hover, one click.
        TButtonCase{"LeaveAndReturn",
                    ctDownUp,
                    {S::MoveIn, S::PressIn, S::MoveOut, S::MoveIn, S::ReleaseIn},
                    {1, 2, 0, 2, 1},
                    {"b:Enter", "b:Down", "b:Leave", "b:Enter", "b:Click", "b:Up"}},
        // A press on the surface that is released on the button gives the button no click, and the
        // button learns that the mouse is over it only when the capture ends.
        TButtonCase{"PressElsewhere",
                    ctDownUp,
                    {S::PressOut, S::MoveIn, S::ReleaseIn},
                    {0, 0, 1},
                    {"b:Enter"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(SkinEvents, DoubleClickOnButtonReplacesTheSecondPress) {
  TSkinWindow w;
  w.Platform.DoubleClickMs = 400;
  TOrbDIBButton b;
  SetUpButton(b, w, 10, 10);
  b.SetClickType(ctDown);
  TEventLog log;
  log.Attach(b, "b");
  w.Window->Move(11, 11, 100);
  log.Take();
  std::vector<int> frames;
  auto settle = [&] {
    while (!w.Window->PendingRepaints().empty()) w.Window->PaintPending();
    frames.push_back(b.FrameIndex());
  };
  w.Window->Press(11, 11, 1000);
  settle();
  w.Window->Release(11, 11, 1050);
  settle();
  w.Window->Press(12, 11, 1200);  // within the interval and the distance
  settle();
  w.Window->Release(12, 11, 1250);
  settle();
  // The second press shows no pressed frame: the double click does not set the pressed flag.
  EXPECT_EQ(frames, (std::vector<int>{2, 1, 1, 1}));
  EXPECT_EQ(log.Take(), (Lines{"b:Down", "b:Click", "b:Up", "b:DblClick", "b:DownDouble", "b:Up"}));

  // A third quick press starts a new pair: a plain press again.
  w.Window->Press(12, 11, 1300);
  w.Window->Release(12, 11, 1350);
  EXPECT_EQ(log.Take(), (Lines{"b:Down", "b:Click", "b:Up"}));
}

TEST(SkinEvents, DoubleClickNeedsTimeAndDistance) {
  struct {
    int DX;
    std::uint64_t Gap;
    bool Double;
  } cases[] = {{0, 399, true}, {0, 400, false}, {4, 100, true}, {5, 100, false}};
  for (const auto& c : cases) {
    TSkinWindow w;
    w.Platform.DoubleClickMs = 400;
    w.Platform.DoubleClickPx = 4;
    TOrbDIBButton b;
    SetUpButton(b, w, 10, 10);
    b.SetBounds(10, 10, 20, 10);
    int dbl = 0;
    b.OnDblClick = [&](TOrbBaseControl*) { ++dbl; };
    w.Window->Press(11, 11, 5000);
    w.Window->Release(11, 11, 5010);
    w.Window->Press(11 + c.DX, 11, 5000 + c.Gap);
    w.Window->Release(11 + c.DX, 11, 5000 + c.Gap + 10);
    EXPECT_EQ(dbl, c.Double ? 1 : 0) << "dx " << c.DX << " gap " << c.Gap;
  }
}

TEST(SkinEvents, PaintControlCountsEveryClick) {
  TSkinWindow w;
  TOrbDIBPaintControl page;
  w.Place(page, 5, 5, 30, 20);
  TEventLog log;
  log.Attach(page, "p");
  w.Window->Move(10, 10, 900);
  w.Window->Press(10, 10, 1000);
  w.Window->Release(10, 10, 1050);
  w.Window->Press(10, 10, 1100);
  w.Window->Release(10, 10, 1150);
  EXPECT_EQ(log.Take(),
            (Lines{"p:Enter", "p:Down", "p:Click", "p:Up", "p:Down", "p:Click", "p:Up"}));
}

TEST(SkinEvents, TopmostChildGetsThePointerAndDisabledOnesLetItThrough) {
  TSkinWindow w;
  TOrbDIBControl under, over;
  under.SetParent(&w.Surface);
  over.SetParent(&w.Surface);  // created later: on top
  under.SetBounds(0, 0, 20, 20);
  over.SetBounds(10, 10, 20, 20);
  TEventLog log;
  log.Attach(under, "under");
  log.Attach(over, "over");
  w.Window->Move(15, 15, 900);
  w.Window->Press(15, 15, 1000);
  w.Window->Release(15, 15, 1010);
  EXPECT_EQ(log.Take(), (Lines{"over:Enter", "over:Down", "over:Click", "over:Up"}));

  // A disabled control takes no presses (they go to what lies beneath) and fires no enter or leave.
  over.SetEnabled(false);
  w.Window->Move(5, 5, 2000);
  w.Window->Move(15, 15, 2010);
  w.Window->Press(15, 15, 3000);
  w.Window->Release(15, 15, 3010);
  w.Window->Move(40, 40, 3020);
  EXPECT_EQ(log.Take(),
            (Lines{"under:Enter", "under:Leave", "under:Down", "under:Click", "under:Up"}));
}

TEST(SkinEvents, DisabledButtonTracksTheMouseAndShowsHoverWhenEnabledAgain) {
  TSkinWindow w;
  TOrbDIBButton b;
  SetUpButton(b, w, 10, 10);
  b.SetEnabled(false);
  w.Window->PaintPending();
  EXPECT_EQ(b.FrameIndex(), 3);
  w.Window->Move(11, 11, 100);
  w.Window->Press(11, 11, 200);
  w.Window->Release(11, 11, 300);
  while (!w.Window->PendingRepaints().empty()) w.Window->PaintPending();
  EXPECT_EQ(b.FrameIndex(), 3);
  EXPECT_TRUE(b.MouseInside());
  EXPECT_FALSE(b.MouseDown());
  b.SetEnabled(true);
  while (!w.Window->PendingRepaints().empty()) w.Window->PaintPending();
  EXPECT_EQ(b.FrameIndex(), 1);
}

TEST(SkinEvents, ClickHandlerThatDisablesTheButtonLeavesItDisabled) {
  TSkinWindow w;
  TOrbDIBButton b;
  SetUpButton(b, w, 10, 10);
  b.SetClickType(ctDown);
  b.OnClick = [&](TOrbBaseControl*) { b.SetEnabled(false); };
  w.Window->Move(11, 11, 100);
  w.Window->Press(11, 11, 200);
  while (!w.Window->PendingRepaints().empty()) w.Window->PaintPending();
  EXPECT_EQ(b.FrameIndex(), 3);
  w.Window->Release(11, 11, 300);  // the capture still brings the release to the button
  EXPECT_FALSE(b.MouseDown());
  EXPECT_FALSE(w.Surface.CaptureControl());
}

TEST(SkinEvents, CaptureHoldsFromPressToRelease) {
  TSkinWindow w;
  TOrbDIBButton a, b;
  SetUpButton(a, w, 10, 10);
  SetUpButton(b, w, 20, 10);
  TEventLog log;
  log.Attach(a, "a");
  log.Attach(b, "b");
  w.Window->Move(11, 11, 50);
  int moves = 0;
  a.OnMouseMove = [&](TOrbBaseControl*, TShiftState, int X, int) {
    ++moves;
    EXPECT_EQ(X, 21 - 10);  // in a's coordinates, although the pointer is over b
  };
  w.Window->Press(11, 11, 100);
  EXPECT_TRUE(w.Window->MouseCapture());
  w.Window->Move(21, 11, 200);
  w.Window->Release(21, 11, 300);
  EXPECT_FALSE(w.Window->MouseCapture());
  EXPECT_EQ(moves, 1);
  // b hears nothing while a holds the capture, and its enter comes once the capture ends.
  EXPECT_EQ(log.Take(), (Lines{"a:Enter", "a:Down", "a:Click", "a:Leave", "a:Up", "b:Enter"}));
}

TEST(SkinEvents, LostReleaseEndsTheCaptureAtTheNextPress) {
  TSkinWindow w;
  TOrbDIBButton a, b;
  SetUpButton(a, w, 10, 10);
  SetUpButton(b, w, 20, 10);
  a.SetClickType(ctDown);
  TEventLog log;
  log.Attach(b, "b");
  w.Window->Move(11, 11, 100);
  w.Window->Press(11, 11, 200);
  ASSERT_EQ(w.Surface.CaptureControl(), &a);
  // The release went to a dialog that a's click opened; the next press, with no other button
  // held, belongs to whatever lies under it.
  w.Window->Move(21, 11, 300);
  w.Window->Press(21, 11, 5000);
  w.Window->Release(21, 11, 5100);
  EXPECT_EQ(log.Take(), (Lines{"b:Enter", "b:Down", "b:Click", "b:Up"}));
  EXPECT_EQ(w.Surface.CaptureControl(), nullptr);
}

TEST(SkinEvents, HidingTheControlUnderThePointerMovesTheHover) {
  TSkinWindow w;
  TOrbDIBButton b;
  SetUpButton(b, w, 10, 10);
  TEventLog log;
  log.Attach(b, "b");
  w.Window->Move(11, 11, 100);
  b.SetVisible(false);
  EXPECT_FALSE(b.MouseInside());
  EXPECT_EQ(w.Surface.MouseControl(), &w.Surface);
  b.SetVisible(true);
  EXPECT_TRUE(b.MouseInside());
  EXPECT_EQ(log.Take(), (Lines{"b:Enter", "b:Leave", "b:Enter"}));
}

TEST(SkinEvents, RightClickShowsThePopupOfTheControlOrItsParent) {
  TSkinWindow w;
  TOrbDIBPaintControl page;
  w.Place(page, 5, 5, 20, 20);
  TPlatformMenu menu;
  menu.Items.emplace_back();
  menu.Items[0].Caption = "one";
  menu.Items[0].Tag = 7;
  int picked = -1;
  menu.Items[0].OnClick = [&](const TPlatformMenuItem& I) { picked = I.Tag; };
  w.Platform.MenuChoice = [](const TPlatformMenu& M) { return &M.Items[0]; };

  page.SetPopupMenu(&menu);
  std::vector<std::string> downs;
  page.OnMouseDown = [&](TOrbBaseControl*, TMouseButton B, TShiftState, int, int) {
    downs.push_back(B == TMouseButton::mbRight ? "right" : "left");
  };
  w.Window->Press(10, 10, 100, TMouseButton::mbRight);
  EXPECT_EQ(picked, -1);  // nothing at the press
  w.Window->Release(10, 10, 150, TMouseButton::mbRight);
  EXPECT_EQ(picked, 7);
  EXPECT_EQ(downs, (std::vector<std::string>{"right"}));
  EXPECT_EQ(w.Platform.Calls.back(), "PopupMenu 110,60");

  // Outside the page nothing has a menu until the surface gets one.
  w.Platform.Calls.clear();
  w.Window->Press(40, 30, 1000, TMouseButton::mbRight);
  w.Window->Release(40, 30, 1050, TMouseButton::mbRight);
  EXPECT_TRUE(w.Platform.Calls.empty());
  w.Surface.SetPopupMenu(&menu);
  page.SetPopupMenu(nullptr);
  w.Window->Press(10, 10, 2000, TMouseButton::mbRight);
  w.Window->Release(10, 10, 2050, TMouseButton::mbRight);
  EXPECT_EQ(w.Platform.Calls.back(), "PopupMenu 110,60");
}

TEST(SkinEvents, HintsFollowShowHintAndIncludeDisabledControls) {
  TSkinWindow w;
  TOrbDIBButton b;
  SetUpButton(b, w, 10, 10);
  b.SetHint("책 열기");
  TRect area;
  EXPECT_EQ(w.Surface.HintAt({11, 11}, area), "");  // the surface does not show hints yet
  w.Surface.SetShowHint(true);
  EXPECT_EQ(w.Surface.HintAt({11, 11}, area), "책 열기");
  EXPECT_EQ(area, (TRect{10, 10, 14, 13}));
  b.SetEnabled(false);
  EXPECT_EQ(w.Surface.HintAt({11, 11}, area), "책 열기");
  EXPECT_EQ(w.Surface.HintAt({40, 30}, area), "");
  b.SetShowHint(false);
  EXPECT_EQ(w.Surface.HintAt({11, 11}, area), "");
}

TEST(SkinEvents, CursorIsTheOneOfTheControlUnderThePointer) {
  TSkinWindow w(80, 60);
  TOrbDIBButton b;
  SetUpButton(b, w, 1, 20);  // covers part of the left frame zone
  w.Window->Move(3, 3, 100);
  EXPECT_EQ(w.Window->Cursor(), TCursorShape::crSizeNWSE);
  w.Window->Move(2, 21, 200);  // on the button: its own cursor
  EXPECT_EQ(w.Window->Cursor(), TCursorShape::crDefault);
  w.Window->Move(3, 40, 300);
  EXPECT_EQ(w.Window->Cursor(), TCursorShape::crSizeWE);
}

// ---- Repaint requests and the drawn flag ----

TEST(SkinRepaints, IndexSettersRepaintOnlyOnChange) {
  TSkinWindow w;
  TOrbDIBButton b;
  SetUpButton(b, w, 10, 10);
  w.Window->PaintPending();
  w.TakeRepaints();
  b.SetScanedIndex(1);  // unchanged
  b.SetDefaultDrawing(true);
  EXPECT_TRUE(w.TakeRepaints().empty());
  EXPECT_TRUE(b.Drawn());
  b.SetScanedIndex(2);
  EXPECT_EQ(w.TakeRepaints(), (Lines{"Repaint 10,10,14,13"}));
  EXPECT_FALSE(b.Drawn());
}

TEST(SkinRepaints, FrameCountDirectionAndOffsetWaitForTheNextRepaint) {
  TSkinWindow w;
  TOrbDIBStretchControl s;
  w.Place(s, 10, 10, 12, 3);
  s.SetDIBCapsule(&w.Capsule);
  w.Window->PaintPending();
  w.TakeRepaints();
  s.SetFrameCount(3);
  s.SetDirection(sdVertical);
  s.DIBOffset().SetValues(2, 1, 2);
  EXPECT_TRUE(w.TakeRepaints().empty());
  EXPECT_FALSE(s.Drawn());
  s.DIBRect().SetLeft(16);
  EXPECT_EQ(w.TakeRepaints(), (Lines{"Repaint 10,10,22,13"}));
}

TEST(SkinRepaints, BatchUpdateHoldsTheRequestButNotTheFlags) {
  TSkinWindow w;
  TOrbDIBButton b;
  SetUpButton(b, w, 10, 10);
  w.Window->PaintPending();
  b.SetBatchUpdate(true);  // a change itself, already held back
  w.Window->PaintPending();
  w.TakeRepaints();
  b.SetEnabledIndex(1);
  EXPECT_TRUE(w.TakeRepaints().empty());
  EXPECT_FALSE(b.Drawn());
  EXPECT_FALSE(w.Surface.BufferReady());
  // The screen keeps the old frame until the area is painted for another reason.
  EXPECT_EQ(CharOf(w.Window->Screen()[10 * 64 + 11], kSkinAlphabet), '0');
  w.Window->Expose({0, 0, 64, 40});
  EXPECT_EQ(CharOf(w.Window->Screen()[10 * 64 + 11], kSkinAlphabet), '1');
}

TEST(SkinRepaints, RepaintWithNothingChangedDrawsNoSkin) {
  TSkinWindow w;
  TOrbDIBControl c;
  SetUpControl(c, w, 10, 10);
  int paints = 0;
  c.OnPaint = [&](TOrbBaseControl*, TOrbDC* DC) {
    ++paints;
    ASSERT_NE(DC, nullptr);
    EXPECT_EQ(DC->Origin(), (TPoint{10, 10}));
  };
  w.Window->PaintPending();
  EXPECT_EQ(paints, 1);
  w.Window->Expose({0, 0, 64, 40});
  w.Window->Expose({0, 0, 64, 40});
  EXPECT_EQ(paints, 1);
  c.Invalidate();
  w.Window->PaintPending();
  EXPECT_EQ(paints, 2);
}

TEST(SkinRepaints, SizeChangeOfTheSurfaceRedrawsEveryControl) {
  TSkinWindow w;
  TOrbDIBButton a, b;
  SetUpButton(a, w, 10, 10);
  SetUpButton(b, w, 20, 10);
  w.Window->PaintPending();
  ASSERT_TRUE(a.Drawn() && b.Drawn());
  w.Window->DesktopResize(100, 50, 70, 40);
  EXPECT_FALSE(a.Drawn());
  EXPECT_FALSE(b.Drawn());
  EXPECT_EQ(w.Surface.Buffer().Width(), 70);
  w.Window->PaintPending();
  EXPECT_TRUE(a.Drawn() && b.Drawn());
  EXPECT_EQ(CharOf(w.Window->Screen()[10 * 70 + 21], kSkinAlphabet), '0');
}

TEST(SkinRepaints, SetPositionMovesNothingOnScreenUntilRepainted) {
  TSkinWindow w;
  TOrbDIBControl c;
  SetUpControl(c, w, 10, 10);
  w.Window->PaintPending();
  w.TakeRepaints();
  c.SetPosition(30, 20);
  EXPECT_TRUE(w.TakeRepaints().empty());
  EXPECT_EQ(CharOf(w.Window->Screen()[10 * 64 + 10], kSkinAlphabet), '#');
}

}  // namespace
