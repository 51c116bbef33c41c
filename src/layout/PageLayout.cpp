#include "PageLayout.h"

#include <algorithm>

#include "Justify.h"
#include "LineFitter.h"
#include "TovaText.h"

using namespace LineFitter;

namespace {

// Room the page table starts with at the least; it grows as far as the book needs.
constexpr size_t InitialPageRoom = 4096;
// Text a layout lays out before it reads every syllable's advance: a short book need not pay for
// the syllables it never uses, and in a long one most were read by then.
constexpr size_t SyllableReadBytes = size_t(1) << 20;

// A Hangul syllable: KS X 1001's, and the ones CP949 adds around them.
bool IsSyllable(const uint8_t* C) {
  const uint8_t Lead = C[0], Trail = C[1];
  if (Lead >= 0x81 && Lead <= 0xA0) return Trail >= 0x41;
  if (Lead >= 0xA1 && Lead <= 0xC6 && Trail >= 0x41 && Trail < 0xA1) return true;
  return Lead >= 0xB0 && Lead <= 0xC8 && Trail >= 0xA1;
}

// Whether the rest of the paragraph from Q holds exactly one syllable (with marks, spaces or
// other characters around it) and is no wider than Width: a last line of one syllable. Reads no
// further than the second syllable, the terminator or a line's width of characters (each counted
// a pixel at the least), so a long run without syllables is not read again for each of its lines.
// The bytes read are added to Work.
template <class TWideWidth, class TWork>
bool OneSyllableLeft(const uint8_t* Q, const int32_t* CW, TWideWidth& WideWidth, int Width,
                     TWork& Work) {
  int Syllables = 0;
  int Spent = 0;
  for (const uint8_t* C = Q; !EndsLine(*C);) {
    Work.Add(1);
    if (*C < 128) {
      Spent += std::max(CW[*C], 1);
      if (Spent > Width) return false;
      C += *C == 31 && !EndsLine(C[1]) ? 2 : 1;
      continue;
    }
    if (EndsLine(C[1])) break;
    if (IsSyllable(C) && ++Syllables > 1) return false;
    Spent += std::max(WideWidth(static_cast<uint16_t>(C[0] << 8 | C[1])), 1);
    if (Spent > Width) return false;
    C += 2;
  }
  return Syllables == 1;
}

// Whether the paragraph goes on from Q with two KS X 1001 syllables: the common case, where no
// last line of one syllable can follow. Q is no terminator, so Q[2] is inside the paragraph, and
// so is Q[3] after a lead byte.
inline bool TwoSyllablesAt(const uint8_t* Q) {
  auto syllable = [](const uint8_t* C) { return C[0] >= 0xB0 && C[0] <= 0xC8 && C[1] >= 0xA1; };
  return syllable(Q) && syllable(Q + 2);
}

// Whether Q, where a line ends, parts a word: neither a space nor the paragraph's end meets it.
bool InsideWord(const uint8_t* P, const uint8_t* Q) {
  return Q > P && !EndsLine(*Q) && *Q != ' ' && Q[-1] != ' ';
}

// Where the last word that begins after P and before Q begins (after a space); null when no word
// does (the line holds part of one word only). Read from P a character at a time, so that a
// second byte is never taken for a space.
const uint8_t* LastWordStart(const uint8_t* P, const uint8_t* Q) {
  const uint8_t* Start = nullptr;
  bool AfterSpace = false;
  for (const uint8_t* C = P; C < Q;) {
    const uint8_t B = *C;
    if (B == ' ') {
      AfterSpace = true;
      ++C;
      continue;
    }
    if (AfterSpace && C > P) Start = C;
    AfterSpace = false;
    C += (B >= 128 || B == 31) && !EndsLine(C[1]) ? 2 : 1;
  }
  return Start;
}

// Whether a short paragraph [P, End) (End at its terminator) certainly fits on one line of Width
// pixels: the widths of all its bytes and characters add up to no more than that. FitLine then
// ends the line at the terminator, since no unit can overflow. False for anything it cannot tell
// at once (a longer paragraph, a width not read yet, a lone lead byte): the fitter decides those.
inline bool FitsWhole(const int16_t* Wide, const int32_t* CW, const uint8_t* P, const uint8_t* End,
                      int Width) {
  if (End - P > 16) return false;
  int Sum = 0;
  while (P < End) {
    if (*P < 128) {
      if (EndsLine(*P)) return false;
      Sum += CW[*P++];
      continue;
    }
    if (End - P < 2 || EndsLine(P[1])) return false;
    const int W = Wide[PairKey(P)];
    if (W < 0) return false;
    Sum += W;
    P += 2;
  }
  return Sum <= Width;
}

// Whether the paragraph's rest from Q is known to be wider than Width without reading it:
// OneSyllableLeft counts a pixel at the least for each character or marker (at most two bytes), so
// a rest of more than twice the width in bytes is wider.
inline bool LongRest(const TFitText& Fit, const uint8_t* Q, int Width) {
  return Fit.End != nullptr && Fit.End - Q > 2 * static_cast<ptrdiff_t>(Width) + 4;
}

// A line fitted again, narrower, by the typesetting's rules: out of line, so that the common path
// of Paginate stays small.
template <class TWork>
[[gnu::noinline]] const uint8_t* Refit(int16_t* Wide, TLineWidths& Widths, const uint8_t* P,
                                       int Width, TFitText& Fit, TWork& Work) {
  return FitLineIn(Wide, &Widths, Widths.CharWidths(), P, Width, Fit, Work);
}

}  // namespace

