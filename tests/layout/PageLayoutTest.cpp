// The page layout on its own: line-breaking tables whose widths come from the width source, the
// bit-mask steps against the plain ones, pages, the anchor and the page rectangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "Justify.h"
#include "LineBreakCases.h"
#include "PageLayout.h"
#include "QuoteMarks.h"
#include "TableWidths.h"
#include "TovaText.h"

namespace {

// A paragraph of bytes with its terminator, as FitLine sees one.
struct TPara {
  explicit TPara(std::string Bytes) : Data(std::move(Bytes)) { Data.push_back('\0'); }
  const uint8_t* P() const { return reinterpret_cast<const uint8_t*>(Data.data()); }
  const uint8_t* End() const { return P() + Data.size(); }
  std::string Data;
};

class LayoutFit : public testing::Test {
 protected:
  TTableWidths Font;
  TPageLayout Layout;
  int W(const std::string& S) { return Font.Width(S); }
  // The break FitLine finds, with and without the paragraph's end to read ahead to.
  int Fit(const std::string& Bytes, int Width) {
    TPara L(Bytes);
    const int Plain = static_cast<int>(Layout.FitLine(Font, L.P(), Width) - L.P());
    const int Ahead = static_cast<int>(
        Layout.FitLine(Font, TLineParagraph{L.P(), L.End()}, L.P(), Width) - L.P());
    EXPECT_EQ(Plain, Ahead) << "reading ahead changed the break";
    return Plain;
  }
};

TEST_F(LayoutFit, BreakTable) {
  for (const TLineBreakCase& C : LineBreakCases([&](const std::string& S) { return W(S); }))
    EXPECT_EQ(Fit(C.Text, C.Width), C.Break) << C.What;
}

// The bit-mask steps (which need 64 bytes of the paragraph ahead) and the plain steps break a
// long paragraph of syllables, spaces, full stops, quotes and ASCII the same way at every width,
// line after line.
TEST_F(LayoutFit, MaskStepsAgreeWithPlainSteps) {
  std::mt19937 Rng(7);
  const std::string Pieces[] = {Ga,        Na,   Da,  Ra,   Ga + Na,    " ",       ".",     ". ",
                                ".\"",     "\"", ",", "ab", "\x1F\x41", Ellipsis,  CloseDq, OpenDq,
                                MiddleDot, "(",  ")", "'",  "...",      OpenCorner};
  for (int Round = 0; Round < 20; ++Round) {
    std::string Text;
    while (Text.size() < 600) Text += Pieces[Rng() % std::size(Pieces)];
    TPara L(Text);
    for (int Width = 1; Width < 400; Width += 7) {
      const uint8_t* P = L.P();
      while (*P != 0) {
        const uint8_t* Plain = Layout.FitLine(Font, TLineParagraph{L.P(), nullptr}, P, Width);
        const uint8_t* Ahead = Layout.FitLine(Font, TLineParagraph{L.P(), L.End()}, P, Width);
        ASSERT_EQ(Plain - L.P(), Ahead - L.P()) << "round " << Round << ", width " << Width;
        ASSERT_GT(Plain, P);
        P = Plain;
      }
    }
  }
}

// A width source whose Hangul syllables share one advance, as a book font's do, so that line
// fitting may charge runs of them at once; other characters as TTableWidths has them. Odd, when
// given, is one syllable a pixel wider: the syllables then share no advance.
class TEvenSyllables final : public TLineWidths {
 public:
  explicit TEvenSyllables(uint16_t Odd = 0) : FOdd(Odd) {}
  int PixelSize() const override { return FTable.PixelSize(); }
  const int32_t* CharWidths() const override { return FTable.CharWidths(); }
  int WideCharWidth(uint16_t Code) override {
    const int Trail = Code & 0xFF;
    if (Code >= 0xB0A1 && Code <= 0xC8FE && Trail >= 0xA1 && Trail <= 0xFE)
      return FTable.PixelSize() + (Code == FOdd ? 1 : 0);
    return FTable.WideCharWidth(Code);
  }
  int WidthKey() const override { return FOdd; }

