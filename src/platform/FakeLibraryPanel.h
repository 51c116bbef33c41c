// The library panel of the fake platform: keeps what the core gave it and lets a test act as the
// reader would (type a filter, press Enter or Delete, press the panel's buttons).
#pragma once

#include <string>
#include <vector>

#include "platform/PlatformLibraryPanel.h"

class TFakePlatform;

class TFakeLibraryPanel : public TPlatformLibraryPanel {
 public:
  TFakeLibraryPanel(TFakePlatform& Platform, TPlatformLibraryPanelEvents& Events);
  ~TFakeLibraryPanel() override;

  // TPlatformLibraryPanel
  void SetBounds(const TRect& Area) override { FBounds = Area; }
  void SetStyle(const TPlatformPanelStyle& Style) override { FStyle = Style; }
  void SetColumns(const std::vector<std::string>& Titles) override { FColumns = Titles; }
  void SetRows(const std::vector<TPlatformLibraryRow>& Rows, int Current) override;
  int CurrentRow() const override { return FCurrent; }
  void SetFilter(const std::string& Text) override { FFilter = Text; }
  void SetStatus(const std::string& Text) override { FStatus = Text; }
  void SetProgress(int Done, int Total) override;
  void SetVisible(bool Visible) override { FVisible = Visible; }
  bool Visible() const override { return FVisible; }

  // What the panel shows.
  const TRect& Bounds() const { return FBounds; }
  const TPlatformPanelStyle& Style() const { return FStyle; }
  const std::vector<std::string>& Columns() const { return FColumns; }
  const std::vector<TPlatformLibraryRow>& Rows() const { return FRows; }
  const std::string& Filter() const { return FFilter; }
  const std::string& Status() const { return FStatus; }
  int ProgressDone() const { return FDone; }
  int ProgressTotal() const { return FTotal; }
  // The cell of the row Row in the column titled Column ("" when either is not there).
  std::string Cell(int Row, const std::string& Column) const;

  // The reader's actions.
  void TypeFilter(const std::string& Text);
  void Select(int Row) { FCurrent = Row; }
  void PressEnter();
  void PressDelete();
  void DoubleClick(int Row);
  void PressLocate();
  void PressAddFolder();
  void PressCancel();
  void PressEscape();

 private:
  TFakePlatform& FPlatform;
  TPlatformLibraryPanelEvents& FEvents;
  TRect FBounds;
  TPlatformPanelStyle FStyle;
  std::vector<std::string> FColumns;
  std::vector<TPlatformLibraryRow> FRows;
  int FCurrent = -1;
  std::string FFilter, FStatus;
  int FDone = -1, FTotal = 0;
  bool FVisible = false;
};
