// The settings panel (환경 설정, the options button): the settings model's groups and rows bound
// to the reader's own setters, shown in the platform's panel over the page area.
//
// Every row applies at once through the same code as the appearance menu, the page buttons or
// the paragraph menu, and so keeps the reading place as they do; after each change the panel is
// given the rows again, read back from the reader, so it shows what is in force.
#include <algorithm>

#include "MainForm.h"
#include "OrbDIBFormSkin.h"
#include "OrbDIBPaintControl.h"
#include "SettingsModel.h"
#include "TovaFont.h"

// Builds a new model each time it is called, replacing any earlier one; dibOptionClick calls it
// only when no panel exists yet. Groups and rows are numbered in the order they are added here.
// RefreshSettingsPanel hands the panel rows in that same order, and SettingAt looks up the group
// and row the panel reports back by those same positions, so the two always agree.
void TMainForm::BuildSettingsModel() {
  FSettingsModel = std::make_unique<TSettingsModel>();
  TSettingsModel& m = *FSettingsModel;
  auto choice = [](std::string Key, std::string Caption, std::vector<TSettingChoice> Choices,
                   int Default, std::function<int()> Get, std::function<void(int)> Set) {
    TSetting s;
    s.Key = std::move(Key);
    s.Caption = std::move(Caption);
    s.Kind = TSettingKind::Choice;
    s.Choices = std::move(Choices);
    s.Default = Default;
    s.Get = std::move(Get);
    s.Set = std::move(Set);
    return s;
  };
  // Turns a bool getter and setter into the int form the model keeps: Get gives 1 or 0, and Set
  // takes any nonzero value as true.
  auto toggle = [](std::string Key, std::string Caption, bool Default, std::function<bool()> Get,
                   std::function<void(bool)> Set) {
    TSetting s;
    s.Key = std::move(Key);
    s.Caption = std::move(Caption);
    s.Kind = TSettingKind::Toggle;
    s.Default = Default ? 1 : 0;
    s.Get = [Get] { return Get() ? 1 : 0; };
    s.Set = [Set](int V) { Set(V != 0); };
    return s;
  };
  // Swatches are stored as choices with empty captions whose values are the colours;
  // RefreshSettingsPanel turns them back into swatches for the panel.
  auto colour = [](std::string Key, std::string Caption, const std::vector<TColor>& Swatches,
                   TColor Default, std::function<int()> Get, std::function<void(int)> Set) {
    TSetting s;
    s.Key = std::move(Key);
    s.Caption = std::move(Caption);
    s.Kind = TSettingKind::Colour;
    for (const TColor c : Swatches) s.Choices.push_back({"", static_cast<int>(c)});
    s.Default = static_cast<int>(Default);
    s.Get = std::move(Get);
    s.Set = std::move(Set);
    return s;
  };
  // Builds a menu item that carries only a tag. The family row uses it to reuse the menu's click
  // handler, passing the chosen value as the Tag.
  auto menuItem = [](int Tag) {
    TPlatformMenuItem item;
    item.Tag = Tag;
    return item;
  };

  m.AddGroup("글자");
  m.AddRow(choice(
      "text.family", "글꼴", {{"바탕", 1}, {"돋움", 2}, {"굴림", 3}, {"궁서", 4}}, DefaultFamily,
      [this] { return static_cast<int>(FTextFont->Family()); },
      [this, menuItem](int V) { miSTFGulimClick(menuItem(V)); }));
  // One choice per size from MinTextSize to MaxTextSize inclusive, each captioned like "12pt" with
  // the number as its value.
  std::vector<TSettingChoice> sizes;
  for (int size = MinTextSize; size <= MaxTextSize; ++size)
    sizes.push_back({std::to_string(size) + "pt", size});
  // The setter passes the difference from the current size: choosing 14 while the font is 12 calls
  // ChangeTextSize(2).
  m.AddRow(choice(
      "text.size", "크기", sizes, MaxTextSize, [this] { return FTextFont->FontSize(); },
      [this](int V) { ChangeTextSize(V - FTextFont->FontSize()); }));
  // Values are not in list order, so the shown index and the value differ: index 1, "초록색", stands
  // for value 3. SettingChanged maps the index to the value.
  TSetting preset = choice(
      "text.preset", "색상 구성",
      {{"표준색", 0}, {"초록색", 3}, {"하늘색", 2}, {"파랑색", 4}, {"나무색", 5}, {"회청색", 1}}, 0,
      [this] { return PresetInForce(); }, [this](int V) { ApplyPreset(V); });
  // The preset follows from the two colours below.
  preset.HasDefault = false;
  m.AddRow(std::move(preset));
  m.AddRow(colour(
      "text.colour", "글자 색", TextSwatches(), 0,
      [this] { return static_cast<int>(FTextFont->Color()); },
      [this](int V) {
        FTextFont->SetColor(static_cast<TColor>(V));
        dibBookSheet->Invalidate();
      }));
  m.AddRow(colour(
      "text.page", "바탕 색", SheetSwatches(), DefaultSheetColor,
      [this] { return static_cast<int>(DIBForm->Color()); },
      [this](int V) { DIBForm->SetColor(static_cast<TColor>(V)); }));

  m.AddGroup("쪽");
  // A value of 1 selects one page; any other value selects two facing pages.
  m.AddRow(choice(
      "page.mode", "쪽 보기", {{"한 쪽", 1}, {"두 쪽", 2}}, 2, [this] { return int(FPageMode); },
      [this](int V) { V == 1 ? dibOnePageClick() : dibTwoPageClick(); }));
  m.AddRow(choice(
      "page.margins", "여백",
      {{"좁게", static_cast<int>(TPageMargins::Narrow)},
       {"보통", static_cast<int>(TPageMargins::Normal)},
       {"넓게", static_cast<int>(TPageMargins::Wide)}},
      static_cast<int>(TPageMargins::Normal), [this] { return static_cast<int>(PageMargins()); },
      [this](int V) { SetPageMargins(static_cast<TPageMargins>(V)); }));
  // The values go to SetLineSpacing, which clamps them to the layout's line spacing range and
  // stores the result.
  m.AddRow(choice(
      "page.spacing", "줄 간격", {{"좁게", 140}, {"보통", 160}, {"넓게", 180}, {"아주 넓게", 200}},
      TPageLayout::DefaultLineSpacing, [this] { return LineSpacing(); },
      [this](int V) { SetLineSpacing(V); }));

  m.AddGroup("조판");
  // A default-constructed TTypesetting supplies the default of each typesetting row, so these
  // defaults follow that type's own.
  const TTypesetting defaults;
  m.AddRow(choice(
      "typeset.measure", "한 줄 글자 수",
      {{"제한 없음", 0}, {"30자", 30}, {"35자", 35}, {"40자", 40}, {"50자", 50}, {"60자", 60}},
      defaults.Measure, [this] { return Typesetting().Measure; },
      [this](int V) { SetMeasure(V); }));
  m.AddRow(toggle(
      "typeset.words", "어절 단위로 줄 바꿈", defaults.BreakWords,
      [this] { return Typesetting().BreakWords; }, [this](bool V) { SetBreakWords(V); }));
  m.AddRow(toggle(
      "typeset.spread", "양쪽 맞춤에서 음절 사이도 벌림", defaults.SpreadSyllables,
      [this] { return Typesetting().SpreadSyllables; }, [this](bool V) { SetSpreadSyllables(V); }));

  m.AddGroup("문단");
  m.AddRow(choice(
      "paragraph.mode", "문단 나누기",
      {{"자동", static_cast<int>(TParagraphMode::Auto)},
       {"줄마다 문단", static_cast<int>(TParagraphMode::EveryLine)},
       {"빈 줄로 문단", static_cast<int>(TParagraphMode::BlankLines)}},
      static_cast<int>(DefaultParagraphMode), [this] { return static_cast<int>(FParagraphMode); },
      [this](int V) { SetParagraphMode(static_cast<TParagraphMode>(V)); }));
  // The open book's own way, kept with it in the library; -1: it follows the row above.
  TSetting own = choice(
      "paragraph.book", "이 책의 문단 나누기",
      {{"위 설정 따름", -1},
       {"자동", static_cast<int>(TParagraphMode::Auto)},
       {"줄마다 문단", static_cast<int>(TParagraphMode::EveryLine)},
       {"빈 줄로 문단", static_cast<int>(TParagraphMode::BlankLines)}},
      -1,
      [this] {
        const std::optional<TParagraphMode> mode = BookParagraphMode();
        return mode ? static_cast<int>(*mode) : -1;
      },
      [this](int V) {
        // -1 clears the book's own mode (nullopt); any other value is cast to a paragraph mode.
        SetBookParagraphMode(V < 0 ? std::nullopt
                                   : std::optional<TParagraphMode>(static_cast<TParagraphMode>(V)));
      });
  // The row is usable only while a library is open, the book has a nonzero library id, and a book
  // is being shown (view state 1).
  own.Enabled = [this] { return FLibrary && FLibraryBookId != 0 && FViewState == 1; };
  m.AddRow(std::move(own));

  m.AddGroup("읽기");
  m.AddRow(toggle(
      "reading.reopen", "시작할 때 마지막으로 읽던 책 열기", true,
      [this] { return FReopenLastBook; }, [this](bool V) { SetReopenLastBook(V); }));
  m.AddRow(toggle(
      "reading.clicks", "쪽을 누르면 넘기기 (오른쪽: 다음 쪽, 왼쪽: 앞 쪽)", true,
      [this] { return FClicksTurnPages; }, [this](bool V) { SetClicksTurnPages(V); }));
}

