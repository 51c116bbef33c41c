// The library panel in Qt Widgets: a frame over the host window's page area with a filter field,
// the list, a scan's progress and the buttons. Colours and font come from the core's style, so the
// panel reads as part of the book, not as a grey dialog.
#pragma once

#include <QFrame>

#include <vector>

#include "platform/PlatformLibraryPanel.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

class TQtLibraryPanel : public QFrame, public TPlatformLibraryPanel {
 public:
  TQtLibraryPanel(QWidget* Owner, TPlatformLibraryPanelEvents& Events);

  // TPlatformLibraryPanel
  void SetBounds(const TRect& Area) override;
  void SetStyle(const TPlatformPanelStyle& Style) override;
  void SetColumns(const std::vector<std::string>& Titles) override;
  void SetRows(const std::vector<TPlatformLibraryRow>& Rows, int Current) override;
  int CurrentRow() const override;
  void SetFilter(const std::string& Text) override;
  void SetStatus(const std::string& Text) override;
  void SetProgress(int Done, int Total) override;
  void SetVisible(bool Visible) override;
  bool Visible() const override { return isVisible(); }

  // The parts, for tests.
  QLineEdit* FilterField() const { return FFilter; }
  QTreeWidget* List() const { return FList; }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void UpdateButtons();
  void ApplyRowColours();

  TPlatformLibraryPanelEvents& FEvents;
  TPlatformPanelStyle FStyle;
  std::vector<bool> FMissing;  // per row, as last given
  QLabel* FTitle = nullptr;
  QPushButton* FClose = nullptr;
  QLineEdit* FFilter = nullptr;
  QTreeWidget* FList = nullptr;
  QProgressBar* FProgress = nullptr;
  QPushButton* FCancel = nullptr;
  QLabel* FStatus = nullptr;
  QPushButton* FAddFolder = nullptr;
  QPushButton* FLocate = nullptr;
  QPushButton* FRemove = nullptr;
};
