// The image buffer's core: brackets and notifications, sizing, copying with its clipping rules,
// fills and lines, colour conversion and the small published records.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "OrbDIB32.h"

namespace {

// Counts OnChange calls of an image.
struct TChangeCounter {
  int Count = 0;
  // Replaces any existing OnChange. The lambda keeps a pointer to this counter, so the counter has
  // to live as long as the image can still notify.
  explicit TChangeCounter(TThreadPersistent& P) {
    P.OnChange = [this](TThreadPersistent*) { ++Count; };
  }
};

// An image whose pixel (x, y) is Base + y * 256 + x, so every copied pixel tells where it came
// from.
void Number(TOrbDIB32& D, int W, int H, uint32_t Base) {
  D.SetSize(W, H);
  // With W up to 256, each pixel value is unique. With base 0xFF000000, pixel (3, 2) holds
  // 0xFF000203.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) D.ScanLine(y)[x] = Base + static_cast<uint32_t>(y * 256 + x);
}

TEST(ThreadPersistent, BracketsSilenceChangedAndClosingDoesNotFireIt) {
  TOrbDIB32 d;
  TChangeCounter c(d);
  // Outside a bracket, Changed notifies at once.
  d.Changed();
  EXPECT_EQ(c.Count, 1);
  d.BeginUpdate();
  d.BeginUpdate();
  // The Changed inside nested brackets is dropped, not saved for later.
  d.Changed();
  d.EndUpdate();
  d.Changed();
  // Closing the outer bracket does not notify either, so code that changes the image inside a
  // bracket must call Changed after EndUpdate.
  d.EndUpdate();
  EXPECT_EQ(c.Count, 1) << "no OnChange inside a bracket, none when it closes";
  d.Changed();
  EXPECT_EQ(c.Count, 2);
}

TEST(ThreadPersistent, UnpairedEndUpdateFailsLoudlyAndKeepsTheCount) {
  TOrbDIB32 d;
  try {
    // EndUpdate at count 0 must throw EOrbAssertionFailed with exactly this text.
    d.EndUpdate();
    FAIL() << "EndUpdate without BeginUpdate must fail";
  } catch (const EOrbAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "Unpaired TThreadPersistent.EndUpdate");
  }
  // The failed call must not leave the count at -1.
  EXPECT_EQ(d.UpdateCount(), 0);
  d.BeginUpdate();
  d.EndUpdate();
  // A balanced pair leaves the count at 0, so a further EndUpdate fails again.
  EXPECT_THROW(d.EndUpdate(), EOrbAssertionFailed);
}

TEST(OrbDIB32, SetSizeResultsNotificationsAndEmptiness) {
  struct Case {
    int W, H;
    bool Result;
    int W2, H2;
  };
  // From a 4 x 3 image each time.
  const Case cases[] = {
      {4, 3, false, 4, 3},         {5, 3, true, 5, 3},      {1, 1, true, 1, 1},
      {0, 5, false, 0, 0},         {-3, 4, false, 0, 0},    {4, -1, false, 0, 0},
      {70000, 70000, false, 0, 0}, {16385, 2, false, 0, 0},
  };
  // Each case resizes a filled 4 x 3 image. The result is false both when the size is unchanged
  // and when it is refused. Zero, negative and over-large sizes, including a width of 16385 with
  // height 2, empty the image.
  for (const Case& k : cases) {
    TOrbDIB32 d;
    d.SetSize(4, 3);
    d.FillBlock(0, 0, 4, 3, 0xFF112233u);
    TChangeCounter c(d);
    EXPECT_EQ(d.SetSize(k.W, k.H), k.Result) << k.W << " x " << k.H;
    EXPECT_EQ(d.Width(), k.W2);
    EXPECT_EQ(d.Height(), k.H2);
    EXPECT_EQ(d.Empty(), k.W2 == 0);
    EXPECT_EQ(d.Bits() == nullptr, k.W2 == 0);
    const bool same = k.W == 4 && k.H == 3;
    // A refused size still notifies, because the image was emptied. Only an unchanged size stays
    // silent.
    EXPECT_EQ(c.Count, same ? 0 : 1) << "OnChange whenever SetSize acts, also on failure";
    if (same) {
      // Pixel 11 is the last pixel of the 4 x 3 image.
      EXPECT_EQ(d.Bits()[11], 0xFF112233u) << "same size keeps the pixels";
    }
  }
}