void TPageLayout::PlacePages(int SheetWidth, int SheetHeight, int PageMode) {
  const int W = SheetWidth;
  const int H = SheetHeight;
  const int A = W / 2;
  const int B = FMargins == TPageMargins::Narrow ? A / 28
                : FMargins == TPageMargins::Wide ? A * 3 / 28
                                                 : A / 14;
  FSheetHeight = SheetHeight;
  if (PageMode == 1) {
    FLeftPageRect = TPageRect{B, B + 50, W - 2 * B, H - 2 * B - 50};
  } else {
    FLeftPageRect = TPageRect{B, B + 50, A - 2 * B, H - 2 * B - 50};
    FRightPageRect = TPageRect{A + B + 1, B + 50, A - 2 * B, H - 2 * B - 50};
  }
}

void TPageLayout::SetLineSpacing(int Percent) {
  FLineSpacing = std::clamp(Percent, MinLineSpacing, MaxLineSpacing);
}

TPageRect TPageLayout::TextRect(const TPageRect& R, int PixelSize) const {
  TPageRect T = R;
  const int Measure = FTypesetting.Measure;
  if (Measure > 0 && PixelSize > 0 && static_cast<int64_t>(Measure) * PixelSize < R.Width) {
    T.Width = Measure * PixelSize;
    T.Left = R.Left + (R.Width - T.Width) / 2;
  }
  // The lines that fit: each one's top is an advance below the last, and the last one's glyphs
  // (PixelSize high) end inside R.
  if (PixelSize <= 0 || R.Height < PixelSize) return T;
  const int Advance = LineAdvance(PixelSize);
  const int Lines = (R.Height - PixelSize) / Advance + 1;
  const int Block = (Lines - 1) * Advance + PixelSize;
  if (FSheetHeight > 0)
    T.Top = std::clamp((FSheetHeight - Block) / 2, 0, std::max(FSheetHeight - Block, 0));
  else
    T.Top = R.Top + (R.Height - Block) / 2;
  return T;
}

int16_t* TPageLayout::CheckWideWidths(TLineWidths& Widths) const {
  const int Key = Widths.WidthKey();
  if (!FWideValid || Key != FWideKey) {
    FWideWidths.assign(0x10000, WidthUnknown);
    for (unsigned Lead = 0x80; Lead <= 0xFF; ++Lead) {
      FWideWidths[Lead | 0 << 8] = LoneLead;
      FWideWidths[Lead | 10 << 8] = LoneLead;
    }
    for (unsigned Lead : {0xA1u, 0xA3u})
      for (unsigned Trail = 0xA1; Trail <= 0xFE; ++Trail)
        if (QuoteMarks::WideClass(static_cast<uint16_t>(Lead << 8 | Trail)) != QuoteMarks::Free)
          FWideWidths[Lead | Trail << 8] = SpecialUnknown;
    FWideKey = Key;
    FWideValid = true;
    FSyllablesRead = false;
    FSyllableWidth = -1;
  }
  return FWideWidths.data();
}

