#include "GlyphBlend.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
// The blend of kept coverage also has an AVX2 version, chosen at run time.
#define TAV_HAVE_AVX2_PATH 1
#include <immintrin.h>
#endif

uint32_t GlyphMap[GlyphMapRows][GlyphMapCells] = {};

TStretchSteps StretchSteps(int H) {
  if (H <= 0) return {0, 0};
  const int32_t step = 0x190000 / H;  // 25 * 65536 / H
  // The start keeps the whole part of H * 65536 / 25 and negates its fraction: half a step less a
  // little, which centres the samples the way the glyphs were fitted.
  const uint32_t q = uint32_t((int64_t(H) * 65536) / 25);
  const uint32_t low = q & 0xFFFF;
  const uint32_t start = low ? ((q & 0xFFFF0000u) | (65536 - low)) : q;
  return {int32_t(start), step};
}

namespace {

// Subpixel rows of the map: 75 bytes per row, then zeros, so a sample at any column reads zero past
// the glyph. Rows from 25 on are zero.
constexpr int SourceRows = 27;
constexpr int SourceStride = 80;
constexpr int LastColumn = 76;  // sample columns are clamped here; bytes 75 .. 79 are zero

struct TSubpixelRows {
  alignas(16) uint8_t S[SourceRows][SourceStride];
};

void Repack(const uint32_t (*Map)[GlyphMapCells], TSubpixelRows& Rows) {
  std::memset(&Rows, 0, sizeof Rows);
  for (int r = 0; r < 25; ++r) {
    uint8_t* s = Rows.S[r];
    for (int c = 0; c < GlyphMapCells; ++c) {
      const uint32_t v = Map[r][c];
      s[3 * c] = uint8_t(v);
      s[3 * c + 1] = uint8_t(v >> 8);
      s[3 * c + 2] = uint8_t(v >> 16);
    }
  }
}

// The visible part of the box, in box coordinates.
struct TClip {
  int X0, X1, Y0, Y1;
  bool Empty() const { return X0 >= X1 || Y0 >= Y1; }
};

TClip ClipBox(const TGlyphDest& Dest, int H, int W) {
  TClip c{0, W, 0, H};
  if (!Dest.Bits || Dest.Width <= 0 || Dest.Height <= 0) return {0, 0, 0, 0};
  c.X0 = std::max(0, -Dest.X);
  c.Y0 = std::max(0, -Dest.Y);
  c.X1 = int(std::min<int64_t>(W, int64_t(Dest.Width) - Dest.X));
  c.Y1 = int(std::min<int64_t>(H, int64_t(Dest.Height) - Dest.Y));
  return c;
}

inline uint32_t Sample(const uint8_t* Top, const uint8_t* Bottom, int64_t P, uint32_t Fy) {
  const int64_t whole = P >> 16;
  const int c = whole > LastColumn ? LastColumn : int(whole);
  const uint32_t fx = uint32_t(P >> 8) & 255;
  const uint32_t t = (Top[c] * (255 - fx) + Top[c + 1] * fx) >> 8;
  const uint32_t b = (Bottom[c] * (255 - fx) + Bottom[c + 1] * fx) >> 8;
  return (t * (255 - Fy) + b * Fy) >> 8;
}

}  // namespace

