// Bookmarks, memos and highlights of the open book (src/marks, kept in the library's store): the
// 책갈피·메모 button and Ctrl+B set or take away the bookmark of the page read, Ctrl+M writes a
// memo on it, a small ribbon hangs over the top of a bookmarked page, and the bookmarks panel
// (Ctrl+Shift+B) lists the book's bookmarks, memos and highlights to open, re-word or delete, and
// exports them as one Markdown file.
//
// Marks live in the library: without it (it could not be opened) the reader says so once and
// reads on. Every change is one transaction of the store; the list is read again after it.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "BookPlace.h"
#include "LibraryStore.h"
#include "MainForm.h"
#include "MarkExport.h"
#include "MarkList.h"
#include "OrbDIBButton.h"
#include "OrbDIBFormSkin.h"
#include "OrbDIBPaintControl.h"
#include "OrbPixel.h"
#include "ReadingHistory.h"
#include "TovaFont.h"
#include "TovaText.h"

namespace {

// The ribbon: a strip of cloth a little darker and redder than the frame, with a lighter fold
// along its left edge and a notch cut into its end.
constexpr TColor kRibbonCloth = 0x00243C96;  // 0x00BBGGRR: a deep brownish red
constexpr int kRibbonWidth = 14;
constexpr int kRibbonNotch = 5;

uint32_t Blend(uint32_t Under, uint32_t Over, int Alpha256) {
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = static_cast<int>((Under >> shift) & 0xFF),
              b = static_cast<int>((Over >> shift) & 0xFF);
    out |= static_cast<uint32_t>(a + (b - a) * Alpha256 / 256) << shift;
  }
  return out;
}

}  // namespace

bool TMainForm::MarksReadyOnPage() {
  if (FViewState != 1 || FCurrentPage < 0 || FCurrentPage >= PageCount()) return false;
  // The open book's entry was taken out of the library meanwhile: it comes back with this mark.
  if (FLibrary && FLibraryBookId == 0 && !FFileName.empty()) RecordInLibrary();
  if (FLibrary && FLibraryBookId != 0) {
    if (!FMarkList) LoadMarks();
    return true;
  }
  if (!FMarksWarned) {
    FMarksWarned = true;
    ShowMessage(MsgMarksNeedLibrary());
  }
  return false;
}

void TMainForm::ForgetMarks() {
  if (FMarkList) FMarkList->Clear();
}

void TMainForm::LoadMarks() {
  if (!FMarkList) FMarkList = std::make_unique<TMarkList>();
  FMarkList->Clear();
  if (FLibrary && FLibraryBookId != 0 && FText && FViewState == 1) {
    try {
      FMarkList->Load(*FLibrary, FLibraryBookId, *FText);
    } catch (const ELibraryError& error) {
      ReportToStderr("library: " + std::string(error.what()));
    }
  }
  FMarkList->AssignPages(Pages());
  UpdateTagButton();
  RefreshMarksPanel();
  if (dibBookSheet) dibBookSheet->Invalidate();
}

void TMainForm::MarksRelaidOut() {
  if (!FMarkList) return;
  FMarkList->AssignPages(Pages());
  UpdateTagButton();
  if (FMarksPanel && FMarksPanel->Visible()) RefreshMarksPanel(FMarksPanel->CurrentRow());
}

bool TMainForm::PageHasRibbon(int32_t Page) const {
  return FMarkList && FMarkList->RibbonOn(Page);
}

void TMainForm::UpdateTagButton() {
  if (!dibTag) return;
  dibTag->SetEnabled(FViewState == 1);
}

int64_t TMainForm::PlaceOfPage(int32_t Page) const {
  const TPageEntry& e = Pages()[static_cast<size_t>(Page)];
  return PlaceOf(*FText, TTextAnchor{e.ParagraphIndex, e.Text});
}

// A new mark of this book at the start of Page, with the text there and the time now.
TLibraryBookmark TMainForm::NewBookmarkOn(int32_t Page, bool Ribbon) const {
  TLibraryBookmark mark;
  mark.BookId = FLibraryBookId;
  mark.Ribbon = Ribbon;
  mark.Place = PlaceOfPage(Page);
  mark.Excerpt = ExcerptAt(*FText, mark.Place);
  mark.Created = mark.Modified = TLibraryStore::Now();
  return mark;
}

