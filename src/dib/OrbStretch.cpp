// StretchBlock and the bilinear row it is built on. The weights follow 16.16 fixed-point
// positions in unsigned 32-bit arithmetic; the vector row gives exactly the plain row's values.
#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "OrbDIB32.h"

void StretchRowScalar(uint32_t* Dst, const uint32_t* Top, const uint32_t* Bottom, uint32_t XPos0,
                      uint32_t XStep, int Count, int LastColumn, uint32_t Wy) {
  uint32_t xpos = XPos0;
  for (int i = 0; i < Count; ++i, xpos += XStep) {
    const int sx = static_cast<int>(xpos >> 16);
    const int nx = sx < LastColumn ? sx + 1 : sx;
    const uint32_t wx = 255 - ((xpos >> 8) & 255);
    const uint32_t left = MixPixels(Top[sx], Bottom[sx], Wy);
    const uint32_t right = MixPixels(Top[nx], Bottom[nx], Wy);
    Dst[i] = MixPixels(left, right, wx);
  }
}

namespace {

// Eight 16-bit lanes: (A - B) * W + B * 256 + 128, shifted down by 8. The true value lies in
// 128 .. 65408, so the wrapping 16-bit arithmetic of the lanes gives it exactly.
inline __m128i MixLanes(__m128i A, __m128i B, __m128i W) {
  const __m128i d = _mm_mullo_epi16(_mm_sub_epi16(A, B), W);
  const __m128i s = _mm_add_epi16(_mm_add_epi16(d, _mm_slli_epi16(B, 8)), _mm_set1_epi16(128));
  return _mm_srli_epi16(s, 8);
}

}  // namespace

namespace {

// Two destination pixels from four gathered source pixels per row: (s0, n0, s1, n1) of the upper
// and the lower row, mixed vertically, then horizontally.
inline __m128i GatherPair(const uint32_t* Top, const uint32_t* Bottom, int S0, int N0, int S1,
                          int N1, __m128i Wy, __m128i Wx) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i t = _mm_set_epi32(static_cast<int>(Top[N1]), static_cast<int>(Top[S1]),
                                  static_cast<int>(Top[N0]), static_cast<int>(Top[S0]));
  const __m128i b = _mm_set_epi32(static_cast<int>(Bottom[N1]), static_cast<int>(Bottom[S1]),
                                  static_cast<int>(Bottom[N0]), static_cast<int>(Bottom[S0]));
  const __m128i v0 = MixLanes(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(b, zero), Wy);
  const __m128i v1 = MixLanes(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(b, zero), Wy);
  return MixLanes(_mm_unpacklo_epi64(v0, v1), _mm_unpackhi_epi64(v0, v1), Wx);
}

inline __m128i PairWeights(uint32_t X0, uint32_t X1) {
  const short w0 = static_cast<short>(255 - ((X0 >> 8) & 255));
  const short w1 = static_cast<short>(255 - ((X1 >> 8) & 255));
  return _mm_set_epi16(w1, w1, w1, w1, w0, w0, w0, w0);
}

}  // namespace

namespace {

// Where each destination pixel of a row reads: its left source column (relative to the first
// column the row touches) and its horizontal weight, four times over for the four byte lanes.
// Every row of one stretch has the same columns, so the table is built for the first row and
// kept while the next rows ask for the same thing.
struct TColumnTable {
  uint32_t XPos0 = 0, XStep = 0;
  int Count = -1, First = 0;
  std::vector<int32_t> Left;
  std::vector<uint64_t> Weight;

  void Prepare(uint32_t XPos0_, uint32_t XStep_, int Count_, int First_) {
    if (XPos0_ == XPos0 && XStep_ == XStep && Count_ == Count && First_ == First) return;
    XPos0 = XPos0_, XStep = XStep_, Count = Count_, First = First_;
    Left.resize(static_cast<size_t>(Count) + 1);
    Weight.resize(static_cast<size_t>(Count) + 1);
    uint32_t x = XPos0;
    for (int i = 0; i < Count; ++i, x += XStep) {
      Left[i] = static_cast<int32_t>(x >> 16) - First;
      Weight[i] = (255 - ((x >> 8) & 255)) * 0x0001000100010001ull;
    }
    Left[Count] = Left[Count - 1];  // padding for the last odd pixel's pair load
    Weight[Count] = 0;
  }
};

}  // namespace