int TPageLayout::SyllableWidth(TLineWidths& Widths, bool Read) const {
  int16_t* const Wide = CheckWideWidths(Widths);
  if (FSyllablesRead || !Read) return FSyllableWidth;
  int Common = -2;  // none read yet
  for (unsigned Lead = 0xB0; Lead <= 0xC8; ++Lead)
    for (unsigned Trail = 0xA1; Trail <= 0xFE; ++Trail) {
      int16_t& W = Wide[Lead | Trail << 8];
      if (W == WidthUnknown)
        W = static_cast<int16_t>(
            std::clamp(Widths.WideCharWidth(static_cast<uint16_t>(Lead << 8 | Trail)), 0, 0x3FFF));
      Common = Common == -2 || Common == W ? W : -1;
    }
  FSyllablesRead = true;
  FSyllableWidth = Common;
  return FSyllableWidth;
}

const uint8_t* TPageLayout::FitLine(TLineWidths& Widths, const uint8_t* P, int Width) const {
  return FitLine(Widths, TLineParagraph{P, nullptr}, P, Width);
}

const uint8_t* TPageLayout::FitLine(TLineWidths& Widths, const TLineParagraph& Para,
                                    const uint8_t* P, int Width) const {
  TFitText Fit{Para.End, Para.First, SyllableWidth(Widths, false)};
  TNoWork Work;
  return FitLineIn(CheckWideWidths(Widths), &Widths, Widths.CharWidths(), P, Width, Fit, Work);
}

const uint8_t* TPageLayout::FitLineCounted(TLineWidths& Widths, const TLineParagraph& Para,
                                           const uint8_t* P, int Width, size_t& Work) const {
  TFitText Fit{Para.End, Para.First, SyllableWidth(Widths, false)};
  TCountWork Count;
  const uint8_t* Q =
      FitLineIn(CheckWideWidths(Widths), &Widths, Widths.CharWidths(), P, Width, Fit, Count);
  Work += Count.N;
  return Q;
}

const uint8_t* TPageLayout::SetLine(TLineWidths& Widths, const TLineParagraph& Para,
                                    const uint8_t* P, int Width) const {
  TFitText Fit{Para.End, Para.First, SyllableWidth(Widths, false)};
  TNoWork Work;
  return SetLineIn(CheckWideWidths(Widths), Widths, Widths.CharWidths(), P, Width, Fit, Work);
}

template <class TWork>
[[gnu::always_inline]] inline const uint8_t* TPageLayout::SetLineIn(
    int16_t* const Wide, TLineWidths& Widths, const int32_t* CW, const uint8_t* P, int Width,
    TFitText& Fit, TWork& Work) const {
  const uint8_t* Q = FitLineIn(Wide, &Widths, CW, P, Width, Fit, Work);
  // Most lines end inside their paragraph with two syllables after them, or more than a line of
  // text before its end (see TypesetLine): the rules have nothing to do there.
  if (EndsLine(*Q)) return Q;
  if (!FTypesetting.BreakWords && (TwoSyllablesAt(Q) || LongRest(Fit, Q, Width))) return Q;
  return TypesetLine(Wide, Widths, CW, P, Width, Q, Fit, Work);
}