void TMainForm::ToggleBookmark() {
  if (!MarksReadyOnPage()) return;
  const int32_t page = FCurrentPage;
  // The bookmarks of the view: in two-page mode either page's.
  std::vector<int64_t> ribbons = FMarkList->BookmarksOn(page);
  if (FPageMode == 2 && page + 1 < PageCount()) {
    const std::vector<int64_t> right = FMarkList->BookmarksOn(page + 1);
    ribbons.insert(ribbons.end(), right.begin(), right.end());
  }
  try {
    if (!ribbons.empty()) {
      // Taken away; a memo written on it stays, as a memo without the ribbon.
      for (const int64_t id : ribbons) {
        const auto mark = FLibrary->FindBookmark(id);
        if (mark && !mark->Memo.empty())
          FLibrary->SetBookmarkRibbon(id, false, TLibraryStore::Now());
        else
          FLibrary->RemoveBookmark(id);
      }
    } else {
      // A memo alone on this page takes the ribbon rather than a second mark being made.
      const std::vector<int64_t> memos = FMarkList->BookmarksOn(page, /*Memos=*/true);
      if (!memos.empty())
        FLibrary->SetBookmarkRibbon(memos.front(), true, TLibraryStore::Now());
      else
        FLibrary->AddBookmark(NewBookmarkOn(page, /*Ribbon=*/true));
    }
  } catch (const ELibraryError& error) {
    ReportToStderr("library: " + std::string(error.what()));
    ShowMessage(MsgMarkNotKept());
  }
  LoadMarks();
}

void TMainForm::WriteMemo() {
  if (!MarksReadyOnPage()) return;
  const int32_t page = FCurrentPage;
  // The page's bookmark takes the memo; else the memo already on the page; else a new one.
  std::vector<int64_t> ids = FMarkList->BookmarksOn(page);
  if (ids.empty()) ids = FMarkList->BookmarksOn(page, /*Memos=*/true);
  std::optional<TLibraryBookmark> mark;
  if (!ids.empty()) mark = FLibrary->FindBookmark(ids.front());
  std::string text = mark ? mark->Memo : std::string();
  if (!FPlatform.EditMemo(MemoCaption, MemoPrompt, text)) return;
  EditMemoOf(mark ? &*mark : nullptr, text, page);
}

void TMainForm::EditMemoOf(const TLibraryBookmark* Mark, const std::string& Text, int32_t Page) {
  const bool blank = Text.find_first_not_of(" \t\r\n") == std::string::npos;
  try {
    if (Mark) {
      if (blank && !Mark->Ribbon)
        FLibrary->RemoveBookmark(Mark->Id);  // a memo alone, emptied: nothing is left of it
      else
        FLibrary->SetBookmarkMemo(Mark->Id, blank ? std::string() : Text, TLibraryStore::Now());
    } else if (!blank && Page >= 0) {
      TLibraryBookmark memo = NewBookmarkOn(Page, /*Ribbon=*/false);
      memo.Memo = Text;
      FLibrary->AddBookmark(memo);
    }
  } catch (const ELibraryError& error) {
    ReportToStderr("library: " + std::string(error.what()));
    ShowMessage(MsgMarkNotKept());
  }
  LoadMarks();
}

void TMainForm::DrawRibbon(int32_t Page, const TPageRect& R) {
  if (!PageHasRibbon(Page)) return;
  TOrbDIB32& dib = Buffer();
  const int sheetLeft = dibBookSheet->Left(), sheetTop = dibBookSheet->Top();
  // It hangs from the page area's top edge at the page's right, in the margin above the text.
  const int x0 = sheetLeft + R.Left + R.Width - kRibbonWidth - 6;
  const int length = std::clamp(R.Top - 4, 18, 48);
  const uint32_t cloth = RGBToPixel(kRibbonCloth);
  const uint32_t fold = RGBToPixel(MixColour(kRibbonCloth, 0x00FFFFFF, 30));
  const uint32_t edge = RGBToPixel(MixColour(kRibbonCloth, 0, 35));
  const uint32_t stitch = RGBToPixel(MixColour(kRibbonCloth, kFrameBrown, 50));
  for (int r = 0; r < length; ++r) {
    const int y = sheetTop + r;
    if (y < 0 || y >= dib.Height()) continue;
    uint32_t* row = dib.ScanLine(y);
    // The notch: a V cut upwards into the ribbon's last rows, its sides drawn half-covered.
    const int intoNotch = r - (length - kRibbonNotch);
    for (int c = 0; c < kRibbonWidth; ++c) {
      const int x = x0 + c;
      if (x < 0 || x >= dib.Width()) continue;
      uint32_t colour = c == 0 ? edge : c == 1 ? fold : c == kRibbonWidth - 1 ? edge : cloth;
      // A stitched line a little inside each edge.
      if ((c == 3 || c == kRibbonWidth - 4) && r % 4 < 2 && intoNotch < -2) colour = stitch;
      int alpha = 256;
      if (intoNotch >= 0) {
        // Distance from the centre line decides how far the V cuts in at this row.
        const int fromCentre = std::abs(2 * c + 1 - kRibbonWidth);                 // in half pixels
        const int cut = (kRibbonNotch - intoNotch) * kRibbonWidth / kRibbonNotch;  // half pixels
        if (fromCentre < kRibbonWidth - cut - 1) continue;                         // cut away
        if (fromCentre < kRibbonWidth - cut + 1) alpha = 128;                      // its edge
      }
      row[x] = Blend(row[x], colour, alpha);
    }
    // A faint shadow on the page to its right.
    const int sx = x0 + kRibbonWidth;
    if (sx >= 0 && sx < dib.Width() && intoNotch < 0) row[sx] = Blend(row[sx], 0xFF000000u, 40);
  }
}