// Opens or closes the panel. The model and panel are created on the first call only. Nothing
// happens until the text font exists, because the rows' getters read from it.
void TMainForm::dibOptionClick() {
  if (!FTextFont) return;
  if (!FSettingsPanel) {
    BuildSettingsModel();
    FSettingsPanel = FPlatform.CreateSettingsPanel(*FWindow, *this);
  }
  if (FSettingsPanel->Visible()) {
    FSettingsPanel->SetVisible(false);
    return;
  }
  // One panel over the page at a time.
  if (FLibraryPanel && FLibraryPanel->Visible()) FLibraryPanel->SetVisible(false);
  // The panel is placed and filled before it is made visible, so it never shows stale bounds or
  // values.
  PlaceSettingsPanel();
  RefreshSettingsPanel();
  FSettingsPanel->SetVisible(true);
}

bool TMainForm::SettingsOpen() const {
  return FSettingsPanel && FSettingsPanel->Visible();
}

void TMainForm::PlaceSettingsPanel() {
  if (FSettingsPanel) FSettingsPanel->SetBounds(PanelArea());
}

// Rebuilds every row from the model's getters on each call. This is how a change made anywhere,
// including in the panel itself, shows in the panel. Choice rows get the index of the value in
// force, not the value itself.
void TMainForm::RefreshSettingsPanel() {
  if (!FSettingsPanel || !FSettingsModel) return;
  // The panel takes the page's colours, so a colour chosen in it shows on the panel too.
  FSettingsPanel->SetStyle(PanelStyle());
  std::vector<TPlatformSettingsGroup> groups;
  for (const TSettingsGroup& g : FSettingsModel->Groups()) {
    TPlatformSettingsGroup out{g.Caption, {}};
    for (const TSetting& s : g.Rows) {
      TPlatformSettingRow row;
      row.Caption = s.Caption;
      // Disabled rows are still sent, so row positions keep matching the model's.
      row.Enabled = TSettingsModel::IsEnabled(s);
      switch (s.Kind) {
        case TSettingKind::Choice:
          row.Kind = TPlatformSettingKind::Choice;
          for (const TSettingChoice& c : s.Choices) row.Choices.push_back(c.Caption);
          row.Value = TSettingsModel::ChoiceIndex(s);
          break;
        case TSettingKind::Toggle:
          row.Kind = TPlatformSettingKind::Toggle;
          row.Value = TSettingsModel::Value(s);
          break;
        case TSettingKind::Colour:
          row.Kind = TPlatformSettingKind::Colour;
          for (const TSettingChoice& c : s.Choices)
            row.Swatches.push_back(static_cast<TColor>(c.Value));
          row.Value = TSettingsModel::Value(s);
          break;
      }
      out.Rows.push_back(std::move(row));
    }
    groups.push_back(std::move(out));
  }
  FSettingsPanel->SetGroups(groups);
}

