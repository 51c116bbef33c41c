// What every panel over the page area shares (library, search, bookmarks, settings): it lies in a
// rectangle of the main window, takes the skin's colours and the reader's font, and is shown or
// hidden; and, for the panels that list rows under column titles, the list and its status line.
#pragma once

#include <string>
#include <vector>

#include "platform/PlatformTypes.h"

// How a panel matches the skin: the page's colours and the reader's font.
struct TPlatformPanelStyle {
  TColor Page = 0;     // background of the list and the field, as the book page is
  TColor Text = 0;     // text on it
  TColor Accent = 0;   // the selected row, the progress bar, the frame
  TColor Dimmed = 0;   // rows whose file or place is missing
  std::string Family;  // font family of the list (a face the reader draws books with)
  int Points = 10;
};

class TPlatformPanel {
 public:
  virtual ~TPlatformPanel() = default;
  // Where the panel lies, in the main window's client pixels.
  virtual void SetBounds(const TRect& Area) = 0;
  virtual void SetStyle(const TPlatformPanelStyle& Style) = 0;
  // Shows the panel with the keyboard in it, or hides it (the keyboard goes back to the book).
  virtual void SetVisible(bool Visible) = 0;
  virtual bool Visible() const = 0;
};

// A panel listing rows of TRow (cells in column order) under column titles, with a line under
// the list. Rows are numbered as the core last gave them.
template <class TRow>
class TPlatformRowsPanel : public TPlatformPanel {
 public:
  virtual void SetColumns(const std::vector<std::string>& Titles) = 0;
  // The rows, and the one to select (-1: none).
  virtual void SetRows(const std::vector<TRow>& Rows, int Current) = 0;
  virtual int CurrentRow() const = 0;
  // The line under the list (counts, what was done).
  virtual void SetStatus(const std::string& Text) = 0;
};
