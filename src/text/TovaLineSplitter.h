#pragma once
// The loader's steps on the bytes of a book: splitting into lines with the normalising of line
// ends, tabs and control bytes; the text and hard-wrap tests. Joining is TLineJoiner's.
//
// Everything works in place in one buffer. The splitter takes the book in pieces as they arrive
// (straight after each read, while the bytes are still in the cache). The lines are found again in
// the buffer itself (see kLineGap), so the memory of a load does not grow with the number of lines.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "TovaLineEvidence.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Between a line's terminating 0 and the next line's first byte the splitter leaves only this byte
// (for a dropped CR, or the LF of a CR LF). The split never leaves a byte below 32 but 0 in a line,
// so walking from one 0-terminated line to the next needs no table: a book of any number of lines
// costs no memory per line.
constexpr uint8_t kLineGap = 1;

// Where the line after the one at Start (of Length bytes) begins; End or past it after the last.
inline size_t LineAfter(const uint8_t* Buffer, size_t Start, size_t Length, size_t End) {
  size_t p = Start + Length + 1;
  while (p < End && Buffer[p] == kLineGap) ++p;
  return p;
}

// Length of the 0-terminated line at Line.
inline uint32_t LineLength(const uint8_t* Line) {
  return static_cast<uint32_t>(std::strlen(reinterpret_cast<const char*>(Line)));
}

// The same, for a line known to end before Limit, where bytes up to Limit may be read: a look at
// 64 bytes at a time finds the end of most lines of a book in one step, with no call.
inline uint32_t LineLength(const uint8_t* Line, const uint8_t* Limit) {
  const uint8_t* p = Line;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  auto zeros16 = [&](int k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero))));
  };
  for (; Limit - p >= 64; p += 64) {
    const uint64_t m = zeros16(0) | zeros16(1) << 16 | zeros16(2) << 32 | zeros16(3) << 48;
    if (m) return static_cast<uint32_t>(p - Line) + static_cast<uint32_t>(__builtin_ctzll(m));
  }
#endif
  while (*p) ++p;
  return static_cast<uint32_t>(p - Line);
}

// What the split found. Line 0 starts at offset 0; LineAfter leads from each to the next.
struct TLineTable {
  size_t Lines = 0;
  size_t End = 0;  // bytes of the split text
  size_t Count() const { return Lines; }
  // Statistics of the split.
  size_t Long3 = 0;     // lines longer than 3 bytes
  size_t Long150 = 0;   // lines longer than 150 bytes
  size_t Controls = 0;  // control bytes other than 0, 9, 10 and 13
  bool IsText = false;
  // Lines by length: Short[n] lines of n bytes for n below kShort, and the lengths of the rest.
  static constexpr uint32_t kShort = 4096;
  std::vector<uint32_t> Short;
  std::vector<uint32_t> Longer;
  // What the paragraph finder decides by, when the splitter was asked to gather it.
  std::unique_ptr<TLayoutEvidence> Evidence;

  // Few long lines among the lines that are not nearly empty. A text without any line longer than
  // 3 bytes is not taken as hard-wrapped: joining it could not change anything, since the full-line
  // threshold would be its own longest line.
  bool IsHardWrapped() const { return LooksHardWrapped(Long3, Long150); }
  static bool LooksHardWrapped(size_t Long3, size_t Long150) {
    return Long3 > 0 && Long150 * 100 / Long3 < 10;
  }
};

// Normalises a buffer in place into 0-terminated lines: 0 and 10 end a line, 13 is dropped, 9 and
// the other bytes below 32 become spaces (those others counted as control bytes). Each line stays
// where it starts in the file; only a dropped byte inside it moves the rest of the line, and the
// bytes it leaves behind become kLineGap.
class TLineSplitter {
 public:
  // Evidence: gather the paragraph finder's evidence line by line as well.
  explicit TLineSplitter(bool Evidence = false);

  // Bytes [0, End) of Buffer are there; handles what it can of them. Buffer may have moved since
  // the last call (only offsets are kept), but its first End bytes must be the same.
  void Feed(uint8_t* Buffer, size_t End);
  // The whole book is [0, Size); Buffer must have Size + 1 bytes: a last line without a line end
  // gets its 0 in the spare byte. Size must be below 2^32 - 1.
  TLineTable Finish(uint8_t* Buffer, size_t Size);

  size_t Count() const { return FLines.Lines; }
  // The book will be about Bytes long: room for what is kept of its lines is made at once.
  void Reserve(size_t Bytes) {
    if (FLines.Evidence) FLines.Evidence->ReserveFor(Bytes);
  }
  // A splitter in the same state, to go on from here in another copy of the bytes.
  TLineSplitter Clone() const;

 private:
  template <class TNextMask>
  // Handles the 64-byte blocks from Begin to End; bytes before Limit may be looked at.
  void Run(uint8_t* Buffer, size_t Begin, size_t End, size_t Limit, TNextMask&& NextMask);
  void CountLine(size_t Length) {  // outside the hot loop
    ++FLines.Lines;
    FLines.Long3 += Length > 3;
    FLines.Long150 += Length > 150;
    if (Length < TLineTable::kShort)
      ++FLines.Short[Length];
    else
      FLines.Longer.push_back(static_cast<uint32_t>(Length));
  }

  static constexpr size_t kBatch = 64 * 256;  // bytes whose control bytes are listed at a time
  static_assert(kBatch <= 65536);

  TLineTable FLines;
  std::unique_ptr<uint16_t[]> FControls;  // offsets in the stretch, kBatch + 4 of them
  size_t FDone = 0;                       // bytes handled so far
  size_t FLineStart = 0;                  // offset of the current line's first byte
  size_t FWrite = 0;     // write offset in the current line; never past the read offset
  size_t FRunStart = 0;  // first byte not yet written or skipped
};

// Convenience: the whole split of a buffer in one call, with the finder's evidence.
TLineTable SplitLines(uint8_t* Buffer, size_t Size);

// Mean length of the longest fifth of the lines longer than 3 bytes (at least one line), integer
// arithmetic.
uint32_t TypicalLineWidth(const TLineTable& Lines);

// A line longer than this is a full line of a hard-wrapped text (about 90 % of the typical width).
inline uint32_t FullLineThreshold(uint32_t TypicalWidth) {
  return TypicalWidth - TypicalWidth * 10 / 100;
}

// A lead byte at the very end of [Begin, End) would take the paragraph's terminating 0 as its
// second byte; such a broken character becomes '?'. Returns whether it did.
bool MendDanglingLeadByte(uint8_t* Begin, uint8_t* End);
