// Pixel mixing, the three cases of the stretching copy with their bounds, the vector row against
// the plain one, and the processor check's decision.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "OrbDIB32.h"

namespace {

uint32_t Grey(int V) {
  return static_cast<uint32_t>(V) * 0x01010101u;
}

// The mixing rule written out byte by byte, as the reference for the lane arithmetic.
uint32_t MixReference(uint32_t A, uint32_t B, uint32_t W) {
  uint32_t r = 0;
  for (int k = 0; k < 4; ++k) {
    const uint32_t a = (A >> (8 * k)) & 255, b = (B >> (8 * k)) & 255;
    r |= ((W * a + (256 - W) * b + 128) / 256) << (8 * k);
  }
  return r;
}

TEST(MixPixels, ExactValues) {
  struct Case {
    uint32_t A, B, W, Want;
  };
  const Case cases[] = {
      {0xFFFFFFFFu, 0x00000000u, 255, 0xFEFEFEFEu},  // W = 255 does not give A back
      {0x00000000u, 0xFFFFFFFFu, 255, 0x01010101u}, {Grey(200), Grey(100), 128, Grey(150)},
      {0xFFFFFFFFu, 0x00000000u, 0, 0x00000000u},   {0x00000000u, 0xFFFFFFFFu, 0, 0xFFFFFFFFu},
      {0xFF00FF00u, 0x00FF00FFu, 128, 0x80808080u},  // no carry between neighbouring bytes
      {0x12345678u, 0x12345678u, 77, 0x12345678u},
  };
  for (const Case& k : cases)
    EXPECT_EQ(MixPixels(k.A, k.B, k.W), k.Want) << std::hex << k.A << " " << k.B << " " << k.W;
  std::mt19937 rng(7);
  for (int i = 0; i < 200000; ++i) {
    const uint32_t a = rng(), b = rng(), w = rng() & 255;
    ASSERT_EQ(MixPixels(a, b, w), MixReference(a, b, w));
  }
}

// A source image with the given grey rows.
void GreyImage(TOrbDIB32& D, const std::vector<std::vector<int>>& Rows) {
  D.SetSize(static_cast<int>(Rows[0].size()), static_cast<int>(Rows.size()));
  for (size_t y = 0; y < Rows.size(); ++y)
    for (size_t x = 0; x < Rows[y].size(); ++x)
      D.ScanLine(static_cast<int>(y))[x] = Grey(Rows[y][x]);
}

TEST(StretchBlock, BilinearTwoByTwoToFourByFour) {
  TOrbDIB32 src, d;
  GreyImage(src, {{0, 255}, {255, 0}});
  d.SetSize(6, 6);
  d.FillBlock(0, 0, 6, 6, 0xDEADBEEFu);
  int changes = 0;
  d.OnChange = [&](TThreadPersistent*) { ++changes; };
  d.StretchBlock(Rect(0, 0, 3, 3), &src, Rect(0, 0, 2, 2));
  const int want[4][4] = {
      {2, 128, 254, 254}, {128, 127, 127, 127}, {254, 127, 0, 0}, {254, 127, 0, 0}};
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      const uint32_t w = x < 4 && y < 4 ? Grey(want[y][x]) : 0xDEADBEEFu;
      EXPECT_EQ(d.ScanLine(y)[x], w) << x << ", " << y;
    }
  EXPECT_EQ(changes, 1);
}

TEST(StretchBlock, OneColumnAndOneRowSources) {
  TOrbDIB32 src;
  src.SetSize(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      src.ScanLine(y)[x] = 0xFF000000u + static_cast<uint32_t>(y * 16 + x);
  // Stretches From of src into To of a new W x H image: each pixel in To is Want(x, y), every
  // other pixel stays 0.
  auto stretched = [&](const char* What, int W, int H, TBlockRect To, TBlockRect From, auto Want) {
    TOrbDIB32 d;
    d.SetSize(W, H);
    d.StretchBlock(To, &src, From);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const bool in =
            x >= To.Left && x < To.Left + To.Width && y >= To.Top && y < To.Top + To.Height;
        ASSERT_EQ(d.ScanLine(y)[x], in ? Want(x, y) : 0u) << What << " at " << x << ", " << y;
      }
  };
  stretched("one column, six rows: each destination row gets the source pixel of its own row", 50,
            10, Rect(3, 2, 40, 6), Rect(5, 1, 1, 6),
            [&](int, int y) { return src.ScanLine(y - 1)[5]; });
  stretched("one row, six wide: repeated 100 times, no horizontal scaling", 10, 110,
            Rect(2, 5, 6, 100), Rect(1, 3, 6, 1),
            [&](int x, int) { return src.ScanLine(3)[x - 1]; });
  stretched("one column and one row: the one-column case, which moves down the source", 4, 3,
            Rect(0, 0, 4, 3), Rect(2, 2, 1, 1), [&](int, int y) { return src.ScanLine(2 + y)[2]; });
}

