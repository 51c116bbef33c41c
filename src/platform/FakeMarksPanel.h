// The bookmarks panel of the fake platform: keeps what the core gave it and lets a test act as the
// reader would (choose a row and open it, edit its memo, delete it, export, close).
#pragma once

#include <string>
#include <vector>

#include "platform/FakePanel.h"
#include "platform/PlatformMarksPanel.h"

class TFakeMarksPanel : public TFakeRowsPanel<TFakeMarksPanel, TPlatformMarksPanel,
                                              TPlatformMarkRow, TPlatformMarksPanelEvents> {
 public:
  TFakeMarksPanel(TFakePlatform& Platform, TPlatformMarksPanelEvents& Events);

  // The reader's actions.
  void Activate(int Row) { FEvents.MarkActivated(Row); }
  void EditMemo(int Row) { FEvents.MarkMemoEdited(Row); }
  void Remove(int Row) { FEvents.MarkRemoved(Row); }
  void Export() { FEvents.MarksExportRequested(); }
  void PressEscape() { FEvents.MarksCloseRequested(); }
};
