// Line fitting and pagination: break tables whose widths come from the font, a page-start dump of
// the sample book against tests/app/expected/, and the reading place kept across relayouts.
#include <iconv.h>

#include <cstring>

#include "LineBreakCases.h"
#include "ReaderFixture.h"

namespace {

// A paragraph of bytes with its terminator, as FitLine sees one.
struct TLine {
  explicit TLine(std::string Bytes) : Data(std::move(Bytes)) { Data.push_back('\0'); }
  const uint8_t* P() const { return reinterpret_cast<const uint8_t*>(Data.data()); }
  std::string Data;
};

std::string ToUtf8(const std::string& Cp949) {
  iconv_t Cd = iconv_open("UTF-8", "CP949");
  std::string In = Cp949, Out(Cp949.size() * 3 + 4, '\0');
  char* Src = In.data();
  char* Dst = Out.data();
  size_t SrcLeft = In.size(), DstLeft = Out.size();
  iconv(Cd, &Src, &SrcLeft, &Dst, &DstLeft);
  iconv_close(Cd);
  Out.resize(Out.size() - DstLeft);
  return Out;
}

class Layout : public ReaderTest {
 protected:
  int W(const std::string& S) {
    // Width of a run as the layout measures it: single bytes by CharWidths, pairs by WideCharWidth.
    int Sum = 0;
    for (size_t I = 0; I < S.size();) {
      const uint8_t B = S[I];
      if (B >= 128) {
        Sum += Font().WideCharWidth(uint16_t(B << 8 | uint8_t(S[I + 1])));
        I += 2;
      } else {
        Sum += Font().CharWidths()[B];
        ++I;
      }
    }
    return Sum;
  }
  int Fit(const std::string& Bytes, int Width) {
    TLine L(Bytes);
    return static_cast<int>(Form->FitLine(L.P(), Width) - L.P());
  }
};


TEST_F(Layout, FitLineBreaks) {
  Start();
  for (const TLineBreakCase& C : LineBreakCases([&](const std::string& S) { return W(S); }))
    EXPECT_EQ(Fit(C.Text, C.Width), C.Break) << C.What;
}

TEST_F(Layout, PageRectanglesAndLinesPerPage) {
  StartWithSample();
  SetSheet(719, 545);
  // B = 719 / 2 / 14 = 25: pages of 309 x 445 at (25, 75) and (385, 75).
  EXPECT_EQ(Form->LeftPageRect(), (TPageRect{25, 75, 309, 445}));
  EXPECT_EQ(Form->RightPageRect(), (TPageRect{385, 75, 309, 445}));
  Form->dibOnePageClick();
  EXPECT_EQ(Form->LeftPageRect(), (TPageRect{25, 75, 669, 445}));
  EXPECT_EQ(Form->RightPageRect(), (TPageRect{385, 75, 309, 445})) << "kept in one-page mode";

  // At 19 points (25 pixels, advance 40) a 445-pixel page holds 11 lines: count them on a book of
  // short paragraphs, one line each.
  std::string Book;
  for (int I = 0; I < 40; ++I) Book += Ga + "\r\n";
  Form->OpenBook(WriteFile("short.txt", Book));
  ASSERT_EQ(Form->Text()->ParagraphCount(), 40);
  ASSERT_EQ(Font().PixelSize(), 25);
  EXPECT_EQ(Form->PageCount(), 4);  // 11 + 11 + 11 + 7
  EXPECT_EQ(Form->Pages()[1].ParagraphIndex, 11);
  EXPECT_EQ(Form->Pages()[3].ParagraphIndex, 33);
}

// The page starts of the sample book in both modes and at both ends of the size range, compared
// with tests/app/expected/sample-pages.txt. Run tests/app/rerecord.sh after an intended change.
TEST_F(Layout, SamplePageStarts) {
  StartWithSample();
  std::string Dump;
  const struct {
    int Mode, Size, W, H;
  } Configs[] = {{2, 19, 1211, 776}, {1, 19, 731, 576}, {2, 14, 1211, 776}, {1, 14, 731, 576}};
  for (const auto& C : Configs) {
    if (C.Mode == 1)
      Form->dibOnePageClick();
    else
      Form->dibTwoPageClick();
    Font().SetSize(C.Size);
    SetSheet(C.W, C.H);
    Form->Paginate();
    const TPageRect& R = Form->LeftPageRect();
    Dump += "== " + std::to_string(C.Mode) + " page(s), " + std::to_string(C.Size) + " pt, sheet " +
            std::to_string(C.W) + "x" + std::to_string(C.H) + ", page " + std::to_string(R.Width) +
            "x" + std::to_string(R.Height) + ": " + std::to_string(Form->PageCount()) + " pages\n";
    for (int I = 0; I < Form->PageCount(); ++I) {
      const TPageEntry& E = Form->Pages()[I];
      const uint8_t* Start = Form->Text()->Paragraphs(E.ParagraphIndex).Text();
      // The first few characters, to make a diff readable.
      std::string Head(reinterpret_cast<const char*>(E.Text),
                       strnlen(reinterpret_cast<const char*>(E.Text), 24));
      if (!Head.empty() && static_cast<uint8_t>(Head.back()) >= 128) {
        int Lead = 0;  // drop a lead byte cut from its pair
        for (uint8_t B : Head) Lead = B >= 128 ? !Lead : 0;
        if (Lead) Head.pop_back();
      }
      Dump += std::to_string(I) + "\t" + std::to_string(E.ParagraphIndex) + "\t" +
              std::to_string(E.Text - Start) + "\t" + ToUtf8(Head) + "\n";
    }
  }
  const std::string Expected = std::string(TAV_SOURCE_DIR) + "/tests/app/expected/sample-pages.txt";
  if (std::getenv("TAV_RERECORD")) {
    std::ofstream(Expected, std::ios::binary) << Dump;
    GTEST_SKIP() << "re-recorded " << Expected;
  }
  EXPECT_EQ(Dump, ReadFile(Expected))
      << "page starts differ; if intended, run tests/app/rerecord.sh";
}

TEST_F(Layout, AnchorSurvivesSizeChangesUpAndDown) {
  StartWithSample();
  Form->GoToPage(10);
  const TPageEntry Start = Form->Pages()[Form->CurrentPage()];
  const int SheetW = Form->dibBookSheet->Width(), SheetH = Form->dibBookSheet->Height();
  // Down to 14 points and back up, one point at a time, then through the page modes and sheet
  // sizes: the view always holds the text that began the page.
  auto Holds = [&] {
    const int32_t Cur = Form->CurrentPage();
    const TPageEntry& First = Form->Pages()[Cur];
    const int32_t End = Cur + Form->PageMode();
    if (First.ParagraphIndex > Start.ParagraphIndex ||
        (First.ParagraphIndex == Start.ParagraphIndex && First.Text > Start.Text))
      return false;
    if (End >= Form->PageCount()) return true;
    const TPageEntry& Next = Form->Pages()[End];
    return Next.ParagraphIndex > Start.ParagraphIndex ||
           (Next.ParagraphIndex == Start.ParagraphIndex && Next.Text > Start.Text);
  };
  for (int I = 0; I < 5; ++I) {
    Form->dibSmallMouseDown();
    EXPECT_TRUE(Holds()) << "at " << Font().FontSize() << " pt";
  }
  EXPECT_EQ(Font().FontSize(), 14);
  Form->dibOnePageClick();
  EXPECT_TRUE(Holds());
  SetSheet(700, 500);
  EXPECT_TRUE(Holds());
  SetSheet(1500, 900);
  EXPECT_TRUE(Holds());
  Form->dibTwoPageClick();
  EXPECT_TRUE(Holds());
  for (int I = 0; I < 5; ++I) {
    Form->dibLargeMouseDown();
    EXPECT_TRUE(Holds()) << "at " << Font().FontSize() << " pt";
  }
  SetSheet(SheetW, SheetH);
  EXPECT_EQ(Form->CurrentPage(), 10) << "back where it started";
  EXPECT_EQ(Form->Pages()[Form->CurrentPage()].Text, Start.Text);
  // An explicit move lets go of the place.
  Form->NextPage();
  EXPECT_EQ(Form->Anchor().Text, nullptr);
}

TEST_F(Layout, CurrentPageStaysInsideAShorterTable) {
  StartWithSample();
  Form->GoToPage(Form->LastView());
  const int32_t Before = Form->PageCount();
  // A relayout without an anchor (the desktop resized the window): larger pages, fewer of them.
  SetSheet(1900, 1050);
  ASSERT_LT(Form->PageCount(), Before);
  EXPECT_EQ(Form->CurrentPage(), Form->LastView());
  EXPECT_EQ(Form->CurrentPage() % 2, 0);
}

TEST_F(Layout, PageTableGrowsPastItsFirstSize) {
  // More than 1,048,576 pages: a book of empty lines on pages of one line each. The table grows;
  // nothing is written past it, and the last page is the last line.
  Start();
  std::string Book(1100000, '\n');
  Book = "x\n" + Book + "y\n";
  const std::string Path = WriteFile("tall.txt", Book);
  Form->OpenBook(Path);
  ASSERT_EQ(Form->ViewState(), 1);
  const int N = Form->Text()->ParagraphCount();
  ASSERT_GT(N, 1048576);
  // A page area just tall enough for one line: margins B + 50 above and B below.
  const int S = Font().PixelSize();
  SetSheet(700, 2 * (700 / 2 / 14) + 50 + S);
  EXPECT_EQ(Form->PageCount(), N);
  EXPECT_EQ(Form->Pages().back().ParagraphIndex, N - 1);
  Form->GoToPage(Form->LastView());
  EXPECT_EQ(Form->CurrentPage(), Form->LastView());
}

}  // namespace
