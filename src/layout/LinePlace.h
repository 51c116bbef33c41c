#pragma once
// Where the characters of a drawn line go across its cell: the alignment, the widening of its
// spaces and of the joins of its characters by justification, and each character's place and
// advance. Drawing the glyphs, filling marks under them and finding the character under a point
// all walk a line through here, so they cannot disagree by a pixel.
//
// A line is Count bytes from P inside its paragraph; the byte at P + Count is where the next line
// starts, or the paragraph's terminator (0 or a line end). The font is anything with the text
// font's CharWidths() (256 single-byte advances) and WideCharWidth(code): the reader's font when
// drawing, a TLineWidths in tests.

#include <cstdint>

#include "Justify.h"

namespace LinePlace {

inline bool EndsLine(uint8_t B) {
  return B == 0 || B == 10;
}

// How a line sits in its cell.
enum TAlign : int {
  AlignLeft = 0,
  AlignCentre = 1,
  AlignRight = 2,
  // Justified to both edges, except the last line of a paragraph, which is left-aligned.
  AlignJustify = 3,
};

struct TSpread {
  int X = 0;  // where the first character goes
  // The justification's widening of the spaces and of the joins between characters.
  Justify::TShares Shares;
  const uint8_t* First = nullptr;  // where the line's paragraph begins (quotation marks)
  // The last byte placed: trailing spaces are neither measured nor placed (except on a justified
  // paragraph's last line, which is not widened). Below P when nothing is placed.
  const uint8_t* Last = nullptr;
};

// The alignment of the Count bytes from P in a cell of Width pixels that starts at X, in the
// paragraph that begins at First (null: at P). A justified line shares its free pixels out as
// Justify::Shares says; SpreadSyllables lets the joins between characters take their part.
template <class TFont>
TSpread Spread(TFont& Font, int X, int Width, int Mode, const uint8_t* P, int Count,
               const uint8_t* First = nullptr, bool SpreadSyllables = true) {
  TSpread S;
  S.X = X;
  S.First = First != nullptr ? First : P;
  S.Last = P + Count - 1;
  if (Count <= 0) return S;
  const uint8_t* const End = P + Count;
  if (EndsLine(*End) && Mode == AlignJustify) return S;
  S.Last = Justify::LastByte(P, End);
  const Justify::TMeasure M = Justify::Measure(
      Font.CharWidths(), [&Font](uint16_t Code) { return Font.WideCharWidth(Code); }, S.First, P,
      S.Last);
  const int Free = Width - M.Sum;
  switch (Mode) {
    case AlignJustify:
      S.Shares = Justify::Shares(Free, M.Spaces, M.Gaps, Font.PixelSize(), SpreadSyllables);
      break;
    case AlignCentre:
      S.X += Free / 2;
      break;
    case AlignRight:
      S.X += Free;
      break;
    default:
      break;
  }
  return S;
}

// Calls Each(C, Next, X, Advance) for every character of the line from P to S.Last, in order: C
// is its first byte, Next the byte after it, X where it goes and Advance its width (a space with
// its widening; 0 for a marker and its parameter, and for a lead byte without its second byte).
// A widened join lies between the two characters, in neither's advance.
template <class TFont, class TEach>
inline void Walk(TFont& Font, const TSpread& S, const uint8_t* P, TEach&& Each) {
  int X = S.X, Space = 0, Gap = 0;
  Justify::Walk(
      Font.CharWidths(), [&Font](uint16_t Code) { return Font.WideCharWidth(Code); },
      S.First != nullptr ? S.First : P, P, S.Last,
      [&](const uint8_t* C, const uint8_t* Next, int Advance, Justify::TKind Kind, bool Joined) {
        if (Joined) X += S.Shares.GapExtra(Gap++);
        if (Kind == Justify::Space) Advance += S.Shares.SpaceExtra(Space++);
        Each(C, Next, X, Advance);
        X += Advance;
      });
}

// The columns [X0, X1) that the characters starting in [From, To) cover on the line: from the
// first one's place to the end of the last one's advance. X1 <= X0 when none of them is placed.
struct TColumns {
  int X0 = 0, X1 = 0;
};
template <class TFont>
TColumns RangeColumns(TFont& Font, const TSpread& S, const uint8_t* P, const uint8_t* From,
                      const uint8_t* To) {
  TColumns R{0, 0};
  bool Any = false;
  Walk(Font, S, P, [&](const uint8_t* C, const uint8_t*, int X, int Advance) {
    if (C < From || C >= To) return;
    if (!Any) R.X0 = X;
    Any = true;
    R.X1 = X + Advance;
  });
  return R;
}

}  // namespace LinePlace