// The fourth byte: MakeOpaque sets it inside its rectangle only, clipped to the image, leaving the
// colour bytes alone. A row outside the image is caught by ScanLine in debug builds.
TEST(OrbDIB32, FourthByteAndRowBounds) {
  TOrbDIB32 d;
  ASSERT_TRUE(d.SetSize(5, 4));
  for (int i = 0; i < 5 * 4; ++i) d.Bits()[i] = 0x00102030u + static_cast<uint32_t>(i);
  // Clipped to the 5 x 4 image, the rectangle covers x 3 to 4 and y 0 to 1.
  d.MakeOpaque(TRect{3, -2, 9, 2});
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      const uint32_t colour = 0x00102030u + static_cast<uint32_t>(y * 5 + x);
      const bool inside = x >= 3 && y < 2;
      EXPECT_EQ(d.ScanLine(y)[x], inside ? (colour | 0xFF000000u) : colour) << x << "," << y;
    }
  const TOrbDIB32& c = d;
  // Rows lie top first, with no padding, in one block with a stride equal to the width: row 3 of a
  // 5-wide image starts at 3 * 5 = 15.
  EXPECT_EQ(c.ScanLine(3), c.Bits() + 15);
  // In builds without debug checks, EXPECT_DEBUG_DEATH only runs the statement.
  EXPECT_DEBUG_DEATH(d.ScanLine(4), "");
  EXPECT_DEBUG_DEATH(c.ScanLine(-1), "");
}

TEST(OrbDIB32, AssignFiresExactlyOnce) {
  TOrbDIB32 src;
  Number(src, 5, 4, 0xFF000000u);
  struct Case {
    int W, H;  // size of the target before
    const TOrbDIB32* Source;
    int W2, H2;
  };
  const Case cases[] = {{5, 4, &src, 5, 4},
                        {3, 9, &src, 5, 4},
                        {0, 0, &src, 5, 4},
                        {3, 3, nullptr, 0, 0},
                        {0, 0, nullptr, 0, 0}};
  // Every Assign notifies once: to the same size, to another size, and from nullptr, which empties
  // the target. No update bracket is left open afterwards.
  for (const Case& k : cases) {
    TOrbDIB32 d;
    d.SetSize(k.W, k.H);
    TChangeCounter c(d);
    d.Assign(k.Source);
    EXPECT_EQ(c.Count, 1);
    EXPECT_EQ(d.Width(), k.W2);
    EXPECT_EQ(d.Height(), k.H2);
    if (k.Source) {
      EXPECT_EQ(d.ScanLine(3)[4], src.ScanLine(3)[4]);
    }
    EXPECT_EQ(d.UpdateCount(), 0);
  }
}

