// The library: the store of every book the reader has opened (src/library), kept up to date as
// books open and pages turn, and its panel (the 서재 button): the list, its filter, opening a book
// at its place, removing an entry, locating a missing book, and adding a folder of books.
//
// The store is a help, never a condition: when it cannot be opened or written, the system's text
// goes to standard error and reading goes on as before.
#include <stdlib.h>

#include <ctime>

#include "AppPaths.h"
#include "FolderScan.h"
#include "LibraryList.h"
#include "LibraryStore.h"
#include "MainForm.h"
#include "OpenTovaDialog.h"
#include "OrbDIBButton.h"
#include "OrbDIBFormSkin.h"
#include "OrbDIBPaintControl.h"
#include "TovaFont.h"

// Keeps the open book's library entry current and runs the library panel. OpenLibrary sets
// FLibrary only when the store opens, is created or is recovered, and the methods that use the
// store check FLibrary first and send store exceptions to standard error, so reading goes on.
// RecordInLibrary sets FLibraryBookId, which progress, removal and the panel's selection are keyed
// on. The panel's rows come from FLibraryList, rebuilt from the store by RefreshLibraryPanel and
// indexed by row in the activate, remove and locate handlers. Adding a folder runs as timer steps
// through FScan, which is non-null only while a scan is under way.
void TMainForm::OpenLibrary() {
  // With history saving off or no state kept, FLibrary stays null and FLibraryError stays unset.
  if (!FSaveHistory || FNoState) return;
  const std::string path = LibraryPath();
  if (path.empty()) {
    FLibraryError = "no folder for library.sqlite3";
    ReportToStderr("library: " + FLibraryError);
    return;
  }
  // The store moves into FLibrary only when it opens; on TooNew or Failed it is destroyed when the
  // function returns, after its Error() has been read.
  auto store = std::make_unique<TLibraryStore>();
  const TLibraryStore::TOpenResult result = store->Open(path);
  switch (result) {
    case TLibraryStore::TOpenResult::Opened:
    case TLibraryStore::TOpenResult::Created:
      FLibrary = std::move(store);
      break;
    case TLibraryStore::TOpenResult::Recovered:
      // Error() is read before the move, which leaves store null; BrokenPath is then read through
      // FLibrary.
      ReportToStderr(path + ": " + store->Error());
      FLibrary = std::move(store);
      ShowMessage(MsgLibraryRecovered(FLibrary->BrokenPath()));
      break;
    case TLibraryStore::TOpenResult::TooNew:
    case TLibraryStore::TOpenResult::Failed:
      FLibraryError = path + ": " + store->Error();
      ReportToStderr(FLibraryError);
      break;
  }
}

void TMainForm::RecordInLibrary() {
  // Cleared first, so a file that cannot be fingerprinted or a store error leaves the book with id
  // 0.
  FLibraryBookId = 0;
  if (!FLibrary || FFileName.empty()) return;
  TBookFingerprint print;
  if (TBookFingerprint::OfFile(FFileName, print) != 0) return;
  try {
    FLibraryBookId =
        FLibrary->RecordOpened(FFileName, print, PageCount(), ReadPercent(), TLibraryStore::Now());
  } catch (const ELibraryError& error) {
    ReportToStderr("library: " + std::string(error.what()));
  }
  // An open panel is rebuilt with this book's row selected.
  if (FLibraryPanel && FLibraryPanel->Visible()) RefreshLibraryPanel(FLibraryBookId);
}

// Looks the book up without recording it; 0 when there is no store, no file, no entry or an error.
int64_t TMainForm::LibraryIdByPath() const {
  if (!FLibrary || FFileName.empty()) return 0;
  try {
    if (const std::optional<TLibraryBook> book = FLibrary->FindByPath(FFileName)) return book->Id;
  } catch (const ELibraryError& error) {
    ReportToStderr("library: " + std::string(error.what()));
  }
  return 0;
}

void TMainForm::RecordLibraryProgress() {
  // The share read follows once the whole book is laid out.
  if (!FLibrary || FLibraryBookId == 0 || !FLayout.Complete()) return;
  try {
    FLibrary->RecordProgress(FLibraryBookId, PageCount(), ReadPercent(), TLibraryStore::Now());
  } catch (const ELibraryError& error) {
    ReportToStderr("library: " + std::string(error.what()));
  }
}

void TMainForm::PlaceLibraryPanel() {
  if (FLibraryPanel) FLibraryPanel->SetBounds(PanelArea());
}

