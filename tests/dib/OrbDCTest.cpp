// Clip regions and the drawing context: region algebra against a plain pixel-set model, and the
// paint sequence the window surface builds on the context (exclude the children, fill the rest,
// paint each child with the origin at its corner and the clip narrowed to it, restore).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "OrbDIB32.h"
#include "TavPngIO.h"

namespace {

// Rectangles fall in (-2, -2)-(34, 26); the model covers (-4, -4)-(40, 30), so nothing escapes it.
constexpr int GW = 24, GH = 16, X0 = -4, X1 = 40, Y0 = -4, Y1 = 30;

struct TModel {
  std::vector<char> In = std::vector<char>((X1 - X0) * (Y1 - Y0), 0);
  char& At(int X, int Y) { return In[(Y - Y0) * (X1 - X0) + (X - X0)]; }
  void Apply(const TRect& R, int Op) {  // 0 set, 1 union, 2 intersect, 3 exclude
    for (int y = Y0; y < Y1; ++y)
      for (int x = X0; x < X1; ++x) {
        const bool r = x >= R.Left && x < R.Right && y >= R.Top && y < R.Bottom;
        char& v = At(x, y);
        v = Op == 0 ? r : Op == 1 ? (v || r) : Op == 2 ? (v && r) : (v && !r);
      }
  }
};

TEST(OrbRegion, MatchesAPixelSetUnderRandomOperations) {
  std::mt19937 rng(5);
  for (int round = 0; round < 300; ++round) {
    TRegion region;
    TModel model;
    for (int step = 0; step < 12; ++step) {
      const int l = static_cast<int>(rng() % (GW + 4)) - 2,
                t = static_cast<int>(rng() % (GH + 4)) - 2;
      const TRect r =
          TRect{l, t, l + static_cast<int>(rng() % 12) - 1, t + static_cast<int>(rng() % 9) - 1};
      const int op = step == 0 ? 0 : 1 + static_cast<int>(rng() % 3);
      if (op == 0) region.SetRect(r);
      if (op == 1) region.Union(r);
      if (op == 2) region.Intersect(r);
      if (op == 3) region.Exclude(r);
      model.Apply(r, op);
      long long count = 0;
      for (int y = Y0; y < Y1; ++y)
        for (int x = X0; x < X1; ++x) {
          ASSERT_EQ(region.Contains(x, y), model.At(x, y) != 0)
              << "round " << round << " step " << step;
          count += model.At(x, y);
        }
      ASSERT_EQ(region.Area(), count) << "pieces overlap";
      ASSERT_EQ(region.IsEmpty(), count == 0);
      // RectVisible of a random probe against the model.
      const int pl = static_cast<int>(rng() % GW), pt = static_cast<int>(rng() % GH);
      const TRect probe =
          TRect{pl, pt, pl + static_cast<int>(rng() % 5), pt + static_cast<int>(rng() % 5)};
      bool any = false;
      for (int y = probe.Top; y < probe.Bottom; ++y)
        for (int x = probe.Left; x < probe.Right; ++x) any = any || model.At(x, y);
      ASSERT_EQ(region.RectVisible(probe), any);
    }
  }
}

TEST(OrbRegion, KindsAndBounds) {
  TRegion r(TRect{0, 0, 10, 10});
  EXPECT_EQ(r.Kind(), SIMPLEREGION);
  r.Exclude(TRect{2, 2, 4, 4});
  EXPECT_EQ(r.Kind(), COMPLEXREGION);
  EXPECT_EQ(r.BoundsRect(), (TRect{0, 0, 10, 10}));
  r.Exclude(TRect{-1, -1, 11, 11});
  EXPECT_EQ(r.Kind(), NULLREGION);
  EXPECT_EQ(r.BoundsRect(), (TRect{0, 0, 0, 0}));
  r.Union(TRect{5, 5, 5, 9});  // empty rectangles add nothing
  EXPECT_TRUE(r.IsEmpty());
}

// The image as characters: each pixel's low byte, '.' for 0.
std::vector<std::string> Picture(const TOrbDIB32& D) {
  std::vector<std::string> rows;
  for (int y = 0; y < D.Height(); ++y) {
    std::string r;
    for (int x = 0; x < D.Width(); ++x) {
      const char c = static_cast<char>(D.ScanLine(y)[x] & 255);
      r += c ? c : '.';
    }
    rows.push_back(r);
  }
  return rows;
}

TEST(OrbDC, FillHonoursOriginClipAndImage) {
  TOrbDIB32 d;
  d.SetSize(8, 5);
  TOrbDC& dc = d.DC();
  EXPECT_EQ(&dc.Target(), &d);
  dc.SetOrigin(2, 1);
  EXPECT_EQ(dc.ExcludeClipRect(TRect{1, 1, 3, 2}), COMPLEXREGION);  // image (3, 2)-(5, 3)
  dc.FillRect(TRect{-5, -5, 20, 20}, 'a');
  dc.SetOrigin(0, 0);
  dc.FillRect(TRect{6, 4, 7, 5}, 'b');  // clip does not move with the origin
  const std::vector<std::string> want{"aaaaaaaa", "aaaaaaaa", "aaa..aaa", "aaaaaaaa", "aaaaaaba"};
  EXPECT_EQ(Picture(d), want);
  EXPECT_FALSE(dc.RectVisible(TRect{3, 2, 5, 3}));
  EXPECT_TRUE(dc.RectVisible(TRect{3, 2, 6, 3}));
  EXPECT_FALSE(dc.RectVisible(TRect{8, 0, 10, 5})) << "outside the image";
  EXPECT_FALSE(dc.RectVisible(TRect{2, 2, 2, 4})) << "an empty rectangle shows nothing";
}

TEST(OrbDC, ExcludingEverythingReportsNullRegionAndDrawsNothing) {
  TOrbDIB32 d;
  d.SetSize(6, 4);
  TOrbDC& dc = d.DC();
  EXPECT_EQ(dc.ExcludeClipRect(TRect{0, 0, 3, 4}), SIMPLEREGION);
  EXPECT_EQ(dc.ExcludeClipRect(TRect{3, 0, 6, 4}), NULLREGION);
  dc.FillRect(TRect{0, 0, 6, 4}, 'x');
  for (int i = 0; i < 24; ++i) ASSERT_EQ(d.Bits()[i], 0u);
  EXPECT_EQ(dc.SelectClipRgn(nullptr), SIMPLEREGION);
  dc.FillRect(TRect{0, 0, 6, 4}, 'x');
  EXPECT_EQ(d.Bits()[23], static_cast<uint32_t>('x'));
}

TEST(OrbDC, SaveAndRestoreNest) {
  TOrbDIB32 d;
  d.SetSize(10, 10);
  TOrbDC& dc = d.DC();
  const TRegion start(TRect{1, 1, 9, 9});
  dc.SelectClipRgn(&start);
  EXPECT_EQ(dc.SaveDC(), 1);
  dc.OffsetOrigin(3, 3);
  dc.IntersectClipRect(TRect{0, 0, 2, 2});
  EXPECT_EQ(dc.SaveDC(), 2);
  dc.SetOrigin(0, 0);
  dc.SelectClipRgn(nullptr);
  EXPECT_EQ(dc.SaveDC(), 3);
  EXPECT_TRUE(dc.RestoreDC(2)) << "back to the state saved second";
  EXPECT_EQ(dc.Origin(), (TPoint{3, 3}));
  EXPECT_EQ(dc.ClipRegion().BoundsRect(), (TRect{3, 3, 5, 5}));
  EXPECT_EQ(dc.SaveDepth(), 1);
  EXPECT_FALSE(dc.RestoreDC(3)) << "a level that was dropped";
  EXPECT_FALSE(dc.RestoreDC(0));
  EXPECT_FALSE(dc.RestoreDC(-2));
  EXPECT_EQ(dc.Origin(), (TPoint{3, 3})) << "a failed restore changes nothing";
  EXPECT_TRUE(dc.RestoreDC(-1));
  EXPECT_EQ(dc.Origin(), (TPoint{0, 0}));
  EXPECT_EQ(dc.ClipRegion().BoundsRect(), (TRect{1, 1, 9, 9}));
  EXPECT_EQ(dc.SaveDepth(), 0);
  EXPECT_FALSE(dc.RestoreDC());
  d.SetSize(4, 4);  // new pixels, fresh context
  EXPECT_FALSE(dc.HasClipRegion());
}

TEST(OrbDC, BitBltFromAnotherContextAndFromItself) {
  TOrbDIB32 src, d;
  src.SetSize(4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) src.ScanLine(y)[x] = static_cast<uint32_t>('a' + y * 4 + x);
  d.SetSize(7, 4);
  src.DC().SetOrigin(-1, 0);  // source logical (1, 0) is pixel (0, 0)
  const TRegion bad(TRect{0, 0, 1, 1});
  src.DC().SelectClipRgn(&bad);  // a source's clip does not limit what is read
  d.DC().ExcludeClipRect(TRect{3, 1, 4, 2});
  d.DC().BitBlt(1, 0, 5, 3, src.DC(), 1, 0);  // wider than the source: the rest is left alone
  const std::vector<std::string> want{".abcd..", ".ef.h..", ".ijkl..", "......."};
  EXPECT_EQ(Picture(d), want);
  // Within one image the copy behaves as if the source were read first.
  d.DC().SelectClipRgn(nullptr);
  d.DC().BitBlt(2, 1, 4, 3, d.DC(), 1, 0);
  const std::vector<std::string> want2{".abcd..", ".eabcd.", ".ief.h.", "..ijkl."};
  EXPECT_EQ(Picture(d), want2);
}

TEST(OrbDC, RectangleOutlinesAndDrawTo) {
  struct Case {
    TRect R;
    std::vector<std::string> Want;
  };
  const Case cases[] = {
      {TRect{1, 1, 5, 4}, {"......", ".oooo.", ".o..o.", ".oooo.", "......"}},
      {TRect{0, 0, 1, 3}, {"o.....", "o.....", "o.....", "......", "......"}},
      {TRect{2, 2, 6, 3}, {"......", "......", "..oooo", "......", "......"}},
      {TRect{4, 3, 8, 7}, {"......", "......", "......", "....oo", "....o."}},
      {TRect{3, 3, 3, 5}, {"......", "......", "......", "......", "......"}},
  };
  for (const Case& k : cases) {
    TOrbDIB32 d;
    d.SetSize(6, 5);
    d.DC().Rectangle(k.R, 'o');
    EXPECT_EQ(Picture(d), k.Want);
  }
  TOrbDIB32 small, big;
  small.SetSize(2, 2);
  small.FillBlock(0, 0, 2, 2, 's');
  big.SetSize(4, 3);
  big.DC().SetOrigin(1, 0);
  small.DrawTo(big.DC(), 1, 2);
  const std::vector<std::string> want{"....", "....", "..ss"};
  EXPECT_EQ(Picture(big), want);
}

// The surface's paint, built on the context: exclude the children that will draw themselves, fill
// the background where still visible, then each child at its own origin and clip.
TEST(OrbDC, PaintSequenceOfTheSurface) {
  struct TChild {
    TRect Bounds;
    char Fill;
  };
  const TChild children[] = {
      {TRect{1, 1, 7, 4}, 'A'}, {TRect{5, 2, 11, 6}, 'B'}, {TRect{12, 0, 16, 7}, 'C'}};
  TOrbDIB32 buffer;
  buffer.SetSize(16, 7);
  buffer.FillBlock(0, 0, 16, 7, '-');  // what the buffer held before: kept outside the paint area
  TOrbDC& dc = buffer.DC();
  const TRegion paint(TRect{2, 0, 14, 6});  // the invalid rectangle
  dc.SelectClipRgn(&paint);
  dc.SaveDC();
  for (const TChild& c : children)
    if (dc.RectVisible(c.Bounds)) dc.ExcludeClipRect(c.Bounds);
  dc.FillRect(TRect{0, 0, 16, 7}, ' ');
  dc.RestoreDC(-1);
  // The children paint in order, each into the paint area only: B covers A where they overlap.
  for (const TChild& c : children) {
    dc.SaveDC();
    dc.OffsetOrigin(c.Bounds.Left, c.Bounds.Top);
    dc.IntersectClipRect(TRect{0, 0, c.Bounds.Width(), c.Bounds.Height()});
    dc.FillRect(TRect{-100, -100, 100, 100},
                static_cast<uint32_t>(c.Fill));  // cannot leave the child
    dc.Rectangle(TRect{0, 0, c.Bounds.Width(), c.Bounds.Height()},
                 static_cast<uint32_t>(c.Fill + 32));
    dc.RestoreDC(-1);
  }
  dc.SelectClipRgn(nullptr);
  const std::vector<std::string> want{
      "--          cc--",  //
      "--aaaaa     cC--",  //
      "--AAAbbbbbb cC--",  //
      "--aaabBBBBb cC--",  //
      "--   bBBBBb cC--",  //
      "--   bbbbbb cC--",  //
      "----------------",
  };
  EXPECT_EQ(Picture(buffer), want);
  // Each pixel as a 10 x 10 block: grey = kept from before, cream = background, blue, green and
  // orange = the three children (darker outline).
  TOrbDIB32 big;
  big.SetSize(160, 70);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 16; ++x) {
      uint32_t c = 0xFFFF00FFu;
      switch (buffer.ScanLine(y)[x]) {
        case '-':
          c = 0xFF808080u;
          break;
        case ' ':
          c = RGBToPixel(0x00E9FDFFu);
          break;
        case 'A':
          c = 0xFF80B0FFu;
          break;
        case 'a':
          c = 0xFF2050C0u;
          break;
        case 'B':
          c = 0xFF90E090u;
          break;
        case 'b':
          c = 0xFF208020u;
          break;
        case 'C':
          c = 0xFFFFC080u;
          break;
        case 'c':
          c = 0xFFC06000u;
          break;
      }
      big.FillBlock(x * 10, y * 10, 10, 10, c);
    }
  WritePng(std::string(TAV_BIN_DIR) + "/dib_paint_sequence.png", big);
}

}  // namespace
