// The library panel in real Qt (offscreen): what the reader types, presses and clicks reaches the
// core as the panel's events, Korean committed by an input method included.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "QtPanelTestPlatform.h"
#include "platform/qt/QtLibraryPanel.h"
#include "platform/qt/QtPlatform.h"

namespace {

struct TEvents : TPlatformWindowEvents, TPlatformLibraryPanelEvents {
  std::vector<std::string> Log;
  void FilterChanged(const std::string& Text) override { Log.push_back("filter " + Text); }
  void RowActivated(int Row) override { Log.push_back("open " + std::to_string(Row)); }
  void RowRemoved(int Row) override { Log.push_back("remove " + std::to_string(Row)); }
  void RowLocate(int Row) override { Log.push_back("locate " + std::to_string(Row)); }
  void AddFolderRequested() override { Log.push_back("add folder"); }
  void ScanCancelled() override { Log.push_back("cancel"); }
  void PanelCloseRequested() override { Log.push_back("close"); }
};

class QtLibraryPanelTest : public TQtPanelTest<TPlatformLibraryPanel, TQtLibraryPanel, TEvents> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ShowPanel(&TPlatform::CreateLibraryPanel, [](TQtLibraryPanel& Panel) {
      Panel.SetColumns({"제목", "폴더", "읽음", "쪽", "마지막으로 읽은 때", "크기"});
      Panel.SetRows({{{"하늘", "/책", "40%", "120", "2026-12-15 10:00", "1.2 MB"}, false},
                     {{"바람", "파일을 찾을 수 없음", "0%", "", "", "3 KB"}, true},
                     {{"별", "/책/시", "100%", "12", "2026-12-01 09:30", "20 KB"}, false}},
                    0);
    }));
  }
  QPushButton* Button(const char* Text) { return FindButton(&Panel(), Text); }
};

TEST_F(QtLibraryPanelTest, KoreanFromTheInputMethodReachesTheFilter) {
  QLineEdit* field = Panel().FilterField();
  ASSERT_TRUE(field->hasFocus() || QApplication::focusWidget() == field);
  TypeThroughInputMethod(field, "하", "하늘");
  EXPECT_EQ(field->text(), QString::fromUtf8("하늘"));
  ASSERT_FALSE(FEvents.Log.empty());
  EXPECT_EQ(FEvents.Log.back(), "filter 하늘");
  // Text set by the core is not reported back as the reader's.
  FEvents.Log.clear();
  Panel().SetFilter("별");
  EXPECT_TRUE(FEvents.Log.empty());
}

TEST_F(QtLibraryPanelTest, KeysAndClicksBecomeTheCoresActions) {
  QLineEdit* field = Panel().FilterField();
  QTreeWidget* list = Panel().List();
  EXPECT_EQ(Panel().CurrentRow(), 0);
  // From the field: arrows move through the list, Enter opens the selected book, Esc closes.
  QTest::keyClick(field, Qt::Key_Down);
  EXPECT_EQ(Panel().CurrentRow(), 1);
  QTest::keyClick(field, Qt::Key_Return);
  QTest::keyClick(field, Qt::Key_Escape);
  // In the list: Delete removes the entry, Enter opens.
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Delete);
  QTest::keyClick(list, Qt::Key_Enter);
  // A double click on a row opens it.
  const QRect first = list->visualItemRect(list->topLevelItem(0));
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first.center());
  EXPECT_EQ(FEvents.Log,
            (std::vector<std::string>{"open 1", "close", "remove 2", "open 2", "open 0"}));
}

TEST_F(QtLibraryPanelTest, ButtonsFollowTheSelectedRowAndTheScan) {
  QPushButton* locate = Button("다른 위치에서 찾기");
  QPushButton* remove = Button("목록에서 빼기");
  ASSERT_TRUE(locate && remove);
  // Locating again is for a book whose file is missing; the missing row is dimmed.
  EXPECT_FALSE(locate->isEnabled());
  EXPECT_TRUE(remove->isEnabled());
  Panel().List()->setCurrentItem(Panel().List()->topLevelItem(1));
  EXPECT_TRUE(locate->isEnabled());
  EXPECT_EQ(Panel().List()->topLevelItem(1)->foreground(0).color(), QColor(0xA0, 0xA0, 0xA0));
  EXPECT_NE(Panel().List()->topLevelItem(0)->foreground(0).color(), QColor(0xA0, 0xA0, 0xA0));
  QTest::mouseClick(locate, Qt::LeftButton);
  QTest::mouseClick(remove, Qt::LeftButton);
  QTest::mouseClick(Button("폴더 추가"), Qt::LeftButton);

  // The scan's bar and its cancel button show only while a scan runs.
  QProgressBar* bar = Panel().findChild<QProgressBar*>();
  QPushButton* cancel = Button("취소");
  ASSERT_TRUE(bar && cancel);
  EXPECT_FALSE(bar->isVisible());
  Panel().SetProgress(0, 0);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->maximum(), 0) << "busy while the total is not known";
  Panel().SetProgress(3, 10);
  EXPECT_EQ(bar->maximum(), 10);
  EXPECT_EQ(bar->value(), 3);
  QTest::mouseClick(cancel, Qt::LeftButton);
  Panel().SetProgress(-1, 0);
  EXPECT_FALSE(bar->isVisible());
  EXPECT_FALSE(cancel->isVisible());
  EXPECT_EQ(FEvents.Log,
            (std::vector<std::string>{"locate 1", "remove 1", "add folder", "cancel"}));

  // Rows given again keep the selection the core asks for.
  Panel().SetRows({{{"별"}, false}}, 0);
  EXPECT_EQ(Panel().CurrentRow(), 0);
  EXPECT_FALSE(locate->isEnabled());
  Panel().SetVisible(false);
  EXPECT_FALSE(Panel().Visible());
}

TEST_F(QtLibraryPanelTest, ClosesAndHandsTheKeyboardBack) {
  ExpectClosingAndTheKeyboard();
  EXPECT_EQ(QApplication::focusWidget(), Panel().FilterField());
}

}  // namespace