void TMainForm::dibBookListClick() {
  // The panel and its list are made on the first click and kept after it.
  if (!FLibraryPanel) {
    FLibraryPanel = FPlatform.CreateLibraryPanel(*FWindow, *this);
    FLibraryList = std::make_unique<TLibraryList>();
    FLibraryPanel->SetColumns(TLibraryList::ColumnTitles());
  }
  // The button toggles: a second click hides the panel.
  if (FLibraryPanel->Visible()) {
    FLibraryPanel->SetVisible(false);
    return;
  }
  // One panel over the page at a time.
  if (FSettingsPanel && FSettingsPanel->Visible()) FSettingsPanel->SetVisible(false);
  FLibraryPanel->SetStyle(PanelStyle());
  PlaceLibraryPanel();
  RefreshLibraryPanel(FLibraryBookId);
  FLibraryPanel->SetVisible(true);
}

TPlatformPanelStyle TMainForm::PanelStyle() const {
  // The page's colours and the text's, as the reader has chosen them.
  const TColor page = DIBForm->Color();
  // Without a text font the text colour is 0.
  const TColor text = FTextFont ? FTextFont->Color() : 0;
  return TPlatformPanelStyle{page, text, kFrameBrown, MixColour(page, text, 45), "NanumGothic", 10};
}

TRect TMainForm::PanelArea() const {
  // The panel sits 8 pixels inside the sheet on each side, and its size never drops below 1: a
  // sheet 10 wide gives 10 - 16 = -6, so the width is 1.
  const int inset = 8;
  return TRect::FromBounds(dibBookSheet->Left() + inset, dibBookSheet->Top() + inset,
                           std::max(dibBookSheet->Width() - 2 * inset, 1),
                           std::max(dibBookSheet->Height() - 2 * inset, 1));
}

void TMainForm::RefreshLibraryPanel(int64_t SelectId) {
  if (!FLibraryPanel || !FLibraryList) return;
  // No store: the list and the rows are emptied and nothing is selected.
  if (!FLibrary) {
    FLibraryList->SetBooks({});
    FLibraryPanel->SetRows({}, -1);
    FLibraryPanel->SetStatus(
        "서재 파일을 열 수 없어 서재를 쓸 수 없습니다. 책은 그대로 읽을 수 "
        "있습니다.");
    return;
  }
  try {
    FLibraryList->SetBooks(FLibrary->Books());
  } catch (const ELibraryError& error) {
    ReportToStderr("library: " + std::string(error.what()));
    FLibraryPanel->SetStatus("서재를 읽는 중에 오류가 났습니다.");
    return;
  }
  std::vector<TPlatformLibraryRow> rows;
  for (const TLibraryRow& row : FLibraryList->Rows()) rows.push_back({row.Cells, row.Missing});
  // When SelectId is 0 or its book is filtered out, the first row is selected; with no rows it
  // stays -1.
  int current = SelectId ? FLibraryList->RowOf(SelectId) : -1;
  if (current < 0 && !rows.empty()) current = 0;
  FLibraryPanel->SetRows(rows, current);
  // While a scan runs, ScanStep owns the status line.
  if (!FScan) {
    // The count is of all books; when the filter hides some, the number of matching rows follows.
    FLibraryPanel->SetStatus("책 " + std::to_string(FLibraryList->BookCount()) + "권" +
                             (rows.size() != FLibraryList->BookCount()
                                  ? " 가운데 " + std::to_string(rows.size()) + "권이 맞습니다."
                                  : ""));
  }
}

void TMainForm::FilterChanged(const std::string& Text) {
  if (!FLibraryList) return;
  FLibraryList->SetFilter(Text);
  RefreshLibraryPanel(FLibraryBookId);
}

void TMainForm::RowActivated(int Row) {
  if (!FLibraryList || Row < 0 || Row >= static_cast<int>(FLibraryList->Rows().size())) return;
  // A copy, so the path given to OpenBook does not refer into the list's rows.
  const TLibraryRow row = FLibraryList->Rows()[Row];
  if (row.Missing) {
    FLibraryPanel->SetStatus(
        "파일을 찾을 수 없습니다. \"다른 위치에서 찾기\"로 찾거나 목록에서 "
        "빼세요.");
    return;
  }
  FLibraryPanel->SetVisible(false);
  // The history brings the book back at its place.
  Guarded([&] { OpenBook(row.Path); });
}

