/*
 * Fake library panel whose Press and Type methods turn a test's actions into the core's panel
 * events, acting on the current row where one is chosen.
 */
#include "platform/FakeLibraryPanel.h"

#include "platform/FakePlatform.h"

TFakeLibraryPanel::TFakeLibraryPanel(TFakePlatform& Platform, TPlatformLibraryPanelEvents& Events)
    : TFakeRowsPanel(Platform.FLibraryPanel, Events) {
  Register(this);
}

void TFakeLibraryPanel::SetProgress(int Done, int Total) {
  FDone = Done;
  FTotal = Total;
}

// Unlike SetFilter, which the core calls, this also reports the change.
void TFakeLibraryPanel::TypeFilter(const std::string& Text) {
  FFilter = Text;
  FEvents.FilterChanged(Text);
}

void TFakeLibraryPanel::PressEnter() {
  if (FCurrent >= 0) FEvents.RowActivated(FCurrent);
}

void TFakeLibraryPanel::PressDelete() {
  if (FCurrent >= 0) FEvents.RowRemoved(FCurrent);
}

void TFakeLibraryPanel::DoubleClick(int Row) {
  FCurrent = Row;
  FEvents.RowActivated(Row);
}

void TFakeLibraryPanel::PressLocate() {
  // As the real panel: the button acts only on a book whose file is missing.
  if (FCurrent >= 0 && FCurrent < static_cast<int>(FRows.size()) && FRows[FCurrent].Missing)
    FEvents.RowLocate(FCurrent);
}

void TFakeLibraryPanel::PressAddFolder() {
  FEvents.AddFolderRequested();
}

// Reported only after SetProgress has given a Done of 0 or more; FDone starts at -1.
void TFakeLibraryPanel::PressCancel() {
  if (FDone >= 0) FEvents.ScanCancelled();
}

void TFakeLibraryPanel::PressEscape() {
  FEvents.PanelCloseRequested();
}
