/*
 * Builds the settings pages from the core's group descriptions and reports the reader's edits back
 * by group and row index. SetGroups stores the groups, rebuilds every widget only when SameShape
 * finds a change beyond values and enabled states, and then ShowValues pushes each row's value and
 * state into its editor. Build pairs each list entry with the stacked page of the same index and
 * records each row's editor in FEditors, parallel to FGroups, which ShowValues and Editor read.
 * Editors report changes to FEvents; the values they show are set by ShowValues from FGroups.
 */
#include "QtSettingsPanel.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

#include "QtConvert.h"

namespace {

// A colour row's buttons carry the colour they set.
const char* const SwatchColour = "swatchColour";

}  // namespace

TQtSettingsPanel::TQtSettingsPanel(QWidget* Owner, TPlatformSettingsPanelEvents& Events)
    : TQtPanel(Owner, QStringLiteral("settingsPanel"), QStringLiteral("환경 설정")),
      FEvents(Events) {
  FGroupList = new QListWidget(this);
  FGroupList->setObjectName(QStringLiteral("settingsGroups"));
  FGroupList->setFixedWidth(120);
  FGroupList->setSelectionMode(QAbstractItemView::SingleSelection);
  FPages = new QStackedWidget(this);
  FReset = new QPushButton(QStringLiteral("기본값으로"), this);
  FReset->setToolTip(QStringLiteral("모든 설정을 처음 상태로 되돌립니다"));

  auto* middle = new QHBoxLayout;
  middle->setSpacing(14);
  middle->addWidget(FGroupList);
  middle->addWidget(FPages, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(FReset);
  QVBoxLayout* all = LayOut(nullptr, {}, 10);
  all->addLayout(middle, 1);
  all->addLayout(bottom);

  // The page follows the list's row by index; -1 from an emptied list and rows with no page yet
  // are ignored.
  connect(FGroupList, &QListWidget::currentRowChanged, [this](int Row) {
    if (Row >= 0 && Row < FPages->count()) FPages->setCurrentIndex(Row);
  });
  // The panel changes nothing itself on reset; new values reach it only through SetGroups.
  connect(FReset, &QPushButton::clicked, [this] { FEvents.SettingsResetRequested(); });
}

// Arguments fill %1..%6 in order: page, text, field, accent, line, hover. The #settingsGroups,
// #colourSample and #settingsPage selectors match object names set in the constructor, MakeEditor
// and Build; a checked swatch gets a 2-pixel accent border, and disabled labels on a page take the
// line colour.
QString TQtSettingsPanel::OwnRules(const TPanelColours& Colours) const {
  return QStringLiteral(
             "#settingsGroups { background: %3; color: %2; border: 1px solid %5;"
             "  border-radius: 4px; outline: 0; padding: 4px 0; }"
             "#settingsGroups::item { padding: 6px 12px; }"
             "#settingsGroups::item:hover { background: %6; }"
             "#settingsGroups::item:selected { background: %4; color: %1; }"
             "QComboBox { background: %3; color: %2; border: 1px solid %5; border-radius: 4px;"
             "  padding: 3px 8px; min-width: 9em; }"
             "QComboBox:disabled { color: %5; }"
             "QComboBox QAbstractItemView { background: %3; color: %2; border: 1px solid %5;"
             "  selection-background-color: %4; selection-color: %1; outline: 0; }"
             "QCheckBox { color: %2; spacing: 8px; }"
             "QCheckBox:disabled { color: %5; }"
             "QToolButton { border: 1px solid %5; border-radius: 3px; }"
             "QToolButton:checked { border: 2px solid %4; }"
             "#colourSample { border: 1px solid %5; border-radius: 3px; }"
             "#settingsPage QLabel:disabled { color: %5; }")
      .arg(Colours.Page.name(), Colours.Text.name(), Colours.Field.name(), Colours.Accent.name(),
           Colours.Line.name(), Colours.Hover.name());
}

// Compares everything that decides which widgets exist: group captions, row counts, and each row's
// caption, kind, choices and swatches. Value and Enabled are left out, so a change of only those
// reuses the existing widgets and keeps focus and the open page.
bool TQtSettingsPanel::SameShape(const std::vector<TPlatformSettingsGroup>& Groups) const {
  if (Groups.size() != FGroups.size()) return false;
  for (size_t g = 0; g < Groups.size(); ++g) {
    const auto& a = Groups[g];
    const auto& b = FGroups[g];
    if (a.Caption != b.Caption || a.Rows.size() != b.Rows.size()) return false;
    for (size_t r = 0; r < a.Rows.size(); ++r)
      if (a.Rows[r].Caption != b.Rows[r].Caption || a.Rows[r].Kind != b.Rows[r].Kind ||
          a.Rows[r].Choices != b.Rows[r].Choices || a.Rows[r].Swatches != b.Rows[r].Swatches)
        return false;
  }
  return true;
}

// FGroups is replaced before Build because Build and MakeEditor read it; ShowValues runs whether
// or not anything was rebuilt.
void TQtSettingsPanel::SetGroups(const std::vector<TPlatformSettingsGroup>& Groups) {
  const bool same = SameShape(Groups);
  FGroups = Groups;
  if (!same) Build();
  ShowValues();
}

void TQtSettingsPanel::Build() {
  // The open group is remembered so the rebuilt list can return to it.
  const int shown = FGroupList->currentRow();
  // The old pages may be in the middle of reporting a change: they go once it is handled.
  while (FPages->count() > 0) {
    QWidget* page = FPages->widget(0);
    FPages->removeWidget(page);
    page->deleteLater();
  }
  FGroupList->clear();
  // One empty editor list per group, then one entry pushed per row, so FEditors[g][r] matches
  // FGroups[g].Rows[r].
  FEditors.assign(FGroups.size(), {});
  for (size_t g = 0; g < FGroups.size(); ++g) {
    FGroupList->addItem(ToQString(FGroups[g].Caption));
    // Made without a parent; addWidget puts it under FPages.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("settingsPage"));
    auto* form = new QFormLayout(page);
    form->setContentsMargins(0, 4, 0, 0);
    form->setHorizontalSpacing(16);
    form->setVerticalSpacing(12);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Editors keep their natural width rather than stretching across the page.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    for (size_t r = 0; r < FGroups[g].Rows.size(); ++r) {
      const TPlatformSettingRow& row = FGroups[g].Rows[r];
      QWidget* editor = MakeEditor(static_cast<int>(g), static_cast<int>(r), page);
      FEditors[g].push_back(editor);
      // An on/off box carries its caption itself.
      if (row.Kind == TPlatformSettingKind::Toggle)
        form->addRow(QString(), editor);
      else
        form->addRow(ToQString(row.Caption), editor);
    }
    FPages->addWidget(page);
  }
  const int count = static_cast<int>(FGroups.size());
  // No groups leaves nothing selected; otherwise the old group index if it still exists, else the
  // first. Example: group 3 was open and two groups arrive, so group 0 opens.
  FGroupList->setCurrentRow(count == 0 ? -1 : (shown >= 0 && shown < count ? shown : 0));
}

// Each lambda captures Group and Row by value; they stay correct because any change of shape
// rebuilds all editors.
QWidget* TQtSettingsPanel::MakeEditor(int Group, int Row, QWidget* Parent) {
  const TPlatformSettingRow& row =
      FGroups[static_cast<size_t>(Group)].Rows[static_cast<size_t>(Row)];
  switch (row.Kind) {
    case TPlatformSettingKind::Choice: {
      auto* box = new QComboBox(Parent);
      for (const std::string& choice : row.Choices) box->addItem(ToQString(choice));
      // Only the reader's own choices are reported, never the values the core shows.
      connect(box, &QComboBox::activated,
              [this, Group, Row](int Index) { FEvents.SettingChanged(Group, Row, Index); });
      return box;
    }
    case TPlatformSettingKind::Toggle: {
      auto* box = new QCheckBox(ToQString(row.Caption), Parent);
      // clicked comes from the user, not from setChecked in ShowValues, and reports 1 or 0.
      connect(box, &QCheckBox::clicked,
              [this, Group, Row](bool On) { FEvents.SettingChanged(Group, Row, On ? 1 : 0); });
      return box;
    }
    case TPlatformSettingKind::Colour: {
      auto* holder = new QWidget(Parent);
      auto* line = new QHBoxLayout(holder);
      line->setContentsMargins(0, 0, 0, 0);
      line->setSpacing(4);
      auto* sample = new QLabel(holder);
      sample->setObjectName(QStringLiteral("colourSample"));
      sample->setFixedSize(36, 22);
      sample->setAutoFillBackground(true);
      line->addWidget(sample);
      line->addSpacing(8);
      for (const TColor colour : row.Swatches) {
        auto* swatch = new QToolButton(holder);
        swatch->setFixedSize(22, 22);
        swatch->setCheckable(true);
        swatch->setAutoRaise(false);
        // The colour is kept on the button as an unsigned value so ShowValues can compare it with
        // the row's value.
        swatch->setProperty(SwatchColour, static_cast<uint>(colour));
        swatch->setToolTip(ToQColor(colour).name());
        // Reports the swatch's colour itself, cast to int, as the new value.
        connect(swatch, &QToolButton::clicked, [this, Group, Row, colour] {
          FEvents.SettingChanged(Group, Row, static_cast<int>(colour));
        });
        line->addWidget(swatch);
      }
      line->addSpacing(8);
      // Only asks the core for another colour; the panel opens no dialog itself.
      auto* other = new QPushButton(QStringLiteral("다른 색..."), holder);
      connect(other, &QPushButton::clicked,
              [this, Group, Row] { FEvents.SettingColourRequested(Group, Row); });
      line->addWidget(other);
      return holder;
    }
  }
  // A kind not handled above gets an empty widget, so FEditors still has one entry per row.
  return new QWidget(Parent);
}

void TQtSettingsPanel::ShowValues() {
  // Both bounds are checked, so rows are read only where FGroups and FEditors both have entries.
  for (size_t g = 0; g < FGroups.size() && g < FEditors.size(); ++g) {
    for (size_t r = 0; r < FGroups[g].Rows.size() && r < FEditors[g].size(); ++r) {
      const TPlatformSettingRow& row = FGroups[g].Rows[r];
      QWidget* editor = FEditors[g][r];
      editor->setEnabled(row.Enabled);
      // The label beside the editor is dimmed with it.
      if (auto* form = qobject_cast<QFormLayout*>(editor->parentWidget()->layout()))
        if (QWidget* label = form->labelForField(editor)) label->setEnabled(row.Enabled);
      switch (row.Kind) {
        case TPlatformSettingKind::Choice:
          if (auto* box = qobject_cast<QComboBox*>(editor)) box->setCurrentIndex(row.Value);
          break;
        case TPlatformSettingKind::Toggle:
          if (auto* box = qobject_cast<QCheckBox*>(editor)) box->setChecked(row.Value != 0);
          break;
        case TPlatformSettingKind::Colour: {
          const QColor colour = ToQColor(static_cast<TColor>(row.Value));
          if (auto* sample = editor->findChild<QLabel*>(QStringLiteral("colourSample"))) {
            // The sample shows the value as its background and the colour's name as its tooltip.
            sample->setStyleSheet(QStringLiteral("background: %1;").arg(colour.name()));
            sample->setToolTip(colour.name());
          }
          for (QToolButton* swatch : editor->findChildren<QToolButton*>()) {
            const TColor own = static_cast<TColor>(swatch->property(SwatchColour).toUInt());
            // Only the swatch equal to the value stays checked, which undoes the check a click
            // gave any other swatch.
            swatch->setChecked(own == static_cast<TColor>(row.Value));
            swatch->setStyleSheet(
                QStringLiteral("QToolButton { background: %1; }").arg(ToQColor(own).name()));
          }
          break;
        }
      }
    }
  }
}

// Null when either index is outside what Build made.
QWidget* TQtSettingsPanel::Editor(int Group, int Row) const {
  if (Group < 0 || Group >= static_cast<int>(FEditors.size())) return nullptr;
  const auto& rows = FEditors[static_cast<size_t>(Group)];
  if (Row < 0 || Row >= static_cast<int>(rows.size())) return nullptr;
  return rows[static_cast<size_t>(Row)];
}

// The group list takes focus, so arrow keys move between groups.
void TQtSettingsPanel::TakeKeyboard() {
  FGroupList->setFocus();
}
