// The settings panel in Qt Widgets: a frame over the host window's page area with the groups
// listed at the left, the chosen group's rows at the right (a list to choose from, an on/off box,
// colour swatches with "다른 색..."), "기본값으로" and a close button. Colours and font come from
// the core's style, as the other panels'.
#pragma once

#include <QFrame>

#include <vector>

#include "platform/PlatformSettingsPanel.h"

class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;

class TQtSettingsPanel : public QFrame, public TPlatformSettingsPanel {
 public:
  TQtSettingsPanel(QWidget* Owner, TPlatformSettingsPanelEvents& Events);

  // TPlatformSettingsPanel
  void SetBounds(const TRect& Area) override;
  void SetStyle(const TPlatformPanelStyle& Style) override;
  void SetGroups(const std::vector<TPlatformSettingsGroup>& Groups) override;
  void SetVisible(bool Visible) override;
  bool Visible() const override { return isVisible(); }

  // The parts, for tests: the list of groups, and the widget that edits a row (a QComboBox, a
  // QCheckBox, or the box holding a colour row's buttons); null when there is no such row.
  QListWidget* GroupList() const { return FGroupList; }
  QWidget* Editor(int Group, int Row) const;

 protected:
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  bool SameShape(const std::vector<TPlatformSettingsGroup>& Groups) const;
  void Build();
  void ShowValues();
  QWidget* MakeEditor(int Group, int Row, QWidget* Parent);

  TPlatformSettingsPanelEvents& FEvents;
  TPlatformPanelStyle FStyle;
  std::vector<TPlatformSettingsGroup> FGroups;
  std::vector<std::vector<QWidget*>> FEditors;  // per group, per row
  QLabel* FTitle = nullptr;
  QPushButton* FClose = nullptr;
  QListWidget* FGroupList = nullptr;
  QStackedWidget* FPages = nullptr;
  QPushButton* FReset = nullptr;
};
