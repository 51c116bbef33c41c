// The library panel: the list of the reader's books over the page area, with a filter field, the
// progress of a folder scan and the buttons that act on the list.
//
// The panel only shows what the core gives it and reports what the reader does; which books are
// listed, in what order, how their cells read and what an action means are the core's (the
// library's list model). Rows are numbered as the core last gave them.
#pragma once

#include <string>
#include <vector>

#include "platform/PlatformPanel.h"
#include "platform/PlatformTypes.h"

// One row as shown: cells in column order, UTF-8, written by the core.
struct TPlatformLibraryRow {
  std::vector<std::string> Cells;
  bool Missing = false;  // the book's file is gone: the row is dimmed and can be located again
};

// What the reader did in the panel. Row is an index into the rows last given.
class TPlatformLibraryPanelEvents {
 public:
  virtual ~TPlatformLibraryPanelEvents() = default;
  virtual void FilterChanged(const std::string& Text) {}
  virtual void RowActivated(int Row) {}  // Enter or a double click
  virtual void RowRemoved(int Row) {}    // Delete or "목록에서 빼기"
  virtual void RowLocate(int Row) {}     // "다른 위치에서 찾기"
  virtual void AddFolderRequested() {}   // "폴더 추가"
  virtual void ScanCancelled() {}        // the scan's cancel button
  virtual void PanelCloseRequested() {}  // Esc or the close button
};

class TPlatformLibraryPanel : public TPlatformRowsPanel<TPlatformLibraryRow> {
 public:
  // The filter field's text (the panel reports the reader's own changes as FilterChanged).
  virtual void SetFilter(const std::string& Text) = 0;
  // A scan's progress: Done of Total, Total 0 while it is not known (a busy bar); Done < 0 hides
  // the bar and the cancel button.
  virtual void SetProgress(int Done, int Total) = 0;
};
