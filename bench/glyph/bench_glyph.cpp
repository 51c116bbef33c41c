// Costs of the glyph engine against FreeType in the same run:
//   - composed Hangul syllables drawn with TTovaFont::DrawWideChar at 19 and 25 pixels, with the
//     font keeping its stretched glyphs (the default; all 2,350 syllables in turn, more than it
//     keeps at 25 pixels) and keeping none; a few hundred syllables drawn again and again;
//   - the same syllables rendered anti-aliased by FreeType at the same pixel size straight from
//     the font (load + render of one glyph, as a reader built on FreeType would pay per glyph);
//   - cached font-route glyphs (Hanja), first-use RenderGlyph, WideCharWidth lookups;
//   - the floor: writing the pixels of a 19 x 19 / 25 x 25 box and nothing else.
// The glyph item of 바탕 comes from Tavinel.dat next to the executable when it is there; otherwise
// the stand-in built from the font (tools/specimen/SyntheticItem.h), whose pieces have realistic
// run lengths, which is what the drawing cost depends on. The composed measurement draws only
// syllables the item composes (not those it lists for the font route).
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <vector>

#include "GlyphEngine.h"
#include "HanCode.h"
#include "OrbDIB32.h"
#include "OrbEncryptionFile.h"
#include "OrbPixel.h"
#include "SyntheticItem.h"
#include "TovaBaseFont.h"
#include "TovaFont.h"
#include "TovaFontRenderer.h"

