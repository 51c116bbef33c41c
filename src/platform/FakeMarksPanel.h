// The bookmarks panel of the fake platform: keeps what the core gave it and lets a test act as the
// reader would (choose a row and open it, edit its memo, delete it, export, close).
#pragma once

#include <string>
#include <vector>

#include "platform/PlatformMarksPanel.h"

class TFakePlatform;

class TFakeMarksPanel : public TPlatformMarksPanel {
 public:
  TFakeMarksPanel(TFakePlatform& Platform, TPlatformMarksPanelEvents& Events);
  ~TFakeMarksPanel() override;

  // TPlatformMarksPanel
  void SetBounds(const TRect& Area) override { FBounds = Area; }
  void SetStyle(const TPlatformPanelStyle& Style) override { FStyle = Style; }
  void SetColumns(const std::vector<std::string>& Titles) override { FColumns = Titles; }
  void SetRows(const std::vector<TPlatformMarkRow>& Rows, int Current) override {
    FRows = Rows;
    FCurrent = Current;
  }
  int CurrentRow() const override { return FCurrent; }
  void SetStatus(const std::string& Text) override { FStatus = Text; }
  void SetVisible(bool Visible) override { FVisible = Visible; }
  bool Visible() const override { return FVisible; }

  const TRect& Bounds() const { return FBounds; }
  const TPlatformPanelStyle& Style() const { return FStyle; }
  const std::vector<std::string>& Columns() const { return FColumns; }
  const std::vector<TPlatformMarkRow>& Rows() const { return FRows; }
  const std::string& Status() const { return FStatus; }

  // The reader's actions.
  void Select(int Row) { FCurrent = Row; }
  void Activate(int Row) { FEvents.MarkActivated(Row); }
  void EditMemo(int Row) { FEvents.MarkMemoEdited(Row); }
  void Remove(int Row) { FEvents.MarkRemoved(Row); }
  void Export() { FEvents.MarksExportRequested(); }
  void PressEscape() { FEvents.MarksCloseRequested(); }

 private:
  TFakePlatform& FPlatform;
  TPlatformMarksPanelEvents& FEvents;
  TRect FBounds;
  TPlatformPanelStyle FStyle;
  std::vector<std::string> FColumns;
  std::vector<TPlatformMarkRow> FRows;
  std::string FStatus;
  int FCurrent = -1;
  bool FVisible = false;
};
