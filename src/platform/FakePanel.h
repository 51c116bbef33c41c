// What the fake platform's panels share: each keeps what the core gave it (where it lies, its
// style, whether it shows) for a test to read, reports the test's actions to the core's events,
// and is the platform's panel of its kind (Slot) from the end of its constructor (Register) until
// it dies; a panel listing rows also keeps its columns, rows, selection and status line.
#pragma once

#include <string>
#include <vector>

#include "platform/PlatformPanel.h"

class TFakePlatform;

template <class TSelf, class TInterface, class TEvents>
class TFakePanel : public TInterface {
 public:
  TFakePanel(TSelf*& Slot, TEvents& Events) : FEvents(Events), FSlot(Slot) {}
  ~TFakePanel() override {
    if (FSelf && FSlot == FSelf) FSlot = nullptr;
  }

  // TPlatformPanel
  void SetBounds(const TRect& Area) override { FBounds = Area; }
  void SetStyle(const TPlatformPanelStyle& Style) override { FStyle = Style; }
  void SetVisible(bool Visible) override { FVisible = Visible; }
  bool Visible() const override { return FVisible; }

  const TRect& Bounds() const { return FBounds; }
  const TPlatformPanelStyle& Style() const { return FStyle; }

 protected:
  // Called by the panel's own constructor: here, in the base's, the object is not a TSelf yet.
  void Register(TSelf* Self) {
    FSelf = Self;
    FSlot = Self;
  }

  TEvents& FEvents;

 private:
  TSelf*& FSlot;
  TSelf* FSelf = nullptr;
  TRect FBounds;
  TPlatformPanelStyle FStyle;
  bool FVisible = false;
};

template <class TSelf, class TInterface, class TRow, class TEvents>
class TFakeRowsPanel : public TFakePanel<TSelf, TInterface, TEvents> {
 public:
  using TFakePanel<TSelf, TInterface, TEvents>::TFakePanel;

  // TPlatformRowsPanel
  void SetColumns(const std::vector<std::string>& Titles) override { FColumns = Titles; }
  void SetRows(const std::vector<TRow>& Rows, int Current) override {
    FRows = Rows;
    FCurrent = Current >= 0 && Current < static_cast<int>(Rows.size()) ? Current : -1;
  }
  int CurrentRow() const override { return FCurrent; }
  void SetStatus(const std::string& Text) override { FStatus = Text; }

  const std::vector<std::string>& Columns() const { return FColumns; }
  const std::vector<TRow>& Rows() const { return FRows; }
  const std::string& Status() const { return FStatus; }
  // The cell of the row Row in the column titled Column ("" when either is not there).
  std::string Cell(int Row, const std::string& Column) const {
    if (Row < 0 || Row >= static_cast<int>(FRows.size())) return {};
    const std::vector<std::string>& cells = FRows[static_cast<size_t>(Row)].Cells;
    for (size_t i = 0; i < FColumns.size(); ++i)
      if (FColumns[i] == Column && i < cells.size()) return cells[i];
    return {};
  }

  // The reader's choice of a row.
  void Select(int Row) { FCurrent = Row; }

 protected:
  std::vector<std::string> FColumns;
  std::vector<TRow> FRows;
  std::string FStatus;
  int FCurrent = -1;
};
