// The skin and splash as the reader will see them: read back through the reader's own loaders,
// the same bytes on every run, every button state distinct, and every piece seamless on its strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Icon.h"
#include "InputFile.h"
#include "OrbDIB32.h"
#include "Preview.h"
#include "SkinArt.h"
#include "Splash.h"
#include "skin/SkinLayout.h"

namespace {

struct TSurface {
  cairo_surface_t* S;
  explicit TSurface(cairo_surface_t* s) : S(s) {}
  ~TSurface() { cairo_surface_destroy(S); }
};

std::string TempPath(const char* name) {
  return ::testing::TempDir() + name;
}

int Luma(TRgb c) {
  return (c.R * 299 + c.G * 587 + c.B * 114) / 1000;
}

}  // namespace

TEST(SkinArt, SkinBmpLoadsPixelForPixelInTheReader) {
  TSurface skin(DrawSkin());
  const std::string path = TempPath("skin.bmp");
  ASSERT_TRUE(WriteBmp24(skin.S, path));
  TOrbDIB32 dib;
  dib.LoadFromFile(path);
  ASSERT_EQ(dib.Width(), SkinLayout::kWidth);
  ASSERT_EQ(dib.Height(), SkinLayout::kHeight);
  TPixels px(skin.S);
  int differ = 0;
  for (int y = 0; y < dib.Height(); ++y)
    for (int x = 0; x < dib.Width(); ++x)
      if (dib.ScanLine(y)[x] != (0xFF000000u | px.Raw(x, y))) ++differ;
  EXPECT_EQ(differ, 0);
}

TEST(SkinArt, SplashJpegLoadsInTheReaderWithAQuietCornerForTheBuildText) {
  TSurface splash(DrawSplash());
  const std::string path = TempPath("splash.jpg");
  ASSERT_TRUE(WriteJpeg(splash.S, path, 90));
  const std::vector<uint8_t> bytes = ReadWholeFile(path).Bytes;
  TOrbDIB32 dib;
  dib.LoadJpegFromMemory(bytes);
  ASSERT_EQ(dib.Width(), 484);
  ASSERT_EQ(dib.Height(), 304);
  // Close to what was drawn (JPEG is lossy, but not by much at this quality).
  TPixels px(splash.S);
  long long err = 0;
  for (int y = 0; y < 304; ++y)
    for (int x = 0; x < 484; ++x) {
      const uint32_t a = dib.ScanLine(y)[x], b = px.Raw(x, y);
      for (int s = 0; s < 24; s += 8)
        err += std::abs(static_cast<int>((a >> s) & 255) - static_cast<int>((b >> s) & 255));
    }
  EXPECT_LT(static_cast<double>(err) / (484.0 * 304 * 3), 2.0);
  // Black text at (10, 20) must read: the corner is light and nearly flat.
  int lo = 255, hi = 0;
  for (int y = 15; y < 40; ++y)
    for (int x = 5; x < 200; ++x) {
      const uint32_t v = dib.ScanLine(y)[x];
      const int l = Luma({static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255),
                          static_cast<int>(v & 255)});
      lo = std::min(lo, l);
      hi = std::max(hi, l);
    }
  EXPECT_GT(lo, 200);
  EXPECT_LT(hi - lo, 24);
}

TEST(SkinArt, SameBytesOnEveryRun) {
  std::vector<uint8_t> first[2], second[2];
  for (auto* out : {first, second}) {
    TSurface skin(DrawSkin());
    TSurface splash(DrawSplash());
    ASSERT_TRUE(WriteBmp24(skin.S, TempPath("again.bmp")));
    ASSERT_TRUE(WriteJpeg(splash.S, TempPath("again.jpg"), 90));
    out[0] = ReadWholeFile(TempPath("again.bmp")).Bytes;
    out[1] = ReadWholeFile(TempPath("again.jpg")).Bytes;
  }
  EXPECT_EQ(first[0], second[0]);
  EXPECT_EQ(first[1], second[1]);
}

