// Line breaking and pagination: FitLine, Paginate, the page rectangles and the reading anchor.
//
// The page table keeps only where each page begins; the painter refits every line of the pages it
// shows with the same FitLine, so layout and drawing agree by construction.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "MainForm.h"
#include "OrbDIBPaintControl.h"
#include "TovaFont.h"
#include "TovaText.h"

namespace {

// Room the page table starts with at the least; it grows as far as the book needs.
constexpr size_t InitialPageRoom = 4096;

inline bool EndsLine(uint8_t B) { return B == 0 || B == 10; }

// What may follow a two-byte character: 1 a space, 2 a mark it keeps on its line (( ) , ? !),
// 3 a full stop (kept too, with a double quote right after it), 0 anything else.
constexpr auto AfterWide = [] {
  std::array<uint8_t, 256> T{};
  T[' '] = 1;
  for (uint8_t C : {'(', ')', ',', '?', '!'}) T[C] = 2;
  T['.'] = 3;
  return T;
}();

// Entries of the two-byte width table: not measured yet, and a lead byte whose second byte is
// a line end (the table covers those codes too, so the common case needs one test).
constexpr int16_t WidthUnknown = -1;
constexpr int16_t LoneLead = -2;

}  // namespace

// The entry of the two-byte character at C in the width table: its two bytes as one 16-bit load
// reads them on this machine, first byte low. No byte swap on the way to the table.
static inline unsigned PairKey(const uint8_t* C) {
  uint16_t K;
  std::memcpy(&K, C, sizeof K);
  if constexpr (std::endian::native == std::endian::big) K = static_cast<uint16_t>(K >> 8 | K << 8);
  return K;
}

int16_t* TMainForm::CheckWideWidths() const {
  const int Key = FTextFont->Family() << 16 | FTextFont->PixelSize();
  if (Key != FWideKey) {
    FWideWidths.assign(0x10000, WidthUnknown);
    for (unsigned Lead = 0x80; Lead <= 0xFF; ++Lead) {
      FWideWidths[Lead | 0 << 8] = LoneLead;
      FWideWidths[Lead | 10 << 8] = LoneLead;
    }
    FWideKey = Key;
  }
  return FWideWidths.data();
}

// The paragraph a line is fitted in, as far as line fitting may read ahead: its bytes up to End
// (past its terminator); and, with SSE2, the window of bit masks the last steps read.
struct TFitText {
  const uint8_t* End = nullptr;  // null: not known, only the line's own bytes are read
#if defined(__SSE2__)
  // Bit masks of the 64 bytes from Base, which begins with a lead byte. Bit I of Starts is set
  // when a two-byte character starts at byte I (runs of bytes of 128 or more are read in pairs
  // from their first byte). Bit I of Steps is set for the characters the mask steps of FitLineIn
  // take: those that start at I <= 59 and are followed, within the window, by another
  // character, by a space or a full stop before one, or by a full stop and a space before one.
  // Their second byte is no space, so the byte before the next character tells whether a space
  // is held back.
  const uint8_t* Base = nullptr;
  uint64_t Starts = 0;
  uint64_t Steps = 0;

  // Makes B the window's base; false when fewer than 64 bytes from B are the paragraph's.
  bool Load(const uint8_t* B) {
    if (End - B < 64) return false;
    Base = B;
    uint64_t High = 0, Space = 0, Dot = 0;
    const __m128i Blank = _mm_set1_epi8(' ');
    const __m128i Stop = _mm_set1_epi8('.');
    // Unrolled: each part's bits then go to a fixed place, with no loop to steer.
#pragma GCC unroll 4
    for (int I = 0; I < 4; ++I) {
      const __m128i V = _mm_loadu_si128(reinterpret_cast<const __m128i*>(B + 16 * I));
      High |= Bits(V) << (16 * I);
      Space |= Bits(_mm_cmpeq_epi8(V, Blank)) << (16 * I);
      Dot |= Bits(_mm_cmpeq_epi8(V, Stop)) << (16 * I);
    }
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
    return true;
  }

