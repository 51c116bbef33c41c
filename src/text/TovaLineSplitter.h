#pragma once
// The loader's steps on the bytes of a book: splitting into lines with the normalising of line
// ends, tabs and control bytes; the text and hard-wrap tests. Joining is TLineJoiner's.
//
// Everything works in place in one buffer. The splitter takes the book in pieces as they arrive
// (straight after each read, while the bytes are still in the cache); the line tables grow as lines
// are found, so a book of any number of lines fits them and a small book does not pay for large
// ones.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// Table entries are written before they are read; growing the tables need not clear them first.
template <class T>
struct TNoInitAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = TNoInitAllocator<U>;
  };
  TNoInitAllocator() = default;
  template <class U>
  TNoInitAllocator(const TNoInitAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
};
using TLineEntries = std::vector<uint32_t, TNoInitAllocator<uint32_t>>;

struct TLineTable {
  // Entry i: offset and length (without the terminating 0) of line i.
  TLineEntries Starts;
  TLineEntries Lengths;
  size_t Count() const { return Lengths.size(); }
  // Statistics of the split.
  size_t Long3 = 0;     // lines longer than 3 bytes
  size_t Long150 = 0;   // lines longer than 150 bytes
  size_t Controls = 0;  // control bytes other than 0, 9, 10 and 13
  bool IsText = false;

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
// where it starts in the file; only a dropped byte inside it moves the rest of the line.
class TLineSplitter {
 public:
  explicit TLineSplitter(size_t SizeHint);

  // Bytes [0, End) of Buffer are there; handles what it can of them. Buffer may have moved since
  // the last call (only offsets are kept), but its first End bytes must be the same.
  void Feed(uint8_t* Buffer, size_t End);
  // The whole book is [0, Size); Buffer must have Size + 1 bytes: a last line without a line end
  // gets its 0 in the spare byte. Size must be below 2^32 - 1.
  TLineTable Finish(uint8_t* Buffer, size_t Size);

  // The lines found so far (the tables move when they grow).
  size_t Count() const { return FCount; }
  const uint32_t* Starts() const { return FLines.Starts.data(); }
  const uint32_t* Lengths() const { return FLines.Lengths.data(); }
  size_t Long3() const { return FLines.Long3; }
  size_t Long150() const { return FLines.Long150; }

 private:
  template <class TNextMask>
  // Handles the 64-byte blocks from Begin to End; bytes before Limit may be looked at.
  void Run(uint8_t* Buffer, size_t Begin, size_t End, size_t Limit, TNextMask&& NextMask);
  void Grow();

  TLineTable FLines;  // entries [0, FCount) are filled; FCapacity allocated
  size_t FCount = 0;
  size_t FCapacity = 0;
  size_t FDone = 0;       // bytes handled so far
  size_t FLineStart = 0;  // offset of the current line's first byte
  size_t FWrite = 0;      // write offset in the current line; never past the read offset
  size_t FRunStart = 0;   // first byte not yet written or skipped
};

// Convenience: the whole split of a buffer in one call.
TLineTable SplitLines(uint8_t* Buffer, size_t Size);

// Mean length of the longest fifth of the lines (at least one line), integer arithmetic; Long3
// is the number of those lines longer than 3 bytes.
uint32_t TypicalLineWidth(const TLineTable& Lines);
uint32_t TypicalLineWidth(const uint32_t* Lengths, size_t count, size_t Long3);

// A line longer than this is a full line of a hard-wrapped text (about 90 % of the typical width).
inline uint32_t FullLineThreshold(uint32_t TypicalWidth) {
  return TypicalWidth - TypicalWidth * 10 / 100;
}

// A lead byte at the very end of [Begin, End) would take the paragraph's terminating 0 as its
// second byte; such a broken character becomes '?'. Returns whether it did.
bool MendDanglingLeadByte(uint8_t* Begin, uint8_t* End);
