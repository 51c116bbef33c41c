// The settings panel in real Qt (offscreen): rows built from the core's groups, what the reader
// picks, ticks and presses reaches the core as the panel's events, and values the core gives are
// shown without being reported back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

#include "QtPanelTestPlatform.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtSettingsPanel.h"

namespace {

// Records each panel event as one string so that a test can compare the whole sequence in order.
// "set G.R=V" carries the group, the row and the value, so picking the second swatch logs "set
// 0.1=" followed by 0x004E00 in decimal.
struct TEvents : TPlatformWindowEvents, TPlatformSettingsPanelEvents {
  std::vector<std::string> Log;
  void SettingChanged(int Group, int Row, int Value) override {
    Log.push_back("set " + std::to_string(Group) + "." + std::to_string(Row) + "=" +
                  std::to_string(Value));
  }
  void SettingColourRequested(int Group, int Row) override {
    Log.push_back("colour " + std::to_string(Group) + "." + std::to_string(Row));
  }
  void SettingsResetRequested() override { Log.push_back("reset"); }
  void SettingsCloseRequested() override { Log.push_back("close"); }
};

// Builds two groups. "쪽" holds margins as row 0, the page colour as row 1 and, when BookRow is
// set, the book row appended as row 2. "읽기" holds the toggle as row 0. Margins is an option index,
// Page travels as the row's int value, and Clicks becomes 1 or 0. Leaving out BookRow changes the
// first group's shape.
std::vector<TPlatformSettingsGroup> Groups(int Margins, bool Clicks, TColor Page,
                                           bool BookRow = true) {
  TPlatformSettingRow margins{
      "여백", TPlatformSettingKind::Choice, {"좁게", "보통", "넓게"}, {}, Margins, true};
  // The value -1 together with the final false makes this the disabled row that shows nothing
  // chosen.
  TPlatformSettingRow book{
      "이 책의 문단", TPlatformSettingKind::Choice, {"자동", "줄마다 문단"}, {}, -1, false};
  TPlatformSettingRow page{
      "바탕 색", TPlatformSettingKind::Colour, {}, {0xE9FDFF, 0x004E00}, static_cast<int>(Page),
      true};
  TPlatformSettingRow clicks{
      "쪽을 누르면 넘기기", TPlatformSettingKind::Toggle, {}, {}, Clicks ? 1 : 0, true};
  std::vector<TPlatformSettingsGroup> g{{"쪽", {margins, page}}, {"읽기", {clicks}}};
  if (BookRow) g[0].Rows.push_back(book);
  return g;
}

class QtSettingsPanelTest : public TQtPanelTest<TPlatformSettingsPanel, TQtSettingsPanel, TEvents> {
 protected:
  void SetUp() override {
    // The panel starts with margins on "보통" (index 1), the toggle on and the first swatch chosen,
    // in a 680 x 440 area of a 760 x 520 window.
    ASSERT_NO_FATAL_FAILURE(ShowPanel(
        &TPlatform::CreateSettingsPanel,
        [](TQtSettingsPanel& Panel) { Panel.SetGroups(Groups(1, true, 0xE9FDFF)); }, 0x00806040,
        TRect::FromBounds(30, 40, 680, 440), 760, 520));
  }
  // qobject_cast gives null when the editor at (G, R) is not a combo box, so callers can assert on
  // the result.
  QComboBox* Combo(int G, int R) { return qobject_cast<QComboBox*>(Panel().Editor(G, R)); }
  QPushButton* Button(QWidget* In, const char* Text) { return FindButton(In, Text); }
  // The swatches are the tool buttons under a colour row's editor, in findChildren order. The "다른
  // 색..." push button is not among them. The editor at (G, R) must exist.
  std::vector<QToolButton*> Swatches(int G, int R) {
    std::vector<QToolButton*> out;
    for (QToolButton* b : Panel().Editor(G, R)->findChildren<QToolButton*>()) out.push_back(b);
    return out;
  }
};

TEST_F(QtSettingsPanelTest, RowsAreBuiltFromTheGroupsWithTheirValues) {
  ASSERT_TRUE(Panel().Visible());
  QListWidget* list = Panel().GroupList();
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text(), QString::fromUtf8("쪽"));
  EXPECT_EQ(list->item(1)->text(), QString::fromUtf8("읽기"));
  EXPECT_EQ(list->currentRow(), 0);

