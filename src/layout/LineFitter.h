#pragma once
// The line fitter behind TPageLayout::FitLine and Paginate, inline so that Paginate fits every line
// of a book without a call per line. Private to the layout library.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "LineWidths.h"
#include "QuoteMarks.h"

namespace LineFitter {

inline bool EndsLine(uint8_t B) {
  return B == 0 || B == 10;
}

// Entries of the two-byte width table: not measured yet, and a lead byte whose second byte is
// a line end (the table covers those codes too, so the common case needs one test).
inline constexpr int16_t WidthUnknown = -1;
inline constexpr int16_t LoneLead = -2;
// Characters with a line-breaking rule (QuoteMarks::WideClass) are kept negative so that the
// steps for plain text leave them to the general ones: not measured yet, or SpecialBase less the
// width.
inline constexpr int16_t SpecialUnknown = -3;
inline constexpr int16_t SpecialBase = -16;

// The entry of the two-byte character at C in the width table: its two bytes as one 16-bit load
// reads them on this machine, first byte low. No byte swap on the way to the table.
inline unsigned PairKey(const uint8_t* C) {
  uint16_t K;
  std::memcpy(&K, C, sizeof K);
  if constexpr (std::endian::native == std::endian::big) K = static_cast<uint16_t>(K >> 8 | K << 8);
  return K;
}

// Work counters: none in the reader, a count of steps when a test or fuzzer asks for one.
struct TNoWork {
  void Add(size_t) {}
};
struct TCountWork {
  size_t N = 0;
  void Add(size_t K) { N += K; }
};

// The paragraph a line is fitted in, as far as line fitting may read ahead: its bytes up to End
// (past its terminator); and, with SSE2, the window of bit masks the last steps read.
struct TFitText {
  const uint8_t* End = nullptr;    // null: not known, only the line's own bytes are read
  const uint8_t* First = nullptr;  // where the paragraph begins (quotation marks look back)
  // The advance every Hangul syllable of KS X 1001 (B0A1..C8FE) has in the width table, when they
  // all have one: the mask steps then charge runs of them without reading the table. -1: not so.
  int Syllable = -1;
#if defined(__SSE2__)
  // Bit masks of the 64 bytes from Base, which begins with a lead byte. Bit I of Starts is set
  // when a two-byte character starts at byte I (runs of bytes of 128 or more are read in pairs
  // from their first byte). Bit I of Steps is set for the characters the mask steps take: those
  // that start at I <= 59 and are followed, within the window, by another character, by a space
  // or a full stop before one, or by a full stop and a space before one. Their second byte is no
  // space, so the byte before the next character tells whether a space is held back. Of those,
  // Syllables are the Hangul syllables, Kept the ones a full stop follows, and SpaceBefore marks
  // the characters a space comes right before. Bytes past the paragraph's end read as 0.
  const uint8_t* Base = nullptr;
  uint64_t Starts = 0;
  uint64_t Steps = 0;
  uint64_t Syllables = 0;
  uint64_t Kept = 0;
  uint64_t SpaceBefore = 0;

  // Makes B, a byte before the paragraph's terminator, the window's base. Near the paragraph's
  // end the window is read from the 64 bytes that end at End (or, in a paragraph shorter than
  // that, from a copy padded with zeros) and moved down to B, so it never reaches past End.
  [[gnu::always_inline]] void Load(const uint8_t* B) {
    Base = B;
    const ptrdiff_t Ahead = End - B;
    if (Ahead >= 64)
      Read(B, 0);
    else if (First != nullptr && End - First >= 64)
      Read(End - 64, static_cast<unsigned>(64 - Ahead));
    else
      ReadShort(B);
  }

