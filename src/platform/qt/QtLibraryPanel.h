// The library panel in Qt Widgets: a frame over the host window's page area with a filter field,
// the list, a scan's progress and the buttons. Colours and font come from the core's style, so the
// panel reads as part of the book, not as a grey dialog.
#pragma once

#include "QtPanel.h"
#include "platform/PlatformLibraryPanel.h"

class QLineEdit;
class QProgressBar;

class TQtLibraryPanel : public TQtRowsPanel<TPlatformLibraryPanel, TPlatformLibraryRow> {
 public:
  TQtLibraryPanel(QWidget* Owner, TPlatformLibraryPanelEvents& Events);

  // TPlatformLibraryPanel
  void SetFilter(const std::string& Text) override;
  void SetProgress(int Done, int Total) override;

  // The parts, for tests.
  QLineEdit* FilterField() const { return FFilter; }

 private:
  void CloseRequested() override { FEvents.PanelCloseRequested(); }
  void TakeKeyboard() override;
  QString OwnRules(const TPanelColours& Colours) const override;
  bool KeyPressed(QObject* Watched, const QKeyEvent& Key) override;
  QHeaderView::ResizeMode ResizeMode(int Column, int Count) const override;
  void FillItem(QTreeWidgetItem& Item, const TPlatformLibraryRow& Row) const override;
  void UpdateButtons() override;
  void ActivateRow(int Row) override { FEvents.RowActivated(Row); }
  void RemoveRow(int Row) override { FEvents.RowRemoved(Row); }

  TPlatformLibraryPanelEvents& FEvents;
  QLineEdit* FFilter = nullptr;
  QProgressBar* FProgress = nullptr;
  QPushButton* FCancel = nullptr;
  QPushButton* FAddFolder = nullptr;
  QPushButton* FLocate = nullptr;
  QPushButton* FRemove = nullptr;
};