void StretchBlendMapScalar(const uint32_t (*Map)[GlyphMapCells], const TGlyphDest& Dest,
                           uint32_t Pixel, int H, int W) {
  if (H <= 0 || W <= 0) return;
  const TClip clip = ClipBox(Dest, H, W);
  if (clip.Empty()) return;
  TSubpixelRows rows;
  Repack(Map, rows);
  const TStretchSteps st = StretchSteps(H);
  const uint32_t p2 = (Pixel >> 16) & 255, p1 = (Pixel >> 8) & 255, p0 = Pixel & 255;
  for (int r = clip.Y0; r < clip.Y1; ++r) {
    const int64_t y = int64_t(st.Start) + int64_t(r) * st.Step;
    const int64_t whole = y >> 16;
    const int sr = whole > 25 ? 25 : int(whole);
    const uint32_t fy = uint32_t(y >> 8) & 255;
    const uint8_t* top = rows.S[sr];
    const uint8_t* bottom = rows.S[sr + 1];
    uint32_t* row = Dest.Bits + (int64_t(Dest.Y) + r) * Dest.Width;
    for (int x = clip.X0; x < clip.X1; ++x) {
      uint32_t& d = row[Dest.X + x];
      const int64_t p = int64_t(st.Start) + int64_t(3) * x * st.Step;
      const uint32_t v0 = Sample(top, bottom, p, fy);
      const uint32_t v1 = Sample(top, bottom, p + st.Step, fy);
      const uint32_t v2 = Sample(top, bottom, p + 2 * int64_t(st.Step), fy);
      const uint32_t dv = d;
      const uint32_t d0 = dv & 255, d1 = (dv >> 8) & 255, d2 = (dv >> 16) & 255, d3 = dv >> 24;
      const uint32_t red = (v0 * p2 + (255 - v0) * d2) >> 8;
      const uint32_t green = (v1 * p1 + (255 - v1) * d1) >> 8;
      const uint32_t blue = (v2 * p0 + (255 - v2) * d0) >> 8;
      const uint32_t fourth = (255 * d3) >> 8;
      d = blue | green << 8 | red << 16 | fourth << 24;
    }
  }
}

// The fast path computes the same numbers in another order. The horizontal interpolation of a
// sample depends only on its source row and column, so it is done once per source row (not once
// per destination row), with the samples laid out in the order of the pixel's bytes: blue (third
// sample), green, red (first sample) and a fourth lane of zero coverage, which gives the fourth
// byte's (255 * d) / 256. The vertical interpolation and the blend then run over whole rows in
// 16-bit lanes. Every value stays below 65536, so the lanes give the scalar version's bits.
namespace {

constexpr int ChunkPixels = 32;  // box columns per pass; a glyph box is at most 25 wide

struct TSampleColumn {
  uint8_t Column;  // c, clamped to LastColumn
  uint8_t Fx;      // fraction of the horizontal interpolation
};

// Where the three subpixel samples of destination columns X0 .. X0 + Count - 1 fall in the
// source: sample j goes to lane 2 - j (blue takes the third sample, red the first).
inline void SampleColumns(const TStretchSteps& St, int X0, int Count, TSampleColumn* Columns) {
  for (int i = 0; i < Count; ++i)
    for (int j = 0; j < 3; ++j) {
      const int64_t p = int64_t(St.Start) + (int64_t(3) * (X0 + i) + j) * St.Step;
      const int64_t whole = p >> 16;
      Columns[4 * i + 2 - j] = {uint8_t(whole > LastColumn ? LastColumn : whole), uint8_t(p >> 8)};
    }
}

// The horizontal pass: source rows First .. Last stretched to Count pixels of four 16-bit lanes
// (the fourth always 0), each below 256.
template <size_t Lanes>
inline void StretchRowsAcross(const TSubpixelRows& Rows, const TSampleColumn* Columns, int Count,
                              int First, int Last, uint16_t (*Horz)[Lanes]) {
  for (int r = First; r <= Last; ++r) {
    const uint8_t* s = Rows.S[r];
    uint16_t* out = Horz[r];
    for (int i = 0; i < Count; ++i) {
      for (int lane = 0; lane < 3; ++lane) {
        const TSampleColumn c = Columns[4 * i + lane];
        out[4 * i + lane] =
            uint16_t((s[c.Column] * (255u - c.Fx) + s[c.Column + 1] * uint32_t(c.Fx)) >> 8);
      }
      out[4 * i + 3] = 0;
    }
  }
}

inline void BlendRow(const uint16_t* Top, const uint16_t* Bottom, uint32_t Fy, uint32_t Pixel,
                     uint32_t* D, int Count) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i wy1 = _mm_set1_epi16(int16_t(Fy));
  const __m128i wy0 = _mm_set1_epi16(int16_t(255 - Fy));
  const __m128i ones = _mm_set1_epi16(255);
  const __m128i p = _mm_unpacklo_epi8(_mm_set1_epi32(int32_t(Pixel)), zero);
  int i = 0;
  for (; i + 2 <= Count; i += 2) {
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Top + 4 * i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Bottom + 4 * i));
    const __m128i v =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(t, wy0), _mm_mullo_epi16(b, wy1)), 8);
    const __m128i d =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(D + i)), zero);
    const __m128i o = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(v, p), _mm_mullo_epi16(_mm_sub_epi16(ones, v), d)), 8);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(D + i), _mm_packus_epi16(o, o));
  }
  if (i < Count) {
    const __m128i t = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(Top + 4 * i));
    const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(Bottom + 4 * i));
    const __m128i v =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(t, wy0), _mm_mullo_epi16(b, wy1)), 8);
    const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(D[i])), zero);
    const __m128i o = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(v, p), _mm_mullo_epi16(_mm_sub_epi16(ones, v), d)), 8);
    D[i] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(o, o)));
  }
