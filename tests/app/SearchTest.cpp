// Searching through the fake platform: Ctrl+F and the 검색 button open the panel, Enter and F3 go
// to the next match from the view and Shift the previous one, the view turns to the match's page
// and marks it, a row goes to its match, Esc closes, a query CP949 lacks is answered in Korean.
#include <string>

#include "BookSearch.h"
#include "OrbDIBButton.h"
#include "ReaderFixture.h"
#include "platform/FakeSearchPanel.h"

namespace {

class Search : public ReaderTest {
 protected:
  TFakeSearchPanel& Panel() { return *Platform.SearchPanel(); }
  int32_t PageOfCurrent() {
    const TTextMark& m = Form->Marks(TMarkLayer::Search).at(0);
    return PageOfMatch(*Form->Text(), Form->Pages(), {m.ParagraphIndex, m.Offset, m.Length});
  }
};

TEST_F(Search, KeysMoveThroughTheMatches) {
  StartWithSample();
  Form->SetPageMode(1);
  Form->FormKeyDown('F', ssCtrl);
  ASSERT_NE(Platform.SearchPanel(), nullptr);
  EXPECT_TRUE(Panel().Visible());
  Form->GoToPage(5);
  Panel().Type("시계");
  Panel().PressEnter();
  const int32_t count = Form->MatchCount();
  ASSERT_GT(count, 3);
  EXPECT_EQ(Panel().RowCount(), count);
  // The first match from page 5 on, shown and marked.
  const int32_t first = Form->CurrentMatch();
  EXPECT_GE(PageOfCurrent(), 5);
  EXPECT_EQ(Form->CurrentPage(), PageOfCurrent());
  if (first > 0) {
    const TPlatformSearchRow before = Panel().Row(first - 1);
    EXPECT_LT(std::stoi(before.Page), 6) << "an earlier match was skipped";
  }
  // Enter again and F3 on the page go on; Shift+Enter and Shift+F3 come back.
  struct TStep {
    const char* What;
    int Delta;
  } steps[] = {{"enter", 1}, {"f3", 1}, {"shift+f3", -1}, {"shift+enter", -1}};
  int32_t expected = first;
  for (const TStep& s : steps) {
    if (std::string(s.What) == "enter") Panel().PressEnter();
    if (std::string(s.What) == "shift+enter") Panel().PressEnter(true);
    if (std::string(s.What) == "f3") Form->FormKeyDown(TKeyCode::vkF3);
    if (std::string(s.What) == "shift+f3") Form->FormKeyDown(TKeyCode::vkF3, ssShift);
    expected = (expected + s.Delta + count) % count;
    EXPECT_EQ(Form->CurrentMatch(), expected) << s.What;
    EXPECT_EQ(Form->CurrentPage(), PageOfCurrent()) << s.What;
    EXPECT_EQ(Panel().CurrentRow(), expected) << s.What;
  }
  // A row names its page and holds the query between its context.
  const TPlatformSearchRow last = Panel().Row(count - 1);
  EXPECT_EQ(last.Match, "시계");
  // A click on the last row goes to its page.
  Panel().Click(count - 1);
  EXPECT_EQ(Form->CurrentMatch(), count - 1);
  EXPECT_EQ(std::to_string(Form->CurrentPage() + 1) + "쪽", last.Page);
  // Esc closes the panel and takes the mark away.
  Panel().PressEscape();
  EXPECT_FALSE(Panel().Visible());
  EXPECT_TRUE(Form->Marks(TMarkLayer::Search).empty());
}

TEST_F(Search, ButtonEscAndAQueryTheBookCannotHold) {
  StartWithSample();
  EXPECT_TRUE(Form->dibSearch->Enabled());
  Form->dibSearch->OnClick(Form->dibSearch);
  ASSERT_NE(Platform.SearchPanel(), nullptr);
  EXPECT_TRUE(Panel().Visible());
  Panel().Type("시계😀");
  Panel().PressEnter();
  EXPECT_NE(Panel().Status().find("CP949"), std::string::npos) << Panel().Status();
  EXPECT_EQ(Form->MatchCount(), 0);
  Panel().Type("없는말없는말");
  Panel().PressEnter();
  EXPECT_EQ(Panel().Status(), "찾는 말이 이 책에 없습니다.");
  // Esc on the page closes the panel too.
  Form->FormKeyDown(TKeyCode::vkEscape);
  EXPECT_FALSE(Panel().Visible());
}

}  // namespace
