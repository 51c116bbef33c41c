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
  auto mask16 = [&](int k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Data + 16 * k));
    return static_cast<uint64_t>(
        static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, top), zero))));
  };
  return mask16(0) | mask16(1) << 16 | mask16(2) << 32 | mask16(3) << 48;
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

TLineSplitter::TLineSplitter(bool Evidence) : FControls(new uint16_t[kBatch + 4]) {
  FLines.Short.assign(TLineTable::kShort, 0);
  if (Evidence) FLines.Evidence = std::make_unique<TLayoutEvidence>();
}

TLineSplitter TLineSplitter::Clone() const {
  TLineSplitter copy(FLines.Evidence != nullptr);
  TLineTable& t = copy.FLines;
  t.Lines = FLines.Lines;
  t.End = FLines.End;
  t.Long3 = FLines.Long3;
  t.Long150 = FLines.Long150;
  t.Controls = FLines.Controls;
  t.IsText = FLines.IsText;
  t.Short = FLines.Short;
  t.Longer = FLines.Longer;
  if (FLines.Evidence) *t.Evidence = *FLines.Evidence;
  copy.FDone = FDone;
  copy.FLineStart = FLineStart;
  copy.FWrite = FWrite;
  copy.FRunStart = FRunStart;
  return copy;
}

// The hot loop works on local copies of the state: writes through the byte buffer could alias the
// members, and would keep the compiler from holding them in registers.
//
// The control bytes of a stretch of kBatch bytes are listed first, then handled in order: a loop
// over the 64-byte blocks that stopped at each of them would leave the block's loop at a different
// count every time (a mispredicted branch for nearly every line of a book).
template <class TNextMask>
void TLineSplitter::Run(uint8_t* Buffer, size_t Begin, size_t End, size_t Limit,
                        TNextMask&& NextMask) {
  size_t lineStart = FLineStart, w = FWrite, runStart = FRunStart;
  size_t lines = FLines.Lines, long3 = FLines.Long3, long150 = FLines.Long150;
  size_t controls = FLines.Controls;
  uint32_t* const lengths = FLines.Short.data();
  TLayoutEvidence* const evidence = FLines.Evidence.get();
  uint16_t* const at = FControls.get();

  for (size_t batch = Begin; batch < End; batch += kBatch) {
    const size_t batchEnd = std::min(End, batch + kBatch);
    size_t n = 0;
    for (size_t base = batch; base < batchEnd; base += 64) {
      uint64_t m = NextMask(Buffer + base);
      const auto offset = static_cast<uint16_t>(base - batch);
      const auto count = static_cast<size_t>(__builtin_popcountll(m));
      // A block of a book holds no more than a few line ends: the first four places are written
      // whatever the count (past it they are overwritten or never read). Bit 63 stands in for
      // an empty mask.
      uint16_t* const o = at + n;
      for (int k = 0; k < 4; ++k) {
        o[k] = static_cast<uint16_t>(offset + __builtin_ctzll(m | 1ull << 63));
        m &= m - 1;
      }
      for (size_t k = 4; m; m &= m - 1) o[k++] = static_cast<uint16_t>(offset + __builtin_ctzll(m));
      n += count;
    }
    for (size_t i = 0; i < n; ++i) {
      // Only bytes below 32 need work. The usual "text CR LF" costs one write per line: the 0
      // over the CR. Bring the ordinary bytes before s up to the write offset first.
      const size_t s = batch + at[i];
      if (s < runStart) continue;  // the LF of a CR LF pair, already handled with its CR
      const size_t run = s - runStart;
      if (w != runStart && run) std::memmove(Buffer + w, Buffer + runStart, run);
      w += run;
      runStart = s + 1;
      uint8_t b = Buffer[s];
      if (b == 13 && s + 1 < Limit && Buffer[s + 1] == 10) {
        // CR LF: the CR is dropped and the LF ends the line, both at once.
        b = 10;
        runStart = s + 2;
      }
      if (b == 0 || b == 10) {
        Buffer[w] = 0;
        const size_t len = w - lineStart;
        ++lines;
        long3 += len > 3;
        long150 += len > 150;
        if (len < TLineTable::kShort)
          ++lengths[len];
        else
          FLines.Longer.push_back(static_cast<uint32_t>(len));
        // The line is final: what it shows is read while it is in the cache.
        if (evidence) evidence->Add(Buffer + lineStart, static_cast<uint32_t>(len));
        // What the line's dropped bytes left behind, and the LF of a CR LF.
        for (size_t g = w + 1; g < runStart; ++g) Buffer[g] = kLineGap;
        lineStart = w = runStart;
      } else if (b == 13) {
        // dropped
      } else {
        Buffer[w++] = ' ';
        controls += b != 9;
      }
    }
  }
  FLineStart = lineStart;
  FWrite = w;
  FRunStart = runStart;
  FLines.Lines = lines;
  FLines.Long3 = long3;
  FLines.Long150 = long150;
  FLines.Controls = controls;
}