#else
  for (int i = 0; i < Count; ++i) {
    uint32_t out = 0;
    for (int lane = 0; lane < 4; ++lane) {
      const uint32_t v = (Top[4 * i + lane] * (255 - Fy) + Bottom[4 * i + lane] * Fy) >> 8;
      const uint32_t pb = (Pixel >> (8 * lane)) & 255, db = (D[i] >> (8 * lane)) & 255;
      out |= ((v * pb + (255 - v) * db) >> 8) << (8 * lane);
    }
    D[i] = out;
  }
#endif
}

}  // namespace

void StretchBlendMap(const uint32_t (*Map)[GlyphMapCells], const TGlyphDest& Dest, uint32_t Pixel,
                     int H, int W) {
  if (H <= 0 || W <= 0) return;
  const TClip clip = ClipBox(Dest, H, W);
  if (clip.Empty()) return;
  TSubpixelRows rows;
  Repack(Map, rows);
  const TStretchSteps st = StretchSteps(H);

  // Source rows the visible destination rows read: R and R + 1 of each.
  auto sourceRow = [&](int r) {
    const int64_t whole = (int64_t(st.Start) + int64_t(r) * st.Step) >> 16;
    return whole > 25 ? 25 : int(whole);
  };
  const int firstRow = sourceRow(clip.Y0), lastRow = sourceRow(clip.Y1 - 1) + 1;

  alignas(16) uint16_t horz[SourceRows][4 * ChunkPixels];
  TSampleColumn columns[4 * ChunkPixels];
  for (int x0 = clip.X0; x0 < clip.X1; x0 += ChunkPixels) {
    const int count = std::min(ChunkPixels, clip.X1 - x0);
    SampleColumns(st, x0, count, columns);
    StretchRowsAcross(rows, columns, count, firstRow, lastRow, horz);
    for (int r = clip.Y0; r < clip.Y1; ++r) {
      const int64_t y = int64_t(st.Start) + int64_t(r) * st.Step;
      const int sr = sourceRow(r);
      uint32_t* d = Dest.Bits + (int64_t(Dest.Y) + r) * Dest.Width + Dest.X + x0;
      BlendRow(horz[sr], horz[sr + 1], uint32_t(y >> 8) & 255, Pixel, d, count);
    }
  }
}