 private:
  [[gnu::noinline]] void ReadShort(const uint8_t* B) {
    alignas(16) uint8_t Padded[64] = {};
    std::memcpy(Padded, B, static_cast<size_t>(End - B));
    Read(Padded, 0);
  }
  // The masks of the 64 bytes at From, moved down by Shift bytes (those past the window are 0).
  [[gnu::always_inline]] void Read(const uint8_t* From, unsigned Shift) {
    uint64_t High = 0, Space = 0, Dot = 0, Lead = 0, Trail = 0;
    const __m128i Blank = _mm_set1_epi8(' ');
    const __m128i Stop = _mm_set1_epi8('.');
    // KS X 1001's syllables: a first byte B0..C8 and a second byte A1..FE, each range tested as
    // an unsigned difference from its low end.
    const __m128i LeadLow = _mm_set1_epi8(static_cast<char>(0xB0));
    const __m128i LeadSpan = _mm_set1_epi8(0xC8 - 0xB0);
    const __m128i TrailLow = _mm_set1_epi8(static_cast<char>(0xA1));
    const __m128i TrailSpan = _mm_set1_epi8(0xFE - 0xA1);
    // Unrolled: each part's bits then go to a fixed place, with no loop to steer.
#pragma GCC unroll 4
    for (int I = 0; I < 4; ++I) {
      const __m128i V = _mm_loadu_si128(reinterpret_cast<const __m128i*>(From + 16 * I));
      High |= Bits(V) << (16 * I);
      Space |= Bits(_mm_cmpeq_epi8(V, Blank)) << (16 * I);
      Dot |= Bits(_mm_cmpeq_epi8(V, Stop)) << (16 * I);
      Lead |= Bits(Within(_mm_sub_epi8(V, LeadLow), LeadSpan)) << (16 * I);
      Trail |= Bits(Within(_mm_sub_epi8(V, TrailLow), TrailSpan)) << (16 * I);
    }
    High >>= Shift;
    Space >>= Shift;
    Dot >>= Shift;
    Lead >>= Shift;
    Trail >>= Shift;
    constexpr uint64_t Even = 0x5555555555555555;
    const uint64_t RunStart = High & ~(High << 1);
    // Adding a run's first bit carries through the run and clears it: the runs that start on an
    // even byte.
    const uint64_t EvenRuns = High & ~(High + (RunStart & Even));
    Starts = (EvenRuns & Even) | (High & ~EvenRuns & ~Even);
    // Bit J: byte J may follow a character. Bytes past the window count as no lead byte.
    const uint64_t Follows = High | ((Space | Dot) & High >> 1) | (Dot & Space >> 1 & High >> 2);
    // A step looks up to four bytes ahead for the next character: none past the window.
    constexpr uint64_t Steppable = (uint64_t{1} << 60) - 1;
    Steps = Starts & Follows >> 2 & ~(Space >> 1) & Steppable;
    Syllables = Steps & Lead & Trail >> 1;
    Kept = Steps & Dot >> 2;
    SpaceBefore = Starts & Space << 1;
  }
  static uint64_t Bits(__m128i V) {
    return static_cast<unsigned>(_mm_movemask_epi8(V));
  }
  // 0xFF where the unsigned byte of V is at most the one of Span.
  static __m128i Within(__m128i V, __m128i Span) {
    return _mm_cmpeq_epi8(_mm_min_epu8(V, Span), V);
  }
#endif
};

// Set bits of X, without relying on a popcount instruction (the build targets plain x86-64).
inline int CountBits(uint64_t X) {
  X -= X >> 1 & 0x5555555555555555;
  X = (X & 0x3333333333333333) + (X >> 2 & 0x3333333333333333);
  X = (X + (X >> 4)) & 0x0F0F0F0F0F0F0F0F;
  return static_cast<int>(X * 0x0101010101010101 >> 56);
}

// One line being fitted: it starts at P and has Width pixels; Cur is the next byte to take.
//
// Units a line may not be broken between make one cluster: a closing mark (and a run of full
// stops or ellipses) joins what comes before it, and what follows an opening mark joins the
// mark. BreakAt is where the last cluster begins: when a unit of it does not fit, the whole
// cluster goes to the next line (the last syllable is carried down with its marks).
struct TLine {
  const uint8_t* P;
  const uint8_t* First;  // the paragraph's start
  const int32_t* CW;     // advances of the single-byte codes
  int Width;
  int Remaining;    // pixels left, after every unit taken so far
  int Pending = 0;  // widths of spaces not yet charged: spaces at a line's end cost nothing
  const uint8_t* Cur;
  const uint8_t* BreakAt;  // where the last cluster begins
  bool Glue = false;       // the last unit was an opening mark: the next one joins it

