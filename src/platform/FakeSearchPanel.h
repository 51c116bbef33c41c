// The search panel of the fake platform: keeps what the core gave it and lets a test act as the
// reader would (type a query and press Enter, Shift+Enter, F3, Shift+F3, Esc; click a row).
#pragma once

#include <string>

#include "platform/FakePanel.h"
#include "platform/PlatformSearchPanel.h"

class TFakeSearchPanel
    : public TFakePanel<TFakeSearchPanel, TPlatformSearchPanel, TPlatformSearchPanelEvents> {
 public:
  TFakeSearchPanel(TFakePlatform& Platform, TPlatformSearchPanelEvents& Events);

  // TPlatformSearchPanel
  void SetQuery(const std::string& Text) override { FQuery = Text; }
  std::string Query() const override { return FQuery; }
  void SetRowCount(int Count, bool Reset) override;
  void SetCurrentRow(int Row) override { FCurrent = Row; }
  void SetStatus(const std::string& Text) override { FStatus = Text; }

  int RowCount() const { return FCount; }
  int CurrentRow() const { return FCurrent; }
  const std::string& Status() const { return FStatus; }
  // How many times the list was emptied for a new search.
  int Resets() const { return FResets; }
  // A row as the list would show it, asked of the core.
  TPlatformSearchRow Row(int Index) { return FEvents.SearchRow(Index); }

  // The reader's actions. Type replaces the field's text (as a committed input-method string
  // would); Enter and F3 send the field's text.
  void Type(const std::string& Text) { FQuery = Text; }
  void PressEnter(bool Shift = false) { FEvents.SearchRequested(FQuery, !Shift); }
  void PressF3(bool Shift = false) { FEvents.SearchRequested(FQuery, !Shift); }
  void Click(int Row) { FEvents.SearchRowActivated(Row); }
  void PressEscape() { FEvents.SearchCloseRequested(); }

 private:
  std::string FQuery, FStatus;
  int FCount = 0, FCurrent = -1, FResets = 0;
};
