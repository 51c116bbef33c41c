// Drawing the pages: justification in all four modes, quotation marks drawn as the curly ones
// their neighbours call for (also on a page that begins inside a quotation), the shadow of the
// fold, the splash and the empty right page at the end of a book. Lines are compared with the same
// glyphs drawn one by one at the places the rules give, so every expectation comes from the font's
// own widths.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "OrbDIB32.h"
#include "OrbDIBFormSkin.h"
#include "OrbDIBPaintControl.h"
#include "OrbDIBStretchControl.h"
#include "ReaderFixture.h"
#include "TavVersion.h"

namespace {

constexpr uint32_t Paper = 0xFFF0F0F0u;
constexpr int LineX = 40, LineY = 100, BoxW = 900, BoxH = 40;

class Paint : public ReaderTest {
 protected:
  void Clear() {
    Form->Buffer().FillBlock(0, 0, Form->Buffer().Width(), Form->Buffer().Height(), Paper);
  }
  std::vector<uint32_t> Box() {
    std::vector<uint32_t> out;
    for (int y = LineY; y < LineY + BoxH; ++y)
      out.insert(out.end(), Form->Buffer().ScanLine(y) + LineX - 10,
                 Form->Buffer().ScanLine(y) + LineX + BoxW);
    return out;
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
  const std::string text = "a a a a a a a a bbb";
  const int content = 8 * CW('a') + 7 * CW(' ');
  std::vector<std::pair<int, uint8_t>> expected;
  for (int k = 0; k < 8; ++k)
    expected.push_back({k * (CW('a') + CW(' ') + 2) + std::min(k, 3), 'a'});
  EXPECT_EQ(Drawn(text, 15, content + 17, 3), Placed(expected));
  // Trailing spaces of a line are not measured: the same line with two spaces after it.
  EXPECT_EQ(Drawn("a a a a a a a a   bbb", 17, content + 17, 3), Placed(expected));
}

TEST_F(Paint, AlignmentModes) {
  Start();
  const std::string text = "ab cd ef";
  int content = 0;
  for (char c : text) content += CW(uint8_t(c));
  const int free = 101;
  auto at = [&](int X0) {
    std::vector<std::pair<int, uint8_t>> g;
    int x = X0;
    for (char c : text) {
      if (c != ' ') g.push_back({x, uint8_t(c)});
      x += CW(uint8_t(c));
    }
    return g;
  };
  const int count = static_cast<int>(text.size());  // the whole paragraph: its last line
  EXPECT_EQ(Drawn(text, count, content + free, 0), Placed(at(0))) << "left";
  EXPECT_EQ(Drawn(text, count, content + free, 1), Placed(at(free / 2))) << "centred";
  EXPECT_EQ(Drawn(text, count, content + free, 2), Placed(at(free))) << "right";
  EXPECT_EQ(Drawn(text, count, content + free, 3), Placed(at(0))) << "last line of a paragraph";
  // A justified line without spaces spreads its free pixels evenly over the five joins of its
  // characters, the first ones a pixel more; without spreading between syllables it stays
  // left-aligned.
  auto joined = [&](int Free) {
    std::vector<std::pair<int, uint8_t>> g;
    int x = 0;
    for (int k = 0; k < 6; ++k) {
      if (k > 0) x += Free / 5 + (k - 1 < Free % 5 ? 1 : 0);
      g.push_back({x, uint8_t('a' + k)});
      x += CW(uint8_t('a' + k));
    }
    return g;
  };
  int six = 0;
  for (char c : std::string("abcdef")) six += CW(uint8_t(c));
  ASSERT_TRUE(Form->Typesetting().SpreadSyllables);
  EXPECT_EQ(Drawn("abcdef gh", 6, 300, 3), Placed(joined(300 - six)));
  Form->SetSpreadSyllables(false);
  EXPECT_EQ(Drawn("abcdef gh", 6, 300, 3), Placed(joined(0)));
}

// Past half a pixel size a space, the joins of characters take up to a tenth of a pixel size
// each (none before a full stop), and what is left goes back to the spaces.
TEST_F(Paint, JustifiedLineWidensJoinsPastTheSpacesLimit) {
  Start();
  const int s = Font().PixelSize();
  const int spaceLimit = s / 2, gapLimit = std::max(s / 10, 1);
  const std::string text = "ab. cd ef gh";
  int content = 0;
  for (char c : text.substr(0, 9)) content += CW(uint8_t(c));
  const int free = 2 * spaceLimit + 3 * gapLimit + 5;
  // Glyphs of "ab. cd ef" with each join widened by Gap and the two spaces by S0 and S1.
  auto placed = [&](int Gap, int S0, int S1) {
    int x = 0;
    std::vector<std::pair<int, uint8_t>> g;
    auto put = [&](char c, int after) {
      g.push_back({x, uint8_t(c)});
      x += CW(uint8_t(c)) + after;
    };
    put('a', Gap);
    put('b', 0);
    put('.', CW(' ') + S0);
    put('c', Gap);
    put('d', CW(' ') + S1);
    put('e', Gap);
    put('f', 0);
    return g;
  };
  const int onSpaces = free - 3 * gapLimit;
  EXPECT_EQ(Drawn(text, 9, content + free, 3),
            Placed(placed(gapLimit, onSpaces - onSpaces / 2, onSpaces / 2)));
  Form->SetSpreadSyllables(false);
  EXPECT_EQ(Drawn(text, 9, content + free, 3), Placed(placed(0, free - free / 2, free / 2)));
}

TEST_F(Paint, QuotesFaceTheWayTheirNeighboursSay) {
  Start();
  // Opening after the paragraph's start and after a space, closing after a letter (also inside
  // a word): glyphs 130 “ and 131 ‘ open, 128 ” and 129 ’ close; each takes the straight mark's
  // advance.
  const std::string text = "\"a\" 'b' don't";
  const uint8_t glyphs[] = {130, 'a', 128, ' ', 131, 'b', 129, ' ', 'd', 'o', 'n', 129, 't'};
  std::vector<std::pair<int, uint8_t>> expected;
  int x = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != ' ') expected.push_back({x, glyphs[i]});
    x += CW(uint8_t(text[i]));
  }
  EXPECT_EQ(Drawn(text, static_cast<int>(text.size()), 800, 3), Placed(expected));
  // The opening glyphs are the closing ones turned half round: as wide, and not the same.
  EXPECT_EQ(CW(130), CW(128));
  EXPECT_EQ(CW(131), CW(129));
  EXPECT_NE(Placed({{0, 130}}), Placed({{0, 128}}));
  // A line inside a paragraph looks back to the paragraph's start: "a" closes after a letter
  // whether or not the line begins there.
  const std::string para = "xy\"z";
  const auto* p = reinterpret_cast<const uint8_t*>(para.c_str());
  Clear();
  Form->DrawLine(LineX, LineY, 800, 3, 2, p + 2, {}, p);
  const auto inside = Box();
  EXPECT_EQ(inside, Placed({{0, 128}, {CW('"'), 'z'}}));
}

