#pragma once
// The book laid out on pages: line fitting, pagination, the page table, the reading anchor and the
// page rectangles.
//
// Design note. The page table keeps only where each page begins; whoever draws a page refits its
// lines with the same FitLine, so layout and drawing agree by construction. The layout measures
// through a TLineWidths and reads the book's paragraphs; it never draws, and it knows no window,
// skin or platform. Page starts and the anchor point into the book's text (owned by the book, a
// TTovaText): they die with the book, and the owner clears them before loading another.
//
// A paragraph's text ends in a 0 (or a line end) that is no part of any line: FitLine returns
// either where the next line starts or that terminating byte.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "LineWidths.h"
#include "PageRect.h"
#include "Typesetting.h"

class TTovaText;
namespace LineFitter {
struct TFitText;
}

// One entry of the page table: where a page's first line begins. Text points into the text of
// paragraph ParagraphIndex, owned by the book.
struct TPageEntry {
  int32_t ParagraphIndex = 0;
  const uint8_t* Text = nullptr;
};

// A place in the book held across a relayout: a paragraph and a pointer into its text (owned by
// the book). Text == nullptr means no anchor.
// The paragraph a line is fitted in: where it begins (straight quotation marks are decided from
// the characters before them) and, when known, just past its terminator (the fitter may then read
// ahead up to it).
struct TLineParagraph {
  const uint8_t* First = nullptr;
  const uint8_t* End = nullptr;
};

struct TTextAnchor {
  int32_t ParagraphIndex = -1;
  const uint8_t* Text = nullptr;
};

// How much room the page rectangles leave around the text: the margin at the sides and below
// (and above, past the page area's head) is a share of half the page area's width, Normal the
// reader's first one (1/14 of it), Narrow half of that, Wide one and a half times it.
enum class TPageMargins : uint8_t { Narrow = 0, Normal = 1, Wide = 2 };

class TPageLayout {
 public:
  // The page rectangles of a page area of SheetWidth x SheetHeight pixels, for PageMode 1 (one
  // page) or 2 (two facing pages), with the margins set. One-page mode leaves the right rectangle
  // as it was.
  void PlacePages(int SheetWidth, int SheetHeight, int PageMode);
  // Taken by the next PlacePages.
  void SetMargins(TPageMargins Margins) { FMargins = Margins; }
  TPageMargins Margins() const { return FMargins; }

  // The distance between two lines' tops, in hundredths of the font's pixel size (160 by
  // default); taken by the next Paginate, and by whoever walks a page's lines (LineAdvance).
  static constexpr int DefaultLineSpacing = 160;
  static constexpr int MinLineSpacing = 100;
  static constexpr int MaxLineSpacing = 300;
  // Values outside MinLineSpacing..MaxLineSpacing are brought into it.
  void SetLineSpacing(int Percent);
  int LineSpacing() const { return FLineSpacing; }
  int LineAdvance(int PixelSize) const { return PixelSize * FLineSpacing / 100; }
  const TPageRect& LeftPageRect() const { return FLeftPageRect; }
  // Where the lines of a page in page rectangle R go, for text of PixelSize pixels: a column as
  // wide as the measure allows (the rectangle's width when it is off or wider), centred across R,
  // and the block of lines that fit in R's height centred between the top and bottom of the page
  // area (inside R when the page area is not known yet). Its height is R's, so that as many lines
  // are counted as R holds.
  TPageRect TextRect(const TPageRect& R, int PixelSize) const;
  const TPageRect& RightPageRect() const { return FRightPageRect; }

  // The typesetting choices the next Paginate and every FitLine follow.
  const TTypesetting& Typesetting() const { return FTypesetting; }
  void SetTypesetting(const TTypesetting& Options) { FTypesetting = Options; }

  // Where the line that starts at P (inside the paragraph Para) ends when it is at most Width
  // pixels wide: the start of the next line, or the paragraph's terminating byte. Lines break
  // between syllables and at spaces, never before a closing mark or after an opening one (a
  // straight quotation mark decided by QuoteMarks), nor inside a run of full stops or ellipses.
  // The first form is for a line that begins its paragraph.
  const uint8_t* FitLine(TLineWidths& Widths, const uint8_t* P, int Width) const;
  const uint8_t* FitLine(TLineWidths& Widths, const TLineParagraph& Para, const uint8_t* P,
                         int Width) const;

  // The line that starts at P set as pages set it: FitLine, then the typesetting's rules. With
  // BreakWords the line ends where a word ends (a word longer than the line is still cut between
  // syllables). A paragraph's last line does not hold a single syllable when the line before it
  // can give it one more unit and still be justified within the limits of Justify::Shares.
  // Paginate and drawing set every line through this.
  const uint8_t* SetLine(TLineWidths& Widths, const TLineParagraph& Para, const uint8_t* P,
                         int Width) const;

  // Lays every paragraph of Text out on pages the size of the left page rectangle, the first
  // line of each paragraph indented by the font's pixel size, lines LineAdvance apart, in the
  // text column of TextRect, each line set by SetLine.
  // Returns the page that holds the anchor, or -1 when none is held or Text is empty (the page
  // table is then left as it was).
  int32_t Paginate(const TTovaText& Text, TLineWidths& Widths);

