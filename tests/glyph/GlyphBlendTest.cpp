// Stretch-blending a coverage map into 32-bit pixels: exact values, the sampling grid, clipping.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "GlyphBlend.h"

namespace {

using Map = uint32_t[GlyphMapRows][GlyphMapCells];

void FillMap(Map& M, uint32_t Triple) {
  std::memset(M, 0, sizeof M);
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 25; ++c) M[r][c] = Triple;
}

struct Image {
  int W, H;
  std::vector<uint32_t> Px;
  Image(int w, int h, uint32_t fill) : W(w), H(h), Px(size_t(w) * h, fill) {}
  TGlyphDest At(int X, int Y) { return {Px.data(), W, H, X, Y}; }
  uint32_t operator()(int x, int y) const { return Px[size_t(y) * W + x]; }
};

// White over black: the two interpolations turn 255 into 253 and the blend gives 252; black over
// white gives 1. The fourth byte drops from 255 to 254 over the whole box, covered or not.
TEST(StretchBlend, FullCoverageGives252And1) {
  static Map m;
  FillMap(m, 0xFFFFFF);
  Image black(40, 40, 0xFF000000);
  StretchBlendMap(m, black.At(5, 5), 0xFFFFFFFF, 19, 19);
  EXPECT_EQ(black(5 + 9, 5 + 9), 0xFEFCFCFCu);

  Image white(40, 40, 0xFFFFFFFF);
  StretchBlendMap(m, white.At(5, 5), 0xFF000000, 19, 19);
  EXPECT_EQ(white(5 + 9, 5 + 9), 0xFE010101u);

  static Map empty;
  FillMap(empty, 0);
  Image page(30, 30, 0xFFFFFDE9);
  StretchBlendMap(empty, page.At(0, 0), 0xFF000000, 25, 25);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      // (255 * d) / 256 in every byte inside the box; untouched outside.
      const uint32_t expected = (x < 25 && y < 25) ? 0xFEFEFCE8u : 0xFFFFFDE9u;
      ASSERT_EQ(page(x, y), expected) << x << "," << y;
    }
}

// At H = 25 the sampling starts one full row and one subpixel in: map row 0 and subpixel column 0
// never reach the output, and the last row samples the always-zero row 25.
TEST(StretchBlend, AtFullSizeRowZeroAndColumnZeroAreNeverSampled) {
  static Map a, b;
  std::mt19937 rng(7);
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 25; ++c) a[r][c] = b[r][c] = rng() & 0xFFFFFF;
  for (int c = 0; c < 25; ++c) b[0][c] = 0xFFFFFF ^ a[0][c];
  for (int r = 0; r < 25; ++r) b[r][0] ^= 0xFF;  // subpixel column 0 only
  Image ia(25, 25, 0xFF336699), ib(25, 25, 0xFF336699);
  StretchBlendMap(a, ia.At(0, 0), 0xFFFFFFFF, 25, 25);
  StretchBlendMap(b, ib.At(0, 0), 0xFFFFFFFF, 25, 25);
  EXPECT_EQ(ia.Px, ib.Px);
  // Pixel (x, y) at H = 25 is exactly map cell row y + 1, subpixels 3x + 1 .. 3x + 3.
  static Map one;
  FillMap(one, 0);
  one[24][0] = 0x00FF00;  // middle third of cell 0 (subpixel 1), last row
  Image img(25, 25, 0xFF000000);
  StretchBlendMap(one, img.At(0, 0), 0xFFFFFFFF, 25, 25);
  EXPECT_EQ(img(0, 23), 0xFEFC0000u);    // red = subpixel 1 of row 24, nothing else
  EXPECT_EQ(img(0, 24) & 0xFFFFFF, 0u);  // last row reads row 25: zero
}

// At H = 19, width 19 the last sample is column 73 with fraction 236: a map whose last two subpixel
// columns and row are full must not change the result when everything beyond them is garbage.
TEST(StretchBlend, NineteenPixelsStayInsideTheMap) {
  const TStretchSteps s = StretchSteps(19);
  const int64_t last = s.Start + int64_t(3 * 19 - 1) * s.Step;
  EXPECT_EQ(last >> 16, 73);
  EXPECT_EQ((last >> 8) & 255, 236);
  EXPECT_LT((s.Start + int64_t(18) * s.Step) >> 16, 25);
}

// Boxes that reach past any edge write only inside the image, and what they write there equals the
// same box drawn into a larger image.
TEST(StretchBlend, ClippedBoxesMatchTheUnclippedOnes) {
  static Map m;
  std::mt19937 rng(11);
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 25; ++c) m[r][c] = rng() & 0xFFFFFF;
  const int positions[][2] = {{-7, -3}, {10, -24}, {-24, 12}, {30, 30},
                              {35, 1},  {1, 38},   {-30, 0},  {40, 40}};
  for (const auto& p : positions) {
    // The small image sits at (50, 50) inside the large one.
    Image large(140, 140, 0xFF204060);
    StretchBlendMap(m, large.At(50 + p[0], 50 + p[1]), 0xFF80C0F0, 25, 25);
    std::vector<uint32_t> guarded(40 * 40 + 64, 0xFF204060);
    TGlyphDest d{guarded.data() + 32, 40, 40, p[0], p[1]};
    StretchBlendMap(m, d, 0xFF80C0F0, 25, 25);
    for (int k = 0; k < 32; ++k) {
      ASSERT_EQ(guarded[k], 0xFF204060u);
      ASSERT_EQ(guarded[32 + 1600 + k], 0xFF204060u);
    }
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x)
        ASSERT_EQ(guarded[32 + y * 40 + x], large(50 + x, 50 + y)) << p[0] << "," << p[1];
  }
}

