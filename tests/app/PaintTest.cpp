// Drawing the pages: justification in all four modes, the closing quotation marks, the quote state
// of a page that begins inside a quotation, the shadow of the fold, the splash and the empty right
// page at the end of a book. Lines are compared with the same glyphs drawn one by one at the
// places the rules give, so every expectation comes from the font's own widths.
#include <algorithm>
#include <vector>

#include "OrbDIB32.h"
#include "OrbDIBFormSkin.h"
#include "OrbDIBPaintControl.h"
#include "OrbDIBStretchControl.h"
#include "ReaderFixture.h"

namespace {

constexpr uint32_t Paper = 0xFFF0F0F0u;
constexpr int LineX = 40, LineY = 100, BoxW = 900, BoxH = 40;

class Paint : public ReaderTest {
 protected:
  void Clear() {
    Form->Buffer().FillBlock(0, 0, Form->Buffer().Width(), Form->Buffer().Height(), Paper);
  }
  std::vector<uint32_t> Box() {
    std::vector<uint32_t> Out;
    for (int Y = LineY; Y < LineY + BoxH; ++Y)
      Out.insert(Out.end(), Form->Buffer().ScanLine(Y) + LineX - 10,
                 Form->Buffer().ScanLine(Y) + LineX + BoxW);
    return Out;
  }
  // The line drawn by DrawLine, and the same glyphs drawn one by one at the given places.
  std::vector<uint32_t> Drawn(const std::string& Bytes, int Count, int Width, int Mode) {
    Clear();
    Form->DrawLine(LineX, LineY, Width, Mode, Count,
                   reinterpret_cast<const uint8_t*>(Bytes.c_str()));
    return Box();
  }
  std::vector<uint32_t> Placed(const std::vector<std::pair<int, uint8_t>>& Glyphs) {
    Clear();
    for (const auto& [X, G] : Glyphs) Font().DrawChar(Form->Buffer(), LineX + X, LineY, G);
    return Box();
  }
  int CW(uint8_t B) { return Font().CharWidths()[B]; }
};

TEST_F(Paint, JustifiedLineSpreadsFreePixelsOverItsSpaces) {
  Start();
  // Eight words and seven spaces, followed by more text (so not the paragraph's last line),
  // 17 pixels wider than its content: 2 more per space, and one more for the first three.
  const std::string Text = "a a a a a a a a bbb";
  const int Content = 8 * CW('a') + 7 * CW(' ');
  std::vector<std::pair<int, uint8_t>> Expected;
  for (int K = 0; K < 8; ++K)
    Expected.push_back({K * (CW('a') + CW(' ') + 2) + std::min(K, 3), 'a'});
  EXPECT_EQ(Drawn(Text, 15, Content + 17, 3), Placed(Expected));
  // Trailing spaces of a line are not measured: the same line with two spaces after it.
  EXPECT_EQ(Drawn("a a a a a a a a   bbb", 17, Content + 17, 3), Placed(Expected));
}

TEST_F(Paint, AlignmentModes) {
  Start();
  const std::string Text = "ab cd ef";
  int Content = 0;
  for (char C : Text) Content += CW(uint8_t(C));
  const int Free = 101;
  auto At = [&](int X0) {
    std::vector<std::pair<int, uint8_t>> G;
    int X = X0;
    for (char C : Text) {
      if (C != ' ') G.push_back({X, uint8_t(C)});
      X += CW(uint8_t(C));
    }
    return G;
  };
  const int Count = static_cast<int>(Text.size());  // the whole paragraph: its last line
  EXPECT_EQ(Drawn(Text, Count, Content + Free, 0), Placed(At(0))) << "left";
  EXPECT_EQ(Drawn(Text, Count, Content + Free, 1), Placed(At(Free / 2))) << "centred";
  EXPECT_EQ(Drawn(Text, Count, Content + Free, 2), Placed(At(Free))) << "right";
  EXPECT_EQ(Drawn(Text, Count, Content + Free, 3), Placed(At(0))) << "last line of a paragraph";
  // A justified line without spaces stays left-aligned.
  EXPECT_EQ(Drawn("abcdef gh", 6, 300, 3),
            Placed({{0, 'a'},
                    {CW('a'), 'b'},
                    {CW('a') + CW('b'), 'c'},
                    {CW('a') + CW('b') + CW('c'), 'd'},
                    {CW('a') + CW('b') + CW('c') + CW('d'), 'e'},
                    {CW('a') + CW('b') + CW('c') + CW('d') + CW('e'), 'f'}}));
}

TEST_F(Paint, EverySecondQuoteCloses) {
  Start();
  // Four double marks and two single ones: the second and fourth double and the second single
  // are drawn with the closing glyphs 128 and 129.
  const std::string Text = "\"a\"'b\"c'\"";
  const uint8_t Glyphs[] = {34, 'a', 128, 39, 'b', 34, 'c', 129, 128};
  std::vector<std::pair<int, uint8_t>> Expected;
  int X = 0;
  for (size_t I = 0; I < Text.size(); ++I) {
    Expected.push_back({X, Glyphs[I]});
    X += CW(uint8_t(Text[I]));
  }
  EXPECT_EQ(Drawn(Text, static_cast<int>(Text.size()), 800, 3), Placed(Expected));
  EXPECT_FALSE(Form->DoubleQuoteOpen());
  // A quote opened on one line is closed on the next.
  Clear();
  Form->DrawLine(LineX, LineY, 800, 3, 2, reinterpret_cast<const uint8_t*>("\"a x"));
  EXPECT_TRUE(Form->DoubleQuoteOpen());
  Form->DrawLine(LineX, LineY + 50, 800, 3, 2, reinterpret_cast<const uint8_t*>("a\""));
  EXPECT_FALSE(Form->DoubleQuoteOpen());
}

TEST_F(Paint, PageBeginningInsideAQuotation) {
  Start();
  SetSheet(719, 545);
  // One long quotation over several pages, then a short paragraph.
  std::string Book = "\"";
  for (int I = 0; I < 1200; ++I) Book += "\xB0\xA1";
  Book += "\"\r\n\r\n\xB3\xAA\r\n";
  Form->OpenBook(WriteFile("quote.txt", Book));
  ASSERT_GE(Form->PageCount(), 3);
  ASSERT_EQ(Form->Pages()[1].ParagraphIndex, 0);
  // The middle page neither opens nor closes a mark: the one opened on page 0 stays open.
  Form->DrawPage(1, Form->LeftPageRect());
  EXPECT_TRUE(Form->DoubleQuoteOpen());
  // The page holding the closing mark closes it.
  int32_t Closing = 1;
  while (Closing + 1 < Form->PageCount() && Form->Pages()[Closing + 1].ParagraphIndex == 0)
    ++Closing;
  Form->DrawPage(Closing, Form->LeftPageRect());
  EXPECT_FALSE(Form->DoubleQuoteOpen());
}

TEST_F(Paint, ShadowOfTheFold) {
  StartWithSample();
  TOrbDIB32& Buf = Form->Buffer();
  Buf.FillBlock(0, 0, Buf.Width(), Buf.Height(), 0xFF808080u);
  Form->DrawGutterShadow();
  const TOrbBaseControl* Sheet = Form->dibBookSheet;
  const int Band = Sheet->Left() + (Sheet->Width() - 39) / 2;
  const int Top = Sheet->Top(), H = Sheet->Height();
  auto Grey = [&](int X, int Y) { return Buf.ScanLine(Y)[X]; };
  auto Dark = [](uint32_t M) {
    const uint32_t C = (256 - M) * 0x80 >> 8;
    return 0xFF000000u | C << 16 | C << 8 | C;
  };
  const struct {
    int Column, Row;
    uint32_t Mask;
  } Points[] = {
      {0, 0, 1},     {2, 0, 0},      {19, 0, 0},      {19, 5, 0},
      {20, 5, 34},   {19, 6, 50},    {19, 7, 49},     {19, H / 2, 49},
      {0, H / 2, 1}, {38, H / 2, 1}, {19, H - 7, 49}, {19, H - 6, 49},
      {0, H - 6, 0}, {19, H, 50},    {17, H, 2},      {16, H, 0},
  };
  for (const auto& P : Points)
    EXPECT_EQ(Grey(Band + P.Column, Top + P.Row), Dark(P.Mask)) << P.Column << "," << P.Row;
  // Nothing outside the band, nor below its last row.
  EXPECT_EQ(Grey(Band - 1, Top + H / 2), 0xFF808080u);
  EXPECT_EQ(Grey(Band + 39, Top + H / 2), 0xFF808080u);
  EXPECT_EQ(Grey(Band + 19, Top + H + 1), 0xFF808080u);
}

TEST_F(Paint, PageTurnsDoNotDeepenTheShadowOnTheFrame) {
  StartWithSample();
  const TOrbBaseControl* Sheet = Form->dibBookSheet;
  const int Y = Sheet->Top() + Sheet->Height();  // the frame row under the shadow's last row
  const int Band = Sheet->Left() + (Sheet->Width() - 39) / 2;
  auto Row = [&] {
    const uint32_t* P = Form->Buffer().ScanLine(Y) + Band;
    return std::vector<uint32_t>(P, P + 39);
  };
  Form->Paint(TRect::FromBounds(0, 0, Form->Buffer().Width(), Form->Buffer().Height()));
  const std::vector<uint32_t> First = Row();
  // Each turn repaints the page area alone; the frame below it is not drawn again.
  for (int Turn = 0; Turn < 5; ++Turn) {
    Form->NextPage();
    Form->Paint(TRect::FromBounds(Sheet->Left(), Sheet->Top(), Sheet->Width(), Sheet->Height()));
  }
  EXPECT_EQ(Row(), First);
}

TEST_F(Paint, SplashAndTheEmptyRightPage) {
  Start();
  Win().PaintPending();
  TOrbDIB32& Buf = Form->Buffer();
  const TOrbBaseControl* Sheet = Form->dibBookSheet;
  const int X0 = (Sheet->Width() - 484) / 2 + Sheet->Left();
  const int Y0 = (Sheet->Height() - 304) / 2 + Sheet->Top();
  const TOrbDIB32& Splash = *Form->SplashImage();
  // The picture as it is, except the build line drawn over it from row 20.
  for (int Y : {0, 10, 19, 100, 303})
    for (int X = 0; X < 484; ++X)
      ASSERT_EQ(Buf.ScanLine(Y0 + Y)[X0 + X], Splash.ScanLine(Y)[X]) << X << "," << Y;

  // A book with an odd number of pages: at its end the right page stays the page colour.
  std::string Book;
  for (int I = 0; I < 25; ++I) Book += "\xB0\xA1\r\n";
  SetSheet(719, 545);
  Form->OpenBook(WriteFile("odd.txt", Book));
  ASSERT_EQ(Form->PageCount(), 3);
  Form->GoToPage(2);
  Win().PaintPending();
  const uint32_t Page = ColorToPixel(Form->DIBForm->Color());
  const TPageRect& R = Form->RightPageRect();
  for (int Y = R.Top; Y < R.Top + R.Height; Y += 7)
    for (int X = R.Left; X < R.Left + R.Width; X += 3)
      ASSERT_EQ(Buf.ScanLine(Sheet->Top() + Y)[Sheet->Left() + X], Page) << X << "," << Y;
  // The left page has its text, and the fold its shadow.
  const int Fold = Sheet->Left() + (Sheet->Width() - 39) / 2 + 19;
  EXPECT_NE(Buf.ScanLine(Sheet->Top() + Sheet->Height() / 2)[Fold], Page);
}

// The window only reads the buffer: every pixel it is handed for a page of text has 0xFF in the
// fourth byte, although the glyph blend lowers that byte under the text it draws.
TEST_F(Paint, TheWindowIsHandedOpaquePixels) {
  StartWithSample();
  const TOrbDIB32& Buf = Form->Buffer();
  Form->DIBForm->DiscardBuffer();
  Form->DIBForm->Invalidate();
  Win().PaintPending();
  const std::vector<uint32_t>& Shown = Win().Screen();
  ASSERT_EQ(Shown.size(), size_t(Buf.Width()) * Buf.Height());
  for (size_t I = 0; I < Shown.size(); ++I) ASSERT_EQ(Shown[I] >> 24, 0xFFu) << I;
  // Text drawn over the shown page, outside any paint: the glyph boxes lose the fourth byte ...
  Form->DrawLine(40, 100, 600, 0, 4, reinterpret_cast<const uint8_t*>("abcd"));
  auto Lowered = [&] {
    int N = 0;
    for (int Y = 100; Y < 140; ++Y)
      for (int X = 40; X < 200; ++X) N += (Buf.ScanLine(Y)[X] >> 24) != 0xFF;
    return N;
  };
  ASSERT_GT(Lowered(), 0);
  // ... and get it back when the window is handed that area.
  Form->Paint(TRect{40, 100, 200, 140});
  EXPECT_EQ(Lowered(), 0);
}

// The text font keeps its glyphs stretched and only blends them on later draws; the pages of the
// sample book come out the same bit for bit as with every glyph stretched at every draw, in both
// page modes and at the smallest and largest text sizes.
TEST_F(Paint, KeptGlyphsGiveTheSamePages) {
  StartWithSample({}, 1280, 800);
  ASSERT_EQ(Form->ViewState(), 1);
  TOrbDIB32& Buf = Form->Buffer();
  TOrbDIBPaintControl& Sheet = *Form->dibBookSheet;
  const uint32_t Page = ColorToPixel(Form->DIBForm->Color());
  auto PaintViews = [&](bool Kept) {
    Font().SetGlyphCache(Kept);
    std::vector<uint32_t> Out;
    for (int Index = 0; Index < std::min(Form->PageCount(), 8); Index += 2) {
      Form->GoToPage(Index);
      // The whole buffer: the shadow of the fold also darkens the row below the page area.
      Buf.FillBlock(0, 0, Buf.Width(), Buf.Height(), Page);
      // Twice: the second paint draws from the kept glyphs.
      for (int Round = 0; Round < 2; ++Round) {
        Buf.FillBlock(Sheet.Left(), Sheet.Top(), Sheet.Width(), Sheet.Height(), Page);
        Form->dibBookSheetPaint();
      }
      Out.insert(Out.end(), Buf.Bits(), Buf.Bits() + size_t(Buf.Width()) * Buf.Height());
    }
    return Out;
  };
  for (int Points : {14, 19}) {
    Font().SetSize(Points);
    Form->Paginate();
    const std::vector<uint32_t> Plain = PaintViews(false);
    const std::vector<uint32_t> Kept = PaintViews(true);
    ASSERT_EQ(Plain.size(), Kept.size());
    EXPECT_TRUE(Plain == Kept) << Points << " points";
    EXPECT_GT(Font().GlyphCacheBytes(), 0u);
  }
}

}  // namespace
