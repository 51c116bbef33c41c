// The search panel in Qt Widgets: a frame over the host window's page area with the query field,
// the list of matches and a status line. The list's model asks the core for a row only when the
// view shows it, so a search with thousands of matches fills the list without blocking.
#pragma once

#include "QtPanel.h"
#include "platform/PlatformSearchPanel.h"

class QLineEdit;
class QListView;
class TQtSearchModel;

class TQtSearchPanel : public TQtPanel<TPlatformSearchPanel> {
 public:
  TQtSearchPanel(QWidget* Owner, TPlatformSearchPanelEvents& Events);

  // TPlatformSearchPanel
  void SetQuery(const std::string& Text) override;
  std::string Query() const override;
  void SetRowCount(int Count, bool Reset) override;
  void SetCurrentRow(int Row) override;
  void SetStatus(const std::string& Text) override;

  // The parts, for tests.
  QLineEdit* Field() const { return FField; }
  QListView* List() const { return FList; }

 private:
  void CloseRequested() override { FEvents.SearchCloseRequested(); }
  void TakeKeyboard() override;
  QString OwnRules(const TPanelColours& Colours) const override;
  void Restyled() override;
  bool KeyPressed(QObject* Watched, const QKeyEvent& Key) override;

  TPlatformSearchPanelEvents& FEvents;
  TQtSearchModel* FModel = nullptr;
  QLineEdit* FField = nullptr;
  QListView* FList = nullptr;
  QLabel* FStatus = nullptr;
};
