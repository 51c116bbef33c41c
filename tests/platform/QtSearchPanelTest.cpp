// The search panel in real Qt (offscreen): Korean committed by an input method reaches the core
// with Enter, Shift+Enter, F3 and Shift+F3; a click on a row and Esc are reported; and a list of
// thousands of matches asks the core only for the rows it shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "QtPanelTestPlatform.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtSearchPanel.h"

namespace {

struct TEvents : TPlatformWindowEvents, TPlatformSearchPanelEvents {
  std::vector<std::string> Log;
  std::set<int> Asked;
  void SearchRequested(const std::string& Query, bool Forward) override {
    Log.push_back((Forward ? "next " : "previous ") + Query);
  }
  void SearchRowActivated(int Row) override { Log.push_back("row " + std::to_string(Row)); }
  TPlatformSearchRow SearchRow(int Row) override {
    Asked.insert(Row);
    return {std::to_string(Row + 1) + "쪽", "그날 저녁 ", "사람", "들이 모였다"};
  }
  void SearchCloseRequested() override { Log.push_back("close"); }
};

class QtSearchPanelTest : public TQtPanelTest<TPlatformSearchPanel, TQtSearchPanel, TEvents> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ShowPanel(
        &TPlatform::CreateSearchPanel, [](TQtSearchPanel&) {}, 0x00A0C0D0));
  }
};

TEST_F(QtSearchPanelTest, KoreanFromTheInputMethodAndTheKeys) {
  QLineEdit* field = Panel().Field();
  ASSERT_TRUE(field->hasFocus() || QApplication::focusWidget() == field);
  TypeThroughInputMethod(field, "삶", "사람");
  EXPECT_EQ(Panel().Query(), "사람");

  QTest::keyClick(field, Qt::Key_Return);
  QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClick(field, Qt::Key_F3);
  QTest::keyClick(field, Qt::Key_F3, Qt::ShiftModifier);
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_EQ(FEvents.Log, (std::vector<std::string>{"next 사람", "previous 사람", "next 사람",
                                                   "previous 사람", "close"}));
}

TEST_F(QtSearchPanelTest, ThousandsOfRowsAreAskedForOnlyWhenShown) {
  Panel().SetRowCount(3000, true);
  Panel().SetRowCount(6000, false);  // the count grows as a search goes on
  QApplication::processEvents();
  QListView* list = Panel().List();
  ASSERT_EQ(list->model()->rowCount(), 6000);
  list->viewport()->repaint();
  EXPECT_FALSE(FEvents.Asked.empty()) << "the rows in view are drawn";
  EXPECT_LT(FEvents.Asked.size(), 100u);
  // Going to a match far down the list asks for the rows around it.
  Panel().SetCurrentRow(5000);
  list->viewport()->repaint();
  EXPECT_TRUE(FEvents.Asked.count(5000));
  EXPECT_LT(FEvents.Asked.size(), 200u);
  // A click on a row reports it.
  const QRect r = list->visualRect(list->model()->index(5001, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(FEvents.Log.back(), "row 5001");
}

TEST_F(QtSearchPanelTest, ClosesAndHandsTheKeyboardBack) {
  ExpectClosingAndTheKeyboard();
  EXPECT_EQ(QApplication::focusWidget(), Panel().Field());
}

}  // namespace
