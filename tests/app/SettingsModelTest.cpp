// The settings model on its own: rows bound to plain variables stand in for the reader's setters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SettingsModel.h"

namespace {

class SettingsModelTest : public ::testing::Test {
 protected:
  // The model gets two groups: "쪽" holds margins and spacing (two rows), and "읽기" holds clicks,
  // page, preset and book (four rows). The positional checks below rely on these counts.
  void SetUp() override {
    M.AddGroup("쪽");
    M.AddRow(
        Row("margins", TSettingKind::Choice, {{"좁게", 0}, {"보통", 1}, {"넓게", 2}}, 1, Margins));
    M.AddRow(Row("spacing", TSettingKind::Choice, {{"보통", 160}, {"넓게", 180}}, 160, Spacing));
    M.AddGroup("읽기");
    M.AddRow(Row("clicks", TSettingKind::Toggle, {}, 1, Clicks));
    // The colour row's choices have empty captions. The test expects the row to take other colours
    // too, such as 0x123456, but not values outside 0..0xFFFFFF.
    M.AddRow(Row("page", TSettingKind::Colour, {{"", 0xE9FDFF}, {"", 0x004E00}}, 0xE9FDFF, Page));
    TSetting preset =
        Row("preset", TSettingKind::Choice, {{"표준색", 0}, {"초록색", 3}}, 0, Preset);
    // Without a default, Reset skips this row.
    preset.HasDefault = false;
    M.AddRow(std::move(preset));
    TSetting book = Row("book", TSettingKind::Choice, {{"자동", 0}, {"줄마다", 1}}, 0, Book);
    // The predicate reads BookOpen on every call, so setting the flag enables the row without
    // rebuilding the model.
    book.Enabled = [this] { return BookOpen; };
    M.AddRow(std::move(book));
  }
  // Builds a row whose Get reads Var by reference each time, so the model always sees the
  // variable's current value; Set writes Var and logs "key=value", so a test can count how many
  // values were handed on.
  TSetting Row(std::string Key, TSettingKind Kind, std::vector<TSettingChoice> Choices, int Default,
               int& Var) {
    TSetting s;
    s.Key = std::move(Key);
    s.Caption = s.Key;
    s.Kind = Kind;
    s.Choices = std::move(Choices);
    s.Default = Default;
    s.Get = [&Var] { return Var; };
    // K copies the key, so the log entry does not depend on s after the row is moved into the
    // model.
    s.Set = [this, &Var, K = s.Key](int V) {
      Var = V;
      Log.push_back(K + "=" + std::to_string(V));
    };
    return s;
  }

  TSettingsModel M;
  int Margins = 1, Spacing = 160, Clicks = 1, Page = 0xE9FDFF, Preset = 0, Book = 0;
  bool BookOpen = false;
  std::vector<std::string> Log;
};

TEST_F(SettingsModelTest, SetHandsOnlyValuesTheRowTakes) {
  struct TCase {
    std::string Key;
    int Value;
    bool Taken;
  };
  const TCase Cases[] = {
      {"margins", 2, true},   {"margins", 3, false},    {"margins", -1, false},
      {"spacing", 180, true}, {"spacing", 170, false},  {"clicks", 0, true},
      {"clicks", 2, false},   {"page", 0x123456, true}, {"page", 0x1000000, false},
      {"page", -1, false},    {"book", 1, false},       {"nothing", 0, false},
      {"margins", 2, true},  // the value in force is handed on too: a choice is kept
  };
  for (const TCase& C : Cases) {
    Log.clear();
    // A taken value means exactly one call to the row's Set; a refused one means none.
    EXPECT_EQ(M.Set(C.Key, C.Value), C.Taken) << C.Key << " " << C.Value;
    EXPECT_EQ(Log.size(), C.Taken ? 1u : 0u) << C.Key << " " << C.Value;
  }
  EXPECT_EQ(Margins, 2);
  EXPECT_EQ(Spacing, 180);
  EXPECT_EQ(Page, 0x123456);
  // A row enabled later takes its values.
  BookOpen = true;
  EXPECT_TRUE(M.Set("book", 1));
  EXPECT_EQ(Book, 1);
  // By position, as the panel reports.
  EXPECT_TRUE(M.Set(0, 0, 0));
  EXPECT_EQ(Margins, 0);
  // Group 2 does not exist, group 0 has only rows 0–1, and group 1 has only rows 0–3, so every one
  // of these pairs is refused.
  for (auto [G, R] : {std::pair{-1, 0}, {2, 0}, {0, 2}, {1, -1}, {1, 4}})
    EXPECT_FALSE(M.Set(G, R, 0)) << G << "," << R;
}

TEST_F(SettingsModelTest, ValuesAreReadFromTheReaderEachTime) {
  const TSetting* spacing = M.Find("spacing");
  ASSERT_NE(spacing, nullptr);
  // Spacing 160 is the first choice (index 0); later 180 gives 1, and 150 matches no choice and
  // gives -1.
  EXPECT_EQ(TSettingsModel::ChoiceIndex(*spacing), 0);
  Spacing = 180;  // changed elsewhere (a menu, a key)
  EXPECT_EQ(TSettingsModel::ChoiceIndex(*spacing), 1);
  Spacing = 150;  // a value no choice names
  EXPECT_EQ(TSettingsModel::ChoiceIndex(*spacing), -1);
  EXPECT_EQ(TSettingsModel::Value(*spacing), 150);
  EXPECT_EQ(M.Find("nothing"), nullptr);
  EXPECT_FALSE(TSettingsModel::IsEnabled(*M.Find("book")));
  EXPECT_TRUE(TSettingsModel::IsEnabled(*M.Find("margins")));
}

TEST_F(SettingsModelTest, ResetPutsBackEveryDefaultInOrder) {
  Margins = 0;
  Spacing = 180;
  Clicks = 0;
  Page = 0x004E00;
  Preset = 3;
  Book = 1;
  // The log shows the rows in the order they were added, skipping preset (no default) and book
  // (disabled).
  M.Reset();
  EXPECT_EQ(Log, (std::vector<std::string>{"margins=1", "spacing=160", "clicks=1",
                                           "page=" + std::to_string(0xE9FDFF)}));
  EXPECT_EQ(Preset, 3) << "a row without a default is left alone";
  EXPECT_EQ(Book, 1) << "a disabled row is left alone";
  BookOpen = true;
  M.Reset();
  EXPECT_EQ(Book, 0);
}

}  // namespace