// Stretching once, blending many times. StretchCoverage runs the fast path's two interpolations
// and keeps the vertical result as bytes (each below 256); the blend then is the last stage of
// BlendRow on those bytes.
void StretchCoverage(const uint32_t (*Map)[GlyphMapCells], int H, int W, uint32_t* Out) {
  if (H <= 0 || W <= 0 || H > MaxCoverageSide || W > MaxCoverageSide) return;
  TSubpixelRows rows;
  Repack(Map, rows);
  const TStretchSteps st = StretchSteps(H);
  auto sourceRow = [&](int r) {
    const int64_t whole = (int64_t(st.Start) + int64_t(r) * st.Step) >> 16;
    return whole > 25 ? 25 : int(whole);
  };
  const int lastRow = sourceRow(H - 1) + 1;
  alignas(16) uint16_t horz[SourceRows][4 * MaxCoverageSide];
  TSampleColumn columns[4 * MaxCoverageSide];
  SampleColumns(st, 0, W, columns);
  StretchRowsAcross(rows, columns, W, sourceRow(0), lastRow, horz);
  for (int r = 0; r < H; ++r) {
    const int64_t y = int64_t(st.Start) + int64_t(r) * st.Step;
    const int sr = sourceRow(r);
    const uint32_t fy = uint32_t(y >> 8) & 255;
    const uint16_t* top = horz[sr];
    const uint16_t* bottom = horz[sr + 1];
    uint32_t* o = Out + size_t(r) * W;
    int i = 0;
#if defined(__SSE2__)
    const __m128i wy1 = _mm_set1_epi16(int16_t(fy));
    const __m128i wy0 = _mm_set1_epi16(int16_t(255 - fy));
    for (; i + 4 <= W; i += 4) {
      const __m128i t0 = _mm_load_si128(reinterpret_cast<const __m128i*>(top + 4 * i));
      const __m128i b0 = _mm_load_si128(reinterpret_cast<const __m128i*>(bottom + 4 * i));
      const __m128i t1 = _mm_load_si128(reinterpret_cast<const __m128i*>(top + 4 * i + 8));
      const __m128i b1 = _mm_load_si128(reinterpret_cast<const __m128i*>(bottom + 4 * i + 8));
      const __m128i v0 =
          _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(t0, wy0), _mm_mullo_epi16(b0, wy1)), 8);
      const __m128i v1 =
          _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(t1, wy0), _mm_mullo_epi16(b1, wy1)), 8);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + i), _mm_packus_epi16(v0, v1));
    }
#endif
    for (; i < W; ++i) {
      uint32_t v = 0;
      for (int lane = 0; lane < 3; ++lane)
        v |= uint32_t((top[4 * i + lane] * (255 - fy) + bottom[4 * i + lane] * fy) >> 8)
             << (8 * lane);
      o[i] = v;
    }
  }
}

namespace {

inline uint32_t BlendPixel(uint32_t V, uint32_t P, uint32_t D) {
  uint32_t out = 0;
  for (int lane = 0; lane < 32; lane += 8) {
    const uint32_t v = (V >> lane) & 255, p = (P >> lane) & 255, d = (D >> lane) & 255;
    out |= ((v * p + (255 - v) * d) >> 8) << lane;
  }
  return out;
}

using TBlendSpan = void (*)(const uint32_t* V, uint32_t* D, int Count, uint32_t Pixel);

void BlendSpanScalar(const uint32_t* V, uint32_t* D, int Count, uint32_t Pixel) {
  for (int i = 0; i < Count; ++i) D[i] = BlendPixel(V[i], Pixel, D[i]);
}

#if defined(__SSE2__)
void BlendSpanSse2(const uint32_t* V, uint32_t* D, int Count, uint32_t Pixel) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i ones = _mm_set1_epi16(255);
  const __m128i p = _mm_unpacklo_epi8(_mm_set1_epi32(int32_t(Pixel)), zero);
  int i = 0;
  for (; i + 4 <= Count; i += 4) {
    const __m128i v8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(V + i));
    const __m128i d8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(D + i));
    const __m128i vl = _mm_unpacklo_epi8(v8, zero), vh = _mm_unpackhi_epi8(v8, zero);
    const __m128i dl = _mm_unpacklo_epi8(d8, zero), dh = _mm_unpackhi_epi8(d8, zero);
    const __m128i ol = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(vl, p), _mm_mullo_epi16(_mm_sub_epi16(ones, vl), dl)), 8);
    const __m128i oh = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(vh, p), _mm_mullo_epi16(_mm_sub_epi16(ones, vh), dh)), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(D + i), _mm_packus_epi16(ol, oh));
  }
  for (; i < Count; ++i) D[i] = BlendPixel(V[i], Pixel, D[i]);
}
#endif

