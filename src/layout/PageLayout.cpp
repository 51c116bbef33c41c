#include "PageLayout.h"

#include <algorithm>

#include "LineFitter.h"
#include "TovaText.h"

using namespace LineFitter;

namespace {

// Room the page table starts with at the least; it grows as far as the book needs.
constexpr size_t InitialPageRoom = 4096;

}  // namespace

void TPageLayout::PlacePages(int SheetWidth, int SheetHeight, int PageMode) {
  const int W = SheetWidth;
  const int H = SheetHeight;
  const int A = W / 2;
  const int B = FMargins == TPageMargins::Narrow ? A / 28
                : FMargins == TPageMargins::Wide ? A * 3 / 28
                                                 : A / 14;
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
  }
  return FWideWidths.data();
}

const uint8_t* TPageLayout::FitLine(TLineWidths& Widths, const uint8_t* P, int Width) const {
  return FitLine(Widths, TLineParagraph{P, nullptr}, P, Width);
}

const uint8_t* TPageLayout::FitLine(TLineWidths& Widths, const TLineParagraph& Para,
                                    const uint8_t* P, int Width) const {
  TFitText Fit{Para.End, Para.First};
  TNoWork Work;
  return FitLineIn(CheckWideWidths(Widths), &Widths, Widths.CharWidths(), P, Width, Fit, Work);
}

const uint8_t* TPageLayout::FitLineCounted(TLineWidths& Widths, const TLineParagraph& Para,
                                           const uint8_t* P, int Width, size_t& Work) const {
  TFitText Fit{Para.End, Para.First};
  TCountWork Count;
  const uint8_t* Q =
      FitLineIn(CheckWideWidths(Widths), &Widths, Widths.CharWidths(), P, Width, Fit, Count);
  Work += Count.N;
  return Q;
}

void TPageLayout::Clear() {
  FPages.assign(1, TPageEntry{});
  FPageCount = 0;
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

template <class TWork>
int32_t TPageLayout::PaginateWith(const TTovaText& Text, TLineWidths& Widths, TWork& Work) {
  const int ParagraphCount = Text.ParagraphCount();
  if (ParagraphCount == 0) return -1;
  int32_t AnchorPage = -1;
  // A relayout usually needs about as many pages as the last one: start with that much room
  // rather than a fixed large block that every relayout would have to touch again.
  const size_t Room = std::max<size_t>(InitialPageRoom, FPages.size() + FPages.size() / 4);
  FPages.clear();
  FPages.reserve(Room);

  const int S = Widths.PixelSize();
  const int Advance = LineAdvance(S);
  const int W = FLeftPageRect.Width;
  const int H = FLeftPageRect.Height;

  int16_t* const Wide = CheckWideWidths(Widths);
  const int32_t* const CW = Widths.CharWidths();

  FPages.push_back(TPageEntry{0, Text.Paragraphs(0).Text()});
  int RemainingHeight = H;
  for (int I = 0; I < ParagraphCount; ++I) {
    const TTovaParagraph& Paragraph = Text.Paragraphs(I);
    const uint8_t* const First = Paragraph.Text();
    const uint8_t* const End = First + Paragraph.Length();
    const uint8_t* P = First;
    const bool AnchorHere = FAnchor.Text != nullptr && FAnchor.ParagraphIndex == I;
    // The bit masks of a window stay valid from line to line inside one paragraph.
    TFitText Fit{End, First};
    for (;;) {
      if (RemainingHeight - S < 0) {
        FPages.push_back(TPageEntry{I, P});
        RemainingHeight = H;
      }
      // The first line of a paragraph is indented by one pixel size.
      const uint8_t* Q = FitLineIn(Wide, &Widths, CW, P, P == First ? W - S : W, Fit, Work);
      // At Q exactly both this line and the next claim the anchor; the later claim wins.
      if (AnchorHere && FAnchor.Text >= P && FAnchor.Text <= Q)
        AnchorPage = static_cast<int32_t>(FPages.size()) - 1;
      RemainingHeight -= Advance;
      if (EndsLine(*Q)) break;
      P = Q;
    }
  }
  FPages.shrink_to_fit();
  FPageCount = static_cast<int32_t>(FPages.size());
  return AnchorPage;
}
