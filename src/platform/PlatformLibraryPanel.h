// The library panel: the list of the reader's books over the page area, with a filter field, the
// progress of a folder scan and the buttons that act on the list.
//
// The panel only shows what the core gives it and reports what the reader does; which books are
// listed, in what order, how their cells read and what an action means are the core's (the
// library's list model). Rows are numbered as the core last gave them.
#pragma once

#include <string>
#include <vector>

#include "platform/PlatformTypes.h"

// One row as shown: cells in column order, UTF-8, written by the core.
struct TPlatformLibraryRow {
  std::vector<std::string> Cells;
  bool Missing = false;  // the book's file is gone: the row is dimmed and can be located again
};

// How the panel matches the skin: the page's colours and the reader's font.
struct TPlatformPanelStyle {
  TColor Page = 0;     // background of the list and the field, as the book page is
  TColor Text = 0;     // text on it
  TColor Accent = 0;   // the selected row, the progress bar, the frame
  TColor Dimmed = 0;   // rows whose file is missing
  std::string Family;  // font family of the list (a face the reader draws books with)
  int Points = 10;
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

class TPlatformLibraryPanel {
 public:
  virtual ~TPlatformLibraryPanel() = default;
  // Where the panel lies, in the main window's client pixels.
  virtual void SetBounds(const TRect& Area) = 0;
  virtual void SetStyle(const TPlatformPanelStyle& Style) = 0;
  virtual void SetColumns(const std::vector<std::string>& Titles) = 0;
  // The rows, and the one to select (-1: none).
  virtual void SetRows(const std::vector<TPlatformLibraryRow>& Rows, int Current) = 0;
  virtual int CurrentRow() const = 0;
  // The filter field's text (the panel reports the reader's own changes as FilterChanged).
  virtual void SetFilter(const std::string& Text) = 0;
  // The line under the list (counts, what the scan is doing).
  virtual void SetStatus(const std::string& Text) = 0;
  // A scan's progress: Done of Total, Total 0 while it is not known (a busy bar); Done < 0 hides
  // the bar and the cancel button.
  virtual void SetProgress(int Done, int Total) = 0;
  // Shows the panel with the keyboard in its filter field, or hides it.
  virtual void SetVisible(bool Visible) = 0;
  virtual bool Visible() const = 0;
};
