#include "platform/FakeLibraryPanel.h"

#include "platform/FakePlatform.h"

TFakeLibraryPanel::TFakeLibraryPanel(TFakePlatform& Platform, TPlatformLibraryPanelEvents& Events)
    : FPlatform(Platform), FEvents(Events) {
  FPlatform.FLibraryPanel = this;
}

TFakeLibraryPanel::~TFakeLibraryPanel() {
  if (FPlatform.FLibraryPanel == this) FPlatform.FLibraryPanel = nullptr;
}

void TFakeLibraryPanel::SetRows(const std::vector<TPlatformLibraryRow>& Rows, int Current) {
  FRows = Rows;
  FCurrent = Current >= 0 && Current < static_cast<int>(Rows.size()) ? Current : -1;
}

void TFakeLibraryPanel::SetProgress(int Done, int Total) {
  FDone = Done;
  FTotal = Total;
}

std::string TFakeLibraryPanel::Cell(int Row, const std::string& Column) const {
  if (Row < 0 || Row >= static_cast<int>(FRows.size())) return {};
  for (size_t i = 0; i < FColumns.size(); ++i) {
    if (FColumns[i] == Column && i < FRows[Row].Cells.size()) return FRows[Row].Cells[i];
  }
  return {};
}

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

void TFakeLibraryPanel::PressCancel() {
  if (FDone >= 0) FEvents.ScanCancelled();
}

void TFakeLibraryPanel::PressEscape() {
  FEvents.PanelCloseRequested();
}
