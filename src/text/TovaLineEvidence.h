#pragma once
// What one line shows about the way a book was laid out, and the sums over all lines that the
// paragraph finder decides by. The splitter adds each line as it finishes it, while its bytes are
// still in the cache, so deciding the layout needs no pass of its own over the book.

#include <cstddef>
#include <cstdint>
#include <vector>

struct TLineInfo {
  uint32_t Content;    // bytes up to the last that is not a space; 0 for an empty line
  uint16_t FirstWord;  // bytes of the first word after the indent
  uint8_t Indent;      // leading spaces (a full-width space counts two)
  uint8_t Flags;
  enum : uint8_t { kEndsSentence = 1, kTrailingSpace = 2, kHeading = 4 };
};

// What the line of L bytes at P shows (P[0 .. L) only is read).
TLineInfo LineInfoOf(const uint8_t* P, uint32_t L);

// The sums over every line, in order, and over every boundary between two lines. The boundaries
// the wrapper's width explains are kept by "reach" (the first line's content, a space and the
// second line's first word), so they can be counted for any width once the width is known.
struct TLayoutEvidence {
  // Lengths past this are counted together: no wrapper is that wide.
  static constexpr uint32_t kLongest = 4096;

  size_t NonEmpty = 0;    // lines with a byte other than a space
  size_t Indented = 0;    // of them, starting with a space or a full-width space
  size_t BlankAfter = 0;  // of them, followed by an empty line
  // Boundaries between two lines with content, neither a chapter heading.
  size_t Boundaries = 0;
  size_t Unindented = 0;             // where the second line has no indent
  size_t UnindentedMidSentence = 0;  // of them, after a line that does not end a sentence
  std::vector<uint32_t> Lengths;     // non-empty lines by length less trailing spaces (capped)
  std::vector<uint32_t> Reach;       // boundaries by reach (capped)
  std::vector<uint32_t> KeptReach;   // of them, where a space was kept at the break
  // What each line of kRecorded bytes or more showed, in order: the join takes it from here
  // instead of reading the line again once the book is out of the cache (a shorter line is read
  // again: keeping it would cost more than reading it).
  static constexpr uint32_t kRecorded = 32;
  std::vector<TLineInfo> Recorded;

  TLayoutEvidence();
  // Room for the records of a text of up to Bytes bytes, taken at once: grown by doubling, the
  // records of a 100 MB book would be copied a dozen times into fresh memory, each page of it a
  // fault. Pages of the room not written to cost nothing.
  void ReserveFor(size_t Bytes);
  // The next line, of L bytes at P.
  void Add(const uint8_t* P, uint32_t L);

  // Boundaries whose reach passes Width, and those of them with a space kept at the break.
  size_t WrapBoundaries(uint32_t Width) const { return Above(Reach, Width); }
  size_t KeptSpaces(uint32_t Width) const { return Above(KeptReach, Width); }

 private:
  static size_t Above(const std::vector<uint32_t>& Counts, uint32_t Width);
  TLineInfo FPrev{};
  bool FPrevNonEmpty = false;
  bool FAny = false;
};
