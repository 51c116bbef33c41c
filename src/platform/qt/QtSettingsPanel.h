// The settings panel in Qt Widgets: a frame over the host window's page area with the groups
// listed at the left, the chosen group's rows at the right (a list to choose from, an on/off box,
// colour swatches with "다른 색..."), "기본값으로" and a close button. Colours and font come from
// the core's style, as the other panels'.
#pragma once

#include <vector>

#include "QtPanel.h"
#include "platform/PlatformSettingsPanel.h"

class QListWidget;
class QStackedWidget;

class TQtSettingsPanel : public TQtPanel<TPlatformSettingsPanel> {
 public:
  TQtSettingsPanel(QWidget* Owner, TPlatformSettingsPanelEvents& Events);

  // TPlatformSettingsPanel
  void SetGroups(const std::vector<TPlatformSettingsGroup>& Groups) override;

  // The parts, for tests: the list of groups, and the widget that edits a row (a QComboBox, a
  // QCheckBox, or the box holding a colour row's buttons); null when there is no such row.
  QListWidget* GroupList() const { return FGroupList; }
  QWidget* Editor(int Group, int Row) const;

 private:
  void CloseRequested() override { FEvents.SettingsCloseRequested(); }
  void TakeKeyboard() override;
  QString OwnRules(const TPanelColours& Colours) const override;
  // Each swatch and the sample show their own colour whatever the sheet says.
  void Restyled() override { ShowValues(); }
  bool SameShape(const std::vector<TPlatformSettingsGroup>& Groups) const;
  void Build();
  void ShowValues();
  QWidget* MakeEditor(int Group, int Row, QWidget* Parent);

  TPlatformSettingsPanelEvents& FEvents;
  std::vector<TPlatformSettingsGroup> FGroups;
  std::vector<std::vector<QWidget*>> FEditors;  // per group, per row
  QListWidget* FGroupList = nullptr;
  QStackedWidget* FPages = nullptr;
  QPushButton* FReset = nullptr;
};