 private:
  static uint64_t Bits(__m128i V) { return static_cast<unsigned>(_mm_movemask_epi8(V)); }
#endif
};

// The line fitting of FitLine, given the width table it reads and the paragraph it may read
// ahead in (Fit). Paginate calls it for every line of the book: inlined there, with the table
// checked once per layout rather than once a line, and one Fit for all lines of a paragraph.
[[gnu::always_inline]] static inline const uint8_t* FitLineIn(int16_t* const Wide, TTovaFont* const Font,
                                                              const uint8_t* P, int Width,
                                                              TFitText& Fit) {
  // The width of the two-byte character at C, or LoneLead.
  auto WideWidth = [Wide, Font](const uint8_t* C) -> int {
    int16_t& W = Wide[PairKey(C)];
    if (W == WidthUnknown) [[unlikely]]
      W = static_cast<int16_t>(Font->WideCharWidth(static_cast<uint16_t>(C[0] << 8 | C[1])));
    return W;
  };
  const int32_t* CW = Font->CharWidths();
  const int SpaceWidth = CW[32];
  int Remaining = Width;
  int Pending = 0;  // widths of spaces not yet charged: spaces at a line's end cost nothing
  const uint8_t* Cur = P;
#if defined(__SSE2__)
  const int DotWidth = CW[uint8_t('.')];
#endif
  // A unit that does not fit ends the line before it, except when it is the line's first unit:
  // a line always takes something, or a page too narrow for one character would never advance.
  auto Overflow = [P](const uint8_t* UnitStart, const uint8_t* UnitEnd) {
    return UnitStart == P ? UnitEnd : UnitStart;
  };
  // Closing marks stay with the two-byte character before them: ( ) , ? ! and a full stop,
  // which also takes a double quote right after it. Adds their widths; returns the unit's end.
  auto TakeMarks = [CW](const uint8_t* Next, int& W) {
    switch (AfterWide[*Next]) {
      case 2:
        W += CW[*Next];
        return Next + 1;
      case 3:
        W += CW[uint8_t('.')];
        if (Next[1] == '"') {
          W += CW[uint8_t('"')];
          return Next + 2;
        }
        return Next + 1;
      default:
        return Next;
    }
  };
  for (;;) {
    const uint8_t B = *Cur;
    const uint8_t* UnitStart = Cur;
    if (B >= 128) {
      // The common case first: Korean text is mostly two-byte characters, each a unit of its
      // own, with single spaces between words and a full stop at a sentence's end. Runs of
      // those are charged here, word after word, without going back to the general steps
      // below: those take what is left (other closing marks, a width not read yet, a lone lead
      // byte, ASCII, a second space). The steps advance by branches, not by arithmetic on the
      // bytes read, so the loads of the next characters need not wait for the last one.
#if defined(__SSE2__)
      // Where 64 bytes of the paragraph can be read, the steps are taken from bit masks of those
      // bytes (TFitText): the characters' first bytes are found all at once, and each step
      // clears one bit rather than waiting for a byte loaded after the last step (and a word's
      // end costs no mispredicted branch). The loop after this one takes the last bytes of a
      // paragraph and the characters the masks leave to it.
      if (Fit.End != nullptr) {
        for (;;) {
          // The window of the last steps is kept while Cur is one of its characters' first
          // bytes; a step never looks past it.
          unsigned Pos = Fit.Base != nullptr && Cur >= Fit.Base
                             ? static_cast<unsigned>(std::min<ptrdiff_t>(Cur - Fit.Base, 64))
                             : 64;
          if (Pos > 59 || (Fit.Starts >> Pos & 1) == 0) {
            if (!Fit.Load(Cur)) break;
            Pos = 0;
          }
          const uint8_t* const Base = Fit.Base;
          const uint64_t Steps = Fit.Steps;
          uint64_t Rest = Fit.Starts & ~uint64_t{1} << Pos;  // the characters after Pos
          while (Steps >> Pos & 1) {
            const uint8_t* const C = Base + Pos;
            const int W = Wide[PairKey(C)];
            if (W < 0) break;
            // A full stop right after the character goes with it (Steps leaves out one that a
            // double quote follows).
            const int Kept = C[2] == '.' ? DotWidth : 0;
            Remaining -= W + Kept + Pending;
            if (Remaining < 0) return Overflow(C, C + 2 + (C[2] == '.'));
            // Steps has a next character in the window, so Rest is not empty.
            Pos = static_cast<unsigned>(__builtin_ctzll(Rest));
            Rest &= Rest - 1;
            Pending = Base[Pos - 1] == ' ' ? SpaceWidth : 0;
          }
          Cur = Base + Pos;
          if (Pos <= 59) break;  // a character the steps leave to the loop below
        }
      }
#endif
      for (;;) {
        const int W = Wide[PairKey(Cur)];
        if (W < 0) break;  // Cur[1] is no line end here, so Cur[2] is still inside the text
        const uint8_t N = Cur[2];
        if (N >= 128) {
          Remaining -= W + Pending;
          Pending = 0;
          if (Remaining < 0) return Overflow(Cur, Cur + 2);
          Cur += 2;
          continue;
        }
        if (N != ' ') break;
        Remaining -= W + Pending;
        if (Remaining < 0) return Overflow(Cur, Cur + 2);
        Pending = SpaceWidth;
        Cur += 3;
        if (*Cur < 128) break;
      }
      if (*Cur < 128) continue;
      UnitStart = Cur;
      int W = WideWidth(Cur);
      if (W == LoneLead) [[unlikely]] {
        // A lead byte without its second byte (a file cut inside a character) takes no room
        // and is not drawn; pairing it with the terminator would step past the paragraph.
        ++Cur;
        continue;
      }
      const uint8_t* Next = AfterWide[Cur[2]] >= 2 ? TakeMarks(Cur + 2, W) : Cur + 2;
      Remaining -= W + Pending;
      Pending = 0;
      if (Remaining < 0) return Overflow(UnitStart, Next);
      // One space after the unit is held back here rather than on another round of the loop.
      const bool Space = *Next == ' ';
      Pending = Space ? SpaceWidth : 0;
      Cur = Next + Space;
      continue;
    }
    if (EndsLine(B)) return Cur;
    if (B == 31) {
      // A marker and its parameter byte take no room. A marker right before the terminator has
      // no parameter: only the marker byte is skipped.
      Cur += EndsLine(Cur[1]) ? 1 : 2;
      if (Remaining < 0) return Overflow(UnitStart, Cur);
      continue;
    }
    if (B == 32) {
      Pending += SpaceWidth;
      ++Cur;
      if (Remaining < 0) return Overflow(UnitStart, Cur);
      continue;
    }
    // A word: this byte and the bytes 33..127 after it.
    const uint8_t* WordEnd = Cur + 1;
    int Total = CW[B];
    while (*WordEnd >= 33 && *WordEnd <= 127) Total += CW[*WordEnd++];
    // An opening quotation mark never ends a line: a lone mark right before a two-byte
    // character goes with it (and with the closing marks that character keeps).
    bool Ascii = true;
    if (WordEnd == Cur + 1 && (B == '"' || B == '\'') && *WordEnd >= 128 && !EndsLine(WordEnd[1])) {
      Total += WideWidth(WordEnd);  // never LoneLead here: its second byte is no line end
      WordEnd = TakeMarks(WordEnd + 2, Total);
      Ascii = false;
    }
    if (Ascii && Total > Width && Remaining == Width) {
      // Wider than a whole line and first on it: cut it where the line is full.
      for (const uint8_t* C = Cur; C < WordEnd; ++C) {
        Remaining -= CW[*C];
        if (Remaining < 0) return C == P ? C + 1 : C;
      }
    }
    Remaining -= Total + Pending;
    Pending = 0;
    if (Remaining < 0) return Overflow(UnitStart, WordEnd);
    Cur = WordEnd;
  }
}