TEST(OrbDIB32, CopyBlockClipsOnEverySide) {
  TOrbDIB32 src;
  Number(src, 6, 5, 0xFF000000u);
  // Dst is Rect(left, top, width, height). The copy is clipped to both images. In "left edge of
  // the target", Rect(-5, 0, 7, 2) is cut to x 0 to 1 by the target, while the 6-wide source
  // reaches only x -5 to 0, so only x 0 is written, with source column 5, giving an offset of 5.
  struct Case {
    const char* Name;
    TBlockRect Dst;
    int SrcX, SrcY;
    TRect Written;   // corner rectangle of the target that changes
    int OffX, OffY;  // source pixel = target pixel + offset
  };
  const Case cases[] = {
      {"inside", Rect(1, 1, 2, 2), 3, 2, TRect{1, 1, 3, 3}, 2, 1},
      {"left edge of the target", Rect(-5, 0, 7, 2), 0, 0, TRect{0, 0, 1, 2}, 5, 0},
      {"top edge of the target", Rect(0, -2, 2, 4), 1, 1, TRect{0, 0, 2, 2}, 1, 3},
      {"right edge of the target", Rect(2, 0, 10, 1), 0, 0, TRect{2, 0, 4, 1}, -2, 0},
      {"bottom edge of the target", Rect(0, 3, 1, 10), 0, 0, TRect{0, 3, 1, 4}, 0, -3},
      {"left edge of the source", Rect(1, 0, 3, 1), -2, 0, TRect{3, 0, 4, 1}, -3, 0},
      {"top edge of the source", Rect(0, 0, 1, 4), 0, -3, TRect{0, 3, 1, 4}, 0, -3},
      {"right edge of the source", Rect(0, 0, 4, 1), 4, 0, TRect{0, 0, 2, 1}, 4, 0},
      {"bottom edge of the source", Rect(0, 0, 1, 4), 0, 3, TRect{0, 0, 1, 2}, 0, 3},
      {"whole target from the middle", Rect(0, 0, 4, 4), 1, 1, TRect{0, 0, 4, 4}, 1, 1},
      {"all four sides at once", Rect(-1, -1, 9, 9), -1, -1, TRect{0, 0, 4, 4}, 0, 0},
  };
  for (const Case& k : cases) {
    TOrbDIB32 d;
    d.SetSize(4, 4);
    d.FillBlock(0, 0, 4, 4, 1);
    TChangeCounter c(d);
    // One notification for each copy that writes pixels.
    d.CopyBlock(k.Dst, &src, k.SrcX, k.SrcY);
    EXPECT_EQ(c.Count, 1) << k.Name;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        const bool in = x >= k.Written.Left && x < k.Written.Right && y >= k.Written.Top &&
                        y < k.Written.Bottom;
        const uint32_t want = in ? src.ScanLine(y + k.OffY)[x + k.OffX] : 1u;
        ASSERT_EQ(d.ScanLine(y)[x], want) << k.Name << " at " << x << ", " << y;
      }
  }
}

TEST(OrbDIB32, CopyBlockThatWritesNothingDoesNotNotify) {
  TOrbDIB32 src, empty, d;
  Number(src, 6, 5, 0xFF000000u);
  d.SetSize(4, 4);
  d.FillBlock(0, 0, 4, 4, 1);
  TChangeCounter c(d);
  // An empty source, a null source and every rectangle that clips to nothing must return without
  // writing or notifying.
  d.CopyBlock(Rect(0, 0, 4, 4), &empty, 0, 0);
  d.CopyBlock(Rect(0, 0, 4, 4), nullptr, 0, 0);
  d.CopyBlock(Rect(4, 0, 4, 4), &src, 0, 0);            // right of the target
  d.CopyBlock(Rect(0, -4, 4, 4), &src, 0, 0);           // above it
  d.CopyBlock(Rect(0, 0, 4, 4), &src, 6, 0);            // right of the source
  d.CopyBlock(Rect(0, 0, 4, 4), &src, -4, 0);           // left of the source
  d.CopyBlock(Rect(0, 0, 0, 4), &src, 0, 0);            // zero width
  d.CopyBlock(Rect(0, 0, 4, -1), &src, 0, 0);           // negative height
  // Computing the right edge from left -2147483647 and width 4 must not wrap around.
  d.CopyBlock(Rect(-2147483647, 0, 4, 4), &src, 0, 0);  // far out, no overflow
  EXPECT_EQ(c.Count, 0);
  for (int i = 0; i < 16; ++i) ASSERT_EQ(d.Bits()[i], 1u);
  TOrbDIB32 none;
  TChangeCounter c2(none);
  // An empty target has nothing to write into.
  none.CopyBlock(Rect(0, 0, 4, 4), &src, 0, 0);
  EXPECT_EQ(c2.Count, 0);
}

TEST(OrbDIB32, CopyBlockWithinOneImageCopiesRowsTopFirst) {
  TOrbDIB32 d;
  Number(d, 6, 1, 0);
  // Each pixel moves one column right. Copying forward in place would smear pixel 0 across the
  // row.
  d.CopyBlock(Rect(1, 0, 5, 1), &d, 0, 0);  // overlapping, one row: must act like memmove
  const uint32_t want[] = {0, 0, 1, 2, 3, 4};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(d.Bits()[x], want[x]);
}