// Which destination pixels a stretch writes, for the bounds rules: the target starts filled with
// a marker; a written pixel differs from it (the source has no marker pixels).
std::vector<std::string> Written(TBlockRect Dst, TBlockRect SrcRect, int SrcW = 4, int SrcH = 4) {
  TOrbDIB32 src, d;
  src.SetSize(SrcW, SrcH);
  src.FillBlock(0, 0, SrcW, SrcH, Grey(9));
  d.SetSize(6, 4);
  d.FillBlock(0, 0, 6, 4, 0);
  d.StretchBlock(Dst, &src, SrcRect);
  std::vector<std::string> rows;
  for (int y = 0; y < 4; ++y) {
    std::string r;
    for (int x = 0; x < 6; ++x) r += d.ScanLine(y)[x] ? '#' : '.';
    rows.push_back(r);
  }
  return rows;
}

TEST(StretchBlock, BoundsRules) {
  using V = std::vector<std::string>;
  const V none{"......", "......", "......", "......"};
  struct Case {
    const char* Name;
    TBlockRect Dst, Src;
    V Want;
  };
  const Case cases[] = {
      {"case 1, zero width", Rect(0, 0, 0, 3), Rect(0, 0, 1, 3), none},
      {"case 1, zero height", Rect(0, 0, 3, 0), Rect(0, 0, 1, 3), none},
      {"case 2, negative width", Rect(0, 0, -2, 3), Rect(0, 0, 3, 1), none},
      {"case 3, negative width", Rect(0, 0, -1, 2), Rect(0, 0, 2, 2), none},
      {"case 3, zero width writes one column", Rect(1, 0, 0, 2), Rect(0, 0, 2, 2),
       V{".#....", ".#....", ".#....", "......"}},
      {"case 3, zero both writes one pixel", Rect(5, 3, 0, 0), Rect(0, 0, 2, 2),
       V{"......", "......", "......", ".....#"}},
      {"case 3 past the right and bottom", Rect(3, 2, 5, 5), Rect(0, 0, 2, 2),
       V{"......", "......", "...###", "...###"}},
      {"case 3 from the left and top", Rect(-2, -1, 3, 2), Rect(0, 0, 2, 2),
       V{"##....", "##....", "......", "......"}},
      {"case 1 past the edges", Rect(4, -1, 5, 9), Rect(0, 0, 1, 4),
       V{"....##", "....##", "....##", "......"}},
      // Source rows below the source image are left unwritten (the source is 4 rows tall).
      {"case 1 source runs out", Rect(0, 0, 2, 4), Rect(0, 2, 1, 4),
       V{"##....", "##....", "......", "......"}},
      {"case 2 source runs out", Rect(0, 0, 6, 2), Rect(1, 0, 6, 1),
       V{"###...", "###...", "......", "......"}},
      {"case 2 source starts left of the image", Rect(0, 0, 4, 1), Rect(-2, 0, 6, 1),
       V{"..##..", "......", "......", "......"}},
      // The block's last row and column take the block's bottom-right pixels; a block reaching
      // past the source image loses the rows and columns whose pixels are missing.
      {"case 3 block past the source", Rect(0, 0, 3, 3), Rect(2, 2, 4, 4),
       V{"#.....", "......", "......", "......"}},
      {"case 3 block left of the source", Rect(0, 0, 3, 1), Rect(-2, 0, 4, 2),
       V{"..##..", "..##..", "......", "......"}},
  };
  for (const Case& k : cases) EXPECT_EQ(Written(k.Dst, k.Src), k.Want) << k.Name;
}

TEST(StretchBlock, EmptyOrMissingSourceWritesNothingButNotifies) {
  TOrbDIB32 d, empty;
  d.SetSize(3, 3);
  int changes = 0;
  d.OnChange = [&](TThreadPersistent*) { ++changes; };
  d.StretchBlock(Rect(0, 0, 2, 2), &empty, Rect(0, 0, 2, 2));
  d.StretchBlock(Rect(0, 0, 2, 2), nullptr, Rect(0, 0, 2, 2));
  EXPECT_EQ(changes, 2);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(d.Bits()[i], 0u);
}

