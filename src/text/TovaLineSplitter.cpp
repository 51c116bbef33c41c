#include "TovaLineSplitter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

size_t CountLineEnds(const uint8_t* Data, size_t Size) {
  size_t count = 0;
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i lf = _mm_set1_epi8(10);
  for (; i + 16 <= Size; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Data + i));
    __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, zero), _mm_cmpeq_epi8(v, lf));
    count += static_cast<size_t>(__builtin_popcount(static_cast<unsigned>(_mm_movemask_epi8(hit))));
  }
#endif
  for (; i < Size; ++i) count += (Data[i] == 0) | (Data[i] == 10);
  return count;
}

namespace {

void Reserve(TLineTable& t, size_t entries) {
  t.Starts.reset(new uint32_t[entries]);
  t.Lengths.reset(new uint32_t[entries]);
  t.Capacity = entries;
}

// Moves the 16 bytes at r to w (w <= r) up to the first byte below 32 and returns how many were
// moved: 16 when there is no such byte.
inline unsigned MoveOrdinary16(const uint8_t* r, uint8_t* w) {
#if defined(__SSE2__)
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r));
  // A byte is below 32 exactly when its top three bits are clear.
  const __m128i low =
      _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(static_cast<char>(0xE0))), _mm_setzero_si128());
  const unsigned m = static_cast<unsigned>(_mm_movemask_epi8(low));
  if (m == 0) {
    // Safe in place: the store only reaches bytes that were just loaded.
    if (w != r) _mm_storeu_si128(reinterpret_cast<__m128i*>(w), v);
    return 16;
  }
  const unsigned k = static_cast<unsigned>(__builtin_ctz(m));
  if (w != r)
    for (unsigned j = 0; j < k; ++j) w[j] = r[j];
  return k;
#else
  unsigned k = 0;
  while (k < 16 && r[k] >= 32) {
    w[k] = r[k];
    ++k;
  }
  return k;
#endif
}

}  // namespace

TLineTable SplitLines(uint8_t* Buffer, size_t Size) {
  TLineTable t;
  // Every line but a last one without a line end is closed by a 0 or 10 byte.
  Reserve(t, CountLineEnds(Buffer, Size) + 1);

  const uint8_t* r = Buffer;
  const uint8_t* const end = Buffer + Size;
  uint8_t* w = Buffer;  // never passes r
  uint8_t* lineStart = Buffer;

  auto closeLine = [&]() {
    *w = 0;
    const size_t len = static_cast<size_t>(w - lineStart);
    t.Long3 += len > 3;
    t.Long150 += len > 150;
    t.Starts[t.Count] = static_cast<uint32_t>(lineStart - Buffer);
    t.Lengths[t.Count] = static_cast<uint32_t>(len);
    ++t.Count;
    ++w;
    lineStart = w;
  };

  while (r < end) {
    // Runs of ordinary bytes (32 to 255) are the bulk of a book: move them 16 at a time, and not at
    // all while nothing has been dropped yet.
    while (end - r >= 16) {
      const unsigned k = MoveOrdinary16(r, w);
      r += k;
      w += k;
      if (k < 16) break;
    }
    if (r == end) break;
    const uint8_t b = *r++;
    if (b >= 32) {
      *w++ = b;
    } else if (b == 0 || b == 10) {
      closeLine();
    } else if (b == 13) {
      // dropped
    } else if (b == 9) {
      *w++ = ' ';
    } else {
      *w++ = ' ';
      ++t.Controls;
    }
  }
  if (w != lineStart) closeLine();  // the last line had no line end; its 0 may take the spare byte

  t.IsText = t.Controls <= Size / 100;
  return t;
}

uint32_t TypicalLineWidth(const TLineTable& Lines) {
  if (Lines.Count == 0) return 0;
  const size_t k = std::min(Lines.Count, Lines.Long3 * 20 / 100 + 1);
  std::vector<uint32_t> lengths(Lines.Lengths.get(), Lines.Lengths.get() + Lines.Count);
  // Only the sum of the k largest matters, not their order.
  std::nth_element(lengths.begin(), lengths.begin() + static_cast<ptrdiff_t>(k - 1), lengths.end(),
                   std::greater<uint32_t>());
  uint64_t sum = 0;
  for (size_t i = 0; i < k; ++i) sum += lengths[i];
  return static_cast<uint32_t>(sum / k);
}

void JoinLines(uint8_t* Buffer, TLineTable& Lines) {
  if (Lines.Count == 0) return;
  const uint64_t W = TypicalLineWidth(Lines);
  const uint64_t T = W - W * 10 / 100;  // a line longer than this is a full line

  bool newParagraph = true;
  uint32_t prevIndent = 0;
  size_t outEnd = 0;  // offset just past the last piece's terminating 0
  size_t pieces = 0;
  // The pieces never get ahead of the lines: piece k is written only after line k was read, and
  // a piece never ends past the end of the last line copied into it.
  for (size_t i = 0; i < Lines.Count; ++i) {
    const uint32_t start = Lines.Starts[i];
    const uint32_t L = Lines.Lengths[i];
    uint32_t indent = 0;
    while (indent < L && Buffer[start + indent] == ' ') ++indent;

    if (newParagraph) {
      if (outEnd != start) std::memmove(Buffer + outEnd, Buffer + start, L + 1u);
      Lines.Starts[pieces] = static_cast<uint32_t>(outEnd);
      Lines.Lengths[pieces] = L;
      ++pieces;
      outEnd += L + 1u;
    } else {
      const uint32_t S = std::min(indent, prevIndent);
      const size_t dst = outEnd - 1;  // onto the last piece's 0
      std::memmove(Buffer + dst, Buffer + start + S, L - S + 1u);
      Lines.Lengths[pieces - 1] += L - S;
      outEnd = dst + (L - S) + 1u;
    }
    prevIndent = indent;

    if (i + 1 < Lines.Count) {
      if (L > T) newParagraph = false;
      if (Lines.Lengths[i + 1] == 0) newParagraph = true;
    }
  }
  Lines.Count = pieces;
}

void MendDanglingLeadByte(uint8_t* Begin, uint8_t* End) {
  // A byte below 128 is never a lead byte, so a character always starts right after one; counting
  // the run of high bytes that ends the text tells whether its last byte is a lead byte.
  size_t run = 0;
  for (uint8_t* p = End; p > Begin && p[-1] >= 128; --p) ++run;
  if (run & 1) End[-1] = '?';
}