  // A unit that does not fit ends the line before it, except when it is the line's first unit:
  // a line always takes something, or a page too narrow for one character would never advance.
  const uint8_t* Overflow(const uint8_t* UnitStart, const uint8_t* UnitEnd) const {
    return UnitStart == P ? UnitEnd : UnitStart;
  }
  // The same for a unit that joins the last cluster: the line ends before the cluster, unless
  // the cluster is all the line holds (longer than a line, it is cut where the line is full).
  const uint8_t* Break(const uint8_t* UnitStart, const uint8_t* UnitEnd, bool Joined) const {
    if (Joined && BreakAt > P) return BreakAt;
    return Overflow(UnitStart, UnitEnd);
  }
  // The break class of the single-byte character at C, straight quotation marks decided.
  [[gnu::always_inline]] QuoteMarks::TBreakClass SingleClass(const uint8_t* C) const {
    if (QuoteMarks::IsQuote(*C)) [[unlikely]]
      return QuoteMarks::QuoteCloses(First, C) ? QuoteMarks::NoStart : QuoteMarks::NoEnd;
    return QuoteMarks::SingleClass(*C);
  }
};

// The two-byte advances: the layout's table, filled from the font as characters are first met.
struct TWideTable {
  int16_t* Wide;
  TLineWidths* Font;
  // The width of the two-byte character at C, or LoneLead; Class gets its break class.
  [[gnu::always_inline]] int operator()(const uint8_t* C, QuoteMarks::TBreakClass& Class) const {
    int16_t& W = Wide[PairKey(C)];
    Class = QuoteMarks::Free;
    if (W >= 0) return W;
    const uint16_t Code = static_cast<uint16_t>(C[0] << 8 | C[1]);
    if (W == WidthUnknown || W == SpecialUnknown) [[unlikely]] {
      const int Measured = std::clamp(Font->WideCharWidth(Code), 0, 0x3FFF);
      W = static_cast<int16_t>(W == WidthUnknown ? Measured : SpecialBase - Measured);
      if (W >= 0) return W;
    }
    if (W == LoneLead) return LoneLead;
    Class = QuoteMarks::WideClass(Code);
    return SpecialBase - W;
  }
};

#if defined(__SSE2__)
// The common case of Korean text: two-byte characters, single spaces and full stops, taken from
// bit masks of 64 bytes of the paragraph (TFitText). The characters' first bytes are found all at
// once, and each step clears one bit rather than waiting for a byte loaded after the last step (and
// a word's end costs no mispredicted branch). When every syllable has one advance, a run of them
// is charged at once from the masks' counts, and stepped through only where the line fills up.
// Returns the line's end when a character does not fit; otherwise null, with L.Cur on a character
// the steps leave to the general ones.
template <class TWork>
[[gnu::always_inline]] inline const uint8_t* StepByMasks(const int16_t* Wide, TFitText& Fit,
                                                         TLine& L, TWork& Work) {
  const int SpaceWidth = L.CW[32];
  const int DotWidth = L.CW[uint8_t('.')];
  const int Syllable = Fit.Syllable;
  for (;;) {
    // The window of the last steps is kept while Cur is one of its characters' first bytes; a
    // step never looks past it.
    unsigned Pos = Fit.Base != nullptr && L.Cur >= Fit.Base
                       ? static_cast<unsigned>(std::min<ptrdiff_t>(L.Cur - Fit.Base, 64))
                       : 64;
    if (Pos > 59 || (Fit.Starts >> Pos & 1) == 0) {
      Work.Add(4);
      Fit.Load(L.Cur);
      Pos = 0;
    }
    const uint8_t* const Base = Fit.Base;
    const uint64_t Steps = Fit.Steps;
    const uint8_t* Last = nullptr;  // the last character taken
    while (Steps >> Pos & 1) {
      const uint64_t From = ~uint64_t{0} << Pos;
      if (Syllable >= 0 && (Fit.Syllables >> Pos & 1)) {
        // The syllables from Pos up to the first character that is no step or no syllable
        // (there is one: a step's next character is in the window).
        Work.Add(1);
        const uint64_t Stop = Fit.Starts & ~Fit.Syllables & From;
        const uint64_t Run = Fit.Syllables & From & ((Stop & (0 - Stop)) - 1);
        // Between the run's syllables there are only a space, a full stop, or both, after
        // each: the spaces charged are the bytes left over from the syllables and full stops,
        // less the one before Next (held back: it may end the line).
        const unsigned Next = static_cast<unsigned>(__builtin_ctzll(Stop));
        const uint64_t KeptDots = Run & Fit.Kept;
        const int Count = CountBits(Run);
        const int Dots = KeptDots == 0 ? 0 : CountBits(KeptDots);
        const int Spaces = static_cast<int>(Next - Pos) - 2 * Count - Dots -
                           static_cast<int>(Fit.SpaceBefore >> Next & 1);
        const int Cost = L.Pending + Count * Syllable + Dots * DotWidth + Spaces * SpaceWidth;
        if (Cost > L.Remaining) {
          // The line fills up inside the run: the character that does not fit ends it (with
          // the full stop after it, as below).
          int Remaining = L.Remaining - L.Pending;
          for (uint64_t R = Run;; R &= R - 1) {
            const unsigned At = static_cast<unsigned>(__builtin_ctzll(R));
            Remaining -= Syllable + (Fit.Kept >> At & 1 ? DotWidth : 0) +
                         (At != Pos && (Fit.SpaceBefore >> At & 1) ? SpaceWidth : 0);
            if (Remaining < 0) return L.Overflow(Base + At, Base + At + 2);
          }
        }
        L.Remaining -= Cost;
        Last = Base + (63 - __builtin_clzll(Run));
        Pos = Next;
        L.Pending = Fit.SpaceBefore >> Pos & 1 ? SpaceWidth : 0;
        continue;
      }
      Work.Add(1);
      const uint8_t* const C = Base + Pos;
      const int W = Wide[PairKey(C)];
      if (W < 0) break;
      // A full stop right after the character goes with it (Steps leaves out one that a double
      // quote follows).
      const int Kept = C[2] == '.' ? DotWidth : 0;
      L.Remaining -= W + Kept + L.Pending;
      // Without room for both, the full stop does not stay behind: the character goes down with
      // it (or, first on its line, goes alone).
      if (L.Remaining < 0) return L.Overflow(C, C + 2);
      // Steps has a next character in the window.
      Last = C;
      Pos = static_cast<unsigned>(__builtin_ctzll(Fit.Starts & From << 1));
      L.Pending = Fit.SpaceBefore >> Pos & 1 ? SpaceWidth : 0;
    }
    if (Last != nullptr) L.BreakAt = Last;
    L.Cur = Base + Pos;
    if (Pos <= 59) return nullptr;  // a character the steps leave to the general ones
  }
}
#endif

// The same common case a byte at a time: two-byte characters whose width is known, each followed
// by another one or by one space. Stops on anything else with L.Cur there; returns the line's end
// when a character does not fit, else null. The steps advance by branches, not by arithmetic on the
// bytes read, so the loads of the next characters need not wait for the last one.
template <class TWork>
[[gnu::always_inline]] inline const uint8_t* StepWideRun(const int16_t* Wide, TLine& L,
                                                         TWork& Work) {
  const int SpaceWidth = L.CW[32];
  for (;;) {
    Work.Add(1);
    const uint8_t* const C = L.Cur;
    const int W = Wide[PairKey(C)];
    if (W < 0) return nullptr;  // C[1] is no line end here, so C[2] is still inside the text
    const uint8_t N = C[2];
    if (N >= 128) {
      L.Remaining -= W + L.Pending;
      L.Pending = 0;
      if (L.Remaining < 0) return L.Overflow(C, C + 2);
      L.BreakAt = C;
      L.Cur = C + 2;
      continue;
    }
    if (N != ' ') return nullptr;
    L.Remaining -= W + L.Pending;
    if (L.Remaining < 0) return L.Overflow(C, C + 2);
    L.BreakAt = C;
    L.Pending = SpaceWidth;
    L.Cur = C + 3;
    if (*L.Cur < 128) return nullptr;
  }
}

// Single bytes that begin a run of marks a two-byte character keeps with it: the closing marks,
// and the straight quotation marks (which close right after a character that is no opening mark).
inline constexpr auto KeptAfterWide = [] {
  std::array<bool, 256> T{};
  for (int B = 33; B <= 127; ++B)
    T[B] = QuoteMarks::SingleClass(static_cast<uint8_t>(B)) == QuoteMarks::NoStart ||
           QuoteMarks::IsQuote(static_cast<uint8_t>(B));
  return T;
}();

// One two-byte character at L.Cur, the run of marks it keeps (a word of bytes 33..127 that begins
// with a closing mark, such as , or ." or ...) and one space after them. Returns the line's end
// when they do not fit, else null with L.Cur past them.
[[gnu::always_inline]] inline const uint8_t* TakeWide(const TWideTable& WideWidth, TLine& L) {
  const uint8_t* const UnitStart = L.Cur;
  QuoteMarks::TBreakClass Class;
  const int W = WideWidth(UnitStart, Class);
  if (W == LoneLead) [[unlikely]] {
    // A lead byte without its second byte (a file cut inside a character) takes no room and is
    // not drawn; pairing it with the terminator would step past the paragraph.
    ++L.Cur;
    return nullptr;
  }
  const bool Joined = L.Glue || Class == QuoteMarks::NoStart;
  const uint8_t* Next = UnitStart + 2;
  int Total = W;
  bool Glue = Class == QuoteMarks::NoEnd;
  if (KeptAfterWide[*Next] && !Glue) {
    // Measured, like any word, no further than a whole line.
    do Total += L.CW[*Next++];
    while (*Next >= 33 && *Next <= 127 && Total <= L.Width);
    Glue = L.SingleClass(Next - 1) == QuoteMarks::NoEnd;
  }
  const int Room = L.Remaining - L.Pending;  // for the character and its marks
  L.Remaining = Room - Total;
  L.Pending = 0;
  if (L.Remaining < 0) {
    if (Joined ? L.BreakAt > L.P : UnitStart > L.P) return Joined ? L.BreakAt : UnitStart;
    // All the line holds: the marks begin the next line, and so does the character when it
    // does not fit either (unless it is the line's first unit).
    return Room >= W ? UnitStart + 2 : L.Overflow(UnitStart, UnitStart + 2);
  }
  if (!Joined) L.BreakAt = UnitStart;
  L.Glue = Glue;
  // One space after the unit is held back here rather than on another round of the loop.
  const bool Space = *Next == ' ';
  L.Pending = Space ? L.CW[32] : 0;
  L.Cur = Next + Space;
  return nullptr;
}

// A word at L.Cur: its first byte and the bytes 33..127 after it, as far as it can matter to this
// line. It joins the last cluster when it begins with a closing mark, and the next unit joins it
// when it ends with an opening one. Returns the line's end when the word ends the line, else null
// with L.Cur past the word.
template <class TWork>
[[gnu::always_inline]] inline const uint8_t* TakeWord(TLine& L, TWork& Work) {
  const int32_t* const CW = L.CW;
  const uint8_t* const Cur = L.Cur;
  const uint8_t B = *Cur;
  const uint8_t* WordEnd = Cur + 1;
  int Total = CW[B];
  // Measured no further than a whole line: a word that long is cut or moved down whatever lies
  // past that, and a run with no space in it (a base64 blob) may be most of the book.
  while (*WordEnd >= 33 && *WordEnd <= 127 && Total <= L.Width) Total += CW[*WordEnd++];
  Work.Add(static_cast<size_t>(WordEnd - Cur));
  const bool Joined = L.Glue || L.SingleClass(Cur) == QuoteMarks::NoStart;
  if (Total > L.Width && L.Remaining == L.Width) {
    // Wider than a whole line and first on it: cut it where the line is full, before the byte
    // that took the measure past the line's width (the last one measured).
    const uint8_t* const C = WordEnd - 1;
    return C == L.P ? C + 1 : C;
  }
  L.Remaining -= Total + L.Pending;
  L.Pending = 0;
  if (L.Remaining < 0) return L.Break(Cur, WordEnd, Joined);
  if (!Joined) L.BreakAt = Cur;
  L.Glue = L.SingleClass(WordEnd - 1) == QuoteMarks::NoEnd;
  L.Cur = WordEnd;
  return nullptr;
}

// Fits the line that starts at P into Width pixels, given the width tables it reads (Wide, and
// CW, the font's single-byte advances) and the paragraph it may read ahead in (Fit). Returns where
// the next line starts, or the terminator.
template <class TWork>
[[gnu::always_inline]] inline const uint8_t* FitLineIn(int16_t* const Wide, TLineWidths* const Font,
                                                       const int32_t* CW, const uint8_t* P,
                                                       int Width, TFitText& Fit, TWork& Work) {
  const TWideTable WideWidth{Wide, Font};
  TLine L{P, Fit.First != nullptr ? Fit.First : P, CW, Width, Width, 0, P, P};
  for (;;) {
    Work.Add(1);
    const uint8_t B = *L.Cur;
    if (B >= 128 && !L.Glue) {
      // Korean text is mostly two-byte characters, each a unit of its own, with single spaces
      // between words and a full stop at a sentence's end: runs of those are charged first,
      // word after word. The general steps take what is left (marks with a line-breaking rule,
      // a width not read yet, a lone lead byte, ASCII, a second space).
#if defined(__SSE2__)
      if (Fit.End != nullptr)
        if (const uint8_t* Q = StepByMasks(Wide, Fit, L, Work)) return Q;
#endif
      if (const uint8_t* Q = StepWideRun(Wide, L, Work)) return Q;
      if (*L.Cur < 128) continue;
      if (const uint8_t* Q = TakeWide(WideWidth, L)) return Q;
      continue;
    }
    if (B >= 128) {
      // The character after an opening mark joins it.
      if (const uint8_t* Q = TakeWide(WideWidth, L)) return Q;
      continue;
    }
    if (EndsLine(B)) return L.Cur;
    const uint8_t* const UnitStart = L.Cur;
    if (B == 31) {
      // A marker and its parameter byte take no room. A marker right before the terminator has
      // no parameter: only the marker byte is skipped.
      L.Cur += EndsLine(L.Cur[1]) ? 1 : 2;
      if (L.Remaining < 0) return L.Overflow(UnitStart, L.Cur);
      continue;
    }
    if (B == 32) {
      L.Pending += L.CW[32];
      ++L.Cur;
      if (L.Remaining < 0) return L.Overflow(UnitStart, L.Cur);
      continue;
    }
    if (const uint8_t* Q = TakeWord(L, Work)) return Q;
  }
}

}  // namespace LineFitter
