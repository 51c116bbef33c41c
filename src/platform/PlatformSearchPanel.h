// The search panel: a field over the page and, under it, the list of every match.
//
// The panel shows what the core gives it and reports what the reader does. The list is filled
// lazily: the core says how many rows there are (the count grows while the search runs) and the
// panel asks for a row's texts only when it shows that row, so thousands of matches cost nothing
// until they are scrolled to.
#pragma once

#include <string>

#include "platform/PlatformPanel.h"
#include "platform/PlatformTypes.h"

// One match as listed: its page and its context, UTF-8.
struct TPlatformSearchRow {
  std::string Page;                  // "12쪽"
  std::string Before, Match, After;  // the match in the middle, shown emphasised
};

class TPlatformSearchPanelEvents {
 public:
  virtual ~TPlatformSearchPanelEvents() = default;
  // Enter (Forward) or Shift+Enter in the field, F3 or Shift+F3 anywhere in the panel.
  virtual void SearchRequested(const std::string& Query, bool Forward) {}
  // A row was clicked (or chosen with Enter in the list).
  virtual void SearchRowActivated(int Row) {}
  // The texts of row Row, asked for when the list shows it.
  virtual TPlatformSearchRow SearchRow(int Row) { return {}; }
  // Esc or the close button.
  virtual void SearchCloseRequested() {}
};

class TPlatformSearchPanel : public TPlatformPanel {
 public:
  virtual void SetQuery(const std::string& Text) = 0;
  virtual std::string Query() const = 0;
  // How many rows the list has; rows already shown keep their texts (a growing count only adds).
  // Reset drops the texts shown so far (a new search).
  virtual void SetRowCount(int Count, bool Reset) = 0;
  // The row to select and scroll to (-1: none).
  virtual void SetCurrentRow(int Row) = 0;
  // The line under the list (how many matches, a message).
  virtual void SetStatus(const std::string& Text) = 0;
};