template <class TWork>
[[gnu::noinline]] const uint8_t* TPageLayout::TypesetLine(int16_t* const Wide, TLineWidths& Widths,
                                                          const int32_t* CW, const uint8_t* P,
                                                          int Width, const uint8_t* Q,
                                                          TFitText& Fit, TWork& Work) const {
  const uint8_t* const First = Fit.First != nullptr ? Fit.First : P;
  const TWideTable Table{Wide, &Widths};
  auto wideWidth = [&Table](uint16_t Code) {
    const uint8_t C[2] = {static_cast<uint8_t>(Code >> 8), static_cast<uint8_t>(Code)};
    QuoteMarks::TBreakClass Class;
    return std::max(Table(C, Class), 0);
  };
  auto measure = [&](const uint8_t* End) {
    return Justify::Measure(CW, wideWidth, First, P, Justify::LastByte(P, End));
  };
  // The line fitted to end at the word that begins before Q (as far back as the breaking rules
  // let it), when Q parts a word that is not the line's only one.
  auto toWordEnd = [&](const uint8_t* Q) {
    for (int Round = 0; Round < 4 && InsideWord(P, Q); ++Round) {
      const uint8_t* Start = LastWordStart(P, Q);
      if (Start == nullptr) break;
      const uint8_t* R = Refit(Wide, Widths, P, measure(Start).Sum, Fit, Work);
      if (R <= P || R >= Q) break;
      Q = R;
    }
    return Q;
  };
  if (FTypesetting.BreakWords) Q = toWordEnd(Q);
  if (LongRest(Fit, Q, Width)) return Q;
  if (!OneSyllableLeft(Q, CW, wideWidth, Width, Work)) return Q;
  // One more unit goes down, if what stays on the line can still be justified.
  const Justify::TMeasure Full = measure(Q);
  if (Full.Sum <= 1) return Q;
  const uint8_t* R = Refit(Wide, Widths, P, Full.Sum - 1, Fit, Work);
  if (FTypesetting.BreakWords) R = toWordEnd(R);
  if (R <= P || R >= Q) return Q;
  const Justify::TMeasure Short = measure(R);
  const bool Fits = Justify::WithinLimits(Width - Short.Sum, Short.Spaces, Short.Gaps,
                                          Widths.PixelSize(), FTypesetting.SpreadSyllables);
  return Fits ? R : Q;
}

void TPageLayout::Clear() {
  FPages.assign(1, TPageEntry{});
  FPageCount = 0;
  FNext = TResumePoint{};
}

void TPageLayout::HoldAnchor(int32_t Index) {
  if (FAnchor.Text != nullptr || Index < 0 || Index >= FPageCount) return;
  FAnchor = TTextAnchor{FPages[Index].ParagraphIndex, FPages[Index].Text};
}

int32_t TPageLayout::Paginate(const TTovaText& Text, TLineWidths& Widths) {
  TNoWork Work;
  return PaginateWith(Text, Widths, Work);
}

int32_t TPageLayout::PaginateCounted(const TTovaText& Text, TLineWidths& Widths, size_t& Work) {
  TCountWork Count;
  const int32_t AnchorPage = PaginateWith(Text, Widths, Count);
  Work += Count.N;
  return AnchorPage;
}

int32_t TPageLayout::PaginateStart(const TTovaText& Text, TLineWidths& Widths, size_t Budget) {
  TNoWork Work;
  return PaginateWith(Text, Widths, Work, Budget);
}

int32_t TPageLayout::PaginateMore(const TTovaText& Text, TLineWidths& Widths, size_t Budget) {
  if (Complete()) return -1;
  TNoWork Work;
  return Resume(Text, Widths, Work, Budget);
}

template <class TWork>
int32_t TPageLayout::PaginateWith(const TTovaText& Text, TLineWidths& Widths, TWork& Work,
                                  size_t Budget) {
  const int ParagraphCount = Text.ParagraphCount();
  if (ParagraphCount == 0) return -1;
  const int S = Widths.PixelSize();
  const int H = TextRect(FLeftPageRect, S).Height;
  // A relayout usually needs about as many pages as the last one; and every paragraph takes a
  // line at least. Room for that much at once: grown by doubling instead, a book of a hundred
  // million empty lines would hold the old table and its copy together, twice the table's memory.
  const int Advance = std::max(LineAdvance(S), 1);
  const size_t LinesPerPage = S > 0 && H >= S ? static_cast<size_t>((H - S) / Advance + 1) : 1;
  const size_t Room = std::max({InitialPageRoom, FPages.size() + FPages.size() / 4,
                                static_cast<size_t>(ParagraphCount) / LinesPerPage + 2});
  FPages.clear();
  FPages.reserve(Room);
  const uint8_t* const First = Text.Paragraphs(0).Text();
  FPages.push_back(TPageEntry{0, First});
  FNext = TResumePoint{0, First, H};
  return Resume(Text, Widths, Work, Budget);
}

