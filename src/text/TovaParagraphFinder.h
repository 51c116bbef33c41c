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
  // Decides the layout from the evidence the splitter gathered; without it, every line is a
  // paragraph. Join takes what the splitter kept of each line from Lines, which must outlive it.
  explicit TParagraphFinder(const TLineTable& Lines);

  const TBookLayout& Layout() const { return FLayout; }
  void SetLayout(const TBookLayout& Layout) { FLayout = Layout; }

  // Joins the lines in place by Layout() and trims each paragraph; the buffer must be the one
  // split into Lines.
  TParagraphIndex Join(uint8_t* Buffer);

  // The evidence, for tests and tuning: boundaries between two non-empty lines, those the
  // wrapper's width explains, and those of them with a space kept at the break.
  size_t Boundaries() const { return FBoundaries; }
  size_t WrapBoundaries() const { return FWrapBoundaries; }
  size_t KeptSpaces() const { return FKeptSpaces; }

 private:
  void Decide(const TLayoutEvidence& E);
  // The next line's first word would have fitted on line A: A ends short of the width.
  bool Short(const TLineInfo& A, const TLineInfo& B) const {
    return A.Content + 1u + B.FirstWord <= FLayout.Width;
  }
  bool Breaks(const TLineInfo& A, const TLineInfo& B) const;  // line B starts a paragraph

  size_t FCount;
  size_t FEnd;
  const std::vector<TLineInfo>* FRecorded = nullptr;  // what the splitter saw of the longer lines
  TBookLayout FLayout;
  size_t FBoundaries = 0;
  size_t FWrapBoundaries = 0;
  size_t FKeptSpaces = 0;
};