// Zero or negative sizes, an empty image and boxes wider or taller than the grid: nothing breaks,
// and beyond the grid the map reads as zero coverage.
TEST(StretchBlend, DegenerateSizes) {
  static Map m;
  FillMap(m, 0xFFFFFF);
  Image img(100, 60, 0xFF000000);
  StretchBlendMap(m, img.At(0, 0), 0xFFFFFFFF, 0, 10);
  StretchBlendMap(m, img.At(0, 0), 0xFFFFFFFF, 10, 0);
  StretchBlendMap(m, img.At(0, 0), 0xFFFFFFFF, -3, 10);
  StretchBlendMap(m, TGlyphDest{}, 0xFFFFFFFF, 19, 19);
  for (uint32_t px : img.Px) ASSERT_EQ(px, 0xFF000000u);
  StretchBlendMap(m, img.At(0, 0), 0xFFFFFFFF, 25, 100);
  EXPECT_EQ(img(10, 10), 0xFEFCFCFCu);
  EXPECT_EQ(img(90, 10), 0xFE000000u);                   // past the grid: zero coverage
  StretchBlendMap(m, img.At(0, 0), 0xFFFFFFFF, 60, 20);  // taller than the grid
  EXPECT_EQ(img(5, 59) & 0xFFFFFF, 0u);
}

// A random coverage map: in every third round any 24-bit values, in the others half the cells
// empty.
void RandomMap(Map& m, std::mt19937& rng, int round) {
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 25; ++c) {
      const uint32_t v = rng();
      m[r][c] = (round % 3 == 0) ? (v & 0xFFFFFF) : ((v & 1) ? 0xFFFFFF & v : 0);
    }
}

// The fast path gives the scalar version's bits for random maps, sizes 1 .. 25, colours and
// backgrounds.
TEST(StretchBlend, FastPathMatchesScalarBitForBit) {
  std::mt19937 rng(2026);
  static Map m;
  for (int round = 0; round < 400; ++round) {
    RandomMap(m, rng, round);
    const int h = 1 + int(rng() % 25), w = 1 + int(rng() % 25);
    const uint32_t pixel = rng();
    Image a(32, 32, 0), b(32, 32, 0);
    for (size_t k = 0; k < a.Px.size(); ++k) a.Px[k] = b.Px[k] = rng();
    const int x = int(rng() % 12) - 4, y = int(rng() % 12) - 4;
    StretchBlendMap(m, a.At(x, y), pixel, h, w);
    StretchBlendMapScalar(m, b.At(x, y), pixel, h, w);
    ASSERT_EQ(a.Px, b.Px) << "h " << h << " w " << w;
  }
}

// Stretching once and blending the kept coverage gives StretchBlendMap's bits, with every blend
// version (AVX2 where the processor has it, SSE2, plain), for random maps, boxes up to 32 wide,
// colours, backgrounds and clipped positions. The same coverage blended twice with different
// colours matches too: the stretch does not depend on the image or the colour.
TEST(StretchBlend, KeptCoverageBlendsToTheSameBits) {
  std::mt19937 rng(7);
  static Map m;
  std::vector<uint32_t> cov;
  for (int round = 0; round < 600; ++round) {
    RandomMap(m, rng, round);
    const int h = 1 + int(rng() % 25), w = 1 + int(rng() % 32);
    cov.assign(size_t(h) * w, 0xDEADBEEF);
    StretchCoverage(m, h, w, cov.data());
    for (uint32_t v : cov) ASSERT_EQ(v >> 24, 0u);
    for (int pass = 0; pass < 2; ++pass) {
      const uint32_t pixel = rng();
      Image ref(40, 40, 0), fast(40, 40, 0), sse(40, 40, 0), plain(40, 40, 0);
      for (size_t k = 0; k < ref.Px.size(); ++k)
        ref.Px[k] = fast.Px[k] = sse.Px[k] = plain.Px[k] = rng();
      const int x = int(rng() % 20) - 6, y = int(rng() % 20) - 6;
      StretchBlendMapScalar(m, ref.At(x, y), pixel, h, w);
      BlendCoverage(cov.data(), h, w, fast.At(x, y), pixel);
      BlendCoverageSse2(cov.data(), h, w, sse.At(x, y), pixel);
      BlendCoverageScalar(cov.data(), h, w, plain.At(x, y), pixel);
      ASSERT_EQ(fast.Px, ref.Px) << "h " << h << " w " << w << " at " << x << "," << y;
      ASSERT_EQ(sse.Px, ref.Px) << "h " << h << " w " << w;
      ASSERT_EQ(plain.Px, ref.Px) << "h " << h << " w " << w;
    }
  }
  // A box entirely outside the image writes nothing.
  Image img(10, 10, 0x11223344);
  std::vector<uint32_t> full(25 * 25, 0xFFFFFF);
  BlendCoverage(full.data(), 25, 25, img.At(10, 0), 0xFFFFFFFF);
  BlendCoverage(full.data(), 25, 25, img.At(-25, 3), 0xFFFFFFFF);
  for (uint32_t v : img.Px) ASSERT_EQ(v, 0x11223344u);
}

}  // namespace