TEST(StretchBlock, VectorRowMatchesScalarRowOnRandomData) {
  std::mt19937 rng(1234);
  std::vector<uint32_t> top(300), bottom(300), a(700), b(700);
  for (int round = 0; round < 3000; ++round) {
    for (auto& p : top) p = rng();
    for (auto& p : bottom) p = rng();
    const int sw = 2 + static_cast<int>(rng() % 299);
    const int count = 1 + static_cast<int>(rng() % 700);
    const int first = static_cast<int>(rng() % 3);
    // As StretchBlock makes them: every position of the row stays below sw columns.
    const uint32_t step =
        static_cast<uint32_t>(static_cast<long long>(sw) * 65536 / (count + 1 + first + rng() % 3));
    const uint32_t wy = rng() & 255;
    StretchRowScalar(a.data(), top.data(), bottom.data(), first * step, step, count, sw - 1, wy);
    StretchRowSSE2(b.data(), top.data(), bottom.data(), first * step, step, count, sw - 1, wy);
    for (int i = 0; i < count; ++i) ASSERT_EQ(a[i], b[i]) << "round " << round << " pixel " << i;
  }
}

// The bilinear case written out pixel by pixel from its rules, bounds included.
void StretchReference(TOrbDIB32& D, const TOrbDIB32& S, TBlockRect Dst, TBlockRect Src) {
  const long long XStep = static_cast<long long>(Src.Width) * 65536 / (Dst.Width + 1);
  const long long YStep = static_cast<long long>(Src.Height) * 65536 / (Dst.Height + 1);
  uint32_t ypos = 0;
  for (int r = 0; r <= Dst.Height; ++r, ypos += static_cast<uint32_t>(YStep)) {
    const long long sy = Src.Top + (ypos >> 16);
    const long long ny = sy < Src.Top + Src.Height - 1 ? sy + 1 : sy;
    const uint32_t wy = 255 - ((ypos >> 8) & 255);
    uint32_t xpos = 0;
    for (int c = 0; c <= Dst.Width; ++c, xpos += static_cast<uint32_t>(XStep)) {
      const long long sx = Src.Left + (xpos >> 16);
      const long long nx = sx < Src.Left + Src.Width - 1 ? sx + 1 : sx;
      const uint32_t wx = 255 - ((xpos >> 8) & 255);
      const int x = Dst.Left + c, y = Dst.Top + r;
      if (x < 0 || y < 0 || x >= D.Width() || y >= D.Height()) continue;
      if (sx < 0 || nx >= S.Width() || sy < 0 || ny >= S.Height()) continue;
      auto P = [&](long long X, long long Y) { return S.ScanLine(static_cast<int>(Y))[X]; };
      const uint32_t left = MixReference(P(sx, sy), P(sx, ny), wy);
      const uint32_t right = MixReference(P(nx, sy), P(nx, ny), wy);
      D.ScanLine(y)[x] = MixReference(left, right, wx);
    }
  }
}

TEST(StretchBlock, BilinearMatchesTheRulesOnRandomGeometry) {
  std::mt19937 rng(99);
  TOrbDIB32 src;
  src.SetSize(37, 23);
  for (int i = 0; i < 37 * 23; ++i) src.Bits()[i] = rng();
  auto pick = [&](int Lo, int Hi) {
    return Lo + static_cast<int>(rng() % static_cast<uint32_t>(Hi - Lo + 1));
  };
  for (int round = 0; round < 1500; ++round) {
    // Mostly blocks inside the source (the fast rows), some reaching past its edges.
    const bool inside = round % 3 != 0;
    const int sw = pick(2, inside ? 30 : 45), sh = pick(2, inside ? 20 : 30);
    const int sx = inside ? pick(0, 37 - sw) : pick(-10, 30),
              sy = inside ? pick(0, 23 - sh) : pick(-8, 20);
    const TBlockRect dst = Rect(pick(-20, 50), pick(-20, 40), pick(0, 90), pick(0, 70));
    TOrbDIB32 got, want;
    got.SetSize(64, 48);
    want.SetSize(64, 48);
    got.StretchBlock(dst, &src, Rect(sx, sy, sw, sh));
    StretchReference(want, src, dst, Rect(sx, sy, sw, sh));
    for (int i = 0; i < 64 * 48; ++i)
      ASSERT_EQ(got.Bits()[i], want.Bits()[i])
          << "round " << round << " pixel " << i % 64 << ", " << i / 64;
  }
}