TEST(OrbDIB32, FillsAndLinesStayInsideTheImage) {
  struct Case {
    const char* Name;
    int Kind;  // 0 FillBlock(a, b, c, d), 1 HorzLine(a, b, c), 2 VertLine(a, b, c)
    int A, B, C, D;
    TRect Written;  // corners
  };
  const Case cases[] = {
      {"fill inside", 0, 1, 1, 2, 2, TRect{1, 1, 3, 3}},
      {"fill past every edge", 0, -2, -2, 10, 10, TRect{0, 0, 5, 4}},
      {"fill H = 0", 0, 0, 0, 5, 0, TRect{0, 0, 0, 0}},
      {"fill W < 0", 0, 0, 0, -1, 4, TRect{0, 0, 0, 0}},
      {"fill right of image", 0, 5, 0, 3, 3, TRect{0, 0, 0, 0}},
      {"hline", 1, 1, 2, 3, 0, TRect{1, 2, 4, 3}},
      {"hline does not wrap into the next row", 1, 3, 1, 9, 0, TRect{3, 1, 5, 2}},
      {"hline from the left", 1, -2, 0, 4, 0, TRect{0, 0, 2, 1}},
      {"hline length 0", 1, 0, 0, 0, 0, TRect{0, 0, 0, 0}},
      {"hline length -3", 1, 0, 0, -3, 0, TRect{0, 0, 0, 0}},
      {"hline below the image", 1, 0, 4, 5, 0, TRect{0, 0, 0, 0}},
      {"vline", 2, 2, 1, 2, 0, TRect{2, 1, 3, 3}},
      {"vline past the bottom", 2, 4, 2, 9, 0, TRect{4, 2, 5, 4}},
      {"vline from above", 2, 0, -3, 5, 0, TRect{0, 0, 1, 2}},
      {"vline length 0", 2, 1, 1, 0, 0, TRect{0, 0, 0, 0}},
      {"vline right of the image", 2, 5, 0, 4, 0, TRect{0, 0, 0, 0}},
      {"vline left of the image", 2, -1, 0, 4, 0, TRect{0, 0, 0, 0}},
  };
  // Each case starts from a 5 x 4 image filled with 1 and draws with 9. Written gives the corners
  // of the area expected to change.
  for (const Case& k : cases) {
    TOrbDIB32 d;
    d.SetSize(5, 4);
    d.FillBlock(0, 0, 5, 4, 1);
    TChangeCounter c(d);
    if (k.Kind == 0) d.FillBlock(k.A, k.B, k.C, k.D, 9);
    if (k.Kind == 1) d.HorzLine(k.A, k.B, k.C, 9);
    if (k.Kind == 2) d.VertLine(k.A, k.B, k.C, 9);
    // Unlike CopyBlock, fills and lines never call OnChange themselves.
    EXPECT_EQ(c.Count, 0) << "direct writes do not notify";
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) {
        const bool in = x >= k.Written.Left && x < k.Written.Right && y >= k.Written.Top &&
                        y < k.Written.Bottom;
        ASSERT_EQ(d.ScanLine(y)[x], in ? 9u : 1u) << k.Name << " at " << x << ", " << y;
      }
  }
  // Drawing on an empty image must do nothing, not allocate it.
  TOrbDIB32 empty;
  empty.FillBlock(0, 0, 3, 3, 9);
  empty.HorzLine(0, 0, 3, 9);
  empty.VertLine(0, 0, 3, 9);
  EXPECT_TRUE(empty.Empty());
}