 private:
  uint16_t FOdd;
  TTableWidths FTable{20};
};

// Paragraphs of syllables with spaces, full stops and marks between them, characters whose widths
// are not read yet (Hanja, punctuation, a CP949 syllable), markers, and now and then a lone lead
// byte at the end; some shorter than the fitter's 64-byte window, some longer.
std::string TrickyParagraph(std::mt19937& Rng, bool SyllablesOnly) {
  const std::string Plain[] = {Ga, Na, Da, Ra, Ga + Na + Da, " ", ".", ". "};
  const std::string Marks[] = {".\"",  "\"", "'", ",",   "ab", "\x1F\x41", Ellipsis,   CloseDq,
                               OpenDq, "(",  ")", "...", "  ", "\xCA\xA1", "\x81\x41", MiddleDot};
  const size_t Size = Rng() % 3 == 0 ? Rng() % 70 : 100 + Rng() % 500;
  std::string Text;
  while (Text.size() < Size)
    Text += SyllablesOnly || Rng() % 3 != 0 ? Plain[Rng() % std::size(Plain)]
                                            : Marks[Rng() % std::size(Marks)];
  if (Rng() % 4 == 0) Text += "\xB0";
  return Text;
}

// Runs of syllables charged at once break lines where the plain steps (no read-ahead, a table
// look-up for each character) do, at every width (so that runs end exactly where a line fills),
// line after line.
TEST(LayoutFitSyllables, RunsChargedAtOnceAgreeWithPlainSteps) {
  TEvenSyllables Font;
  TPageLayout Fast, Plain;
  Fast.ReadSyllableWidths(Font);
  std::mt19937 Rng(11);
  for (int Round = 0; Round < 40; ++Round) {
    TPara L(TrickyParagraph(Rng, Round % 2 == 0));
    for (int Width = 1; Width < 320; ++Width) {
      const uint8_t* P = L.P();
      while (*P != 0) {
        const uint8_t* Q = Plain.FitLine(Font, TLineParagraph{L.P(), nullptr}, P, Width);
        ASSERT_EQ(Fast.FitLine(Font, TLineParagraph{L.P(), L.End()}, P, Width) - L.P(), Q - L.P())
            << "round " << Round << ", width " << Width << ", line at " << P - L.P();
        ASSERT_GT(Q, P);
        P = Q;
      }
    }
  }
}

// A line of syllables costs a step for each run of them once every syllable's advance is read
// and they share one; not while they differ.
TEST(LayoutFitSyllables, RunsTakeOneStep) {
  std::string Text;
  for (int I = 0; I < 200; ++I) Text += Ga + Na + Da + (I % 2 ? " " : ". ");
  TPara L(Text);
  auto stepsOfOneLine = [&](TLineWidths& Font) {
    TPageLayout Layout;
    Layout.ReadSyllableWidths(Font);
    size_t Work = 0;
    Layout.FitLineCounted(Font, TLineParagraph{L.P(), L.End()}, L.P(), 2000, Work);
    return Work;
  };
  TEvenSyllables Even, Uneven(0xC8FE);
  EXPECT_LT(3 * stepsOfOneLine(Even), stepsOfOneLine(Uneven));
}

// Straight quotation marks face the way their neighbours say, wherever the line breaks: the mark
// at the first '^' of each case (the caret is taken out) closes or opens.
TEST(QuoteMarks, DecidedFromTheirNeighbours) {
  const struct {
    const char* What;
    std::string Text;
    bool Closes;
  } Cases[] = {
      {"paragraph start", "^\"" + Ga + "\"", false},
      {"after a space", Ga + " ^\"" + Na, false},
      {"after a syllable", Ga + "^\"", true},
      {"after a syllable, before a particle", Ga + "^'" + Na, true},
      {"after a full stop, before a particle", Ga + ".^\"" + Na, true},
      {"after a comma", Ga + ",^\" " + Na, true},
      {"after an opening bracket", "(^'" + Ga, false},
      {"after an opening corner bracket", OpenCorner + "^\"" + Ga, false},
      {"after a closing curly quote", Ga + CloseSq + "^\"", true},
      {"after a colon, before a syllable", Ga + ":^\"" + Na, false},
      {"after a colon, at the end", Ga + ":^\"", true},
      {"an apostrophe inside a Latin word", "don^'t", true},
      {"after an opening mark", " \"^'" + Ga, false},
      {"after a closing mark", Ga + "'^\"", true},
      {"after a marker that follows a space", " \x1F\x41^\"" + Ga, false},
      {"after a marker that follows a syllable", Ga + "\x1F\x41^\"", true},
  };
  for (const auto& C : Cases) {
    std::string Text = C.Text;
    const size_t At = Text.find('^');
    Text.erase(At, 1);
    TPara L(Text);
    EXPECT_EQ(QuoteMarks::QuoteCloses(L.P(), L.P() + At), C.Closes) << C.What;
  }
}

TEST_F(LayoutFit, WideWidthsAreReadOnceAndAgainForANewKey) {
  const std::string Text = Ga + Na + Ga + Na + Ga;
  Fit(Text, 1000);
  const int First = Font.Calls;
  EXPECT_EQ(First, 2);
  Fit(Text, 1000);
  EXPECT_EQ(Font.Calls, First) << "kept from the last line";
  TTableWidths Larger(30);
  TPara L(Text);
  EXPECT_EQ(Layout.FitLine(Larger, L.P(), Larger.Width(Ga + Na)) - L.P(), 4)
      << "a new size reads the widths again";
}

// The text column: the measure's width centred across the page, and the block of lines centred
// between the page area's top and bottom.
TEST(PageLayout, TextColumnIsCentred) {
  TPageLayout Layout;
  TTypesetting Options;
  Options.Measure = 10;
  Layout.SetTypesetting(Options);
  Layout.PlacePages(719, 545, 2);
  // Pages of 309 x 445 at (25, 75): 14 lines of 32 pixels, the last one's glyphs 20 high, make a
  // block of 13 * 32 + 20 = 436 pixels, (545 - 436) / 2 = 54 from the top.
  EXPECT_EQ(Layout.TextRect(Layout.LeftPageRect(), 20), (TPageRect{79, 54, 200, 445}));
  EXPECT_EQ(Layout.TextRect(Layout.RightPageRect(), 20), (TPageRect{439, 54, 200, 445}));
  // A measure wider than the page, or none, leaves the page's width.
  Options.Measure = 40;
  Layout.SetTypesetting(Options);
  EXPECT_EQ(Layout.TextRect(Layout.LeftPageRect(), 20), (TPageRect{25, 54, 309, 445}));
  Options.Measure = 0;
  Layout.SetTypesetting(Options);
  EXPECT_EQ(Layout.TextRect(Layout.LeftPageRect(), 20), (TPageRect{25, 54, 309, 445}));
  // Before any page area, centred in the rectangle itself.
  TPageLayout Unplaced;
  EXPECT_EQ(Unplaced.TextRect(TPageRect{0, 10, 100, 445}, 20), (TPageRect{0, 14, 100, 445}));
}

TEST(PageLayout, PageRectangles) {
  TPageLayout Layout;
  // B = 719 / 2 / 14 = 25: pages of 309 x 445 at (25, 75) and (385, 75).
  Layout.PlacePages(719, 545, 2);
  EXPECT_EQ(Layout.LeftPageRect(), (TPageRect{25, 75, 309, 445}));
  EXPECT_EQ(Layout.RightPageRect(), (TPageRect{385, 75, 309, 445}));
  Layout.PlacePages(719, 545, 1);
  EXPECT_EQ(Layout.LeftPageRect(), (TPageRect{25, 75, 669, 445}));
  EXPECT_EQ(Layout.RightPageRect(), (TPageRect{385, 75, 309, 445})) << "kept in one-page mode";
}

// The margins are a share of half the page area's width (B, 1/14 of it when normal) at the sides
// and below, and B + 50 above; normal is where the pages always were.
TEST(PageLayout, MarginsMoveEveryEdgeOfThePages) {
  struct TCase {
    TPageMargins Margins;
    TPageRect Left, Right, One;
  };
  // Half of 719 is 359: B = 12 (narrow), 25 (normal), 38 (wide).
  const TCase Cases[] = {
      {TPageMargins::Narrow, {12, 62, 335, 471}, {372, 62, 335, 471}, {12, 62, 695, 471}},
      {TPageMargins::Normal, {25, 75, 309, 445}, {385, 75, 309, 445}, {25, 75, 669, 445}},
      {TPageMargins::Wide, {38, 88, 283, 419}, {398, 88, 283, 419}, {38, 88, 643, 419}},
  };
  for (const TCase& C : Cases) {
    TPageLayout Layout;
    Layout.SetMargins(C.Margins);
    Layout.PlacePages(719, 545, 2);
    EXPECT_EQ(Layout.LeftPageRect(), C.Left) << static_cast<int>(C.Margins);
    EXPECT_EQ(Layout.RightPageRect(), C.Right) << static_cast<int>(C.Margins);
    Layout.PlacePages(719, 545, 1);
    EXPECT_EQ(Layout.LeftPageRect(), C.One) << static_cast<int>(C.Margins);
  }
}

// How justification shares out free pixels, for a pixel size of 20: spaces up to 10 each, then
// gaps up to 2 each, the rest back on the spaces; a line without spaces spreads over its gaps.
TEST(Justify, SharesOfTheFreePixels) {
  struct Case {
    int Free, Spaces, Gaps;
    bool Spread;
    int SpaceTotal, GapTotal;
  };
  const Case Cases[] = {
      {17, 7, 10, true, 17, 0},    // within the spaces' limit
      {70, 7, 10, true, 70, 0},    // up to it
      {76, 7, 10, true, 70, 6},    // past it: the gaps take the rest
      {100, 7, 10, true, 80, 20},  // past both: the gaps' limit, the rest on the spaces
      {30, 0, 10, true, 0, 30},    // no spaces: all over the gaps
      {30, 2, 0, true, 30, 0},     // no gaps
      {100, 7, 10, false, 100, 0},
      {30, 0, 10, false, 0, 0},  // nothing to widen: the line stays as it is
      {-5, 3, 3, true, 0, 0},
  };
  for (const Case& C : Cases) {
    const Justify::TShares S = Justify::Shares(C.Free, C.Spaces, C.Gaps, 20, C.Spread);
    EXPECT_EQ(S.SpaceTotal, C.SpaceTotal) << C.Free << " " << C.Spaces << " " << C.Gaps;
    EXPECT_EQ(S.GapTotal, C.GapTotal) << C.Free << " " << C.Spaces << " " << C.Gaps;
    int Spaces = 0, Gaps = 0;
    for (int K = 0; K < C.Spaces; ++K) Spaces += S.SpaceExtra(K);
    for (int K = 0; K < C.Gaps; ++K) Gaps += S.GapExtra(K);
    EXPECT_EQ(Spaces, S.SpaceTotal);
    EXPECT_EQ(Gaps, S.GapTotal);
    EXPECT_EQ(Justify::WithinLimits(C.Free, C.Spaces, C.Gaps, 20, C.Spread),
              C.Free <= C.Spaces * 10 + (C.Spread ? C.Gaps * 2 : 0));
  }
  // Evenly, the first ones a pixel more.
  const Justify::TShares S = Justify::Shares(17, 7, 0, 20, true);
  std::vector<int> Got;
  for (int K = 0; K < 7; ++K) Got.push_back(S.SpaceExtra(K));
  EXPECT_EQ(Got, (std::vector<int>{3, 3, 3, 2, 2, 2, 2}));
}

// Which joins are gaps: none before a closing mark or after an opening one, none at a space,
// none across a marker.
TEST(Justify, GapsOfALine) {
  TTableWidths Font;
  struct Case {
    std::string Text;
    int Spaces, Gaps;
  };
  const Case Cases[] = {
      {Ga + Na + Da, 0, 2},
      {Ga + Na + " " + Da + Ra, 1, 2},
      {Ga + Na + ". " + Da + ",", 1, 1},
      {OpenDq + Ga + Na + CloseDq + "ab", 0, 3},
      {"(" + Ga + ")" + Na, 0, 1},
      {"\"" + Ga + Na + ".\"", 0, 1},
      {Ga + "\x1F\x41" + Na, 0, 1},
  };
  for (const Case& C : Cases) {
    TPara L(C.Text);
    const Justify::TMeasure M = Justify::Measure(
        Font.CharWidths(), [&](uint16_t Code) { return Font.WideCharWidth(Code); }, L.P(), L.P(),
        Justify::LastByte(L.P(), L.P() + C.Text.size()));
    EXPECT_EQ(M.Spaces, C.Spaces) << C.Text;
    EXPECT_EQ(M.Gaps, C.Gaps) << C.Text;
  }
}

// Lines as pages set them: no paragraph ends in a line of one syllable when the line before can
// give it one more unit within the justification's limits, and with word breaking lines end at
// spaces unless a word is longer than the line.
TEST_F(LayoutFit, SetLineTable) {
  struct Case {
    const char* What;
    std::string Text;
    std::string Fits;  // the width: what this much text takes
    TTypesetting Options;
    int Break;
  };
  const TTypesetting Syllables{0, false, true}, Words{0, true, true}, Unspread{0, false, false};
  const std::string Word = Ga + Na + Da;
  const Case Cases[] = {
      {"one syllable left: one more goes down", Word + " " + Word + " " + Ga + Na + Da + ".",
       Word + " " + Word + " " + Ga + Na, Syllables, 16},
      {"not without spreading between syllables", Word + " " + Word + " " + Ga + Na + Da + ".",
       Word + " " + Word + " " + Ga + Na, Unspread, 18},
      {"not past the gaps' limit", Word + Word + Ga + Na + Da + ".", Word + Word + Ga + Na,
       Syllables, 16},
      {"two syllables left", Word + " " + Word + " " + Ga + Na + Da + Ra,
       Word + " " + Word + " " + Ga + Na, Syllables, 18},
      {"words: the line ends where a word does", Word + " " + Word + " " + Word + Ga,
       Word + " " + Word + " " + Ga + Na, Words, 14},
      {"words: a word longer than the line is cut", Word + Word + Word, Word + Ga, Words, 8},
      {"words: one syllable left takes the last word down",
       Ga + " " + Na + " " + Da + " " + Ga + " " + Na + " " + Da + " " + Ga + Na + " " + Da + ".",
       Ga + " " + Na + " " + Da + " " + Ga + " " + Na + " " + Da + " " + Ga + Na, Words, 18},
      {"syllables: the same takes one syllable",
       Ga + " " + Na + " " + Da + " " + Ga + " " + Na + " " + Da + " " + Ga + Na + Da + ".",
       Ga + " " + Na + " " + Da + " " + Ga + " " + Na + " " + Da + " " + Ga + Na, Syllables, 20},
      {"a closing mark goes down with its syllable",
       Ga + " " + Na + " " + Da + " " + Ga + " " + Na + " " + Da + " " + Ga + Na + "\"" + Da + ".",
       Ga + " " + Na + " " + Da + " " + Ga + " " + Na + " " + Da + " " + Ga + Na + "\"", Syllables,
       20},
      {"but only within the limits", Word + " " + Word + " " + Ga + Na + "\"" + Da + ".",
       Word + " " + Word + " " + Ga + Na + "\"", Syllables, 19},
  };
  for (const Case& C : Cases) {
    Layout.SetTypesetting(C.Options);
    TPara L(C.Text);
    for (const uint8_t* End : {static_cast<const uint8_t*>(nullptr), L.End()})
      EXPECT_EQ(Layout.SetLine(Font, TLineParagraph{L.P(), End}, L.P(), W(C.Fits)) - L.P(), C.Break)
          << C.What;
  }
}

// A book of paragraphs, laid out on pages of a given number of lines.
class LayoutPages : public testing::Test {
 protected:
  TTableWidths Font{20};  // advance 32
  TTovaText Text;
  TPageLayout Layout;
  void Load(const std::string& Book) { Text.LoadFromMemory(Book.data(), Book.size()); }
};

TEST_F(LayoutPages, LinesFillPagesAndIndentTheFirstLine) {
  std::string Book;
  for (int I = 0; I < 40; ++I) Book += Ga + "\r\n";
  Load(Book);
  ASSERT_EQ(Text.ParagraphCount(), 40);
  TPageLayout Empty;
  EXPECT_EQ(Empty.PageCount(), 0);
  EXPECT_EQ(Empty.Pages().size(), 1u) << "one empty entry before any layout";

  Layout.PlacePages(719, 545, 2);  // pages 445 pixels tall: 14 lines of 32 pixels
  EXPECT_EQ(Layout.Paginate(Text, Font), -1);
  EXPECT_EQ(Layout.PageCount(), 3);  // 14 + 14 + 12
  EXPECT_EQ(Layout.Pages()[1].ParagraphIndex, 14);
  EXPECT_EQ(Layout.Pages()[2].ParagraphIndex, 28);

  // A paragraph of 30 syllables on pages 10 syllables wide and two lines tall (sheet 226 x 126:
  // margins of 8 at the sides, 58 above and 8 below). The first line, indented by the pixel size
  // (one syllable less), holds 9, the next 10: the second page starts at syllable 19.
  std::string Long;
  for (int I = 0; I < 30; ++I) Long += Ga;
  Load(Long + "\r\n");
  Layout.PlacePages(226, 126, 1);
  ASSERT_EQ(Layout.LeftPageRect(), (TPageRect{8, 58, 210, 60}));
  ASSERT_EQ(Font.Width(Ga) * 10, 210);
  Layout.Paginate(Text, Font);
  ASSERT_EQ(Layout.PageCount(), 2);
  EXPECT_EQ(Layout.Pages()[1].Text - Text.Paragraphs(0).Text(), 38);
}

// Lines are LineAdvance apart: a page of 445 pixels holds one line more than the pixel size fits
// after whole advances (the last line needs only its own height).
TEST_F(LayoutPages, LineSpacingSetsTheLinesAPage) {
  std::string Book;
  for (int I = 0; I < 120; ++I) Book += Ga + "\r\n";
  Load(Book);
  Layout.PlacePages(719, 545, 2);
  EXPECT_EQ(Layout.LineSpacing(), TPageLayout::DefaultLineSpacing);
  struct TCase {
    int Percent, Kept, Advance, LinesAPage;
  };
  // Pixel size 20: (445 - 20) / Advance + 1 lines.
  const TCase Cases[] = {
      {160, 160, 32, 14}, {100, 100, 20, 22}, {140, 140, 28, 16},
      {200, 200, 40, 11}, {50, 100, 20, 22},  {999, 300, 60, 8},
  };
  for (const TCase& C : Cases) {
    Layout.SetLineSpacing(C.Percent);
    EXPECT_EQ(Layout.LineSpacing(), C.Kept) << C.Percent;
    EXPECT_EQ(Layout.LineAdvance(20), C.Advance) << C.Percent;
    Layout.Paginate(Text, Font);
    ASSERT_GE(Layout.PageCount(), 2) << C.Percent;
    EXPECT_EQ(Layout.Pages()[1].ParagraphIndex, C.LinesAPage) << C.Percent;
    EXPECT_EQ(Layout.PageCount(), (120 + C.LinesAPage - 1) / C.LinesAPage) << C.Percent;
  }
}

// Paginate sets lines in the measure's column, through SetLine.
TEST_F(LayoutPages, LinesFollowTheTypesetting) {
  std::string Long;
  for (int I = 0; I < 30; ++I) Long += Ga;
  Load(Long + "\r\n");
  Layout.PlacePages(719, 190, 1);  // a page 669 x 90: three lines
  ASSERT_EQ(Font.Width(Ga), 21);
  Layout.Paginate(Text, Font);
  EXPECT_EQ(Layout.PageCount(), 1) << "one line holds them all";
  TTypesetting Options;
  Options.Measure = 5;  // 100 pixels: three syllables after the indent, then four a line
  Layout.SetTypesetting(Options);
  Layout.Paginate(Text, Font);
  ASSERT_EQ(Layout.PageCount(), 3);
  EXPECT_EQ(Layout.Pages()[1].Text - Text.Paragraphs(0).Text(), 2 * (3 + 4 + 4));

  // With word breaking every line of a book of words ends at a space, a word longer than the line
  // aside, and Paginate's page starts are where SetLine's lines say.
  std::mt19937 Rng(15);
  const std::string Syllables[] = {Ga, Na, Da, Ra};
  std::string Book;
  for (int P = 0; P < 200; ++P) {
    for (int N = 5 + Rng() % 40; N > 0; --N) {
      for (int K = 1 + Rng() % (N % 13 == 0 ? 14 : 4); K > 0; --K) Book += Syllables[Rng() % 4];
      Book += Rng() % 5 == 0 ? ". " : " ";
    }
    Book += "\r\n";
  }
  Load(Book);
  Options = TTypesetting{8, true, true};
  Layout.SetTypesetting(Options);
  Layout.PlacePages(719, 545, 2);
  Layout.Paginate(Text, Font);
  const TPageRect Column = Layout.TextRect(Layout.LeftPageRect(), Font.PixelSize());
  const int PerPage = (Column.Height - Font.PixelSize()) / Layout.LineAdvance(20) + 1;
  int Lines = 0, Cut = 0;
  std::vector<const uint8_t*> Starts;
  for (int I = 0; I < Text.ParagraphCount(); ++I) {
    const uint8_t* First = Text.Paragraphs(I).Text();
    for (const uint8_t* P = First;;) {
      if (Lines++ % PerPage == 0) Starts.push_back(P);
      const int Width = P == First ? Column.Width - 20 : Column.Width;
      const uint8_t* Q = Layout.SetLine(Font, TLineParagraph{First, nullptr}, P, Width);
      ASSERT_GT(Q, P);
      if (*Q == 0 || *Q == 10) break;
      if (Q[-1] != ' ' && *Q != ' ') {
        ++Cut;
        EXPECT_EQ(std::find(P, Q, ' '), Q) << "a line parts a word though it holds a space";
      }
      P = Q;
    }
  }
  EXPECT_GT(Cut, 0) << "the book has words longer than a line";
  ASSERT_EQ(Starts.size(), static_cast<size_t>(Layout.PageCount()));
  for (size_t I = 0; I < Starts.size(); ++I) EXPECT_EQ(Layout.Pages()[I].Text, Starts[I]) << I;
}

TEST_F(LayoutPages, AnchorPageAndHoldAnchor) {
  std::string Book;
  for (int I = 0; I < 100; ++I) Book += Ga + Na + Da + "\r\n";
  Load(Book);
  Layout.PlacePages(719, 545, 2);
  Layout.Paginate(Text, Font);
  ASSERT_EQ(Layout.PageCount(), 8);  // 14 paragraphs a page
  Layout.HoldAnchor(3);
  EXPECT_EQ(Layout.Anchor().ParagraphIndex, 42);
  Layout.HoldAnchor(5);
  EXPECT_EQ(Layout.Anchor().ParagraphIndex, 42) << "an anchor held is kept";
  // Taller pages: paragraph 42 is on page 42 / 20 = 2.
  Layout.PlacePages(719, 545 + 6 * 32, 2);
  EXPECT_EQ(Layout.Paginate(Text, Font), 2);
  // Inside a paragraph: the page whose lines hold the anchor's byte.
  Layout.ClearAnchor();
  Layout.SetAnchor(TTextAnchor{42, Text.Paragraphs(42).Text() + 2});
  Layout.PlacePages(719, 545, 2);
  EXPECT_EQ(Layout.Paginate(Text, Font), 3);
  Layout.ClearAnchor();
  EXPECT_EQ(Layout.Paginate(Text, Font), -1);
  Layout.HoldAnchor(99);
  EXPECT_EQ(Layout.Anchor().Text, nullptr) << "no such page";
}

// The work of a layout stays in proportion to the text whatever its shape: the fitter's steps and
// the bytes it reads ahead, per byte of the book, for the shapes that cost the most. A run with
// no space once made every line measure the rest of the run (200 KB: about 3,000 times the text).
// A book of more than a megabyte (where Paginate starts charging runs of syllables at once) is
// laid out on the pages it gets when the syllables' advances differ in one syllable it never uses.
TEST_F(LayoutPages, SyllableRunsKeepThePageStarts) {
  std::mt19937 Rng(5);
  std::string Book;
  while (Book.size() < (size_t(3) << 19)) Book += TrickyParagraph(Rng, Rng() % 2 == 0) + "\n";
  Load(Book);
  TEvenSyllables Even, Uneven(0xC8FE);
  for (int SheetWidth : {400, 1500}) {
    TPageLayout Plain;
    Layout.PlacePages(SheetWidth, 600, 2);
    Plain.PlacePages(SheetWidth, 600, 2);
    Layout.Paginate(Text, Even);
    Plain.Paginate(Text, Uneven);
    ASSERT_EQ(Layout.PageCount(), Plain.PageCount()) << "sheet " << SheetWidth;
    for (int32_t I = 0; I < Layout.PageCount(); ++I) {
      ASSERT_EQ(Layout.Pages()[I].Text, Plain.Pages()[I].Text) << "page " << I;
    }
  }
}

TEST_F(LayoutPages, WorkGrowsWithTheTextOnly) {
  struct Case {
    const char* What;
    std::string Book;
  };
  std::string OneLineEach;
  for (int I = 0; I < 100000; ++I) OneLineEach += "a\n";
  const Case Cases[] = {
      {"a run of ASCII with no space", std::string(200000, 'a')},
      {"a run of one two-byte character",
       [] {
         std::string S;
         for (int I = 0; I < 100000; ++I) S += Ga;
         return S;
       }()},
      {"a run of one Hanja (two bytes, no syllable)",
       [] {
         std::string S;
         for (int I = 0; I < 100000; ++I) S += "\xCA\xA1";
         return S;
       }()},
      {"one-byte lines", OneLineEach},
      {"a run of ASCII with a space at the end of each page",
       [] {
         std::string S;
         for (int I = 0; I < 20; ++I) S += std::string(10000, 'x') + " ";
         return S;
       }()},
  };
  for (const Case& C : Cases) {
    Load(C.Book);
    ASSERT_GT(Text.ParagraphCount(), 0) << C.What;
    for (int SheetWidth : {300, 800, 1900}) {
      Layout.PlacePages(SheetWidth, 600, 1);
      size_t Work = 0;
      Layout.PaginateCounted(Text, Font, Work);
      const size_t Bytes = C.Book.size() + Text.ParagraphCount();
      EXPECT_LE(Work, 16 * Bytes) << C.What << ", sheet " << SheetWidth << ": " << Work
                                  << " steps for " << Bytes << " bytes";
    }
  }
}

}  // namespace
