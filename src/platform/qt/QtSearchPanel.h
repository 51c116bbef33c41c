// The search panel in Qt Widgets: a frame over the host window's page area with the query field,
// the list of matches and a status line. The list's model asks the core for a row only when the
// view shows it, so a search with thousands of matches fills the list without blocking.
#pragma once

#include <QFrame>

#include "platform/PlatformSearchPanel.h"

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class TQtSearchModel;

class TQtSearchPanel : public QFrame, public TPlatformSearchPanel {
 public:
  TQtSearchPanel(QWidget* Owner, TPlatformSearchPanelEvents& Events);

  // TPlatformSearchPanel
  void SetBounds(const TRect& Area) override;
  void SetStyle(const TPlatformPanelStyle& Style) override;
  void SetQuery(const std::string& Text) override;
  std::string Query() const override;
  void SetRowCount(int Count, bool Reset) override;
  void SetCurrentRow(int Row) override;
  void SetStatus(const std::string& Text) override;
  void SetVisible(bool Visible) override;
  bool Visible() const override { return isVisible(); }

  // The parts, for tests.
  QLineEdit* Field() const { return FField; }
  QListView* List() const { return FList; }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  TPlatformSearchPanelEvents& FEvents;
  TPlatformPanelStyle FStyle;
  TQtSearchModel* FModel = nullptr;
  QLabel* FTitle = nullptr;
  QLineEdit* FField = nullptr;
  QPushButton* FClose = nullptr;
  QListView* FList = nullptr;
  QLabel* FStatus = nullptr;
};