// A quotation that runs over several pages: its opening mark is drawn opening on the first page
// and its closing mark closing on the last, whatever page the drawing begins with.
TEST_F(Paint, PageBeginningInsideAQuotation) {
  std::string book = "\"";
  for (int i = 0; i < 1200; ++i) book += "\xB0\xA1";
  book += "\"\r\n\r\n\xB3\xAA\r\n";
  TCommandLine options;
  options.DumpLines = true;
  options.Books = {WriteFile("quote.txt", book)};
  options.Width = 800;
  options.Height = 600;
  Form = std::make_unique<TMainForm>(Platform, options);
  ASSERT_TRUE(Form->LayOutHeadless());
  ASSERT_GE(Form->PageCount(), 3);
  const std::string dump = Form->DumpLines();
  EXPECT_EQ(dump.rfind("\xE2\x80\x9C", 0), 0u) << "opening first";  // “
  const size_t closing = dump.find("\xE2\x80\x9D\xC2\xB6\n");       // ” and the pilcrow
  EXPECT_NE(closing, std::string::npos);
  EXPECT_EQ(dump.find("\xE2\x80\x9D"), closing) << "one closing mark, at the end";
}

// Light text on the dark presets weighs what dark text weighs on the light one: the share of the
// page's light that the text takes (in linear light, per subpixel, relative to the text's and the
// page's own colours) stays within a tenth of preset 0's on the three dark presets.
TEST_F(Paint, TextWeighsTheSameOnLightAndDarkPages) {
  TCommandLine options;
  options.OnePage = true;  // no shadow of the fold
  StartWithSample(options, 1280, 800);
  auto linear = [](int V) {
    const double c = V / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  auto ink = [&](int Preset) {
    Form->ApplyPreset(Preset);
    for (int round = 0; round < 10 && !Win().PendingRepaints().empty(); ++round)
      Win().PaintPending();
    const TOrbBaseControl* sheet = Form->dibBookSheet;
    const uint32_t page = RGBToPixel(Form->DIBForm->Color()), text = Font().Pixel();
    double sum = 0;
    long cells = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      const double bg = linear(page >> shift & 255), fg = linear(text >> shift & 255);
      if (std::abs(fg - bg) < 0.05) continue;
      for (int y = sheet->Top(); y < sheet->Top() + sheet->Height(); ++y) {
        const uint32_t* row = Form->Buffer().ScanLine(y);
        for (int x = sheet->Left(); x < sheet->Left() + sheet->Width(); ++x)
          sum += (linear(row[x] >> shift & 255) - bg) / (fg - bg);
        cells += sheet->Width();
      }
    }
    return sum / static_cast<double>(cells);
  };
  const double light = ink(0);
  ASSERT_GT(light, 0.01);
  for (int preset : {3, 4, 5}) {
    const double dark = ink(preset);
    std::printf("ink in linear light: preset 0 %.2f %%, preset %d %.2f %%\n", 100 * light, preset,
                100 * dark);
    EXPECT_NEAR(dark / light, 1.0, 0.10) << "preset " << preset;
  }
}

