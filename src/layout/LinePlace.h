#pragma once
// Where the characters of a drawn line go across its cell: the alignment, the widening of its
// spaces by justification, and each character's place and advance. Drawing the glyphs, filling
// marks under them and finding the character under a point all walk a line through here, so
// they cannot disagree by a pixel.
//
// A line is Count bytes from P inside its paragraph; the byte at P + Count is where the next line
// starts, or the paragraph's terminator (0 or a line end). The font is anything with the text
// font's CharWidths() (256 single-byte advances) and WideCharWidth(code): the reader's font when
// drawing, a TLineWidths in tests.

#include <cstdint>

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
  int X = 0;      // where the first character goes
  int Extra = 0;  // pixels added to every space
  int Rem = 0;    // the first Rem spaces get one pixel more
  // The last byte placed: trailing spaces are neither measured nor placed (except on a justified
  // paragraph's last line, which is not widened). Below P when nothing is placed.
  const uint8_t* Last = nullptr;
};

// The alignment of the Count bytes from P in a cell of Width pixels that starts at X.
template <class TFont>
TSpread Spread(TFont& Font, int X, int Width, int Mode, const uint8_t* P, int Count) {
  TSpread S;
  S.X = X;
  S.Last = P + Count - 1;
  if (Count <= 0) return S;
  const uint8_t* const End = P + Count;
  if (EndsLine(*End) && Mode == AlignJustify) return S;
  const int32_t* CW = Font.CharWidths();
  const uint8_t* Last = S.Last;
  while (Last >= P && *Last == ' ') --Last;
  S.Last = Last;
  int Sum = 0;
  int Spaces = 0;
  for (const uint8_t* C = P; C <= Last;) {
    const uint8_t B = *C;
    if (B == 31) {
      C += EndsLine(C[1]) ? 1 : 2;
    } else if (B < 128) {
      if (B == ' ') ++Spaces;
      Sum += CW[B];
      ++C;
    } else if (EndsLine(C[1])) {
      ++C;  // a lone lead byte takes no room
    } else {
      Sum += Font.WideCharWidth(static_cast<uint16_t>(B * 256 + C[1]));
      C += 2;
    }
  }
  const int Free = Width - Sum;
  switch (Mode) {
    case AlignJustify:
      if (Spaces > 0) {
        S.Extra = Free / Spaces;
        S.Rem = Free % Spaces;
      }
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
template <class TFont, class TEach>
inline void Walk(TFont& Font, const TSpread& S, const uint8_t* P, TEach&& Each) {
  const int32_t* CW = Font.CharWidths();
  int X = S.X;
  int Rem = S.Rem;
  for (const uint8_t* C = P; C <= S.Last;) {
    const uint8_t B = *C;
    const uint8_t* Next = C + 1;
    int Advance = 0;
    if (B == 31) {
      if (!EndsLine(C[1])) Next = C + 2;
    } else if (B == ' ') {
      Advance = CW[32] + S.Extra;
      if (Rem > 0) {
        ++Advance;
        --Rem;
      }
    } else if (B < 128) {
      Advance = CW[B];
    } else if (!EndsLine(C[1])) {
      Advance = Font.WideCharWidth(static_cast<uint16_t>(B * 256 + C[1]));
      Next = C + 2;
    }
    Each(C, Next, X, Advance);
    X += Advance;
    C = Next;
  }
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