#if defined(TAV_HAVE_AVX2_PATH)
__attribute__((target("avx2"))) void BlendSpanAvx2(const uint32_t* V, uint32_t* D, int Count,
                                                   uint32_t Pixel) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i ones = _mm256_set1_epi16(255);
  const __m256i p = _mm256_unpacklo_epi8(_mm256_set1_epi32(int32_t(Pixel)), zero);
  int i = 0;
  for (; i + 8 <= Count; i += 8) {
    const __m256i v8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(V + i));
    const __m256i d8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(D + i));
    // unpack/pack work within each 128-bit half, so the pixels come back in their places.
    const __m256i vl = _mm256_unpacklo_epi8(v8, zero), vh = _mm256_unpackhi_epi8(v8, zero);
    const __m256i dl = _mm256_unpacklo_epi8(d8, zero), dh = _mm256_unpackhi_epi8(d8, zero);
    const __m256i ol =
        _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(vl, p),
                                           _mm256_mullo_epi16(_mm256_sub_epi16(ones, vl), dl)),
                          8);
    const __m256i oh =
        _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(vh, p),
                                           _mm256_mullo_epi16(_mm256_sub_epi16(ones, vh), dh)),
                          8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(D + i), _mm256_packus_epi16(ol, oh));
  }
  if (i + 4 <= Count) {
    const __m128i z = _mm_setzero_si128();
    const __m128i o1 = _mm_set1_epi16(255);
    const __m128i p1 = _mm_unpacklo_epi8(_mm_set1_epi32(int32_t(Pixel)), z);
    const __m128i v8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(V + i));
    const __m128i d8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(D + i));
    const __m128i vl = _mm_unpacklo_epi8(v8, z), vh = _mm_unpackhi_epi8(v8, z);
    const __m128i dl = _mm_unpacklo_epi8(d8, z), dh = _mm_unpackhi_epi8(d8, z);
    const __m128i ol = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(vl, p1), _mm_mullo_epi16(_mm_sub_epi16(o1, vl), dl)), 8);
    const __m128i oh = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(vh, p1), _mm_mullo_epi16(_mm_sub_epi16(o1, vh), dh)), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(D + i), _mm_packus_epi16(ol, oh));
    i += 4;
  }
  for (; i < Count; ++i) D[i] = BlendPixel(V[i], Pixel, D[i]);
}
#endif

bool DetectAvx2() {
#if defined(TAV_HAVE_AVX2_PATH)
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

TBlendSpan ChooseBlendSpan() {
#if defined(TAV_HAVE_AVX2_PATH)
  if (DetectAvx2()) return BlendSpanAvx2;
#endif
#if defined(__SSE2__)
  return BlendSpanSse2;
#else
  return BlendSpanScalar;
#endif
}

// Chosen on first use, so no order of static initialisation matters.
TBlendSpan BlendSpan() {
  static const TBlendSpan span = ChooseBlendSpan();
  return span;
}

void BlendCoverageWith(TBlendSpan Span, const uint32_t* Coverage, int H, int W,
                       const TGlyphDest& Dest, uint32_t Pixel) {
  if (H <= 0 || W <= 0) return;
  const TClip clip = ClipBox(Dest, H, W);
  if (clip.Empty()) return;
  for (int r = clip.Y0; r < clip.Y1; ++r)
    Span(Coverage + size_t(r) * W + clip.X0,
         Dest.Bits + (int64_t(Dest.Y) + r) * Dest.Width + Dest.X + clip.X0, clip.X1 - clip.X0,
         Pixel);
}

}  // namespace

bool BlendCoverageUsesAvx2() {
#if defined(TAV_HAVE_AVX2_PATH)
  return BlendSpan() == BlendSpanAvx2;
#else
  return false;
#endif
}

void BlendCoverage(const uint32_t* Coverage, int H, int W, const TGlyphDest& Dest, uint32_t Pixel) {
  BlendCoverageWith(BlendSpan(), Coverage, H, W, Dest, Pixel);
}

void BlendCoverageScalar(const uint32_t* Coverage, int H, int W, const TGlyphDest& Dest,
                         uint32_t Pixel) {
  BlendCoverageWith(BlendSpanScalar, Coverage, H, W, Dest, Pixel);
}

void BlendCoverageSse2(const uint32_t* Coverage, int H, int W, const TGlyphDest& Dest,
                       uint32_t Pixel) {
#if defined(__SSE2__)
  BlendCoverageWith(BlendSpanSse2, Coverage, H, W, Dest, Pixel);
#else
  BlendCoverageWith(BlendSpanScalar, Coverage, H, W, Dest, Pixel);
#endif
}