TEST_F(Paint, ShadowOfTheFold) {
  StartWithSample();
  TOrbDIB32& buf = Form->Buffer();
  buf.FillBlock(0, 0, buf.Width(), buf.Height(), 0xFF808080u);
  Form->DrawGutterShadow();
  const TOrbBaseControl* sheet = Form->dibBookSheet;
  const int band = sheet->Left() + (sheet->Width() - 39) / 2;
  const int top = sheet->Top(), h = sheet->Height();
  auto grey = [&](int X, int Y) { return buf.ScanLine(Y)[X]; };
  auto dark = [](uint32_t M) {
    const uint32_t c = (256 - M) * 0x80 >> 8;
    return 0xFF000000u | c << 16 | c << 8 | c;
  };
  const struct {
    int Column, Row;
    uint32_t Mask;
  } points[] = {
      {0, 0, 1},     {2, 0, 0},      {19, 0, 0},      {19, 5, 0},
      {20, 5, 34},   {19, 6, 50},    {19, 7, 49},     {19, h / 2, 49},
      {0, h / 2, 1}, {38, h / 2, 1}, {19, h - 7, 49}, {19, h - 6, 49},
      {0, h - 6, 0}, {19, h, 50},    {17, h, 2},      {16, h, 0},
  };
  for (const auto& p : points)
    EXPECT_EQ(grey(band + p.Column, top + p.Row), dark(p.Mask)) << p.Column << "," << p.Row;
  // Nothing outside the band, nor below its last row.
  EXPECT_EQ(grey(band - 1, top + h / 2), 0xFF808080u);
  EXPECT_EQ(grey(band + 39, top + h / 2), 0xFF808080u);
  EXPECT_EQ(grey(band + 19, top + h + 1), 0xFF808080u);
}

TEST_F(Paint, PageTurnsDoNotDeepenTheShadowOnTheFrame) {
  StartWithSample();
  const TOrbBaseControl* sheet = Form->dibBookSheet;
  const int y = sheet->Top() + sheet->Height();  // the frame row under the shadow's last row
  const int band = sheet->Left() + (sheet->Width() - 39) / 2;
  auto row = [&] {
    const uint32_t* p = Form->Buffer().ScanLine(y) + band;
    return std::vector<uint32_t>(p, p + 39);
  };
  Form->Paint(TRect::FromBounds(0, 0, Form->Buffer().Width(), Form->Buffer().Height()));
  const std::vector<uint32_t> first = row();
  // Each turn repaints the page area alone; the frame below it is not drawn again.
  for (int turn = 0; turn < 5; ++turn) {
    Form->NextPage();
    Form->Paint(TRect::FromBounds(sheet->Left(), sheet->Top(), sheet->Width(), sheet->Height()));
  }
  EXPECT_EQ(row(), first);
}