const uint8_t* TMainForm::FitLine(const uint8_t* P, int Width) const {
  TFitText Fit;
  return FitLineIn(CheckWideWidths(), FTextFont.get(), P, Width, Fit);
}

void TMainForm::AddPage(int32_t ParagraphIndex, const uint8_t* Text) {
  FPages.push_back(TPageEntry{ParagraphIndex, Text});
  FPageCount = static_cast<int32_t>(FPages.size());
}

void TMainForm::Paginate() {
  if (FViewState == 0 || FText->ParagraphCount() == 0) return;
  int32_t AnchorPage = -1;
  // A relayout usually needs about as many pages as the last one: start with that much room
  // rather than a fixed large block that every relayout would have to touch again.
  const size_t Room = std::max<size_t>(InitialPageRoom, FPages.size() + FPages.size() / 4);
  FPages.clear();
  FPages.reserve(Room);
  FPageCount = 0;

  const int S = FTextFont->PixelSize();
  const int Advance = S * 160 / 100;
  const int W = FLeftPageRect.Width;
  const int H = FLeftPageRect.Height;
  const int ParagraphCount = FText->ParagraphCount();

  int16_t* const Wide = CheckWideWidths();
  TTovaFont* const Font = FTextFont.get();

  AddPage(0, FText->Paragraphs(0).Text());
  int RemainingHeight = H;
  for (int I = 0; I < ParagraphCount; ++I) {
    const TTovaParagraph& Paragraph = FText->Paragraphs(I);
    const uint8_t* const First = Paragraph.Text();
    const uint8_t* const End = First + Paragraph.Length();
    const uint8_t* P = First;
    const bool AnchorHere = FAnchor.Text != nullptr && FAnchor.ParagraphIndex == I;
    // The bit masks of a window stay valid from line to line inside one paragraph.
    TFitText Fit{End};
    for (;;) {
      if (RemainingHeight - S < 0) {
        AddPage(I, P);
        RemainingHeight = H;
      }
      // The first line of a paragraph is indented by one pixel size.
      const uint8_t* Q = FitLineIn(Wide, Font, P, P == First ? W - S : W, Fit);
      // At Q exactly both this line and the next claim the anchor; the later claim wins.
      if (AnchorHere && FAnchor.Text >= P && FAnchor.Text <= Q) AnchorPage = FPageCount - 1;
      RemainingHeight -= Advance;
      if (EndsLine(*Q)) break;
      P = Q;
    }
  }
  FPages.shrink_to_fit();

  if (AnchorPage != -1) {
    GoToPage(AnchorPage);
  } else if (FCurrentPage >= 0 &&
             (FCurrentPage >= FPageCount || FCurrentPage % FPageMode != 0)) {
    // Without an anchor the current index stays, but it must name a view of the new table.
    GoToPage(std::min(FCurrentPage, FPageCount - 1));
  }

  InvalidatePageCount();
  UpdatePageButtons();
}

void TMainForm::dibBookSheetResize() {
  const int W = dibBookSheet->Width();
  const int H = dibBookSheet->Height();
  const int A = W / 2;
  const int B = A / 14;
  if (FPageMode == 1) {
    FLeftPageRect = TPageRect{B, B + 50, W - 2 * B, H - 2 * B - 50};
  } else {
    FLeftPageRect = TPageRect{B, B + 50, A - 2 * B, H - 2 * B - 50};
    FRightPageRect = TPageRect{A + B + 1, B + 50, A - 2 * B, H - 2 * B - 50};
  }
  Paginate();
}

void TMainForm::HoldAnchor() {
  if (FAnchor.Text != nullptr || FViewState != 1) return;
  if (FCurrentPage < 0 || FCurrentPage >= FPageCount) return;
  FAnchor = TTextAnchor{FPages[FCurrentPage].ParagraphIndex, FPages[FCurrentPage].Text};
}

void TMainForm::DIBFormMouseDown() { HoldAnchor(); }