TEST(OrbPixel, FillLongsStoresExactlyCountCells) {
  uint32_t cells[6] = {1, 1, 1, 1, 1, 1};
  // Fills cells 1 to 4 only: the 1s on both sides check that exactly 4 cells are written.
  FillLongs(cells + 1, 4, 7);
  // A count of zero or less writes nothing.
  FillLongs(cells, 0, 9);
  FillLongs(cells, -5, 9);
  const uint32_t want[6] = {1, 7, 7, 7, 7, 1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(cells[i], want[i]);
}

TEST(OrbPixel, ColoursBecomePixels) {
  struct Case {
    TColor Color;
    uint32_t Pixel;
  };
  const Case rgb[] = {{0x00E9FDFFu, 0xFFFFFDE9u}, {0x7FE9FDFFu, 0xFFFFFDE9u},
                      {15334911u, 0xFFFFFDE9u},   {0x00000000u, 0xFF000000u},
                      {0x000000FFu, 0xFFFF0000u}, {0x00FF0000u, 0xFF0000FFu}};
  // RGBToPixel takes red from the low byte of a TColor, moves it to bits 16 to 23, and sets the
  // top byte to 0xFF. The top byte of the input is ignored, as 0x7FE9FDFF shows. 15334911 is
  // 0x00E9FDFF in decimal.
  for (const Case& k : rgb) EXPECT_EQ(RGBToPixel(k.Color), k.Pixel) << std::hex << k.Color;
  const Case sys[] = {{clWindow, 0xFFFFFFFFu},     {clMenu, 0xFFF0F0F0u},
                      {clBtnFace, 0xFFF0F0F0u},    {clMenuHighlight, 0xFF3399FFu},
                      {clWindowText, 0xFF000000u}, {0x00E9FDFFu, 0xFFFFFDE9u}};
  // The named system colours give the fixed pixels listed. A plain colour gives the same result as
  // RGBToPixel.
  for (const Case& k : sys) EXPECT_EQ(ColorToPixel(k.Color), k.Pixel) << std::hex << k.Color;
}

TEST(OrbRecords, SettersNotifyOnlyOnChange) {
  TOrbRect r;
  int rc = 0;
  // The callback receives the record itself.
  r.OnChange = [&](TOrbRect* s) {
    EXPECT_EQ(s, &r);
    ++rc;
  };
  // Left starts at 0, so this call does not count. SetTop(3) twice counts once, and with Right and
  // Bottom that makes 3.
  r.SetLeft(0);
  r.SetTop(3);
  r.SetTop(3);
  r.SetRight(4);
  r.SetBottom(5);
  EXPECT_EQ(rc, 3);
  // Four values changed at once give one notification.
  r.SetValues(6, 6, 6, 6);
  r.SetValues(6, 6, 6, 6);
  EXPECT_EQ(rc, 4) << "SetValues notifies once, and not when nothing changes";
  EXPECT_EQ(r.Left() + r.Top() + r.Right() + r.Bottom(), 24);
  // Each value is its own: a setter or a getter reaching for a neighbour shows here.
  r.SetValues(1, 2, 3, 4);
  r.SetLeft(11);
  r.SetBottom(14);
  EXPECT_EQ((std::array{r.Left(), r.Top(), r.Right(), r.Bottom()}), (std::array{11, 2, 3, 14}));
  r.SetTop(12);
  r.SetRight(13);
  EXPECT_EQ((std::array{r.Left(), r.Top(), r.Right(), r.Bottom()}), (std::array{11, 12, 13, 14}));

  TOrbTriangle t;
  int tc = 0;
  t.OnChange = [&](TOrbTriangle*) { ++tc; };
  // The second SetP1(27) and the second SetValues do nothing. SetValues(27, 1, 27) changes only
  // P3, which still counts once, giving 3 in total.
  t.SetP1(27);
  t.SetP1(27);
  t.SetP2(1);
  t.SetValues(27, 1, 27);
  t.SetValues(27, 1, 27);
  EXPECT_EQ(tc, 3);
  EXPECT_EQ(t.P3(), 27);
  t.SetValues(1, 2, 3);
  t.SetP3(13);
  EXPECT_EQ((std::array{t.P1(), t.P2(), t.P3()}), (std::array{1, 2, 13}));
  t.SetP1(11);
  t.SetP2(12);
  EXPECT_EQ((std::array{t.P1(), t.P2(), t.P3()}), (std::array{11, 12, 13}));
}

}  // namespace
