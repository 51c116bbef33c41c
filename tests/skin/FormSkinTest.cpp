// The skinned window: frame zones and cursors, resizing with the minimum size, the order of shape
// and move, and the frame painting by window state.
#include <gtest/gtest.h>

#include "SkinFixture.h"

namespace {

// The main window's stored frame values: borders 6, offsets (27, 1, 27) on every side.
void UseStoredFrame(TOrbDIBFormSkin& S) {
  S.BorderSize().SetValues(6, 6, 6, 6);
  for (TOrbTriangle* t : {&S.BorderOffsetTop(), &S.BorderOffsetBottom(), &S.BorderOffsetLeft(),
                          &S.BorderOffsetRight()})
    t->SetValues(27, 1, 27);
}

TEST(FormSkin, HitZonesAndCursors) {
  TSkinWindow w(800, 600);
  UseStoredFrame(w.Surface);
  struct {
    int X, Y;
    int Zone;
    TCursorShape Cursor;
  } cases[] = {
      {3, 10, 5, TCursorShape::crSizeNWSE},  // 10 < 6 + 27: the corner zone runs along the edge
      {3, 32, 5, TCursorShape::crSizeNWSE},   {3, 33, 1, TCursorShape::crSizeWE},
      {3, 100, 1, TCursorShape::crSizeWE},    {100, 2, 2, TCursorShape::crSizeNS},
      {32, 2, 5, TCursorShape::crSizeNWSE},   {797, 597, 8, TCursorShape::crSizeNWSE},
      {797, 20, 7, TCursorShape::crSizeNESW}, {3, 590, 6, TCursorShape::crSizeNESW},
      {400, 596, 4, TCursorShape::crSizeNS},  {767, 596, 8, TCursorShape::crSizeNWSE},
      {766, 596, 4, TCursorShape::crSizeNS},  {797, 300, 3, TCursorShape::crSizeWE},
  };
  for (const auto& c : cases) {
    w.Window->Move(c.X, c.Y, 1);
    EXPECT_EQ(w.Surface.HitZone(), c.Zone) << c.X << "," << c.Y;
    EXPECT_EQ(w.Window->Cursor(), c.Cursor) << c.X << "," << c.Y;
  }
  // The interior shows the default cursor and keeps the last zone.
  w.Window->Move(400, 300, 1);
  EXPECT_EQ(w.Window->Cursor(), TCursorShape::crDefault);
  EXPECT_EQ(w.Surface.HitZone(), 3);
}

TEST(FormSkin, PressInTheInteriorStartsNoResize) {
  TSkinWindow w(800, 600);
  UseStoredFrame(w.Surface);
  w.Window->Move(400, 300, 1);
  w.Window->Press(400, 300, 2);
  EXPECT_FALSE(w.Surface.Dragging());
  w.Window->Move(450, 350, 3);
  w.Window->Release(450, 350, 4);
  EXPECT_EQ(w.Window->Bounds(), TRect::FromBounds(100, 50, 800, 600));
}

TEST(FormSkin, LeftEdgeStopsAtTheMinimumWidth) {
  TSkinWindow w(620, 500);
  UseStoredFrame(w.Surface);
  w.Window->SetMinSize(600, 450);
  w.Window->Move(2, 200, 1);
  w.Window->Press(2, 200, 2);
  ASSERT_TRUE(w.Surface.Dragging());
  // 50 pixels to the right: the left side moves by 20, the right side stays.
  w.Window->Move(52, 200, 3);
  EXPECT_EQ(w.Window->Bounds(), TRect::FromBounds(120, 50, 600, 500));
  w.Window->Release(32, 200, 4);
  EXPECT_FALSE(w.Surface.Dragging());
}

// Each zone drags its own edges: the same move (30 right, 20 down) from a press in each of the
// eight zones moves the left or right edge, the top or bottom one, or both.
TEST(FormSkin, EachZoneDragsItsOwnEdges) {
  struct {
    int X, Y;
    int Zone;
    TRect Bounds;
  } cases[] = {
      {3, 250, 1, TRect::FromBounds(130, 50, 670, 500)},
      {350, 2, 2, TRect::FromBounds(100, 70, 700, 480)},
      {697, 250, 3, TRect::FromBounds(100, 50, 730, 500)},
      {350, 497, 4, TRect::FromBounds(100, 50, 700, 520)},
      {3, 10, 5, TRect::FromBounds(130, 70, 670, 480)},
      {3, 490, 6, TRect::FromBounds(130, 50, 670, 520)},
      {697, 20, 7, TRect::FromBounds(100, 70, 730, 480)},
      {697, 497, 8, TRect::FromBounds(100, 50, 730, 520)},
  };
  for (const auto& c : cases) {
    TSkinWindow w(700, 500);
    UseStoredFrame(w.Surface);
    w.Window->SetMinSize(600, 450);
    w.Window->Move(c.X, c.Y, 1);
    ASSERT_EQ(w.Surface.HitZone(), c.Zone) << c.X << "," << c.Y;
    w.Window->Press(c.X, c.Y, 2);
    w.Window->Move(c.X + 30, c.Y + 20, 3);
    EXPECT_EQ(w.Window->Bounds(), c.Bounds) << "zone " << c.Zone;
  }
}

TEST(FormSkin, BottomRightCornerStopsAtTheMinimumSize) {
  TSkinWindow w(700, 500);
  UseStoredFrame(w.Surface);
  w.Window->SetMinSize(600, 450);
  w.Window->Move(697, 497, 1);
  w.Window->Press(697, 497, 2);
  w.Window->Move(400, 300, 3);
  EXPECT_EQ(w.Window->Bounds(), TRect::FromBounds(100, 50, 600, 450));
  // Every step starts from the press: moving back grows the window again, without drift.
  w.Window->Move(697 + 10, 497 + 5, 4);
  EXPECT_EQ(w.Window->Bounds(), TRect::FromBounds(100, 50, 710, 505));
}

TEST(FormSkin, ShapeComesFirstWhenTheWindowGrowsOutwards) {
  TSkinWindow w(700, 500);
  UseStoredFrame(w.Surface);
  w.Window->SetMinSize(600, 450);
  w.Surface.OnGetFormRgn = [](TOrbDIBFormSkin*, std::optional<TRegion>& R, int W, int H) {
    R = TRegion::RoundRect(0, 0, W, H, 16, 16);
  };
  auto order = [&] {
    std::vector<std::string> r;
    for (const std::string& c : w.Platform.Calls)
      if (c.rfind("SetBounds", 0) == 0 || c.rfind("SetRegion", 0) == 0) r.push_back(c.substr(0, 9));
    w.Platform.Calls.clear();
    return r;
  };
  w.Window->Move(2, 200, 1);
  w.Window->Press(2, 200, 2);
  w.Platform.Calls.clear();
  w.Window->Move(-8, 200, 3);  // left edge outwards: shape first
  EXPECT_EQ(order(), (std::vector<std::string>{"SetRegion", "SetBounds"}));
  w.Window->Move(12, 200, 4);  // inwards: move first
  EXPECT_EQ(order(), (std::vector<std::string>{"SetBounds", "SetRegion"}));
  w.Window->Move(12, 200, 5);  // the window moved under the pointer: inwards again
  EXPECT_EQ(order(), (std::vector<std::string>{"SetBounds", "SetRegion"}));
  // The region asked for is one pixel wider and higher than the window.
  EXPECT_EQ(w.Window->Region().Rects().back().Bottom, 501);
}

TEST(FormSkin, RegionHandlerThatGivesNothingKeepsTheShape) {
  TSkinWindow w;
  w.Surface.OnGetFormRgn = [](TOrbDIBFormSkin*, std::optional<TRegion>& R, int W, int H) {
    R = TRegion::Rect(0, 0, W, H);
  };
  w.Surface.UpdateFormRegion(65, 41);
  EXPECT_EQ(w.Window->Region(), TRegion::Rect(0, 0, 65, 41));
  w.Surface.OnGetFormRgn = [](TOrbDIBFormSkin*, std::optional<TRegion>&, int, int) {};
  w.Surface.UpdateFormRegion(30, 30);
  EXPECT_EQ(w.Window->Region(), TRegion::Rect(0, 0, 65, 41));
}

TEST(FormSkin, FrameOnlyInTheNormalState) {
  TSkinWindow w(24, 16);
  w.UseSyntheticFrame();
  w.Surface.DiscardBuffer();
  w.Window->Expose({0, 0, 24, 16});
  EXPECT_EQ(CharOf(w.Surface.Buffer().Bits()[0], kSkinAlphabet), 'A');
  w.Window->SetState(TWindowState::wsMaximized);
  w.Surface.DiscardBuffer();
  w.Window->Expose({0, 0, 24, 16});
  EXPECT_EQ(CharOf(w.Surface.Buffer().Bits()[0], kSkinAlphabet), '.');
}

TEST(RoundRegion, CornersAreCutSymmetrically) {
  const TRegion r = TRegion::RoundRect(0, 0, 101, 61, 16, 16);
  EXPECT_FALSE(r.Contains(0, 0));
  EXPECT_FALSE(r.Contains(100, 60));
  EXPECT_TRUE(r.Contains(50, 0));
  EXPECT_TRUE(r.Contains(0, 30));
  EXPECT_TRUE(r.Contains(8, 8));
  for (int y = 0; y < 61; ++y)
    for (int x = 0; x < 101; ++x) {
      ASSERT_EQ(r.Contains(x, y), r.Contains(100 - x, y)) << x << "," << y;
      ASSERT_EQ(r.Contains(x, y), r.Contains(x, 60 - y)) << x << "," << y;
    }
  EXPECT_EQ(TRegion::RoundRect(0, 0, 10, 10, 0, 0), TRegion::Rect(0, 0, 10, 10));
  EXPECT_TRUE(TRegion::RoundRect(0, 0, 0, 10, 16, 16).Rects().empty());
}

}  // namespace
