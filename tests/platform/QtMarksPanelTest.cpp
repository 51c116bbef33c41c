// The bookmarks panel and the memo editor in real Qt (offscreen): what the reader presses and
// clicks reaches the core as the panel's events, texts are shown as plain text whatever they
// hold, and a memo of several lines in Korean (committed by an input method) comes back whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "QtPanelTestPlatform.h"
#include "platform/qt/QtMarksPanel.h"
#include "platform/qt/QtMemoDialog.h"
#include "platform/qt/QtPlatform.h"

namespace {

struct TEvents : TPlatformWindowEvents, TPlatformMarksPanelEvents {
  std::vector<std::string> Log;
  void MarkActivated(int Row) override { Log.push_back("open " + std::to_string(Row)); }
  void MarkMemoEdited(int Row) override { Log.push_back("memo " + std::to_string(Row)); }
  void MarkRemoved(int Row) override { Log.push_back("remove " + std::to_string(Row)); }
  void MarksExportRequested() override { Log.push_back("export"); }
  void MarksCloseRequested() override { Log.push_back("close"); }
};

class QtMarksPanelTest : public TQtPanelTest<TPlatformMarksPanel, TQtMarksPanel, TEvents> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ShowPanel(&TPlatform::CreateMarksPanel, [](TQtMarksPanel& Panel) {
      Panel.SetColumns({"종류", "쪽", "위치", "날짜", "글", "메모"});
      TPlatformMarkRow light{{"형광펜 (노랑)", "3쪽", "5%", "2026-12-15 10:00", "빛", ""}};
      light.HasSwatch = true;
      light.Swatch = 0x0066E6FF;
      Panel.SetRows(
          {{{"책갈피", "1쪽", "0%", "2026-12-15 09:00", "<b>굵게?</b> &amp;", "첫 줄\n둘째 줄"}},
           light,
           {{"메모", "위치를 찾을 수 없음", "", "2026-12-01 09:30", "사라진 글", "남은 메모"},
            true}},
          0);
    }));
  }
};

TEST_F(QtMarksPanelTest, KeysAndButtonsBecomeTheCoresActions) {
  QTreeWidget* list = Panel().List();
  ASSERT_TRUE(list->hasFocus() || QApplication::focusWidget() == list);
  EXPECT_EQ(Panel().CurrentRow(), 0);
  QTest::keyClick(list, Qt::Key_Return);
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Delete);
  QTest::mouseClick(Panel().MemoButton(), Qt::LeftButton);
  QTest::mouseClick(Panel().ExportButton(), Qt::LeftButton);
  const QRect first = list->visualItemRect(list->topLevelItem(0));
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first.center());
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Escape);
  EXPECT_EQ(FEvents.Log, (std::vector<std::string>{"open 0", "remove 1", "memo 1", "export",
                                                   "open 0", "close"}));
}

TEST_F(QtMarksPanelTest, TextsArePlainAMissingPlaceIsDimmedAndCannotBeOpened) {
  QTreeWidget* list = Panel().List();
  QTreeWidgetItem* first = list->topLevelItem(0);
  // Markup is shown as the characters it is made of; the memo's lines share one row and the
  // tooltip gives them all, escaped.
  EXPECT_EQ(first->text(4), QString::fromUtf8("<b>굵게?</b> &amp;"));
  EXPECT_EQ(first->text(5), QString::fromUtf8("첫 줄 둘째 줄"));
  EXPECT_TRUE(first->toolTip(4).contains(QStringLiteral("&lt;b&gt;")));
  EXPECT_TRUE(first->toolTip(5).contains(QStringLiteral("<br>")));
  // A highlight shows its colour.
  EXPECT_FALSE(list->topLevelItem(1)->icon(0).isNull());
  EXPECT_TRUE(first->icon(0).isNull());

  EXPECT_TRUE(Panel().OpenButton()->isEnabled());
  list->setCurrentItem(list->topLevelItem(2));
  EXPECT_FALSE(Panel().OpenButton()->isEnabled()) << "a place not found cannot be opened";
  EXPECT_TRUE(Panel().MemoButton()->isEnabled()) << "its memo can still be written";
  EXPECT_TRUE(Panel().RemoveButton()->isEnabled());
  EXPECT_EQ(list->topLevelItem(2)->foreground(1).color(), QColor(0xA0, 0xA0, 0xA0));

  Panel().SetRows({}, -1);
  EXPECT_FALSE(Panel().ExportButton()->isEnabled()) << "nothing to export";
  EXPECT_FALSE(Panel().RemoveButton()->isEnabled());
}

TEST_F(QtMarksPanelTest, TheTextAndTheMemoShareTheRoomTheOtherColumnsLeave) {
  // The rows are given before the panel is first laid out, as the reader does; the text and memo
  // columns must still get their share of the list's final width, and follow it when it changes.
  QTreeWidget* list = Panel().List();
  QHeaderView* header = list->header();
  for (const int width : {600, 900}) {
    Panel().SetBounds(TRect::FromBounds(30, 40, 30 + width, 400));
    QApplication::processEvents();
    int others = 0;
    for (int i = 0; i < 4; ++i) others += header->sectionSize(i);
    const int room = list->viewport()->width() - others;
    SCOPED_TRACE(width);
    EXPECT_GE(header->sectionSize(4), room / 2 - 1);
    EXPECT_GE(header->sectionSize(5), room / 2 - 1);
  }
}

TEST_F(QtMarksPanelTest, ClosesAndHandsTheKeyboardBack) {
  ExpectClosingAndTheKeyboard();
  EXPECT_EQ(QApplication::focusWidget(), Panel().List());
}

TEST(QtMemoDialogTest, KoreanLinesFromTheInputMethodComeBackWhole) {
  TQtEnvironment::Get();
  TQtMemoDialog dialog(nullptr, QStringLiteral("메모"), QStringLiteral("<i>not markup</i>"),
                       QString::fromUtf8("있던 메모"));
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QPlainTextEdit* editor = dialog.Editor();
  ASSERT_EQ(QApplication::focusWidget(), editor);
  // Enter makes a new line; a syllable being composed is not text until committed.
  QTest::keyClick(editor, Qt::Key_Return);
  TypeThroughInputMethod(editor, "하", "하늘 😀");
  EXPECT_TRUE(dialog.isVisible()) << "Enter alone does not close it";
  EXPECT_EQ(dialog.Text(), QString::fromUtf8("있던 메모\n하늘 😀"));
  // Ctrl+Enter confirms.
  QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Text(), QString::fromUtf8("있던 메모\n하늘 😀"));
}

}  // namespace