void TMainForm::RowRemoved(int Row) {
  if (!FLibrary || !FLibraryList || Row < 0 || Row >= static_cast<int>(FLibraryList->Rows().size()))
    return;
  // The selection goes to the next row, else the previous one, else 0; for example, removing the
  // last of three rows selects the second.
  const int64_t id = FLibraryList->Rows()[Row].Id;
  // The row after it keeps the selection where the removed one was.
  const int64_t next = Row + 1 < static_cast<int>(FLibraryList->Rows().size())
                           ? FLibraryList->Rows()[Row + 1].Id
                           : (Row > 0 ? FLibraryList->Rows()[Row - 1].Id : 0);
  try {
    FLibrary->Remove(id);
  } catch (const ELibraryError& error) {
    ReportToStderr("library: " + std::string(error.what()));
  }
  // Clearing the open book's id makes LoadMarks read no marks for it.
  if (id == FLibraryBookId) {
    // Its bookmarks went with it.
    FLibraryBookId = 0;
    LoadMarks();
  }
  RefreshLibraryPanel(next);
}

void TMainForm::RowLocate(int Row) {
  if (!FLibrary || !FLibraryList || Row < 0 || Row >= static_cast<int>(FLibraryList->Rows().size()))
    return;
  const TLibraryRow row = FLibraryList->Rows()[Row];
  if (!OpenDialog->Execute()) return;
  // realpath gives an absolute path in a malloc'd buffer, freed below; it is null when the path
  // cannot be resolved.
  char* real = ::realpath(OpenDialog->FileName().c_str(), nullptr);
  if (!real) return;
  const std::string path = real;
  ::free(real);
  TBookFingerprint print;
  if (TBookFingerprint::OfFile(path, print) != 0) {
    FLibraryPanel->SetStatus("고른 파일을 읽을 수 없습니다.");
    return;
  }
  bool moved = false;
  try {
    // Relocate returns false when the file is already another book's entry; the status below then
    // says so.
    moved = FLibrary->Relocate(row.Id, path, print);
  } catch (const ELibraryError& error) {
    ReportToStderr("library: " + std::string(error.what()));
  }
  RefreshLibraryPanel(row.Id);
  if (!moved) FLibraryPanel->SetStatus("그 파일은 이미 서재에 있는 다른 책입니다.");
}

void TMainForm::AddFolderRequested() {
  // Only one scan at a time, and only with a store.
  if (!FLibrary || FScan) return;
  std::string folder;
  if (!FPlatform.ChooseFolder("폴더 추가", folder)) return;
  FScan = std::make_unique<TFolderScan>(folder);
  FScanAdded = 0;
  FLibraryPanel->SetProgress(0, 0);
  FLibraryPanel->SetStatus("폴더에서 책을 찾는 중입니다...");
  // A zero timer lets the event loop run between steps, so the panel stays responsive.
  FWindow->StartTimer(0, [this] { ScanStep(); });
}

void TMainForm::ScanStep() {
  if (!FScan) return;  // cancelled meanwhile
  std::vector<TLibraryStore::TFoundBook> found;
  // Step returns whether more remains; books found in this step are added as unread and FScanAdded
  // counts what AddUnread reports.
  const bool more = FScan->Step(ScanStepEntries, found);
  if (!found.empty()) {
    try {
      FScanAdded += FLibrary->AddUnread(found, TLibraryStore::Now());
    } catch (const ELibraryError& error) {
      ReportToStderr("library: " + std::string(error.what()));
    }
  }
  if (!more) {
    EndScan(false);
    return;
  }
  FLibraryPanel->SetStatus("폴더 " + std::to_string(FScan->Folders()) + "개를 살펴 책 " +
                           std::to_string(FScan->Books()) + "권을 찾았습니다...");
  FWindow->StartTimer(0, [this] { ScanStep(); });
}

void TMainForm::EndScan(bool Cancelled) {
  if (!FScan) return;
  // Reset first, so a pending ScanStep returns at once, and RefreshLibraryPanel, seeing no scan,
  // writes its count before the summary replaces it.
  FScan.reset();
  FLibraryPanel->SetProgress(-1, 0);
  RefreshLibraryPanel(FLibraryBookId);
  FLibraryPanel->SetStatus((Cancelled ? "폴더 추가를 멈추었습니다. " : "폴더 추가를 마쳤습니다. ") +
                           std::string("새 책 ") + std::to_string(FScanAdded) + "권을 더했습니다.");
}

void TMainForm::ScanCancelled() {
  // A second call does nothing, since FScan is already null.
  EndScan(true);
}

void TMainForm::PanelCloseRequested() {
  if (FLibraryPanel) FLibraryPanel->SetVisible(false);
}
