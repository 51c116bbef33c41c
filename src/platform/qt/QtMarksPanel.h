// The bookmarks panel in Qt Widgets: a frame over the host window's page area with the list of
// the book's bookmarks, memos and highlights and the buttons that act on them. Colours and font
// come from the core's style, as the library panel's do.
#pragma once

#include "QtPanel.h"
#include "platform/PlatformMarksPanel.h"

class TQtMarksPanel : public TQtRowsPanel<TPlatformMarksPanel, TPlatformMarkRow> {
 public:
  TQtMarksPanel(QWidget* Owner, TPlatformMarksPanelEvents& Events);

  // The parts, for tests.
  QPushButton* OpenButton() const { return FOpen; }
  QPushButton* MemoButton() const { return FMemo; }
  QPushButton* RemoveButton() const { return FRemove; }
  QPushButton* ExportButton() const { return FExport; }

 private:
  void CloseRequested() override { FEvents.MarksCloseRequested(); }
  QHeaderView::ResizeMode ResizeMode(int Column, int Count) const override;
  void FillItem(QTreeWidgetItem& Item, const TPlatformMarkRow& Row) const override;
  void DecorateItem(QTreeWidgetItem& Item, const TPlatformMarkRow& Row) const override;
  void UpdateButtons() override;
  void ActivateRow(int Row) override { FEvents.MarkActivated(Row); }
  void RemoveRow(int Row) override { FEvents.MarkRemoved(Row); }

  TPlatformMarksPanelEvents& FEvents;
  QPushButton* FOpen = nullptr;
  QPushButton* FMemo = nullptr;
  QPushButton* FRemove = nullptr;
  QPushButton* FExport = nullptr;
};