  QComboBox* margins = Combo(0, 0);
  ASSERT_NE(margins, nullptr);
  ASSERT_EQ(margins->count(), 3);
  EXPECT_EQ(margins->itemText(2), QString::fromUtf8("넓게"));
  EXPECT_EQ(margins->currentText(), QString::fromUtf8("보통"));
  // A disabled row shows nothing chosen and takes no input.
  QComboBox* book = Combo(0, 2);
  ASSERT_NE(book, nullptr);
  EXPECT_FALSE(book->isEnabled());
  EXPECT_EQ(book->currentIndex(), -1);
  auto* clicks = qobject_cast<QCheckBox*>(Panel().Editor(1, 0));
  ASSERT_NE(clicks, nullptr);
  EXPECT_TRUE(clicks->isChecked());
  EXPECT_EQ(clicks->text(), QString::fromUtf8("쪽을 누르면 넘기기"));
  const auto swatches = Swatches(0, 1);
  ASSERT_EQ(swatches.size(), 2u);
  EXPECT_TRUE(swatches[0]->isChecked());
  EXPECT_FALSE(swatches[1]->isChecked());
  // Group 2 and row 3 of group 0 lie past what the groups built, so Editor answers null for them.
  EXPECT_EQ(Panel().Editor(2, 0), nullptr);
  EXPECT_EQ(Panel().Editor(0, 3), nullptr);

  // The groups are pages: the list shows one at a time.
  auto* pages = Panel().findChild<QStackedWidget*>();
  ASSERT_NE(pages, nullptr);
  list->setCurrentRow(1);
  EXPECT_EQ(pages->currentIndex(), 1);
  EXPECT_TRUE(FEvents.Log.empty()) << "nothing the core gave was reported";
}

TEST_F(QtSettingsPanelTest, WhatTheReaderDoesReachesTheCore) {
  // A choice picked from the list.
  QComboBox* margins = Combo(0, 0);
  margins->setFocus();
  // Down on the focused combo moves it from index 1 to 2, which logs "set 0.0=2".
  QTest::keyClick(margins, Qt::Key_Down);
  // A swatch, the other colour, an on/off box.
  QTest::mouseClick(Swatches(0, 1)[1], Qt::LeftButton);
  QTest::mouseClick(Button(Panel().Editor(0, 1), "다른 색..."), Qt::LeftButton);
  // The toggle sits on the second page, so that page is selected and events are processed before
  // the click.
  Panel().GroupList()->setCurrentRow(1);
  QApplication::processEvents();
  auto* clicks = qobject_cast<QCheckBox*>(Panel().Editor(1, 0));
  // The click lands near the box's left edge and turns it from on to off, which logs "set 1.0=0".
  QTest::mouseClick(clicks, Qt::LeftButton, {}, QPoint(8, clicks->height() / 2));
  QTest::mouseClick(Button(&Panel(), "기본값으로"), Qt::LeftButton);
  QTest::mouseClick(Button(&Panel(), "닫기"), Qt::LeftButton);
  // The close button and Esc each ask to close, hence the two "close" entries at the end.
  QTest::keyClick(&Panel(), Qt::Key_Escape);
  EXPECT_EQ(FEvents.Log,
            (std::vector<std::string>{"set 0.0=2", "set 0.1=" + std::to_string(0x004E00),
                                      "colour 0.1", "set 1.0=0", "reset", "close", "close"}));
}

TEST_F(QtSettingsPanelTest, NewValuesAreShownWithoutBeingReportedAndTheGroupStays) {
  // The second group is selected first so that the test can check that SetGroups keeps it current.
  Panel().GroupList()->setCurrentRow(1);
  QComboBox* before = Combo(0, 0);
  Panel().SetGroups(Groups(0, false, 0x004E00));
  QApplication::processEvents();
  // Rows of the same shape keep their editors and only take the new values, so the combo pointer
  // is unchanged.
  EXPECT_EQ(Combo(0, 0), before) << "the same rows are not built again";
  EXPECT_EQ(before->currentText(), QString::fromUtf8("좁게"));
  EXPECT_FALSE(qobject_cast<QCheckBox*>(Panel().Editor(1, 0))->isChecked());
  EXPECT_TRUE(Swatches(0, 1)[1]->isChecked());
  EXPECT_FALSE(Swatches(0, 1)[0]->isChecked());
  EXPECT_EQ(Panel().GroupList()->currentRow(), 1);

  // Rows that change shape are built anew, on the group shown.
  Panel().SetGroups(Groups(2, true, 0xE9FDFF, false));
  QApplication::processEvents();
  EXPECT_EQ(Panel().Editor(0, 2), nullptr);
  ASSERT_NE(Combo(0, 0), nullptr);
  EXPECT_EQ(Combo(0, 0)->currentText(), QString::fromUtf8("넓게"));
  EXPECT_EQ(Panel().GroupList()->currentRow(), 1);
  EXPECT_TRUE(FEvents.Log.empty());

  Panel().SetVisible(false);
  EXPECT_FALSE(Panel().Visible());
}

TEST_F(QtSettingsPanelTest, ClosesAndHandsTheKeyboardBack) {
  ExpectClosingAndTheKeyboard();
  // After the panel is hidden and shown again, the keyboard lands on the group list.
  EXPECT_EQ(QApplication::focusWidget(), Panel().GroupList());
}

}  // namespace