namespace {

// The setting of row Row of group Group, or null when the model has none there.
const TSetting* SettingAt(const TSettingsModel* Model, int Group, int Row) {
  if (!Model) return nullptr;
  const auto& groups = Model->Groups();
  if (Group < 0 || Group >= static_cast<int>(groups.size())) return nullptr;
  const auto& rows = groups[static_cast<size_t>(Group)].Rows;
  if (Row < 0 || Row >= static_cast<int>(rows.size())) return nullptr;
  return &rows[static_cast<size_t>(Row)];
}

}  // namespace

// Both indices are checked by SettingAt, so a report for a row the model lacks is ignored.
void TMainForm::SettingChanged(int Group, int Row, int Value) {
  const TSetting* setting = SettingAt(FSettingsModel.get(), Group, Row);
  if (!setting) return;
  const TSetting& s = *setting;
  // A choice comes as its index in the list shown.
  if (s.Kind == TSettingKind::Choice) {
    // An index outside the list is ignored. Otherwise it becomes the choice's value: for
    // "page.spacing", index 2 gives 180.
    if (Value < 0 || Value >= static_cast<int>(s.Choices.size())) return;
    Value = s.Choices[static_cast<size_t>(Value)].Value;
  }
  // The panel is refreshed afterwards so that it shows the values read back from the reader, not
  // the value the panel sent.
  Guarded([&] { FSettingsModel->Set(Group, Row, Value); });
  RefreshSettingsPanel();
}

// Only colour rows open the dialog, starting from the colour currently in force; a cancelled
// dialog changes nothing.
void TMainForm::SettingColourRequested(int Group, int Row) {
  const TSetting* s = SettingAt(FSettingsModel.get(), Group, Row);
  if (!s || s->Kind != TSettingKind::Colour) return;
  TColor colour = static_cast<TColor>(TSettingsModel::Value(*s));
  if (!dlgColorExecute(colour)) return;
  // Only the low three bytes are kept, so the stored colour has the 0x00BBGGRR form the swatches
  // use.
  Guarded([&] { FSettingsModel->Set(Group, Row, static_cast<int>(colour & 0xFFFFFF)); });
  RefreshSettingsPanel();
}

// The model resets its rows, and the panel is then refreshed from the reader.
void TMainForm::SettingsResetRequested() {
  if (!FSettingsModel) return;
  Guarded([&] { FSettingsModel->Reset(); });
  RefreshSettingsPanel();
}

void TMainForm::SettingsCloseRequested() {
  if (FSettingsPanel) FSettingsPanel->SetVisible(false);
}
