// Small pixel goldens of the skinned surface, written as text: one character per pixel (see
// SkinFixture.h for the synthetic skin and its alphabet). To re-record them after an intended
// change, run the test with TAV_UPDATE_GOLDEN=1 (see golden/README.md) and review the diff.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "SkinFixture.h"

namespace {

std::string GoldenPath(const std::string& Name) {
  return std::string(TAV_SOURCE_DIR) + "/tests/skin/golden/" + Name;
}

std::string Join(const std::vector<std::string>& Rows) {
  std::string s;
  for (const std::string& r : Rows) s += r + "\n";
  return s;
}

// Compares Picture with the golden file, or writes the file when re-recording.
void CheckGolden(const std::string& Name, const std::string& Picture) {
  const std::string path = GoldenPath(Name);
  if (const char* u = std::getenv("TAV_UPDATE_GOLDEN"); u && *u == '1') {
    std::ofstream(path, std::ios::binary) << Picture;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "missing golden " << path << " (record it with TAV_UPDATE_GOLDEN=1)";
  std::stringstream want;
  want << in.rdbuf();
  EXPECT_EQ(Picture, want.str()) << "golden " << Name << " differs; got:\n" << Picture;
}

std::string Screen(TSkinWindow& W) {
  const TOrbDIB32& b = W.Surface.Buffer();
  // What the window shows must be what the buffer holds.
  for (int i = 0; i < b.Width() * b.Height(); ++i)
    if ((W.Window->Screen()[i] | 0xFF000000u) != (b.Bits()[i] | 0xFF000000u)) {
      ADD_FAILURE() << "screen and buffer differ at pixel " << i;
      break;
    }
  return Join(ReadText(b, 0, 0, b.Width(), b.Height(), kSkinAlphabet));
}

TEST(SkinGolden, FrameOfTheWindow) {
  TSkinWindow w(24, 14);
  w.UseSyntheticFrame();
  w.Surface.DiscardBuffer();
  w.Window->Expose({0, 0, 24, 14});
  CheckGolden("frame.txt", Screen(w));
}

TEST(SkinGolden, StretchPiecesInBothDirections) {
  TSkinWindow w(24, 14);
  w.UseSyntheticFrame();
  TOrbDIBStretchControl h, v;
  w.Place(h, 3, 3, 13, 3);
  h.DIBRect().SetValues(16, 0, 5, 3);
  h.DIBOffset().SetValues(2, 1, 2);
  h.SetDIBCapsule(&w.Capsule);
  w.Place(v, 18, 3, 3, 9);
  v.SetDirection(sdVertical);
  v.DIBRect().SetValues(16, 4, 3, 5);
  v.DIBOffset().SetValues(2, 1, 2);
  v.SetDIBCapsule(&w.Capsule);
  w.Window->PaintPending();
  // Once more through the ordinary, clipped transfer (the first one followed the size change).
  h.Invalidate();
  v.Invalidate();
  w.Window->PaintPending();
  CheckGolden("stretch.txt", Screen(w));
}

TEST(SkinGolden, ButtonInEachState) {
  std::string all;
  const char* names[] = {"rest", "hover", "pressed", "disabled"};
  for (int state = 0; state < 4; ++state) {
    TSkinWindow w(12, 12);
    w.UseSyntheticFrame();
    TOrbDIBButton b;
    SetUpButton(b, w, 4, 4);
    b.SetClickType(ctDownUp);
    if (state >= 1) w.Window->Move(5, 5, 10);
    if (state == 2) w.Window->Press(5, 5, 20);
    if (state == 3) b.SetEnabled(false);
    while (!w.Window->PendingRepaints().empty()) w.Window->PaintPending();
    all += std::string("# ") + names[state] + "\n" + Screen(w);
  }
  CheckGolden("button.txt", all);
}

TEST(SkinGolden, OutOfRangeFramesReadNothingOutsideTheSkin) {
  TSkinWindow w(16, 9);
  w.UseSyntheticFrame();
  w.Surface.DiscardBuffer();
  w.Window->Expose({0, 0, 16, 9});  // the surface alone: background inside the frame
  TOrbDIBButton b;
  SetUpButton(b, w, 3, 3);
  b.SetEnabledIndex(7);  // beyond the four frames: no skin is drawn, the area keeps the background
  TOrbDIBControl c;
  SetUpControl(c, w, 9, 3, 46, 14);  // reaches past the skin's right and bottom edges
  w.Surface.DiscardBuffer();
  w.Window->Expose({0, 0, 16, 9});
  while (!w.Window->PendingRepaints().empty()) w.Window->PaintPending();
  const auto rows = ReadText(w.Surface.Buffer(), 0, 0, 16, 9, kSkinAlphabet);
  // The surface does not paint under its controls, so the button's area keeps what it held; c shows
  // the 2 x 2 corner of the skin it could reach and the background elsewhere.
  for (int y = 3; y < 6; ++y) EXPECT_EQ(rows[y].substr(3, 4), "....") << y;
  EXPECT_EQ(rows[3].substr(9, 4), "**..");
  EXPECT_EQ(rows[4].substr(9, 4), "**..");
  EXPECT_EQ(rows[5].substr(9, 4), "....");
}

TEST(SkinGolden, PageAreaIsFilledWithTheSurfaceColourBeforeItsPaint) {
  TSkinWindow w(12, 8);
  TOrbDIBPaintControl page;
  w.Place(page, 2, 2, 6, 4);
  page.SetDefaultDrawing(false);
  bool filled = false;
  page.OnPaint = [&](TOrbBaseControl*, TOrbDC*) {
    filled = w.Surface.Buffer().Bits()[3 * 12 + 4] == RGBToPixel(kBackground);
    w.Surface.Buffer().FillBlock(4, 3, 1, 1, PixelOf('Z'));
  };
  w.Window->PaintPending();
  EXPECT_TRUE(filled);
  // A new page colour reaches the page at its next paint, through the colour change.
  w.Surface.SetColor(0x00004E00);
  w.Window->PaintPending();
  EXPECT_EQ(w.Surface.Buffer().Bits()[2 * 12 + 2], RGBToPixel(0x00004E00));
  EXPECT_EQ(CharOf(w.Surface.Buffer().Bits()[3 * 12 + 4], kSkinAlphabet), 'Z');
}

TEST(SkinGolden, BackgroundIsNotRenderedUnderCoveringControls) {
  TSkinWindow w(16, 8);
  TOrbDIBControl c;
  SetUpControl(c, w, 4, 2);
  int buffers = 0;
  w.Surface.OnPaintBuffer() = [&](TOrbBaseControl*, TOrbDIB32&) { ++buffers; };
  w.Window->PaintPending();
  // Mark a pixel under the control, then change the page colour without a repaint of the rest:
  // an invalidation of the control alone repaints only its rectangle, all covered by it.
  w.Surface.Buffer().FillBlock(0, 0, 1, 1, PixelOf('Q'));
  c.Invalidate();
  buffers = 0;
  w.Window->PaintPending();
  EXPECT_EQ(buffers, 1);                 // OnPaintBuffer still runs
  EXPECT_TRUE(w.Surface.BufferReady());  // and the buffer counts as ready
  EXPECT_EQ(CharOf(w.Surface.Buffer().Bits()[0], kSkinAlphabet), 'Q');  // outside the area: kept
}

TEST(SkinGolden, PaintBoxStartsEmpty) {
  TOrbCustomDIBPaintBox box;
  EXPECT_EQ(box.Width(), 192);
  EXPECT_EQ(box.Height(), 192);
  EXPECT_TRUE(box.Buffer().Empty());
  box.Loaded();
  EXPECT_EQ(box.Buffer().Width(), 192);
  TOrbDIBSurface s;
  TOrbDIBCapsule cap;
  s.SetDIBCapsule(&cap);
  s.WMPaint({0, 0, 0, 0});
  EXPECT_TRUE(s.BufferReady());
  s.SetDIBCapsule(&cap);  // the same holder again: the buffer stays
  EXPECT_TRUE(s.BufferReady());
  s.SetColor(0x123456);  // a colour alone does not discard it either
  EXPECT_TRUE(s.BufferReady());
}

}  // namespace
