// The library panel of the fake platform: keeps what the core gave it and lets a test act as the
// reader would (type a filter, press Enter or Delete, press the panel's buttons).
#pragma once

#include <string>
#include <vector>

#include "platform/FakePanel.h"
#include "platform/PlatformLibraryPanel.h"

class TFakeLibraryPanel : public TFakeRowsPanel<TFakeLibraryPanel, TPlatformLibraryPanel,
                                                TPlatformLibraryRow, TPlatformLibraryPanelEvents> {
 public:
  TFakeLibraryPanel(TFakePlatform& Platform, TPlatformLibraryPanelEvents& Events);

  // TPlatformLibraryPanel
  void SetFilter(const std::string& Text) override { FFilter = Text; }
  void SetProgress(int Done, int Total) override;

  // What the panel shows.
  const std::string& Filter() const { return FFilter; }
  int ProgressDone() const { return FDone; }
  int ProgressTotal() const { return FTotal; }

  // The reader's actions.
  void TypeFilter(const std::string& Text);
  void PressEnter();
  void PressDelete();
  void DoubleClick(int Row);
  void PressLocate();
  void PressAddFolder();
  void PressCancel();
  void PressEscape();

 private:
  std::string FFilter;
  int FDone = -1, FTotal = 0;
};
