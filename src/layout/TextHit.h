#pragma once
// The text of a view under the pointer: from a point on the page area to a place in the book's
// text, and from a range of the text back to the rectangles it covers, line by line.
//
// Design note. A view is the lines it shows (one page, or two facing pages), each as drawn: its
// cell, its bytes and its paragraph. Characters are placed along a line by LinePlace, the walk
// drawing uses, so a place found here is the one the glyphs are drawn at, at every size, family
// and page mode. A place is a paragraph and a byte offset at a character's start (or the
// paragraph's end): never inside a two-byte character, nor between a marker and its parameter.

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

#include "LinePlace.h"
#include "LineWidths.h"
#include "base/Geometry.h"

class TTovaText;

// A place in the book's text: before the character at byte Offset of paragraph Paragraph (or at
// the paragraph's end). Paragraph -1: none.
struct TTextPos {
  int32_t Paragraph = -1;
  int32_t Offset = 0;
  bool Valid() const { return Paragraph >= 0; }
  friend auto operator<=>(const TTextPos&, const TTextPos&) = default;
};

// One line of a view as it is drawn.
struct TViewLine {
  int Page = 0;  // 0: the only page or the left one; 1: the right one
  int32_t Paragraph = 0;
  const uint8_t* First = nullptr;  // where the paragraph begins
  const uint8_t* P = nullptr;      // the line's bytes [P, Q); Q is where the next line begins,
  const uint8_t* Q = nullptr;      // or the paragraph's terminator
  int X = 0, Y = 0, Width = 0;     // its cell: left, top and width, in page-area pixels
  int Mode = LinePlace::AlignJustify;
  bool SpreadSyllables = true;  // the typesetting's choice, as the line is drawn with it
};

class TViewLines {
 public:
  // A line's row, where a point counts as on it and where a mark covers it: from RowAbove pixels
  // above its cell's top, RowHeight pixels high.
  TViewLines(int RowAbove, int RowHeight) : FAbove(RowAbove), FHeight(RowHeight) {}

  // Lines are added page by page, top to bottom.
  void Add(const TViewLine& Line) { FLines.push_back(Line); }
  void Clear() { FLines.clear(); }
  const std::vector<TViewLine>& Lines() const { return FLines; }

  // The place nearest to the point (X, Y), for a selection's ends: the page under it (or the
  // nearer one, in the fold and the margins), the line whose row is nearest, and the boundary
  // between characters nearest in the line. Above the first line: its start; below the last one:
  // its end. None without lines.
  TTextPos PositionAt(TLineWidths& Font, int X, int Y) const;
  // The character whose advance and row hold the point (X, Y): the place before it. None when
  // the point is on no character (a margin, between lines, past a line's end).
  TTextPos CharacterAt(TLineWidths& Font, int X, int Y) const;
  // The rectangles the characters of [From, To) cover, one per line that holds any of them, in
  // the order of the lines; each spans the line's row.
  std::vector<TBlockRect> RangeRects(TLineWidths& Font, TTextPos From, TTextPos To) const;
  // The first place the view shows and the place after its last character.
  TTextPos Start() const;
  TTextPos End() const;

 private:
  TTextPos LineStart(const TViewLine& L) const {
    return {L.Paragraph, static_cast<int32_t>(L.P - L.First)};
  }
  TTextPos LineEnd(const TViewLine& L) const {
    return {L.Paragraph, static_cast<int32_t>(L.Q - L.First)};
  }
  int FAbove, FHeight;
  std::vector<TViewLine> FLines;
};

// The book's characters from From to To in CP949, as a reader would copy them: paragraphs
// separated by a line feed, marker bytes and lead bytes without their second byte left out.
std::string TextOfRange(const TTovaText& Text, TTextPos From, TTextPos To);
// The bytes in paragraph I before its terminator.
int32_t ParagraphLength(const TTovaText& Text, int32_t I);
