// The bookmarks panel in Qt Widgets: a frame over the host window's page area with the list of
// the book's bookmarks, memos and highlights and the buttons that act on them. Colours and font
// come from the core's style, as the library panel's do.
#pragma once

#include <QFrame>

#include <vector>

#include "platform/PlatformMarksPanel.h"

class QLabel;
class QPushButton;
class QTreeWidget;

class TQtMarksPanel : public QFrame, public TPlatformMarksPanel {
 public:
  TQtMarksPanel(QWidget* Owner, TPlatformMarksPanelEvents& Events);

  // TPlatformMarksPanel
  void SetBounds(const TRect& Area) override;
  void SetStyle(const TPlatformPanelStyle& Style) override;
  void SetColumns(const std::vector<std::string>& Titles) override;
  void SetRows(const std::vector<TPlatformMarkRow>& Rows, int Current) override;
  int CurrentRow() const override;
  void SetStatus(const std::string& Text) override;
  void SetVisible(bool Visible) override;
  bool Visible() const override { return isVisible(); }

  // The parts, for tests.
  QTreeWidget* List() const { return FList; }
  QPushButton* OpenButton() const { return FOpen; }
  QPushButton* MemoButton() const { return FMemo; }
  QPushButton* RemoveButton() const { return FRemove; }
  QPushButton* ExportButton() const { return FExport; }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void UpdateButtons();
  void ApplyRowColours();

  TPlatformMarksPanelEvents& FEvents;
  TPlatformPanelStyle FStyle;
  std::vector<TPlatformMarkRow> FRows;  // as last given (missing rows, swatches)
  QLabel* FTitle = nullptr;
  QPushButton* FClose = nullptr;
  QTreeWidget* FList = nullptr;
  QLabel* FStatus = nullptr;
  QPushButton* FOpen = nullptr;
  QPushButton* FMemo = nullptr;
  QPushButton* FRemove = nullptr;
  QPushButton* FExport = nullptr;
};
