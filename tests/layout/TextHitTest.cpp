// Places under the pointer: a view of two facing pages laid out with a width table, points on it
// turned into places of the text and ranges of the text back into rectangles, at two sizes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "LineBreakCases.h"
#include "PageLayout.h"
#include "TableWidths.h"
#include "TextHit.h"
#include "TovaText.h"

namespace {

// Paragraphs of syllables, spaces, an ASCII word, a marker with its parameter, a mark with a
// line-breaking rule and a lead byte cut off at a paragraph's end.
std::string Book() {
  std::string S;
  const std::string Words[] = {Ga + Na, Da + Ra + Ga, Na, Ga + Da + Ra + Na, "abc", Ra + Ra};
  for (int P = 0; P < 6; ++P) {
    for (int W = 0; W < 14; ++W) {
      S += Words[(P + W) % 6];
      if (W % 5 == 3) S += CloseDq;
      if (P == 1 && W == 7) S += "~A";  // made a marker after loading
      S += W % 4 == 2 ? "  " : " ";
    }
    S += Da + ".";
    if (P == 2) S += "^";  // made a lone lead byte after loading
    S += "\n";
  }
  return S;
}

class TextHit : public testing::TestWithParam<int> {
 protected:
  static constexpr int PageWidth = 170, LinesPerPage = 5, LeftX = 12, RightX = 12 + 170 + 40,
                       Top = 9;
  TTableWidths Font{GetParam()};
  TTovaText Text;
  TPageLayout Layout;
  TViewLines View{Font.PixelSize() / 6, Font.PixelSize() + 2 * (Font.PixelSize() / 6)};

  void SetUp() override {
    const std::string Bytes = Book();
    Text.SetParagraphMode(TParagraphMode::EveryLine);
    Text.LoadFromMemory(Bytes.data(), Bytes.size());
    ASSERT_EQ(Text.ParagraphCount(), 6);
    // The loader turns control bytes and cut characters into plain ones; put them back.
    for (int I : {1, 2})
      for (uint8_t* C = Text.EditParagraph(I).Text(); *C != 0 && *C != 10; ++C)
        if (*C == '~')
          *C = 31;
        else if (*C == '^')
          *C = 0xB0;
    // Two facing pages as the reader lays them: a paragraph's first line indented by the pixel
    // size, lines 1.6 pixel sizes apart.
    const int S = Font.PixelSize();
    int I = 0;
    const uint8_t* First = Text.Paragraphs(0).Text();
    const uint8_t* P = First;
    for (int Page = 0; Page < 2; ++Page)
      for (int N = 0; N < LinesPerPage && I < Text.ParagraphCount(); ++N) {
        const int X = Page == 0 ? LeftX : RightX;
        const int Indent = P == First ? S : 0;
        const uint8_t* Q =
            Layout.FitLine(Font, TLineParagraph{First, nullptr}, P, PageWidth - Indent);
        View.Add({Page, I, First, P, Q, X + Indent, Top + N * S * 160 / 100, PageWidth - Indent});
        P = Q;
        if (*Q == 0 || *Q == 10) {
          if (++I >= Text.ParagraphCount()) break;
          P = First = Text.Paragraphs(I).Text();
        }
      }
    ASSERT_EQ(View.Lines().back().Page, 1) << "the view reaches the right page";
  }

