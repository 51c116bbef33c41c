#pragma once
// Joining a book's lines into pieces and trimming each piece into a paragraph, in the buffer the
// line splitter left.
//
// The joiner follows the splitter piece of the book by piece of the book, so the bytes it moves are
// still in the cache. Whether a book is hard-wrapped, and the full-line threshold, are known only
// from all its lines; while the book is still being read, the joiner works with what the lines so
// far say. The threshold matters only for lines that may start a joined run (a line at the start of
// the book or after an empty line), so the joiner keeps the shortest and the longest of those it
// took as full and as short. At the end the loader checks that the whole book agrees; when it does
// not, Undo puts every byte back where the splitter left it and the lines are joined again with
// the real settings. Every byte the joiner changes can be put back: joined lines lose only their
// 0, the spaces of a shared indent and trailing spaces, and the few mended lead bytes are kept.

#include <cstddef>
#include <cstdint>
#include <vector>

// A paragraph the joiner made: its first byte in the buffer and its length with the final 0.
struct TParagraphSpan {
  uint32_t Start;
  uint32_t Length;
};

class TLineJoiner {
 public:
  // Join false: every line is a paragraph of its own. Join true: hard-wrapped lines are joined,
  // a line longer than Threshold counting as full.
  TLineJoiner(bool Join, uint32_t Threshold)
      : FJoin(Join), FThreshold(Join ? Threshold : UINT32_MAX) {}

  // Lines [0, Count) of the tables are there. Handles every line not yet handled but the last
  // (the line after a line decides whether that one ends a piece), and with Last that one too.
  void Feed(uint8_t* Buffer, const uint32_t* Starts, const uint32_t* Lengths, size_t Count,
            bool Last);

  bool Joins() const { return FJoin; }
  // Whether a book with this threshold gives the pieces made with the one in use.
  bool Agrees(uint32_t Threshold) const { return FShortMax <= Threshold && FFullMin > Threshold; }
  // Puts back every byte the joiner changed, after Feed with Last.
  void Undo(uint8_t* Buffer, const uint32_t* Starts, const uint32_t* Lengths) const;

  std::vector<TParagraphSpan>& Paragraphs() { return FParagraphs; }

 private:
  struct TPiece {
    uint32_t FirstLine;
    uint32_t Length;  // bytes of the joined lines, before trimming
  };
  void ClosePiece(uint8_t* Buffer);

  bool FJoin;
  uint32_t FThreshold;
  size_t FNext = 0;  // first line not handled yet
  bool FNewParagraph = true;
  uint32_t FPrevIndent = 0;
  bool FOpen = false;   // a piece is being built
  uint32_t FStart = 0;  // its first byte
  TPiece FPiece{};
  // The lengths of the lines that decided a piece's fate: the longest taken as short, the shortest
  // taken as full.
  uint64_t FShortMax = 0;
  uint64_t FFullMin = UINT64_MAX;

  std::vector<TParagraphSpan> FParagraphs;
  std::vector<TPiece> FPieces;  // one per paragraph, for Undo
  struct TIndent {
    uint32_t Line;
    uint32_t Spaces;
  };
  std::vector<TIndent> FIndents;  // joined lines that lost leading spaces
  struct TMend {
    uint32_t At;
    uint8_t Byte;
  };
  std::vector<TMend> FMends;  // lead bytes that became '?'
};
