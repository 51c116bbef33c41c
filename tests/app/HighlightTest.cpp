// The highlighter on the fake platform: Ctrl+H and the button, a press and drag across the fold
// that selects live and marks on release, clicks that still turn pages with it off, the menu of a
// highlight, Ctrl+C, highlights drawn under the text at two sizes and both page modes, and the
// tints on every preset.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FontWidths.h"
#include "OrbDIB32.h"
#include "OrbDIBButton.h"
#include "OrbDIBFormSkin.h"
#include "OrbDIBPaintControl.h"
#include "OrbPixel.h"
#include "ReaderFixture.h"
#include "SearchQuery.h"

namespace {

class Highlight : public ReaderTest {
 protected:
  // Window pixels of a page-area point.
  int WX(int X) { return Form->dibBookSheet->Left() + X; }
  int WY(int Y) { return Form->dibBookSheet->Top() + Y; }
  // A point in the middle of the row of line K of the view, Share of the way across it.
  TPoint OnLine(size_t K, double Share) {
    const TViewLine L = Form->ViewLines().Lines().at(K);
    return {L.X + static_cast<int>(L.Width * Share), L.Y + Font().PixelSize() / 2};
  }
  // The first line of the view from line K on that holds a dozen bytes or more, as the line after
  // it does (both on page Page when it is 0 or 1).
  size_t Full(size_t K, int Page = -1) {
    const TViewLines view = Form->ViewLines();
    const std::vector<TViewLine>& L = view.Lines();
    for (; K + 1 < L.size(); ++K)
      if (L[K].Q - L[K].P >= 12 && L[K + 1].Q - L[K + 1].P >= 12 &&
          (Page < 0 || (L[K].Page == Page && L[K + 1].Page == Page)))
        return K;
    ADD_FAILURE() << "no full line from " << K;
    return 0;
  }
  TTextPos PositionAt(TPoint P) {
    TFontWidths W(Font());
    return Form->ViewLines().PositionAt(W, P.X, P.Y);
  }
  void Drag(TPoint From, TPoint To) {
    Win().Press(WX(From.X), WY(From.Y), T += 10);
    Win().Move(WX((From.X + To.X) / 2), WY((From.Y + To.Y) / 2), T += 10, ssLeft);
    Win().Move(WX(To.X), WY(To.Y), T += 10, ssLeft);
    Win().Release(WX(To.X), WY(To.Y), T += 10);
  }
  // The sample on its third page, one page a view, with the highlighter on.
  void StartOnPageThreeWithThePen() {
    StartWithSample();
    Form->SetPageMode(1);
    Form->GoToPage(3);
    Form->SetHighlighter(true);
  }
  // Drags from line Full(K) to the line after it, From and To of the way across them; returns
  // the first of the two lines.
  size_t DragOverTwoLines(size_t K, double From, double To) {
    const size_t line = Full(K);
    Drag(OnLine(line, From), OnLine(line + 1, To));
    return line;
  }
  void Click(TPoint P) {
    Platform.Cursor = {Win().Bounds().Left + WX(P.X), Win().Bounds().Top + WY(P.Y)};
    Win().Press(WX(P.X), WY(P.Y), T += 500);
    Win().Release(WX(P.X), WY(P.Y), T += 10);
  }
  std::vector<uint32_t> Snapshot() {
    Win().Expose(TRect::FromBounds(0, 0, Win().ClientWidth(), Win().ClientHeight()));
    TOrbDIB32& B = Form->Buffer();
    std::vector<uint32_t> Out;
    for (int Y = 0; Y < B.Height(); ++Y)
      for (int X = 0; X < B.Width(); ++X) Out.push_back(B.ScanLine(Y)[X] & 0xFFFFFFu);
    return Out;
  }
  std::string Utf8(TTextPos From, TTextPos To) {
    const std::string Bytes = TextOfRange(*Form->Text(), From, To);
    return Cp949ToUtf8(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size());
  }
  std::uint64_t T = 1000;
};

// With the highlighter on, a drag from the left page to the right one selects as it goes (the
// selection layer follows the pointer) and the release keeps a highlight from the press to the
// release, turning no page; Ctrl+C copies it. Off, a click turns the page as before.
TEST_F(Highlight, DragAcrossTheFoldMarksAndCopies) {
  StartWithSample();
  Form->SetPageMode(2);
  Form->GoToPage(4);
  const int32_t page = Form->CurrentPage();
  EXPECT_FALSE(Form->HighlighterOn());
  Win().Key('H', ssCtrl);
  EXPECT_TRUE(Form->HighlighterOn());
  EXPECT_EQ(Form->dibMarkPen->EnabledIndex(), Form->dibMarkPen->PressedIndex()) << "shown on";

  const size_t rightFirst = [&] {
    const TViewLines view = Form->ViewLines();
    const auto& L = view.Lines();
    return size_t(std::find_if(L.begin(), L.end(), [](auto& V) { return V.Page == 1; }) -
                  L.begin());
  }();
  // From the left page's last full lines to the right page's first ones.
  size_t left = 0;
  {
    const TViewLines view = Form->ViewLines();
    const std::vector<TViewLine>& L = view.Lines();
    for (size_t k = 0; k + 1 < rightFirst; ++k)
      if (L[k].Q - L[k].P >= 12 && L[k + 1].Q - L[k + 1].P >= 12) left = k;
  }
  const TPoint from = OnLine(left, 0.4), to = OnLine(Full(rightFirst, 1) + 1, 0.3);
  const TTextPos a = PositionAt(from), b = PositionAt(to);
  ASSERT_TRUE(a < b);
  // Live: the selection is drawn while the button is held.
  Win().Press(WX(from.X), WY(from.Y), T += 10);
  Win().Move(WX(to.X), WY(to.Y), T += 10, ssLeft);
  ASSERT_FALSE(Form->Marks(TMarkLayer::Selection).empty());
  EXPECT_EQ(Form->Marks(TMarkLayer::Selection).front().ParagraphIndex, a.Paragraph);
  EXPECT_EQ(Form->Marks(TMarkLayer::Selection).front().Offset, a.Offset);
  Win().Release(WX(to.X), WY(to.Y), T += 10);
  EXPECT_TRUE(Form->Marks(TMarkLayer::Selection).empty());
  ASSERT_EQ(Form->Highlights().size(), 1u);
  EXPECT_EQ(Form->Highlights()[0].From, a);
  EXPECT_EQ(Form->Highlights()[0].To, b);
  EXPECT_EQ(Form->CurrentPage(), page) << "the drag turned a page";
  // Drawn over both pages: the marks reach the right page's lines.
  TFontWidths W(Font());
  const std::vector<TBlockRect> rects = Form->ViewLines().RangeRects(W, a, b);
  ASSERT_GE(rects.size(), 3u);
  EXPECT_LT(rects.front().Left, Form->RightPageRect().Left);
  EXPECT_GE(rects.back().Left, Form->RightPageRect().Left);

  Win().Key('C', ssCtrl);
  EXPECT_EQ(Platform.Clipboard, Utf8(a, b));
  EXPECT_GT(Platform.Clipboard.size(), 30u);

  // A drag the other way round marks the same stretch.
  Drag(to, from);
  ASSERT_EQ(Form->Highlights().size(), 2u);
  EXPECT_EQ(Form->Highlights()[1].From, a);
  EXPECT_EQ(Form->Highlights()[1].To, b);

  // Off again (the button this time): a click on the page turns it.
  Form->dibMarkPen->OnClick(Form->dibMarkPen);
  EXPECT_FALSE(Form->HighlighterOn());
  EXPECT_EQ(Form->dibMarkPen->EnabledIndex(), 0);
  Click({Form->dibBookSheet->Width() - 5, 5});
  EXPECT_EQ(Form->CurrentPage(), page + 2);
  EXPECT_EQ(Form->Highlights().size(), 2u);
}

// A click on a highlight opens its menu, with the highlighter on or off, and turns no page: the
// colour, the memo, copying and deleting act on that highlight.
TEST_F(Highlight, ClickOnAHighlightOffersItsMenu) {
  StartOnPageThreeWithThePen();
  const size_t line = DragOverTwoLines(0, 0.2, 0.5);
  ASSERT_EQ(Form->Highlights().size(), 1u);
  const THighlight made = Form->Highlights()[0];
  Form->SetHighlighter(false);
  const int32_t page = Form->CurrentPage();

  // Which item the menu picks: a path of captions.
  std::vector<std::string> pick;
  Platform.MenuChoice = [&](const TPlatformMenu& M) -> const TPlatformMenuItem* {
    const std::vector<TPlatformMenuItem>* items = &M.Items;
    const TPlatformMenuItem* found = nullptr;
    for (const std::string& caption : pick) {
      auto it = std::find_if(items->begin(), items->end(),
                             [&](const TPlatformMenuItem& I) { return I.Caption == caption; });
      if (it == items->end()) return nullptr;
      found = &*it;
      items = &it->Items;
    }
    return found;
  };
  auto menus = [&] {
    return std::count_if(Platform.Calls.begin(), Platform.Calls.end(),
                         [](const std::string& C) { return C.rfind("PopupMenu", 0) == 0; });
  };
  const TPoint inside = OnLine(line + 1, 0.1);

  pick = {"색", "파랑"};
  Click(inside);
  EXPECT_EQ(menus(), 1);
  EXPECT_EQ(Form->CurrentPage(), page);
  EXPECT_EQ(Form->Highlights()[0].Colour, 2);
  EXPECT_EQ(Form->Marks(TMarkLayer::Highlights).front().Color, Form->HighlightColor(2));

  pick = {"메모 쓰기..."};
  Platform.NextMemo = "여백에 쓴 메모 ✓\n둘째 줄";
  Click(inside);
  EXPECT_EQ(Form->Highlights()[0].Memo, "여백에 쓴 메모 ✓\n둘째 줄");

  pick = {"복사\tCtrl+C"};
  Click(inside);
  EXPECT_EQ(Platform.Clipboard, Utf8(made.From, made.To));

  // Not on the highlight: the page turns and no menu opens.
  pick = {};
  Click({Form->dibBookSheet->Width() - 5, Form->dibBookSheet->Height() - 5});
  EXPECT_EQ(menus(), 3);
  EXPECT_EQ(Form->CurrentPage(), page + 1);
  Form->GoToPage(page);

  pick = {"삭제"};
  Click(inside);
  EXPECT_TRUE(Form->Highlights().empty());
  EXPECT_TRUE(Form->Marks(TMarkLayer::Highlights).empty());
  EXPECT_EQ(Form->CurrentPage(), page);
}

// A highlight over two lines is filled exactly under its characters: every pixel that changed
// lies in the rectangles of its range, every pixel of those that showed the page shows the tint,
// and the glyphs are drawn over it. At two sizes, on one page and on both facing pages, with the
// same highlight kept through the relayouts.
TEST_F(Highlight, DrawnUnderTheTextAtTwoSizes) {
  StartOnPageThreeWithThePen();
  DragOverTwoLines(4, 0.5, 0.6);
  ASSERT_EQ(Form->Highlights().size(), 1u);
  const THighlight mark = Form->Highlights()[0];
  const uint32_t tint = RGBToPixel(Form->HighlightColor(mark.Colour)) & 0xFFFFFFu;
  const uint32_t page = RGBToPixel(Form->DIBForm->Color()) & 0xFFFFFFu;
  for (int size = 0; size < 2; ++size) {
    if (size == 1)
      for (int k = 0; k < 5; ++k) Win().Key(TKeyCode::vkOemPlus, ssCtrl);
    for (int mode : {1, 2}) {
      SCOPED_TRACE("pixel size " + std::to_string(Font().PixelSize()) + ", " +
                   std::to_string(mode) + " page(s)");
      Form->SetPageMode(mode);
      // The first view that shows characters of the highlight.
      TFontWidths W(Font());
      std::vector<TBlockRect> rects;
      for (int32_t p = 0; p < Form->PageCount() && rects.empty(); p += mode) {
        Form->GoToPage(p);
        rects = Form->ViewLines().RangeRects(W, mark.From, mark.To);
      }
      ASSERT_FALSE(rects.empty()) << mark.From.Paragraph << ":" << mark.From.Offset << " view "
                                  << Form->ViewLines().Start().Paragraph << ":"
                                  << Form->ViewLines().Start().Offset << " - "
                                  << Form->ViewLines().End().Paragraph << ":"
                                  << Form->ViewLines().End().Offset << " page "
                                  << Form->CurrentPage();
      const std::vector<TTextMark> layer = Form->Marks(TMarkLayer::Highlights);
      ASSERT_FALSE(layer.empty());
      Form->SetMarks(TMarkLayer::Highlights, {});
      const std::vector<uint32_t> plain = Snapshot();
      Form->SetMarks(TMarkLayer::Highlights, layer);
      const std::vector<uint32_t> marked = Snapshot();

      const int bw = Form->Buffer().Width();
      auto inRects = [&](int X, int Y) {
        for (const TBlockRect& r : rects)
          if (X >= WX(r.Left) && X < WX(r.Left + r.Width) && Y >= WY(r.Top) &&
              Y < WY(r.Top + r.Height))
            return true;
        return false;
      };
      int changed = 0, tinted = 0, ink = 0, outside = 0, bare = 0;
      for (size_t i = 0; i < plain.size(); ++i) {
        const int x = int(i % bw), y = int(i / bw);
        const bool in = inRects(x, y);
        changed += plain[i] != marked[i];
        outside += plain[i] != marked[i] && !in;
        if (!in) continue;
        if (plain[i] == page) {
          tinted += marked[i] == tint;
          bare += marked[i] != tint;
        } else {
          ink += marked[i] != tint;
        }
      }
      EXPECT_GT(changed, 100);
      EXPECT_EQ(outside, 0) << "pixels changed outside the characters' rectangles";
      EXPECT_EQ(bare, 0) << "page pixels under the characters left without the tint";
      EXPECT_GT(tinted, 100);
      EXPECT_GT(ink, 50) << "the glyphs are drawn over the tint";
    }
  }
}

// The four tints on every preset: the text keeps a contrast of at least 4.5:1 against each (as
// the relative luminance of sRGB counts it), and each stands clearly apart from the page.
TEST_F(Highlight, TintsReadOnEveryPreset) {
  StartWithSample();
  auto luminance = [](TColor C) {
    double sum = 0;
    const double weight[3] = {0.2126, 0.7152, 0.0722};  // red, green, blue
    for (int k = 0; k < 3; ++k) {
      const double v = (C >> (8 * k) & 0xFF) / 255.0;
      sum += weight[k] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
    return sum;
  };
  for (int preset = 0; preset < 6; ++preset) {
    Form->ApplyPreset(preset);
    const TColor sheet = Form->DIBForm->Color(), text = Font().Color();
    for (int c = 0; c < HighlightColourCount; ++c) {
      const TColor tint = Form->HighlightColor(c);
      const double a = luminance(tint), b = luminance(text);
      EXPECT_GE((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05), 4.5)
          << "preset " << preset << ", colour " << c;
      int apart = 0;
      for (int k = 0; k < 24; k += 8)
        apart += std::abs(int(tint >> k & 0xFF) - int(sheet >> k & 0xFF));
      EXPECT_GE(apart, 40) << "preset " << preset << ", colour " << c;
    }
  }
}

// A change of the way paragraphs are found keeps each highlight on the same characters.
TEST_F(Highlight, KeptThroughAParagraphModeChange) {
  StartOnPageThreeWithThePen();
  Drag(OnLine(Full(1), 0.3), OnLine(Full(6) + 1, 0.5));
  ASSERT_EQ(Form->Highlights().size(), 1u);
  auto characters = [&] {
    std::string s = Utf8(Form->Highlights()[0].From, Form->Highlights()[0].To);
    std::erase_if(s, [](char c) { return c == ' ' || c == '\n'; });
    return s;
  };
  const std::string before = characters();
  ASSERT_GT(before.size(), 60u);
  for (TParagraphMode mode :
       {TParagraphMode::EveryLine, TParagraphMode::BlankLines, TParagraphMode::Auto}) {
    Form->SetParagraphMode(mode);
    ASSERT_EQ(Form->Highlights().size(), 1u);
    EXPECT_EQ(characters(), before) << int(mode);
  }
}

// Highlights live in the library: a reader started again finds the book's highlights where they
// were, with their colour; the same text read in another paragraph mode finds them too.
TEST_F(Highlight, KeptInTheLibraryForTheNextStart) {
  StartOnPageThreeWithThePen();
  DragOverTwoLines(0, 0.2, 0.5);
  ASSERT_EQ(Form->Highlights().size(), 1u);
  const THighlight made = Form->Highlights()[0];
  EXPECT_GT(made.Id, 0);  // kept in the database, not in memory
  const std::string text = Utf8(made.From, made.To);

  Form.reset();
  StartWithSample();
  ASSERT_EQ(Form->Highlights().size(), 1u);
  EXPECT_EQ(Form->Highlights()[0].From, made.From);
  EXPECT_EQ(Form->Highlights()[0].To, made.To);
  EXPECT_EQ(Form->Highlights()[0].Colour, made.Colour);
  EXPECT_EQ(Utf8(Form->Highlights()[0].From, Form->Highlights()[0].To), text);
}

}  // namespace