// The panel.

void TMainForm::PlaceMarksPanel() {
  if (FMarksPanel) FMarksPanel->SetBounds(PanelArea());
}

bool TMainForm::MarksPanelOpen() const {
  return FMarksPanel && FMarksPanel->Visible();
}

void TMainForm::OpenMarksPanel() {
  if (FViewState != 1) return;
  // The list names pages.
  FinishLayout();
  if (!FMarksPanel) {
    FMarksEvents = std::make_unique<TMarksEvents>(*this);
    FMarksPanel = FPlatform.CreateMarksPanel(*FWindow, *FMarksEvents);
    FMarksPanel->SetColumns(TMarkList::ColumnTitles());
  }
  if (FMarksPanel->Visible()) {
    FMarksPanel->SetVisible(false);
    return;
  }
  FMarksPanel->SetStyle(PanelStyle());
  PlaceMarksPanel();
  // The row of the first item on the page read or after it.
  int current = -1;
  if (FMarkList) {
    for (size_t i = 0; i < FMarkList->Items().size(); ++i)
      if (FMarkList->Items()[i].Found && FMarkList->Items()[i].Page >= FCurrentPage) {
        current = static_cast<int>(i);
        break;
      }
  }
  RefreshMarksPanel(current);
  FMarksPanel->SetVisible(true);
}

void TMainForm::CloseMarksPanel() {
  if (FMarksPanel) FMarksPanel->SetVisible(false);
}

void TMainForm::RefreshMarksPanel(int Current) {
  if (!FMarksPanel) return;
  std::vector<TPlatformMarkRow> rows;
  if (FMarkList) {
    for (size_t i = 0; i < FMarkList->Items().size(); ++i) {
      const TMarkItem& item = FMarkList->Items()[i];
      TPlatformMarkRow row;
      row.Cells = FMarkList->Cells(i);
      row.Missing = !item.Found;
      row.HasSwatch = item.Kind == TMarkKind::Highlight;
      row.Swatch = HighlightSwatch(item.Colour);
      rows.push_back(std::move(row));
    }
  }
  if (Current >= static_cast<int>(rows.size())) Current = static_cast<int>(rows.size()) - 1;
  if (Current < 0 && !rows.empty()) Current = 0;
  FMarksPanel->SetRows(rows, Current);
  if (!FLibrary || FLibraryBookId == 0 || !FMarkList) {
    FMarksPanel->SetStatus(MsgMarksNeedLibrary());
    return;
  }
  int bookmarks = 0, memos = 0, highlights = 0, missing = 0;
  for (const TMarkItem& item : FMarkList->Items()) {
    bookmarks += item.Kind == TMarkKind::Bookmark;
    memos += item.Kind == TMarkKind::Memo;
    highlights += item.Kind == TMarkKind::Highlight;
    missing += !item.Found;
  }
  std::string status = "책갈피 " + std::to_string(bookmarks) + "개, 메모 " + std::to_string(memos) +
                       "개, 형광펜 " + std::to_string(highlights) + "개";
  if (missing) status += " (" + std::to_string(missing) + "개는 " + TMarkList::NotFoundText + ")";
  FMarksPanel->SetStatus(status);
}