TEST_F(Paint, SplashAndTheEmptyRightPage) {
  Start();
  Win().PaintPending();
  TOrbDIB32& buf = Form->Buffer();
  const TOrbBaseControl* sheet = Form->dibBookSheet;
  const int x0 = (sheet->Width() - 484) / 2 + sheet->Left();
  const int y0 = (sheet->Height() - 304) / 2 + sheet->Top();
  const TOrbDIB32& splash = *Form->SplashImage();
  // The picture as it is, except the build line drawn over it from row 20.
  for (int y : {0, 10, 19, 100, 303})
    for (int x = 0; x < 484; ++x)
      ASSERT_EQ(buf.ScanLine(y0 + y)[x0 + x], splash.ScanLine(y)[x]) << x << "," << y;
  // The line is this build's version, the one --version gives, not a number of its own.
  EXPECT_EQ(std::string(TMainForm::SplashVersionText), "Version " TAVINEL_VERSION);
  TOrbDIB32 expected;
  expected.Assign(&splash);
  Form->UIFont()->DrawText(expected, 10, 20, ("Version " TAVINEL_VERSION));
  // (The window is handed opaque pixels: the blend's fourth byte does not count.)
  int differ = 0, drawn = 0;
  for (int y = 20; y < 60; ++y)
    for (int x = 0; x < 484; ++x) {
      differ += ((buf.ScanLine(y0 + y)[x0 + x] ^ expected.ScanLine(y)[x]) & 0x00FFFFFFu) != 0;
      drawn += ((splash.ScanLine(y)[x] ^ expected.ScanLine(y)[x]) & 0x00FFFFFFu) != 0;
    }
  EXPECT_EQ(differ, 0);
  EXPECT_GT(drawn, 100);
  EXPECT_EQ(Win().Title(), "타비넬");

  // A book with an odd number of pages: at its end the right page stays the page colour.
  std::string book;
  for (int i = 0; i < 25; ++i) book += "\xB0\xA1\r\n";
  SetSheet(719, 545);
  Form->OpenBook(WriteFile("odd.txt", book));
  ASSERT_EQ(Form->PageCount(), 3);
  Form->GoToPage(2);
  Win().PaintPending();
  const uint32_t page = ColorToPixel(Form->DIBForm->Color());
  const TPageRect& r = Form->RightPageRect();
  for (int y = r.Top; y < r.Top + r.Height; y += 7)
    for (int x = r.Left; x < r.Left + r.Width; x += 3)
      ASSERT_EQ(buf.ScanLine(sheet->Top() + y)[sheet->Left() + x], page) << x << "," << y;
  // The left page has its text, and the fold its shadow.
  const int fold = sheet->Left() + (sheet->Width() - 39) / 2 + 19;
  EXPECT_NE(buf.ScanLine(sheet->Top() + sheet->Height() / 2)[fold], page);
}

// The window only reads the buffer: every pixel it is handed for a page of text has 0xFF in the
// fourth byte, although the glyph blend lowers that byte under the text it draws.
TEST_F(Paint, TheWindowIsHandedOpaquePixels) {
  StartWithSample();
  const TOrbDIB32& buf = Form->Buffer();
  Form->DIBForm->DiscardBuffer();
  Form->DIBForm->Invalidate();
  Win().PaintPending();
  const std::vector<uint32_t>& shown = Win().Screen();
  ASSERT_EQ(shown.size(), size_t(buf.Width()) * buf.Height());
  for (size_t i = 0; i < shown.size(); ++i) ASSERT_EQ(shown[i] >> 24, 0xFFu) << i;
  // Text drawn over the shown page, outside any paint: the glyph boxes lose the fourth byte ...
  Form->DrawLine(40, 100, 600, 0, 4, reinterpret_cast<const uint8_t*>("abcd"));
  auto lowered = [&] {
    int n = 0;
    for (int y = 100; y < 140; ++y)
      for (int x = 40; x < 200; ++x) n += (buf.ScanLine(y)[x] >> 24) != 0xFF;
    return n;
  };
  ASSERT_GT(lowered(), 0);
  // ... and get it back when the window is handed that area.
  Form->Paint(TRect{40, 100, 200, 140});
  EXPECT_EQ(lowered(), 0);
}

// The text font keeps its glyphs stretched and only blends them on later draws; the pages of the
// sample book come out the same bit for bit as with every glyph stretched at every draw, in both
// page modes and at the smallest and largest text sizes.
TEST_F(Paint, KeptGlyphsGiveTheSamePages) {
  StartWithSample({}, 1280, 800);
  ASSERT_EQ(Form->ViewState(), 1);
  TOrbDIB32& buf = Form->Buffer();
  TOrbDIBPaintControl& sheet = *Form->dibBookSheet;
  const uint32_t Page = ColorToPixel(Form->DIBForm->Color());
  auto paintViews = [&](bool Kept) {
    Font().SetGlyphCache(Kept);
    std::vector<uint32_t> out;
    for (int index = 0; index < std::min(Form->PageCount(), 8); index += 2) {
      Form->GoToPage(index);
      // The whole buffer: the shadow of the fold also darkens the row below the page area.
      buf.FillBlock(0, 0, buf.Width(), buf.Height(), Page);
      // Twice: the second paint draws from the kept glyphs.
      for (int round = 0; round < 2; ++round) {
        buf.FillBlock(sheet.Left(), sheet.Top(), sheet.Width(), sheet.Height(), Page);
        Form->dibBookSheetPaint();
      }
      out.insert(out.end(), buf.Bits(), buf.Bits() + size_t(buf.Width()) * buf.Height());
    }
    return out;
  };
  for (int points : {14, 19}) {
    Font().SetSize(points);
    Form->Paginate();
    const std::vector<uint32_t> plain = paintViews(false);
    const std::vector<uint32_t> kept = paintViews(true);
    ASSERT_EQ(plain.size(), kept.size());
    EXPECT_TRUE(plain == kept) << points << " points";
    EXPECT_GT(Font().GlyphCacheBytes(), 0u);
  }
}

}  // namespace