template <class TWork>
int32_t TPageLayout::Resume(const TTovaText& Text, TLineWidths& Widths, TWork& Work,
                            size_t Budget) {
  const int ParagraphCount = Text.ParagraphCount();
  int32_t AnchorPage = -1;
  const int S = Widths.PixelSize();
  const int Advance = LineAdvance(S);
  const TPageRect Column = TextRect(FLeftPageRect, S);
  const int W = Column.Width;
  const int H = Column.Height;

  int16_t* const Wide = CheckWideWidths(Widths);
  const int32_t* const CW = Widths.CharWidths();
  int Syllable = SyllableWidth(Widths, false);
  size_t ReadSyllablesAt = FSyllablesRead ? SIZE_MAX : SyllableReadBytes;

  int RemainingHeight = FNext.RemainingHeight;
  size_t Done = 0;  // bytes of text laid out by this call, counted at paragraph ends
  TTovaText::TWalk Walk(Text, FNext.Paragraph);
  const uint8_t* First = nullptr;
  int32_t Length = 0;
  for (int I = FNext.Paragraph; Walk.Next(First, Length); ++I) {
    const uint8_t* P = I == FNext.Paragraph ? FNext.Text : First;
    const bool AnchorHere = FAnchor.Text != nullptr && FAnchor.ParagraphIndex == I;
    const uint8_t* const Last = First + Length - 1;  // the terminator
    if (P == First && FitsWhole(Wide, CW, First, Last, W - S)) {
      // A paragraph of one short line (or none): nothing to fit.
      Work.Add(static_cast<size_t>(Length));
      if (RemainingHeight - S < 0) {
        FPages.push_back(TPageEntry{I, P});
        RemainingHeight = H;
      }
      if (AnchorHere && FAnchor.Text >= P && FAnchor.Text <= Last)
        AnchorPage = static_cast<int32_t>(FPages.size()) - 1;
      RemainingHeight -= Advance;
    } else {
      // The bit masks of a window stay valid from line to line inside one paragraph.
      TFitText Fit{Last + 1, First, Syllable};
      for (;;) {
        if (RemainingHeight - S < 0) {
          FPages.push_back(TPageEntry{I, P});
          RemainingHeight = H;
        }
        // The first line of a paragraph is indented by one pixel size.
        const uint8_t* Q = SetLineIn(Wide, Widths, CW, P, P == First ? W - S : W, Fit, Work);
        // At Q exactly both this line and the next claim the anchor; the later claim wins.
        if (AnchorHere && FAnchor.Text >= P && FAnchor.Text <= Q)
          AnchorPage = static_cast<int32_t>(FPages.size()) - 1;
        RemainingHeight -= Advance;
        if (EndsLine(*Q)) break;
        P = Q;
        if (Done + static_cast<size_t>(P - First) >= Budget) {
          // A paragraph longer than the budget stops inside itself.
          FNext = TResumePoint{I, P, RemainingHeight};
          FPageCount = static_cast<int32_t>(FPages.size()) - 1;
          return AnchorPage;
        }
      }
    }
    Done += static_cast<size_t>(Length);
    if (Done >= ReadSyllablesAt) {
      Syllable = SyllableWidth(Widths, true);
      ReadSyllablesAt = SIZE_MAX;
    }
    if (Done >= Budget && I + 1 < ParagraphCount) {
      FNext = TResumePoint{I + 1, Text.Paragraphs(I + 1).Text(), RemainingHeight};
      FPageCount = static_cast<int32_t>(FPages.size()) - 1;
      return AnchorPage;
    }
  }
  FNext = TResumePoint{};
  // Shrunk only when much is left over: the copy would hold the table twice for a moment.
  if (FPages.capacity() - FPages.size() > FPages.size() / 4) FPages.shrink_to_fit();
  FPageCount = static_cast<int32_t>(FPages.size());
  return AnchorPage;
}