  // The same layout in steps, so that a large book's first pages can be shown before the rest is
  // laid out: PaginateStart begins it and PaginateMore goes on, each returning once about Budget
  // bytes of text were laid out in the call (at a line's end) or the book is done. Each returns
  // the anchor's page when the call found it, else -1. Until Complete() the table holds the pages
  // begun so far and PageCount() those whose end is known (all but the last begun); the pages
  // are those Paginate gives. Text, the widths, the page rectangles and the typesetting must stay
  // as they were between the steps (a change starts the layout again).
  int32_t PaginateStart(const TTovaText& Text, TLineWidths& Widths, size_t Budget);
  int32_t PaginateMore(const TTovaText& Text, TLineWidths& Widths, size_t Budget);
  bool Complete() const { return FNext.Paragraph < 0; }

  // What fitting lines costs, for checking that it stays in proportion to the text: the steps the
  // fitter takes and the bytes it reads ahead, added to Work. Lays out as Paginate does.
  int32_t PaginateCounted(const TTovaText& Text, TLineWidths& Widths, size_t& Work);
  const uint8_t* FitLineCounted(TLineWidths& Widths, const TLineParagraph& Para, const uint8_t* P,
                                int Width, size_t& Work) const;

  // Reads the advance of every Hangul syllable of KS X 1001 now, rather than as characters are
  // met; when they all have one, line fitting charges runs of them without reading each one's.
  // Paginate does it once it has laid out a megabyte of a book.
  void ReadSyllableWidths(TLineWidths& Widths) const { SyllableWidth(Widths, true); }

  // The page table. Before the first layout (and after Clear) it holds one empty entry and no page.
  const std::vector<TPageEntry>& Pages() const { return FPages; }
  int32_t PageCount() const { return FPageCount; }
  void Clear();

  const TTextAnchor& Anchor() const { return FAnchor; }
  void SetAnchor(const TTextAnchor& Anchor) { FAnchor = Anchor; }
  void ClearAnchor() { FAnchor = TTextAnchor{}; }
  // Holds the start of page Index as the anchor, unless an anchor is held already.
  void HoldAnchor(int32_t Index);

 private:
  template <class TWork>
  const uint8_t* SetLineIn(int16_t* Wide, TLineWidths& Widths, const int32_t* CW, const uint8_t* P,
                           int Width, LineFitter::TFitText& Fit, TWork& Work) const;
  // SetLineIn's rules for a line that FitLine ended at Q: out of line, as few lines need them.
  template <class TWork>
  const uint8_t* TypesetLine(int16_t* Wide, TLineWidths& Widths, const int32_t* CW,
                             const uint8_t* P, int Width, const uint8_t* Q,
                             LineFitter::TFitText& Fit, TWork& Work) const;
  template <class TWork>
  int32_t PaginateWith(const TTovaText& Text, TLineWidths& Widths, TWork& Work,
                       size_t Budget = SIZE_MAX);
  template <class TWork>
  int32_t Resume(const TTovaText& Text, TLineWidths& Widths, TWork& Work, size_t Budget);
  // The two-byte advances for the widths' current key.
  int16_t* CheckWideWidths(TLineWidths& Widths) const;
  // The advance all of KS X 1001's syllables share, -1 when they differ or were not all read yet.
  // With Read, those not read yet are read first (once for each width key).
  int SyllableWidth(TLineWidths& Widths, bool Read) const;

  std::vector<TPageEntry> FPages = std::vector<TPageEntry>(1);
  int32_t FPageCount = 0;
  // Where a layout in steps goes on: the next line's paragraph (-1: no layout is under way) and
  // start, and the height left on the page begun last.
  struct TResumePoint {
    int32_t Paragraph = -1;
    const uint8_t* Text = nullptr;
    int RemainingHeight = 0;
  };
  TResumePoint FNext;
  TTextAnchor FAnchor;
  TPageRect FLeftPageRect;   // the only page, or the left one, relative to the page area
  TPageRect FRightPageRect;  // the right page in two-page mode
  TTypesetting FTypesetting;
  TPageMargins FMargins = TPageMargins::Normal;
  int FLineSpacing = DefaultLineSpacing;
  int FSheetHeight = 0;  // pixels; 0 before the first PlacePages

  // Advances of the two-byte codes as line fitting reads them: the font's own widths, mirrored
  // here so the hot loop reads an array instead of calling out per character. Indexed by the
  // character's two bytes as one 16-bit load reads them (first byte low), 65,536 entries.
  // -1: not read yet. Valid for the width key in FWideKey.
  mutable std::vector<int16_t> FWideWidths;
  mutable int FWideKey = -1;
  mutable bool FWideValid = false;
  // For the same key: whether every syllable's advance was read, and the one they share (-1: none).
  mutable bool FSyllablesRead = false;
  mutable int FSyllableWidth = -1;
};
