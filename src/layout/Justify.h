#pragma once
// How a justified line shares out its free pixels. The spaces take them first, each up to half
// a pixel size; past that, and when SpreadSyllables allows, the gaps between characters take up to
// a tenth of a pixel size each, and what is still left goes back to the spaces. A line without
// spaces spreads its free pixels evenly over its gaps. A gap is the join of two characters with no
// space between them, except before a closing mark and after an opening one (a full stop stays
// against its syllable). Drawing and line fitting (which carries a syllable down only while the
// line it leaves stays within these limits) both ask here.

#include <cstdint>

#include "QuoteMarks.h"

namespace Justify {

inline bool EndsLine(uint8_t B) {
  return B == 0 || B == 10;
}

// The most a space is widened before the gaps take their part, and the most a gap is widened.
inline int SpaceLimit(int PixelSize) {
  return PixelSize / 2;
}
inline int GapLimit(int PixelSize) {
  return PixelSize / 10 > 0 ? PixelSize / 10 : 1;
}

struct TShares {
  int SpaceTotal = 0;  // pixels added over all the spaces
  int Spaces = 0;
  int GapTotal = 0;  // pixels added over all the gaps
  int Gaps = 0;

  // The pixels added to space K or gap K (from 0, in the line's order): the total split evenly,
  // the first ones one pixel more.
  int SpaceExtra(int K) const { return Share(SpaceTotal, Spaces, K); }
  int GapExtra(int K) const { return Share(GapTotal, Gaps, K); }
  static int Share(int Total, int Count, int K) {
    if (Count <= 0) return 0;
    return Total / Count + (K < Total % Count ? 1 : 0);
  }
};

// The shares of Free pixels on a line with Spaces spaces and Gaps gaps.
inline TShares Shares(int Free, int Spaces, int Gaps, int PixelSize, bool SpreadSyllables) {
  TShares S{0, Spaces, 0, Gaps};
  if (Free <= 0) return S;
  if (!SpreadSyllables || Gaps == 0) {
    if (Spaces > 0) S.SpaceTotal = Free;
    return S;
  }
  if (Spaces == 0) {
    S.GapTotal = Free;
    return S;
  }
  const int OnSpaces = Spaces * SpaceLimit(PixelSize);
  if (Free <= OnSpaces) {
    S.SpaceTotal = Free;
    return S;
  }
  const int Rest = Free - OnSpaces;
  S.GapTotal = Rest < Gaps * GapLimit(PixelSize) ? Rest : Gaps * GapLimit(PixelSize);
  S.SpaceTotal = Free - S.GapTotal;
  return S;
}

// Whether Free pixels stay within the limits on such a line (spaces no wider than their limit,
// gaps no wider than theirs).
inline bool WithinLimits(int Free, int Spaces, int Gaps, int PixelSize, bool SpreadSyllables) {
  const int Room =
      Spaces * SpaceLimit(PixelSize) + (SpreadSyllables ? Gaps * GapLimit(PixelSize) : 0);
  return Free <= Room;
}

// Whether the join of the characters whose break classes are Before and After is a gap.
inline bool IsGap(QuoteMarks::TBreakClass Before, QuoteMarks::TBreakClass After) {
  return Before != QuoteMarks::NoEnd && After != QuoteMarks::NoStart;
}

// The break class of the character at C in the paragraph that begins at First, straight quotation
// marks decided.
inline QuoteMarks::TBreakClass ClassAt(const uint8_t* First, const uint8_t* C) {
  if (*C >= 128) return QuoteMarks::WideClass(static_cast<uint16_t>(C[0] << 8 | C[1]));
  if (QuoteMarks::IsQuote(*C))
    return QuoteMarks::QuoteCloses(First, C) ? QuoteMarks::NoStart : QuoteMarks::NoEnd;
  return QuoteMarks::SingleClass(*C);
}

// The last byte of the line [P, End) that is no trailing space (trailing spaces are neither
// measured nor drawn); below P when there is none.
inline const uint8_t* LastByte(const uint8_t* P, const uint8_t* End) {
  const uint8_t* Last = End - 1;
  while (Last >= P && *Last == ' ') --Last;
  return Last;
}

enum TKind : uint8_t {
  Character,  // drawn
  Space,
  Nothing,  // a marker and its parameter, a lead byte without its second byte: no room, not drawn
};

// Calls Each(C, Next, Advance, Kind, GapBefore) for every character of the bytes [P, Last] of the
// paragraph that begins at First, in order: C is its first byte, Next the byte after it, Advance
// its width (CW: the single-byte advances; WideWidth(Code): a two-byte one, first byte high), and
// GapBefore whether it meets the character before it at a gap. Line fitting, drawing and the
// measures of justification all walk a line so.
template <class TWideWidth, class TEach>
inline void Walk(const int32_t* CW, TWideWidth&& WideWidth, const uint8_t* First, const uint8_t* P,
                 const uint8_t* Last, TEach&& Each) {
  bool AfterCharacter = false;
  QuoteMarks::TBreakClass Before = QuoteMarks::Free;
  for (const uint8_t* C = P; C <= Last;) {
    const uint8_t B = *C;
    const uint8_t* Next = C + 1;
    int Advance = 0;
    TKind Kind = Nothing;
    bool Gap = false;
    if (B == 31) {
      if (!EndsLine(C[1])) Next = C + 2;
    } else if (B == ' ') {
      Kind = Space;
      Advance = CW[32];
      AfterCharacter = false;
    } else if (B < 128 || !EndsLine(C[1])) {
      Kind = Character;
      if (B >= 128) {
        Advance = WideWidth(static_cast<uint16_t>(B << 8 | C[1]));
        Next = C + 2;
      } else {
        Advance = CW[B];
      }
      const QuoteMarks::TBreakClass Class = ClassAt(First, C);
      Gap = AfterCharacter && IsGap(Before, Class);
      Before = Class;
      AfterCharacter = true;
    }
    Each(C, Next, Advance, Kind, Gap);
    C = Next;
  }
}

// What justification needs to know of a line's bytes [P, Last].
struct TMeasure {
  int Sum = 0;  // pixels, the characters' and spaces' advances
  int Spaces = 0;
  int Gaps = 0;
};
template <class TWideWidth>
inline TMeasure Measure(const int32_t* CW, TWideWidth&& WideWidth, const uint8_t* First,
                        const uint8_t* P, const uint8_t* Last) {
  TMeasure M;
  Walk(CW, WideWidth, First, P, Last,
       [&M](const uint8_t*, const uint8_t*, int Advance, TKind Kind, bool Gap) {
         M.Sum += Advance;
         M.Spaces += Kind == Space;
         M.Gaps += Gap;
       });
  return M;
}

}  // namespace Justify