const TMarkItem* TMainForm::MarkAtRow(int Row) const {
  if (!FMarkList || Row < 0 || Row >= static_cast<int>(FMarkList->Items().size())) return nullptr;
  return &FMarkList->Items()[static_cast<size_t>(Row)];
}

void TMainForm::MarkActivated(int Row) {
  const TMarkItem* item = MarkAtRow(Row);
  if (!item) return;
  if (!item->Found) {
    FMarksPanel->SetStatus(
        "이 항목의 위치를 찾을 수 없습니다. 책 파일이 바뀌었습니다. 메모는 그대로 "
        "남아 있습니다.");
    return;
  }
  CloseMarksPanel();
  if (item->Page >= 0) GoToPage(item->Page - item->Page % std::max<int>(FPageMode, 1));
  // The place is read from here on: keep it through later relayouts.
  HoldAnchor();
  ScheduleSave();
}

void TMainForm::MarkMemoEdited(int Row) {
  const TMarkItem* found = MarkAtRow(Row);
  if (!found || !FLibrary) return;
  const TMarkItem item = *found;
  std::string text = item.Memo;
  if (!FPlatform.EditMemo(MemoCaption, MemoPrompt, text)) return;
  if (item.Kind == TMarkKind::Highlight) {
    try {
      FLibrary->SetHighlightMemo(item.Id, text, TLibraryStore::Now());
      LoadHighlights();
    } catch (const ELibraryError& error) {
      ReportToStderr("library: " + std::string(error.what()));
      ShowMessage(MsgMarkNotKept());
    }
    LoadMarks();
  } else {
    const std::optional<TLibraryBookmark> mark = FLibrary->FindBookmark(item.Id);
    if (mark) EditMemoOf(&*mark, text, -1);
  }
  if (FMarksPanel)
    RefreshMarksPanel(
        FMarkList->IndexOf(item.Kind, item.Id) >= 0 ? FMarkList->IndexOf(item.Kind, item.Id) : Row);
}

void TMainForm::MarkRemoved(int Row) {
  const TMarkItem* found = MarkAtRow(Row);
  if (!found || !FLibrary) return;
  const TMarkItem item = *found;
  try {
    if (item.Kind == TMarkKind::Highlight) {
      FLibrary->RemoveHighlight(item.Id);
      LoadHighlights();
    } else
      FLibrary->RemoveBookmark(item.Id);
  } catch (const ELibraryError& error) {
    ReportToStderr("library: " + std::string(error.what()));
    ShowMessage(MsgMarkNotKept());
  }
  LoadMarks();
  RefreshMarksPanel(Row);
}

void TMainForm::MarksExportRequested() {
  if (!FMarkList || FFileName.empty()) return;
  // Offered beside the book, under its title.
  const size_t slash = FFileName.find_last_of('/');
  const std::string folder =
      slash == std::string::npos ? std::string() : FFileName.substr(0, slash + 1);
  const std::string title = LibraryTitleOf(FFileName);
  std::string path = folder + ExportFileName(title);
  if (!FPlatform.ChooseSaveFile(ExportCaption, "Markdown (*.md)|*.md|모든 파일 (*.*)|*.*", path))
    return;
  const std::string text = MarksToMarkdown(title, FMarkList->Items(), TLibraryStore::Now());
  std::string error;
  if (!WriteExportFile(path, text, error)) {
    ReportToStderr(path + ": " + error);
    ShowMessage(MsgExportFailed(path));
    return;
  }
  if (FMarksPanel) FMarksPanel->SetStatus("\"" + path + "\" 파일로 내보냈습니다.");
}

// Writes Text to a new file beside Path and renames it over Path, so a failure midway leaves
// what was there.
bool TMainForm::WriteExportFile(const std::string& Path, const std::string& Text,
                                std::string& Error) {
  const std::string temp = Path + ".part";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Error = std::strerror(errno);
    return false;
  }
  size_t done = 0;
  while (done < Text.size()) {
    const ssize_t n = ::write(fd, Text.data() + done, Text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Error = std::strerror(errno);
      ::close(fd);
      ::unlink(temp.c_str());
      return false;
    }
    done += static_cast<size_t>(n);
  }
  const bool synced = ::fsync(fd) == 0;
  const int syncError = errno;
  if (::close(fd) != 0 || !synced) {
    Error = std::strerror(synced ? errno : syncError);
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), Path.c_str()) != 0) {
    Error = std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}