TEST(SkinArt, EveryPieceSitsSeamlesslyOnWhatLiesUnderIt) {
  TSurface skin(DrawSkin());
  const std::vector<std::string> problems = CheckSeams(skin.S);
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

TEST(SkinArt, ButtonStatesAreDistinctAndDisabledIsFaint) {
  using namespace SkinLayout;
  TSurface skin(DrawSkin());
  TPixels px(skin.S);
  const TSkinPiece buttons[] = {kMinimize, kMaximize, kRestore, kClose,    kLogo,
                                kView,     kBookList, kSearch,  kPrevPage, kNextPage,
                                kOnePage,  kTwoPage,  kMarkPen, kTag,      kLarge,
                                kSmall,    kOption,   kWeb,     kHelp,     kExit};
  for (const TSkinPiece& b : buttons) {
    for (int f = 0; f < b.Frames; ++f)
      for (int g = f + 1; g < b.Frames; ++g) {
        int differ = 0;
        for (int y = 0; y < b.H; ++y)
          for (int x = 0; x < b.W; ++x)
            if (px.Raw(b.X + f * b.W + x, b.Y + y) != px.Raw(b.X + g * b.W + x, b.Y + y)) ++differ;
        // Identical frames, or frames apart by a stray pixel or two, would show no change of state.
        EXPECT_GE(differ, 30) << b.Name << " frames " << f << " and " << g;
      }
    // The darkest ink of the disabled frame (the last of four, or the logo's second) is far
    // lighter than at rest.
    if (b.Frames == 2 || b.Frames == 4) {
      auto darkest = [&](int f) {
        int d = 255;
        for (int y = 0; y < b.H; ++y)
          for (int x = 0; x < b.W; ++x) d = std::min(d, Luma(px.Get(b.X + f * b.W + x, b.Y + y)));
        return d;
      };
      EXPECT_GT(darkest(b.Frames - 1), darkest(0) + 60) << b.Name;
    }
  }
}

TEST(SkinArt, DigitsAreTenDifferentGlyphs) {
  using namespace SkinLayout;
  TSurface skin(DrawSkin());
  TPixels px(skin.S);
  for (const TSkinPiece& set : {kMarkerDigits, kCountDigits})
    for (int a = 0; a < 10; ++a)
      for (int b = a + 1; b < 10; ++b) {
        int differ = 0;
        for (int y = 0; y < set.H; ++y)
          for (int x = 0; x < set.W; ++x)
            if (px.Raw(set.X + a * set.W + x, set.Y + y) !=
                px.Raw(set.X + b * set.W + x, set.Y + y))
              ++differ;
        EXPECT_GE(differ, 4) << set.Name << " " << a << " and " << b;
      }
}

TEST(SkinArt, IconKeepsItsTileAndBookAtEverySize) {
  for (int size : kIconSizes) {
    TSurface icon(DrawIcon(size));
    ASSERT_EQ(cairo_image_surface_get_format(icon.S), CAIRO_FORMAT_ARGB32);
    ASSERT_EQ(cairo_image_surface_get_width(icon.S), size);
    ASSERT_EQ(cairo_image_surface_get_height(icon.S), size);
    cairo_surface_flush(icon.S);
    const unsigned char* data = cairo_image_surface_get_data(icon.S);
    const int stride = cairo_image_surface_get_stride(icon.S);
    auto pixel = [&](int x, int y) {
      return reinterpret_cast<const uint32_t*>(data + y * stride)[x];
    };
    // Rounded corners show the desktop; the middle of the tile is solid.
    EXPECT_EQ(pixel(0, 0) >> 24, 0u) << size;
    EXPECT_EQ(pixel(size - 1, 0) >> 24, 0u) << size;
    EXPECT_EQ(pixel(size / 2, size / 2) >> 24, 255u) << size;
    // The book's dark cover and the red ribbon are there at every size, and the pages are light.
    int cover = 0, ribbon = 0, page = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const uint32_t v = pixel(x, y);
        if (v >> 24 != 255) continue;
        const int r = (v >> 16) & 255, g = (v >> 8) & 255, b = v & 255;
        if (r < 130 && r > g + 25 && g > b) ++cover;
        if (r > 120 && g < 80 && b < 70) ++ribbon;
        if (r > 240 && g > 235 && b > 215) ++page;
      }
    EXPECT_GE(cover, size / 2) << size;
    EXPECT_GE(ribbon, 1) << size;
    EXPECT_GE(page, size * size / 16) << size;
  }
}
