#include "TovaLineSplitter.h"

#include <algorithm>
#include <cstring>
#include <functional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Bit i of the result is set when Data[i] < 32, for the 64 bytes at Data.
inline uint64_t ControlMask64(const uint8_t* Data) {
#if defined(__SSE2__)
  // A byte is below 32 exactly when its top three bits are clear.
  const __m128i top = _mm_set1_epi8(static_cast<char>(0xE0));
  const __m128i zero = _mm_setzero_si128();
  uint64_t m = 0;
  for (int k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Data + 16 * k));
    const __m128i low = _mm_cmpeq_epi8(_mm_and_si128(v, top), zero);
    m |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(low))) << (16 * k);
  }
  return m;
#else
  uint64_t m = 0;
  for (int i = 0; i < 64; ++i) m |= static_cast<uint64_t>(Data[i] < 32) << i;
  return m;
#endif
}

inline uint64_t ControlMaskTail(const uint8_t* Data, size_t Count) {
  uint64_t m = 0;
  for (size_t i = 0; i < Count; ++i) m |= static_cast<uint64_t>(Data[i] < 32) << i;
  return m;
}

}  // namespace

TLineTable SplitLines(uint8_t* Buffer, size_t Size) {
  TLineTable t;
  // Books run at about 30 to 80 bytes a line; guess low and let the tables grow when needed.
  const size_t guess = Size / 48 + 16;
  t.Starts.reserve(guess);
  t.Lengths.reserve(guess);
  size_t long3 = 0, long150 = 0, controls = 0;

  // Only bytes below 32 need work. Each line is normalised where it lies: a line starts where the
  // file's line starts, and only a byte dropped inside it (a CR) moves the bytes after it within
  // the line. So the usual "text CR LF" needs one write per line: the 0 over the CR.
  size_t lineStart = 0;  // offset of the current line's first byte
  size_t w = 0;          // write offset within the current line; never past the read offset
  size_t runStart = 0;   // first byte not yet written or skipped

  auto handle = [&](size_t s) {
    // Bring the ordinary bytes before s up to the write offset.
    const size_t run = s - runStart;
    if (w != runStart && run) std::memmove(Buffer + w, Buffer + runStart, run);
    w += run;
    runStart = s + 1;
    const uint8_t b = Buffer[s];
    if (b == 0 || b == 10) {
      Buffer[w] = 0;
      const size_t len = w - lineStart;
      long3 += len > 3;
      long150 += len > 150;
      t.Starts.push_back(static_cast<uint32_t>(lineStart));
      t.Lengths.push_back(static_cast<uint32_t>(len));
      lineStart = w = s + 1;
    } else if (b == 13) {
      // dropped
    } else {
      Buffer[w++] = ' ';
      controls += b != 9;
    }
  };

  size_t base = 0;
  for (; base + 64 <= Size; base += 64) {
    for (uint64_t m = ControlMask64(Buffer + base); m; m &= m - 1)
      handle(base + static_cast<size_t>(__builtin_ctzll(m)));
  }
  for (uint64_t m = ControlMaskTail(Buffer + base, Size - base); m; m &= m - 1)
    handle(base + static_cast<size_t>(__builtin_ctzll(m)));
  // The ordinary bytes after the last control byte.
  const size_t run = Size - runStart;
  if (w != runStart && run) std::memmove(Buffer + w, Buffer + runStart, run);
  w += run;
  if (w != lineStart) {
    // The last line had no line end; its 0 may take the spare byte.
    Buffer[w] = 0;
    const size_t len = w - lineStart;
    long3 += len > 3;
    long150 += len > 150;
    t.Starts.push_back(static_cast<uint32_t>(lineStart));
    t.Lengths.push_back(static_cast<uint32_t>(len));
  }

  t.Long3 = long3;
  t.Long150 = long150;
  t.Controls = controls;
  t.IsText = controls <= Size / 100;
  return t;
}

uint32_t TypicalLineWidth(const TLineTable& Lines) {
  const size_t count = Lines.Count();
  if (count == 0) return 0;
  size_t k = std::min(count, Lines.Long3 * 20 / 100 + 1);
  // The sum of the k largest lengths, by counting: lengths below kDirect go to a histogram, the
  // rare longer ones are sorted.
  constexpr uint32_t kDirect = 4096;
  std::vector<uint32_t> histogram(kDirect, 0);
  std::vector<uint32_t> longer;
  for (uint32_t len : Lines.Lengths) {
    if (len < kDirect)
      ++histogram[len];
    else
      longer.push_back(len);
  }
  std::sort(longer.begin(), longer.end(), std::greater<uint32_t>());
  uint64_t sum = 0;
  const size_t taken = std::min(k, longer.size());
  for (size_t i = 0; i < taken; ++i) sum += longer[i];
  size_t left = k - taken;
  for (uint32_t len = kDirect; left > 0 && len-- > 0;) {
    const size_t n = std::min<size_t>(left, histogram[len]);
    sum += static_cast<uint64_t>(len) * n;
    left -= n;
  }
  return static_cast<uint32_t>(sum / k);
}

void JoinLines(uint8_t* Buffer, TLineTable& Lines) {
  const size_t count = Lines.Count();
  if (count == 0) return;
  const uint64_t W = TypicalLineWidth(Lines);
  const uint64_t T = W - W * 10 / 100;  // a line longer than this is a full line

  uint32_t* const starts = Lines.Starts.data();
  uint32_t* const lengths = Lines.Lengths.data();
  bool newParagraph = true;
  uint32_t prevIndent = 0;
  size_t outEnd = 0;  // offset just past the last piece's terminating 0
  size_t pieces = 0;
  // The pieces never get ahead of the lines: piece k is written only after line k was read, and
  // a piece never ends past the end of the last line copied into it.
  for (size_t i = 0; i < count; ++i) {
    const uint32_t start = starts[i];
    const uint32_t L = lengths[i];
    uint32_t indent = 0;
    while (indent < L && Buffer[start + indent] == ' ') ++indent;

    if (newParagraph) {
      if (outEnd != start) std::memmove(Buffer + outEnd, Buffer + start, L + 1u);
      starts[pieces] = static_cast<uint32_t>(outEnd);
      lengths[pieces] = L;
      ++pieces;
      outEnd += L + 1u;
    } else {
      const uint32_t S = std::min(indent, prevIndent);
      const size_t dst = outEnd - 1;  // onto the last piece's 0
      std::memmove(Buffer + dst, Buffer + start + S, L - S + 1u);
      lengths[pieces - 1] += L - S;
      outEnd = dst + (L - S) + 1u;
    }
    prevIndent = indent;

    if (i + 1 < count) {
      if (L > T) newParagraph = false;
      if (lengths[i + 1] == 0) newParagraph = true;
    }
  }
  Lines.Starts.resize(pieces);
  Lines.Lengths.resize(pieces);
}

void MendDanglingLeadByte(uint8_t* Begin, uint8_t* End) {
  // A byte below 128 is never a lead byte, so a character always starts right after one; counting
  // the run of high bytes that ends the text tells whether its last byte is a lead byte.
  size_t run = 0;
  for (uint8_t* p = End; p > Begin && p[-1] >= 128; --p) ++run;
  if (run & 1) End[-1] = '?';
}