// Every destination pixel needs the vertical mix of two source columns, and neighbouring pixels
// share columns when the block is enlarged. So the row first mixes the columns it will touch once
// (four pixels per step, contiguous), then mixes neighbours horizontally from that, two pixels per
// step with one 8-byte load per pixel (its column and the next). The mixed row carries one extra
// copy of its last column, so the last column's "neighbour" is itself, as the rule wants: a pixel
// mixed with itself is unchanged. Strong reductions touch few of the columns and gather per pixel
// instead.
void StretchRowSSE2(uint32_t* Dst, const uint32_t* Top, const uint32_t* Bottom, uint32_t XPos0,
                    uint32_t XStep, int Count, int LastColumn, uint32_t Wy) {
  if (Count <= 0) return;
  const __m128i zero = _mm_setzero_si128();
  const __m128i wy = _mm_set1_epi16(static_cast<short>(Wy));
  const int c0 = static_cast<int>(XPos0 >> 16);
  const int c1 = std::min(
      static_cast<int>((XPos0 + static_cast<uint32_t>(Count - 1) * XStep) >> 16) + 1, LastColumn);
  const int span = c1 - c0 + 1;
  uint32_t xpos = XPos0;
  int i = 0;
  if (span <= 2 * Count + 8) {
    // Scratch that grows to the widest row seen and is then reused.
    thread_local std::vector<uint32_t> mixed;
    thread_local TColumnTable columns;
    if (mixed.size() < static_cast<size_t>(span) + 1) mixed.resize(static_cast<size_t>(span) + 1);
    columns.Prepare(XPos0, XStep, Count, c0);
    uint32_t* v = mixed.data();
    const uint32_t* t = Top + c0;
    const uint32_t* b = Bottom + c0;
    int k = 0;
    for (; k + 4 <= span; k += 4) {
      const __m128i tt = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + k));
      const __m128i bb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k));
      const __m128i lo = MixLanes(_mm_unpacklo_epi8(tt, zero), _mm_unpacklo_epi8(bb, zero), wy);
      const __m128i hi = MixLanes(_mm_unpackhi_epi8(tt, zero), _mm_unpackhi_epi8(bb, zero), wy);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(v + k), _mm_packus_epi16(lo, hi));
    }
    for (; k < span; ++k) v[k] = MixPixels(t[k], b[k], Wy);
    v[span] = v[span - 1];
    const int32_t* left = columns.Left.data();
    const uint64_t* weight = columns.Weight.data();
    auto pair = [&](int I) {  // pixels I and I + 1 as four 16-bit lanes each
      const __m128i p =
          _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + left[I])),
                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + left[I + 1])));
      const __m128i lo = _mm_unpacklo_epi8(p, zero), hi = _mm_unpackhi_epi8(p, zero);
      const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weight + I));
      return MixLanes(_mm_unpacklo_epi64(lo, hi), _mm_unpackhi_epi64(lo, hi), w);
    };
    for (; i + 4 <= Count; i += 4)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst + i), _mm_packus_epi16(pair(i), pair(i + 2)));
    for (; i < Count; ++i) {
      const uint32_t* p = v + left[i];
      Dst[i] = MixPixels(p[0], p[1], static_cast<uint32_t>(weight[i] & 255));
    }
    return;
  }
  for (; i + 2 <= Count; i += 2) {
    const uint32_t x0 = xpos, x1 = xpos + XStep;
    xpos = x1 + XStep;
    const int s0 = static_cast<int>(x0 >> 16), s1 = static_cast<int>(x1 >> 16);
    const int n0 = s0 < LastColumn ? s0 + 1 : s0, n1 = s1 < LastColumn ? s1 + 1 : s1;
    const __m128i out =
        _mm_packus_epi16(GatherPair(Top, Bottom, s0, n0, s1, n1, wy, PairWeights(x0, x1)), zero);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(Dst + i), out);
  }
  if (i < Count) StretchRowScalar(Dst + i, Top, Bottom, xpos, XStep, Count - i, LastColumn, Wy);
}

namespace {

// Bilinear case, pixel by pixel with every bounds check; used when the source block is not wholly
// inside Src, where rows and columns whose source lies outside must be skipped one by one.
void StretchChecked(TOrbDIB32& Dst, const TOrbDIB32& Src, long long DX, long long DY, long long DW,
                    long long DH, long long SX, long long SY, long long SW, long long SH,
                    uint32_t XStep, uint32_t YStep) {
  // Only the rows and columns that land inside Dst are visited; the positions of the skipped
  // ones are stepped over by multiplication (wrapping like the running sums would).
  const long long r0 = std::max<long long>(0, -DY),
                  r1 = std::min<long long>(DH, Dst.Height() - 1 - DY);
  const long long c0 = std::max<long long>(0, -DX),
                  c1 = std::min<long long>(DW, Dst.Width() - 1 - DX);
  uint32_t ypos = static_cast<uint32_t>(r0) * YStep;
  for (long long r = r0; r <= r1; ++r, ypos += YStep) {
    const long long y = DY + r;
    const long long sy = SY + (ypos >> 16);
    const long long ny = sy < SY + SH - 1 ? sy + 1 : sy;
    const uint32_t wy = 255 - ((ypos >> 8) & 255);
    if (y < 0 || y >= Dst.Height() || sy < 0 || sy >= Src.Height() || ny < 0 || ny >= Src.Height())
      continue;
    const uint32_t* top = Src.ScanLine(static_cast<int>(sy));
    const uint32_t* bottom = Src.ScanLine(static_cast<int>(ny));
    uint32_t* out = Dst.ScanLine(static_cast<int>(y));
    uint32_t xpos = static_cast<uint32_t>(c0) * XStep;
    for (long long c = c0; c <= c1; ++c, xpos += XStep) {
      const long long x = DX + c;
      const long long sx = SX + (xpos >> 16);
      const long long nx = sx < SX + SW - 1 ? sx + 1 : sx;
      if (x < 0 || x >= Dst.Width() || sx < 0 || sx >= Src.Width() || nx < 0 || nx >= Src.Width())
        continue;
      const uint32_t wx = 255 - ((xpos >> 8) & 255);
      const uint32_t left = MixPixels(top[sx], bottom[sx], wy);
      const uint32_t right = MixPixels(top[nx], bottom[nx], wy);
      out[x] = MixPixels(left, right, wx);
    }
  }
}

}  // namespace

