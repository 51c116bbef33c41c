// Marks under the text: a word marked on a page is filled exactly across its glyphs' advances,
// the glyphs are drawn over the fill, and nothing else on the page changes; at two text sizes,
// on one page and on both facing pages.
#include <algorithm>
#include <string>
#include <vector>

#include "OrbDIB32.h"
#include "OrbDIBFormSkin.h"
#include "OrbDIBPaintControl.h"
#include "OrbPixel.h"
#include "ReaderFixture.h"

namespace {

class Mark : public ReaderTest {
 protected:
  // A word of two-byte characters between two spaces, inside a line that is not its paragraph's
  // last, on page Index in the rectangle R: its paragraph, bytes and the line's cell top.
  struct TWord {
    int32_t Paragraph = -1;
    const uint8_t* From = nullptr;
    const uint8_t* To = nullptr;
    int Y = 0;
  };
  TWord FindWord(int32_t Index, const TPageRect& R) {
    TWord found;
    Form->WalkPage(Index, R,
                   [&](int, int Y, int, const uint8_t* P, const uint8_t* Q, const uint8_t* First) {
                     if (found.From || *Q == 0 || P == First) return;
                     const uint8_t* s1 = std::find(P, Q, ' ');
                     const uint8_t* s2 = s1 == Q ? Q : std::find(s1 + 1, Q, ' ');
                     if (s2 == Q || s2 - s1 < 5) return;
                     for (const uint8_t* c = s1 + 1; c < s2; ++c)
                       if (*c < 128) return;
                     for (int i = 0; i < Form->Text()->ParagraphCount(); ++i)
                       if (Form->Text()->Paragraphs(i).Text() == First) found.Paragraph = i;
                     found = {found.Paragraph, s1 + 1, s2, Y};
                   });
    return found;
  }
  std::vector<uint32_t> Snapshot() {
    const int w = Win().ClientWidth(), h = Win().ClientHeight();
    Win().Expose(TRect::FromBounds(0, 0, w, h));
    TOrbDIB32& b = Form->Buffer();
    std::vector<uint32_t> out;
    for (int y = 0; y < b.Height(); ++y)
      out.insert(out.end(), b.ScanLine(y), b.ScanLine(y) + b.Width());
    return out;
  }

  void CheckWordMarked(int32_t Index, const TPageRect& R, const std::string& What) {
    SCOPED_TRACE(What);
    const TWord word = FindWord(Index, R);
    ASSERT_NE(word.From, nullptr) << "no word to mark";
    const uint8_t* first = Form->Text()->Paragraphs(word.Paragraph).Text();
    Form->SetMarks(TMarkLayer::Search, {});
    const std::vector<uint32_t> plain = Snapshot();
    const TColor color = Form->SearchMarkColor();
    Form->SetMarks(TMarkLayer::Search, {{word.Paragraph, static_cast<int32_t>(word.From - first),
                                         static_cast<int32_t>(word.To - word.From), color}});
    const std::vector<uint32_t> marked = Snapshot();
    const int w = Form->Buffer().Width();

    // The pixels that changed make one rectangle.
    int x0 = w, x1 = -1, y0 = 1 << 30, y1 = -1;
    for (size_t i = 0; i < plain.size(); ++i)
      if (plain[i] != marked[i]) {
        const int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
        x0 = std::min(x0, x), x1 = std::max(x1, x + 1), y0 = std::min(y0, y),
        y1 = std::max(y1, y + 1);
      }
    ASSERT_GT(x1, x0) << "nothing was marked";
    const uint32_t fill = RGBToPixel(color);
    // As wide as the word's characters advance.
    int advance = 0;
    for (const uint8_t* c = word.From; c < word.To; c += 2)
      advance += Font().WideCharWidth(c[0] * 256 + c[1]);
    EXPECT_EQ(x1 - x0, advance);
    // Around the line's cell, a little above and below it.
    const int cellTop = Form->dibBookSheet->Top() + word.Y;
    EXPECT_LT(y0, cellTop);
    EXPECT_GT(y1, cellTop + Font().PixelSize());
    // The glyphs over the fill are those of the word drawn alone at the rectangle's left edge on
    // the mark's colour: the mark sits exactly under its characters.
    TOrbDIB32& b = Form->Buffer();
    b.FillBlock(x0, y0, x1 - x0, y1 - y0, fill);
    const std::string bytes(reinterpret_cast<const char*>(word.From), word.To - word.From);
    Font().DrawText(b, x0, cellTop, bytes.c_str());
    int textPixels = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        // The window's paint sets the fourth byte of what it shows; blending may leave it lower.
        ASSERT_EQ(b.ScanLine(y)[x] & 0xFFFFFFu, marked[static_cast<size_t>(y) * w + x] & 0xFFFFFFu)
            << x << "," << y;
        textPixels += b.ScanLine(y)[x] != fill;
      }
    EXPECT_GT(textPixels, 20) << "the glyphs are drawn over the mark";
  }
};

TEST_F(Mark, MarkedWordIsFilledExactlyUnderItsGlyphs) {
  StartWithSample();
  for (int size = 0; size < 2; ++size) {
    if (size == 1)
      for (int k = 0; k < 5; ++k) Form->FormKeyDown(TKeyCode::vkOemPlus, ssCtrl);
    const std::string at = "size " + std::to_string(Font().PixelSize());
    Form->SetPageMode(1);
    Form->GoToPage(2);
    CheckWordMarked(Form->CurrentPage(), Form->LeftPageRect(), at + ", one page");
    Form->SetPageMode(2);
    Form->GoToPage(2);
    CheckWordMarked(Form->CurrentPage(), Form->LeftPageRect(), at + ", left of two");
    CheckWordMarked(Form->CurrentPage() + 1, Form->RightPageRect(), at + ", right of two");
  }
}

}  // namespace