TEST(HasMMX, DecisionTable) {
  struct Case {
    bool Cpuid;
    uint32_t Signature, Features;
    bool Want;
  };
  const Case cases[] = {
      {false, 0x0543, 0x00800000u, false},  // no CPUID instruction
      {true, 0x0480, 0x00800000u, false},   // family 4
      {true, 0x0543, 0x00000000u, false},   // family 5 without MMX
      {true, 0x0543, 0x00800000u, true},    // family 5 with MMX
      {true, 0x0633, 0xFFFFFFFFu, true},
      {true, 0x0F00, 0x00800000u, true},    // family 15 counts as 15
      {true, 0xF0400, 0x00800000u, false},  // extended family is not read: family 4
      {true, 0x0543, 0xFF7FFFFFu, false},   // every bit but 23
  };
  for (const Case& k : cases)
    EXPECT_EQ(HasMMXFrom(k.Cpuid, k.Signature, k.Features), k.Want)
        << std::hex << k.Signature << " " << k.Features;
#if defined(__x86_64__)
  EXPECT_TRUE(CPUIDSupported());
  EXPECT_TRUE(HasMMX());
  // The signature is EAX of leaf 1: every 64-bit processor's family field is 6, 7 or 15, which
  // the feature bits in EDX can never show there (bit 10 of EDX is reserved, always 0).
  const uint32_t family = (ProcessorSignature() >> 8) & 0xFu;
  EXPECT_TRUE(family == 6 || family == 7 || family == 15) << std::hex << ProcessorSignature();
#endif
}

// A skin-like strip stretched each way and a photo-like block scaled up, on one white page: each
// copy keeps the source's values where its axis is not scaled, the bilinear block keeps the
// source's gradients in order, and nothing outside the rectangles (plus the bilinear extra column
// and row) is touched.
TEST(StretchBlock, StretchesStripsAndBlocksInsideTheirRectangles) {
  TOrbDIB32 src, d;
  src.SetSize(16, 16);
  // Red grows with x, green with y, blue is a checker.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      src.ScanLine(y)[x] =
          0xFF000000u | static_cast<uint32_t>((x * 16) << 16 | (y * 16) << 8 | ((x ^ y) & 1) * 255);
  const uint32_t white = 0xFFFFFFFFu;
  d.SetSize(400, 300);
  d.FillBlock(0, 0, 400, 300, white);
  d.StretchBlock(Rect(40, 10, 340, 119), &src, Rect(0, 0, 16, 16));
  d.StretchBlock(Rect(10, 140, 360, 16), &src, Rect(8, 0, 1, 16));
  d.StretchBlock(Rect(10, 170, 16, 120), &src, Rect(0, 8, 16, 1));

  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 360; ++x)
      ASSERT_EQ(d.ScanLine(140 + y)[10 + x], src.ScanLine(y)[8])
          << "one column, row " << y << " x " << x;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 16; ++x)
      ASSERT_EQ(d.ScanLine(170 + y)[10 + x], src.ScanLine(8)[x])
          << "one row, x " << x << " y " << y;

  auto red = [](uint32_t P) { return (P >> 16) & 255; };
  auto green = [](uint32_t P) { return (P >> 8) & 255; };
  for (int y = 10; y < 10 + 119; ++y)
    for (int x = 41; x < 40 + 340; ++x)
      ASSERT_GE(red(d.ScanLine(y)[x]), red(d.ScanLine(y)[x - 1])) << x << ", " << y;
  for (int x = 40; x < 40 + 340; ++x)
    for (int y = 11; y < 10 + 119; ++y)
      ASSERT_GE(green(d.ScanLine(y)[x]), green(d.ScanLine(y - 1)[x])) << x << ", " << y;
  EXPECT_GT(red(d.ScanLine(60)[370]), red(d.ScanLine(60)[50]) + 200)
      << "the block spans the source's reds";

  // Outside the three rectangles the page is still white.
  auto inside = [](int X, int Y, int L, int T, int W, int H) {
    return X >= L && X < L + W && Y >= T && Y < T + H;
  };
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) {
      if (inside(x, y, 40, 10, 341, 120) || inside(x, y, 10, 140, 360, 16) ||
          inside(x, y, 10, 170, 16, 120))
        continue;
      ASSERT_EQ(d.ScanLine(y)[x], white) << "written outside at " << x << ", " << y;
    }
}

}  // namespace