void TOrbDIB32::StretchBlock(const TBlockRect& DstRect, const TOrbDIB32* Src,
                             const TBlockRect& SrcRect) {
  const long long DX = DstRect.Left, DY = DstRect.Top, DW = DstRect.Width, DH = DstRect.Height;
  const long long SX = SrcRect.Left, SY = SrcRect.Top, SW = SrcRect.Width, SH = SrcRect.Height;
  const bool usable = !Empty() && Src != nullptr && !Src->Empty();
  if (!usable) {
    Changed();
    return;
  }
  const long long srcW = Src->Width(), srcH = Src->Height();
  if (SW == 1) {
    // One source column: each destination row is filled with the source pixel of the same row.
    if (DW > 0 && DH > 0 && SX >= 0 && SX < srcW) {
      const long long x0 = std::max<long long>(DX, 0), x1 = std::min<long long>(DX + DW, FWidth);
      const long long r0 = std::max<long long>(0, -DY), r1 = std::min<long long>(DH, FHeight - DY);
      for (long long r = r0; r < r1 && x1 > x0; ++r) {
        const long long y = DY + r, sy = SY + r;
        if (sy < 0 || sy >= srcH) continue;
        FillLongs(ScanLine(static_cast<int>(y)) + x0, static_cast<int>(x1 - x0),
                  Src->ScanLine(static_cast<int>(sy))[SX]);
      }
    }
  } else if (SH == 1) {
    // One source row: every destination row is a plain copy of it, no horizontal scaling.
    if (DW > 0 && DH > 0 && SY >= 0 && SY < srcH) {
      long long x0 = std::max<long long>({DX, 0, DX - SX});
      long long x1 = std::min<long long>({DX + DW, FWidth, DX - SX + srcW});
      if (x1 > x0) {
        const uint32_t* from = Src->ScanLine(static_cast<int>(SY)) + (SX + x0 - DX);
        const size_t bytes = static_cast<size_t>(x1 - x0) * 4;
        const long long r0 = std::max<long long>(0, -DY),
                        r1 = std::min<long long>(DH, FHeight - DY);
        for (long long r = r0; r < r1; ++r)
          std::memmove(ScanLine(static_cast<int>(DY + r)) + x0, from, bytes);
      }
    }
  } else if (DW >= 0 && DH >= 0) {
    // Bilinear: DW + 1 columns and DH + 1 rows, both ends included. The steps are the only
    // divisions; truncated like the fixed-point positions they feed.
    const uint32_t XStep = static_cast<uint32_t>(SW * 65536 / (DW + 1));
    const uint32_t YStep = static_cast<uint32_t>(SH * 65536 / (DH + 1));
    // Fast rows when the whole source block lies inside Src: then every sx, nx, sy, ny does, since
    // the positions never reach SW (or SH) and do not wrap for blocks under 65536 pixels.
    const bool inside = SW >= 1 && SH >= 1 && SW < 65536 && SH < 65536 && SX >= 0 && SY >= 0 &&
                        SX + SW <= srcW && SY + SH <= srcH;
    if (!inside) {
      StretchChecked(*this, *Src, DX, DY, DW, DH, SX, SY, SW, SH, XStep, YStep);
    } else {
      const long long c0 = std::max<long long>(0, -DX),
                      c1 = std::min<long long>(DW + 1, FWidth - DX);
      const long long r0 = std::max<long long>(0, -DY),
                      r1 = std::min<long long>(DH + 1, FHeight - DY);
      uint32_t ypos = static_cast<uint32_t>(r0) * YStep;
      for (long long r = r0; r < r1 && c1 > c0; ++r, ypos += YStep) {
        const long long y = DY + r;
        const long long sy = SY + (ypos >> 16);
        const long long ny = sy < SY + SH - 1 ? sy + 1 : sy;
        const uint32_t wy = 255 - ((ypos >> 8) & 255);
        StretchRowSSE2(ScanLine(static_cast<int>(y)) + DX + c0,
                       Src->ScanLine(static_cast<int>(sy)) + SX,
                       Src->ScanLine(static_cast<int>(ny)) + SX, static_cast<uint32_t>(c0) * XStep,
                       XStep, static_cast<int>(c1 - c0), static_cast<int>(SW - 1), wy);
      }
    }
  }
  Changed();
}
