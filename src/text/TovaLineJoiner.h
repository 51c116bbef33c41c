#pragma once
// Joining a book's lines into paragraphs and trimming each into place, in the buffer the line
// splitter left; and the index of where the paragraphs lie in it.
//
// A paragraph is a 0-terminated string in the buffer. After its 0 come only spaces and kLineGap
// bytes (what trimming and joining left behind) up to the next paragraph's first byte, and no
// paragraph starts with a space; so the index needs only every kStride-th start, and the
// paragraphs in between are found by walking. The memory of a load does not grow with the number
// of paragraphs beyond that.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "TovaLineSplitter.h"

struct TParagraphIndex {
  static constexpr size_t kStride = 16;
  std::vector<uint32_t> Marks;  // the starts of paragraphs 0, kStride, 2 kStride, ...
  size_t Count = 0;
  void Add(size_t Start) {
    if (Count % kStride == 0) Marks.push_back(static_cast<uint32_t>(Start));
    ++Count;
  }
};

// Where the paragraph after the one at Start (of Length bytes with its 0) begins, when there is
// one.
inline size_t ParagraphAfter(const uint8_t* Buffer, size_t Start, size_t Length) {
  size_t p = Start + Length;
  while (Buffer[p] == ' ' || Buffer[p] == kLineGap) ++p;
  return p;
}

// Makes [Start, Start + Length) a paragraph: trimmed of spaces where it lies (the new end gets the
// 0, a lead byte left dangling before it becomes '?'), and the bytes after its 0 up to LastZero
// (the 0 of the last line it was made of) become kLineGap. Adds it to Index.
void CloseParagraph(uint8_t* Buffer, size_t Start, size_t Length, size_t LastZero,
                    TParagraphIndex& Index);

// The blank-line joining. Join false: every line is a paragraph of its own. Join true: a line
// longer than Threshold counts as full, and the lines after a full one join it up to the next empty
// line, without a separator, less the indent they share with the line before.
TParagraphIndex JoinLines(uint8_t* Buffer, const TLineTable& Lines, bool Join, uint32_t Threshold);