namespace {

// The 2,350 KS X 1001 syllables: the text a reader mostly sees.
std::vector<uint16_t> KsSyllables() {
  std::vector<uint16_t> codes;
  for (int lead = 0xB0; lead <= 0xC8; ++lead)
    for (int trail = 0xA1; trail <= 0xFE; ++trail) codes.push_back(uint16_t(lead << 8 | trail));
  return codes;
}

std::vector<uint16_t> Hanja(int Count) {
  std::vector<uint16_t> codes;
  for (int lead = 0xCA; lead <= 0xFD && int(codes.size()) < Count; ++lead)
    for (int trail = 0xA1; trail <= 0xFE && int(codes.size()) < Count; ++trail)
      codes.push_back(uint16_t(lead << 8 | trail));
  return codes;
}

struct Engine {
  Engine() {
    InitGlyphEngine();
    const std::string dat = TGlyphFaces::ExecutableDir() + "Tavinel.dat";
    TOrbEncryptionFile container;
    if (std::filesystem::exists(dat)) container.LoadFromFile(dat);
    if (container.Count() >= 4) {
      BaseFonts(1).LoadGlyphData(container.Items(3)->Data(), size_t(container.Items(3)->Size()));
      Label = "Tavinel.dat";
    } else {
      const std::vector<uint8_t> item = BuildSyntheticItem(FontRenderer(), 1, {});
      BaseFonts(1).LoadGlyphData(item.data(), item.size());
      Label = "stand-in item";
    }
    for (int lead = 0xB0; lead <= 0xC8; ++lead)
      for (int trail = 0xA1; trail <= 0xFE; ++trail)
        if (const uint16_t code = uint16_t(lead << 8 | trail); !BaseFonts(1).IsListed(code))
          Composed.push_back(code);
    Page.SetSize(1200, 800);
    Page.FillBlock(0, 0, 1200, 800, RGBToPixel(0xE9FDFF));
  }
  TOrbDIB32 Page;
  std::string Label;
  std::vector<uint16_t> Composed;  // KS X 1001 syllables the item composes
};

Engine& TheEngine() {
  static Engine e;
  return e;
}

int PointsFor(int Pixels) {
  return Pixels == 25 ? 19 : 14;
}

// The timed loop of every drawing benchmark: the codes in turn, in boxes across the page.
void DrawInTurn(benchmark::State& state, TTovaFont& font, TOrbDIB32& page,
                const std::vector<uint16_t>& codes) {
  size_t k = 0;
  int x = 0, y = 0;
  for (auto _ : state) {
    font.DrawWideChar(page, x, y, codes[k]);
    if (++k == codes.size()) k = 0;
    if ((x += 25) > 1150) x = 0, y = (y + 26) % 760;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ComposedSyllable(benchmark::State& state) {
  Engine& e = TheEngine();
  TTovaFont font;
  font.SetFamily(1);
  font.SetSize(PointsFor(int(state.range(0))));
  const std::vector<uint16_t>& codes = e.Composed;
  DrawInTurn(state, font, e.Page, codes);
  state.SetLabel(e.Label + ", " + std::to_string(codes.size()) + " syllables");
}
BENCHMARK(BM_ComposedSyllable)->Arg(19)->Arg(25);

// The same with the font keeping nothing: every syllable composed and stretched at every draw.
void BM_ComposedSyllableNotKept(benchmark::State& state) {
  Engine& e = TheEngine();
  TTovaFont font;
  font.SetFamily(1);
  font.SetSize(PointsFor(int(state.range(0))));
  font.SetGlyphCache(false);
  const std::vector<uint16_t>& codes = e.Composed;
  DrawInTurn(state, font, e.Page, codes);
}
BENCHMARK(BM_ComposedSyllableNotKept)->Arg(19)->Arg(25);

// Text repeats its syllables: the 300 most common ones drawn over and over, kept (the reader's
// case once a page has been drawn) and not kept.
void BM_RepeatedSyllables(benchmark::State& state) {
  Engine& e = TheEngine();
  TTovaFont font;
  font.SetFamily(1);
  font.SetSize(PointsFor(int(state.range(0))));
  font.SetGlyphCache(state.range(1) != 0);
  const std::vector<uint16_t> codes(e.Composed.begin(), e.Composed.begin() + 300);
  DrawInTurn(state, font, e.Page, codes);
  state.SetLabel(std::string(state.range(1) ? "kept" : "not kept") +
                 (state.range(1) && BlendCoverageUsesAvx2() ? ", AVX2 blend" : ""));
}
BENCHMARK(BM_RepeatedSyllables)->Args({19, 1})->Args({19, 0})->Args({25, 1})->Args({25, 0});

// The worst case for kept glyphs: the 8,822 syllables of the extended block in turn, far more
// than the font keeps, so every draw misses (composes, stretches, keeps, blends) and evicts.
void BM_EverySyllableMisses(benchmark::State& state) {
  Engine& e = TheEngine();
  TTovaFont font;
  font.SetFamily(1);
  font.SetSize(PointsFor(int(state.range(0))));
  font.SetGlyphCache(state.range(1) != 0);
  std::vector<uint16_t> codes;
  for (int lead = 0x81; lead <= 0xC6; ++lead)
    for (int trail = 0x41; trail <= 0xFE; ++trail)
      if (const uint16_t c = uint16_t(lead << 8 | trail);
          !TTovaFont::IsFontRouted(c) && !BaseFonts(1).IsListed(c) && CodeToJohab(c) != 0 &&
          (lead < 0xB0 || trail < 0xA1))
        codes.push_back(c);
  DrawInTurn(state, font, e.Page, codes);
  state.SetLabel(std::string(state.range(1) ? "kept" : "not kept") + ", " +
                 std::to_string(codes.size()) + " syllables");
}
BENCHMARK(BM_EverySyllableMisses)->Args({25, 1})->Args({25, 0});

// The yardstick: FreeType loading and rendering the same syllables anti-aliased at the same pixel
// size from the same face, hinted as FreeType does by default.
void BM_FreeTypeAntiAliased(benchmark::State& state) {
  TheEngine();
  FT_Library lib;
  FT_Init_FreeType(&lib);
  FT_Face face;
  if (FT_New_Face(lib, FontRenderer().Faces().PrimaryFile(1).c_str(), 0, &face) != 0) {
    state.SkipWithError("no face");
    return;
  }
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(state.range(0)));
  std::vector<uint32_t> points;
  for (uint16_t code : TheEngine().Composed)
    points.push_back(FontRenderer().Faces().CodeToUnicode(code));
  size_t k = 0;
  for (auto _ : state) {
    FT_Load_Char(face, points[k], FT_LOAD_RENDER);
    benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
    if (++k == points.size()) k = 0;
  }
  state.SetItemsProcessed(state.iterations());
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}
BENCHMARK(BM_FreeTypeAntiAliased)->Arg(19)->Arg(25);

// The floor: storing every pixel of the box once.
void BM_BoxFillFloor(benchmark::State& state) {
  Engine& e = TheEngine();
  const int n = int(state.range(0));
  int x = 0, y = 0;
  for (auto _ : state) {
    for (int r = 0; r < n; ++r) FillLongs(e.Page.Bits() + (y + r) * 1200 + x, n, 0xFF102030u + r);
    benchmark::ClobberMemory();
    if ((x += 25) > 1150) x = 0, y = (y + 26) % 760;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoxFillFloor)->Arg(19)->Arg(25);

// Symbols and Hanja after their first use: copy of the kept block and the stretch-blend.
void BM_FontRouteCached(benchmark::State& state) {
  Engine& e = TheEngine();
  TTovaFont font;
  font.SetFamily(1);
  font.SetSize(PointsFor(int(state.range(0))));
  const std::vector<uint16_t> codes = Hanja(256);
  for (uint16_t c : codes) font.DrawWideChar(e.Page, 0, 0, c);
  DrawInTurn(state, font, e.Page, codes);
}
BENCHMARK(BM_FontRouteCached)->Arg(19)->Arg(25);

// First use of a symbol or Hanja: conversion, FreeType at the 76-pixel em, the reduction.
// Runs Step once an iteration on family 1's Hanja in turn, each new to the step.
template <class TStep>
void OverHanja(benchmark::State& state, TStep Step) {
  TheEngine();
  TTovaFontRenderer& r = FontRenderer();
  r.SelectFamily(1);
  const std::vector<uint16_t> codes = Hanja(4888);
  size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Step(r, codes[k]));
    if (++k == codes.size()) k = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_RenderGlyphFirstUse(benchmark::State& state) {
  OverHanja(state, [](TTovaFontRenderer& r, uint16_t code) { return r.RenderGlyph(code, 25); });
}
BENCHMARK(BM_RenderGlyphFirstUse);

// The two halves of the first use: FreeType drawing at the 76-pixel em, and the reduction.
void BM_DrawToSurface(benchmark::State& state) {
  OverHanja(state, [](TTovaFontRenderer& r, uint16_t code) { return r.DrawCodeToSurface(code); });
}
BENCHMARK(BM_DrawToSurface);

void BM_ReduceSurface(benchmark::State& state) {
  TheEngine();
  TTovaFontRenderer& r = FontRenderer();
  r.SelectFamily(1);
  r.DrawCodeToSurface(0xCAA1);
  std::vector<uint8_t> surface(r.SurfaceBits(), r.SurfaceBits() + 76 * 76);
  std::vector<uint32_t> cells(625);
  for (auto _ : state) {
    r.ReduceSurface(surface.data(), 25, cells.data());
    benchmark::DoNotOptimize(cells.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReduceSurface);

// What pagination asks for every character: a cached advance.
void BM_WideCharWidth(benchmark::State& state) {
  TheEngine();
  TTovaFont font;
  font.SetFamily(1);
  font.SetSize(14);
  const std::vector<uint16_t> codes = KsSyllables();
  for (uint16_t c : codes) font.WideCharWidth(c);
  size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(font.WideCharWidth(codes[k]));
    if (++k == codes.size()) k = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WideCharWidth);

}  // namespace

BENCHMARK_MAIN();