  // Every character of a line as placed: its first byte, column and advance.
  struct TPlaced {
    const uint8_t* C;
    int X, Advance;
  };
  std::vector<TPlaced> Placed(const TViewLine& L) {
    std::vector<TPlaced> Out;
    LinePlace::Walk(Font,
                    LinePlace::Spread(Font, L.X, L.Width, L.Mode, L.P, int(L.Q - L.P), L.First,
                                      L.SpreadSyllables),
                    L.P, [&](const uint8_t* C, const uint8_t*, int X, int A) {
                      if (A > 0) Out.push_back({C, X, A});
                    });
    return Out;
  }
  TTextPos At(const TViewLine& L, const uint8_t* C) { return {L.Paragraph, int32_t(C - L.First)}; }
  // Where characters may begin in paragraph I: runs of bytes of 128 and more (and marker bytes)
  // are read in pairs from their first byte.
  std::set<int32_t> Starts(int32_t I) {
    std::set<int32_t> Out;
    const uint8_t* P = Text.Paragraphs(I).Text();
    int32_t K = 0;
    for (; P[K] != 0 && P[K] != 10;) {
      Out.insert(K);
      K += (P[K] >= 128 || P[K] == 31) && P[K + 1] != 0 && P[K + 1] != 10 ? 2 : 1;
    }
    Out.insert(K);
    return Out;
  }
  int Middle(const TViewLine& L) { return L.Y + Font.PixelSize() / 2; }
};

// Across every line of both pages, pixel by pixel: the place found is a character's start, the
// left half of a character gives the place before it and the right half the place after it.
TEST_P(TextHit, EveryColumnGivesTheNearestCharacterBoundary) {
  for (const TViewLine& L : View.Lines()) {
    const std::set<int32_t> Starts = this->Starts(L.Paragraph);
    const std::vector<TPlaced> Chars = Placed(L);
    ASSERT_FALSE(Chars.empty());
    for (int X = L.X - 3; X < L.X + L.Width + 3; ++X) {
      const TTextPos Pos = View.PositionAt(Font, X, Middle(L));
      ASSERT_EQ(Pos.Paragraph, L.Paragraph);
      ASSERT_TRUE(Starts.count(Pos.Offset)) << "offset " << Pos.Offset << " at x " << X;
    }
    for (size_t K = 0; K < Chars.size(); ++K) {
      const TPlaced& C = Chars[K];
      EXPECT_EQ(View.PositionAt(Font, C.X, Middle(L)), At(L, C.C));
      const TTextPos After = K + 1 < Chars.size() ? At(L, Chars[K + 1].C) : At(L, L.Q);
      EXPECT_EQ(View.PositionAt(Font, C.X + C.Advance - 1, Middle(L)), After)
          << "right half of character " << K;
      // The character under the point is the one whose advance holds it.
      EXPECT_EQ(View.CharacterAt(Font, C.X + C.Advance / 2, Middle(L)), At(L, C.C));
    }
  }
}

// The ends of lines, rows, pages and the fold between the two pages.
TEST_P(TextHit, LineEndsPageEdgesAndTheFold) {
  const std::vector<TViewLine>& Lines = View.Lines();
  const TViewLine& LeftLast = Lines[LinesPerPage - 1];
  const TViewLine& RightFirst = Lines[LinesPerPage];
  const TViewLine& RightLast = Lines.back();
  const int S = Font.PixelSize();
  const int Fold = (LeftX + PageWidth + RightX) / 2;
  const struct {
    const char* What;
    int X, Y;
    TTextPos Want;
  } Cases[] = {
      {"past a line's end", LeftX + PageWidth + 2, Middle(Lines[1]), At(Lines[1], Lines[1].Q)},
      {"before a line's start", LeftX - 5, Middle(Lines[1]), At(Lines[1], Lines[1].P)},
      {"left half of the fold", Fold - 1, Middle(LeftLast), At(LeftLast, LeftLast.Q)},
      {"right half of the fold", Fold + 1, Middle(RightFirst), At(RightFirst, RightFirst.P)},
      {"above the left page", LeftX + 30, 0, View.Start()},
      {"below the left page", LeftX + 30, LeftLast.Y + 3 * S, At(LeftLast, LeftLast.Q)},
      {"above the right page", RightX + 30, 0, At(RightFirst, RightFirst.P)},
      {"below the right page", RightX + 3, RightLast.Y + 3 * S, View.End()},
      {"between two rows, nearer the upper", LeftX + PageWidth + 2, Lines[2].Y + S + S / 6 + 1,
       At(Lines[2], Lines[2].Q)},
      {"between two rows, nearer the lower", LeftX - 5, Lines[3].Y - S / 6 - 1,
       At(Lines[3], Lines[3].P)},
  };
  for (const auto& C : Cases) EXPECT_EQ(View.PositionAt(Font, C.X, C.Y), C.Want) << C.What;
  // Off the characters there is no character under the point.
  EXPECT_FALSE(View.CharacterAt(Font, Fold, Middle(LeftLast)).Valid());
  EXPECT_FALSE(View.CharacterAt(Font, LeftX + 30, Lines[1].Y + S + S / 6).Valid());
  EXPECT_FALSE(View.CharacterAt(Font, LeftX + PageWidth + 2, Middle(Lines[0])).Valid());
}

// A range turned into rectangles covers exactly its characters' advances on each line it
// touches, also across the fold, and the character under each rectangle's first column is the
// range's first on that line.
TEST_P(TextHit, RangesBecomeOneRectanglePerLine) {
  const std::vector<TViewLine>& Lines = View.Lines();
  const int Above = Font.PixelSize() / 6;
  for (const TViewLine& L : Lines)
    for (const TPlaced& C : Placed(L)) {
      const std::vector<TBlockRect> R =
          View.RangeRects(Font, At(L, C.C), {L.Paragraph, int32_t(C.C - L.First) + 1});
      ASSERT_EQ(R.size(), 1u);
      EXPECT_EQ(R[0].Left, C.X);
      EXPECT_EQ(R[0].Width, C.Advance);
      EXPECT_EQ(R[0].Top, L.Y - Above);
      EXPECT_EQ(View.CharacterAt(Font, R[0].Left, R[0].Top + R[0].Height / 2), At(L, C.C));
    }
  // From the middle of the left page's last line to the middle of the right page's first line.
  const TViewLine& A = Lines[LinesPerPage - 1];
  const TViewLine& B = Lines[LinesPerPage];
  const std::vector<TPlaced> CA = Placed(A), CB = Placed(B);
  const TPlaced& From = CA[CA.size() / 2];
  const TPlaced& To = CB[CB.size() / 2];
  const std::vector<TBlockRect> R = View.RangeRects(Font, At(A, From.C), At(B, To.C));
  ASSERT_EQ(R.size(), 2u);
  EXPECT_EQ(R[0].Left, From.X);
  EXPECT_EQ(R[0].Left + R[0].Width, CA.back().X + CA.back().Advance);
  EXPECT_EQ(R[1].Left, CB.front().X);
  EXPECT_EQ(R[1].Left + R[1].Width, To.X);
  // Empty and reversed ranges cover nothing.
  EXPECT_TRUE(View.RangeRects(Font, At(B, To.C), At(B, To.C)).empty());
  EXPECT_TRUE(View.RangeRects(Font, At(B, To.C), At(A, From.C)).empty());
  // The whole view: one rectangle per line.
  EXPECT_EQ(View.RangeRects(Font, View.Start(), View.End()).size(), Lines.size());
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextHit, testing::Values(16, 26));

// Copied text: paragraphs on lines of their own, no marker bytes, no lead byte without its
// second byte, and a range that ends inside a paragraph ends there.
TEST(TextOfRange, CopiesTheCharactersOfARange) {
  TTovaText Text;
  const std::string Bytes = Ga + " ~A" + Na + "\n" + Da + "ab^\n" + Ra + Ga + "\n";
  Text.SetParagraphMode(TParagraphMode::EveryLine);
  Text.LoadFromMemory(Bytes.data(), Bytes.size());
  ASSERT_EQ(Text.ParagraphCount(), 3);
  // A marker and its parameter, and a lead byte cut off by the line end, as the loader never
  // leaves them.
  Text.EditParagraph(0).Text()[3] = 31;
  Text.EditParagraph(1).Text()[4] = 0xB0;
  const struct {
    TTextPos From, To;
    std::string Want;
  } Cases[] = {
      {{0, 0}, {0, 2}, Ga},
      {{0, 0}, {2, 4}, Ga + " " + Na + "\n" + Da + "ab\n" + Ra + Ga},
      {{0, 5}, {1, 2}, Na + "\n" + Da},
      {{1, 2}, {2, 2}, "ab\n" + Ra},
      {{2, 2}, {2, 2}, ""},
      {{2, 2}, {0, 0}, ""},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(TextOfRange(Text, C.From, C.To), C.Want) << C.From.Paragraph << ":" << C.From.Offset;
  EXPECT_EQ(ParagraphLength(Text, 1), 5);
}

}  // namespace