void TLineSplitter::Feed(uint8_t* Buffer, size_t End) {
  if (End < FDone + 64) return;
  const size_t blocksEnd = FDone + (End - FDone) / 64 * 64;
  Run(Buffer, FDone, blocksEnd, blocksEnd, [](const uint8_t* p) { return ControlMask64(p); });
  FDone = blocksEnd;
}

TLineTable TLineSplitter::Finish(uint8_t* Buffer, size_t Size) {
  Feed(Buffer, Size);
  const size_t tail = Size - FDone;
  if (tail)
    Run(Buffer, FDone, FDone + 1, Size,
        [tail](const uint8_t* p) { return ControlMaskTail(p, tail); });
  FDone = Size;
  // The ordinary bytes after the last control byte.
  const size_t run = Size - FRunStart;
  if (FWrite != FRunStart && run) std::memmove(Buffer + FWrite, Buffer + FRunStart, run);
  FWrite += run;
  FRunStart = Size;
  if (FWrite != FLineStart) {
    // The last line had no line end; its 0 may take the spare byte.
    Buffer[FWrite] = 0;
    CountLine(FWrite - FLineStart);
    if (FLines.Evidence)
      FLines.Evidence->Add(Buffer + FLineStart, static_cast<uint32_t>(FWrite - FLineStart));
    ++FWrite;
  }
  // Dropped bytes after the last line.
  for (size_t g = FWrite; g < Size; ++g) Buffer[g] = kLineGap;
  FLines.End = Size;
  FLines.IsText = FLines.Controls <= Size / 100;
  return std::move(FLines);
}

TLineTable SplitLines(uint8_t* Buffer, size_t Size) {
  TLineSplitter splitter(true);
  return splitter.Finish(Buffer, Size);
}

uint32_t TypicalLineWidth(const TLineTable& Lines) {
  if (Lines.Lines == 0) return 0;
  const size_t k = std::min(Lines.Lines, Lines.Long3 * 20 / 100 + 1);
  // The sum of the k largest lengths: the rare long ones sorted, then down the counts.
  std::vector<uint32_t> longer = Lines.Longer;
  std::sort(longer.begin(), longer.end(), std::greater<uint32_t>());
  uint64_t sum = 0;
  const size_t taken = std::min(k, longer.size());
  for (size_t i = 0; i < taken; ++i) sum += longer[i];
  size_t left = k - taken;
  for (uint32_t len = TLineTable::kShort; left > 0 && len-- > 0;) {
    const size_t n = std::min<size_t>(left, Lines.Short[len]);
    sum += static_cast<uint64_t>(len) * n;
    left -= n;
  }
  return static_cast<uint32_t>(sum / k);
}

bool MendDanglingLeadByte(uint8_t* Begin, uint8_t* End) {
  // A byte below 128 is never a lead byte, so a character always starts right after one; counting
  // the run of high bytes that ends the text tells whether its last byte is a lead byte.
  size_t run = 0;
  for (uint8_t* p = End; p > Begin && p[-1] >= 128; --p) ++run;
  if (!(run & 1)) return false;
  End[-1] = '?';
  return true;
}
