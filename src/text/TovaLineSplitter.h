#pragma once
// The loader's steps on the raw bytes of a book: splitting into lines with the normalising of line
// ends, tabs and control bytes; the text and hard-wrap tests; joining hard-wrapped lines.
// Everything works in place in one buffer; the line tables grow as lines are found, so a book of
// any number of lines fits them and a small book does not pay for large ones.

#include <cstddef>
#include <cstdint>
#include <vector>

struct TLineTable {
  // Entry i: offset and length (without the terminating 0) of line i, later of joined piece i.
  std::vector<uint32_t> Starts;
  std::vector<uint32_t> Lengths;
  size_t Count() const { return Lengths.size(); }
  // Statistics of the split.
  size_t Long3 = 0;     // lines longer than 3 bytes
  size_t Long150 = 0;   // lines longer than 150 bytes
  size_t Controls = 0;  // control bytes other than 0, 9, 10 and 13
  bool IsText = false;

  // Few long lines among the lines that are not nearly empty. A text without any line longer than
  // 3 bytes is not taken as hard-wrapped: joining it could not change anything, since the full-line
  // threshold would be its own longest line.
  bool IsHardWrapped() const { return Long3 > 0 && Long150 * 100 / Long3 < 10; }
};

// Normalises Buffer[0 .. Size) in place into 0-terminated lines and fills the table. Buffer must
// have at least Size + 1 bytes: a last line without a line end gets its 0 in the spare byte.
// Size must be below 2^32 - 1.
TLineTable SplitLines(uint8_t* Buffer, size_t Size);

// Mean length of the longest fifth of the lines (at least one line), integer arithmetic.
uint32_t TypicalLineWidth(const TLineTable& Lines);

// Joins hard-wrapped lines in place into pieces; the table then describes the pieces.
void JoinLines(uint8_t* Buffer, TLineTable& Lines);

// A lead byte at the very end of [Begin, End) would take the paragraph's terminating 0 as its
// second byte; such a broken character becomes '?'.
void MendDanglingLeadByte(uint8_t* Begin, uint8_t* End);
