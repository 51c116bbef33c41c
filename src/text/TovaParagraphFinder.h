#pragma once
// Finding a book's paragraphs in its lines: how the file was laid out, judged from the evidence of
// all its lines, and the joining that follows from it.
//
// The layouts told apart:
// - hard-wrapped (many lines near one width, and at most line ends the next line's first word
//   would not have fitted): lines are joined into paragraphs. Where paragraphs lie between empty
//   lines, a block is one paragraph but for short lines the next word would have fitted on
//   (titles); otherwise a paragraph ends at such a short line, or where an indented line follows a
//   sentence end. A join puts back a space only where the wrapper dropped one: in a file whose
//   wrapped lines never keep a space at the break.
// - one paragraph a line with indented paragraphs: an unindented line after a line that does not
//   end a sentence is a stray break and joins the line before, with a space. Where most unindented
//   lines are such breaks, one after a sentence end joins too if it ends a sentence itself (the
//   break fell between two sentences); one that does not (a title, a row of stars) stands alone.
// - everything else (one paragraph a line, verse): every line is a paragraph.
// Chapter headings (제3 장) and centred short lines stay paragraphs of their own. An empty line
// is an empty paragraph in every layout.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "TovaLineJoiner.h"
#include "TovaLineSplitter.h"

// How the reader finds paragraphs: from the finder's guess, one a line, or (the first joining the
// reader had) hard-wrapped lines joined between empty lines.
enum class TParagraphMode : uint8_t { Auto = 0, EveryLine = 1, BlankLines = 2 };

struct TBookLayout {
  enum class TKind : uint8_t { Lines, Wrapped, IndentedLines };
  TKind Kind = TKind::Lines;
  uint32_t Width = 0;           // Wrapped: the wrapper's width in bytes
  bool BlankSeparated = false;  // Wrapped: paragraphs lie between empty lines
  bool SpaceDropped = false;    // Wrapped: the wrapper dropped the space where it broke a line
  bool StrayBreaks = false;     // IndentedLines: most unindented lines follow a line cut short in
                                // mid-sentence, so an unindented line is a paragraph's tail
};

class TParagraphFinder {
 public:
  // Reads what decides the layout from the lines as the splitter left them in Buffer.
  TParagraphFinder(const uint8_t* Buffer, const TLineTable& Lines);

  const TBookLayout& Layout() const { return FLayout; }
  void SetLayout(const TBookLayout& Layout) { FLayout = Layout; }

  // Joins the lines in place by Layout() and trims each paragraph; the buffer must be the one read.
  TParagraphIndex Join(uint8_t* Buffer);

  // The evidence, for tests and tuning: boundaries between two non-empty lines, those the
  // wrapper's width explains, and those of them with a space kept at the break.
  size_t Boundaries() const { return FBoundaries; }
  size_t WrapBoundaries() const { return FWrapBoundaries; }
  size_t KeptSpaces() const { return FKeptSpaces; }

 private:
  struct TLineInfo {
    uint32_t Content;    // bytes up to the last that is not a space; 0 for an empty line
    uint16_t FirstWord;  // bytes of the first word after the indent
    uint8_t Indent;      // leading spaces (a full-width space counts two)
    uint8_t Flags;
  };
  enum : uint8_t { kEndsSentence = 1, kTrailingSpace = 2, kHeading = 4 };

  // What the line of L bytes at P shows: read again in each pass instead of kept, since a table of
  // them would cost a large book more than reading the lines' ends again.
  static TLineInfo Info(const uint8_t* P, uint32_t L);
  void Decide();
  // The next line's first word would have fitted on line A: A ends short of the width.
  bool Short(const TLineInfo& A, const TLineInfo& B) const {
    return A.Content + 1u + B.FirstWord <= FLayout.Width;
  }
  bool Breaks(const TLineInfo& A, const TLineInfo& B) const;  // line B starts a paragraph

  const uint8_t* FBuffer;
  size_t FCount;
  size_t FEnd;
  TBookLayout FLayout;
  size_t FNonEmpty = 0;
  size_t FIndented = 0;
  size_t FBlankAfter = 0;  // non-empty lines followed by an empty one
  size_t FBoundaries = 0;
  size_t FWrapBoundaries = 0;
  size_t FKeptSpaces = 0;
  size_t FUnindented = 0;             // boundaries where the second line has no indent
  size_t FUnindentedMidSentence = 0;  // of them, after a line that does not end a sentence
  uint32_t FMedian = 0;               // length of the median non-empty line
};
