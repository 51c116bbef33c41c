// The bookmarks panel: the open book's bookmarks, memos and highlights over the page area, with
// the buttons that act on them.
//
// The panel shows the rows the core gives it and reports what the reader does; what a row says
// and what an action means are the core's (the marks' list model). Rows are numbered as the core
// last gave them.
#pragma once

#include <string>
#include <vector>

#include "platform/PlatformPanel.h"
#include "platform/PlatformTypes.h"

// One row as shown: cells in column order, UTF-8, plain text (never read as markup).
struct TPlatformMarkRow {
  std::vector<std::string> Cells;
  bool Missing = false;    // its place no longer fits the book: dimmed, cannot be opened
  bool HasSwatch = false;  // a highlight: Swatch is its colour, shown beside the first cell
  TColor Swatch = 0;
};

// What the reader did in the panel. Row is an index into the rows last given.
class TPlatformMarksPanelEvents {
 public:
  virtual ~TPlatformMarksPanelEvents() = default;
  virtual void MarkActivated(int Row) {}   // Enter, a double click or "열기"
  virtual void MarkMemoEdited(int Row) {}  // "메모 고치기"
  virtual void MarkRemoved(int Row) {}     // Delete or "지우기"
  virtual void MarksExportRequested() {}   // "내보내기"
  virtual void MarksCloseRequested() {}    // Esc or the close button
};

using TPlatformMarksPanel = TPlatformRowsPanel<TPlatformMarkRow>;
