/*
 * Keeps the groups the core last gave through SetGroups and lets a test act on rows named by group
 * and row caption. Locate turns the two captions into group and row indices, and Find, Shown and
 * every reader action start from it. Each action checks that the row is enabled and of the right
 * kind, then reports SettingChanged or SettingColourRequested with those indices. The indices
 * always refer to the groups as last given, so they match what the core sent.
 */
#include "platform/FakeSettingsPanel.h"

#include <algorithm>
#include <cstdio>

#include "platform/FakePlatform.h"

TFakeSettingsPanel::TFakeSettingsPanel(TFakePlatform& Platform,
                                       TPlatformSettingsPanelEvents& Events)
    : TFakePanel(Platform.FSettingsPanel, Events) {
  Register(this);
}

void TFakeSettingsPanel::SetGroups(const std::vector<TPlatformSettingsGroup>& Groups) {
  FGroups = Groups;
  // Counts every call, even one that repeats the same groups.
  ++FUpdates;
}

// A group with a matching caption but without the row does not stop the scan, so with duplicate
// group captions the first group that holds Row wins. G and R are untouched when it returns false.
bool TFakeSettingsPanel::Locate(const std::string& Group, const std::string& Row, int& G,
                                int& R) const {
  for (size_t g = 0; g < FGroups.size(); ++g) {
    if (FGroups[g].Caption != Group) continue;
    for (size_t r = 0; r < FGroups[g].Rows.size(); ++r)
      if (FGroups[g].Rows[r].Caption == Row) {
        G = static_cast<int>(g);
        R = static_cast<int>(r);
        return true;
      }
  }
  return false;
}

const TPlatformSettingRow* TFakeSettingsPanel::Find(const std::string& Group,
                                                    const std::string& Row) const {
  int g, r;
  if (!Locate(Group, Row, g, r)) return nullptr;
  return &FGroups[static_cast<size_t>(g)].Rows[static_cast<size_t>(r)];
}

std::string TFakeSettingsPanel::Shown(const std::string& Group, const std::string& Row) const {
  const TPlatformSettingRow* row = Find(Group, Row);
  if (!row) return "";
  switch (row->Kind) {
    case TPlatformSettingKind::Choice:
      // A value outside the choices, such as -1 or 3 with three choices, shows as "".
      return row->Value >= 0 && row->Value < static_cast<int>(row->Choices.size())
                 ? row->Choices[static_cast<size_t>(row->Value)]
                 : "";
    case TPlatformSettingKind::Toggle:
      // Any nonzero value shows as "켬".
      return row->Value ? "켬" : "끔";
    case TPlatformSettingKind::Colour: {
      char b[16];
      // At least six hex digits: a value of 255 prints "0000FF".
      std::snprintf(b, sizeof b, "%06X", static_cast<unsigned>(row->Value));
      return b;
    }
  }
  return "";
}

bool TFakeSettingsPanel::Choose(const std::string& Group, const std::string& Row,
                                const std::string& Choice) {
  int g, r;
  if (!Locate(Group, Row, g, r)) return false;
  const TPlatformSettingRow& row = FGroups[static_cast<size_t>(g)].Rows[static_cast<size_t>(r)];
  // The index sent is that of the first matching caption: "B" in {"A","B","C"} gives 1.
  const auto at = std::find(row.Choices.begin(), row.Choices.end(), Choice);
  if (!row.Enabled || row.Kind != TPlatformSettingKind::Choice || at == row.Choices.end())
    return false;
  FEvents.SettingChanged(g, r, static_cast<int>(at - row.Choices.begin()));
  return true;
}

bool TFakeSettingsPanel::Tick(const std::string& Group, const std::string& Row, bool On) {
  int g, r;
  if (!Locate(Group, Row, g, r)) return false;
  const TPlatformSettingRow& row = FGroups[static_cast<size_t>(g)].Rows[static_cast<size_t>(r)];
  if (!row.Enabled || row.Kind != TPlatformSettingKind::Toggle) return false;
  // Sends On even when the row already holds that value.
  FEvents.SettingChanged(g, r, On ? 1 : 0);
  return true;
}

bool TFakeSettingsPanel::PickColour(const std::string& Group, const std::string& Row,
                                    TColor Colour) {
  int g, r;
  if (!Locate(Group, Row, g, r)) return false;
  const TPlatformSettingRow& row = FGroups[static_cast<size_t>(g)].Rows[static_cast<size_t>(r)];
  // Only a colour among the row's swatches can be picked here; any other goes through AskColour.
  if (!row.Enabled || row.Kind != TPlatformSettingKind::Colour ||
      std::find(row.Swatches.begin(), row.Swatches.end(), Colour) == row.Swatches.end())
    return false;
  // The colour itself is the value sent, not a swatch index.
  FEvents.SettingChanged(g, r, static_cast<int>(Colour));
  return true;
}

bool TFakeSettingsPanel::AskColour(const std::string& Group, const std::string& Row) {
  int g, r;
  if (!Locate(Group, Row, g, r)) return false;
  const TPlatformSettingRow& row = FGroups[static_cast<size_t>(g)].Rows[static_cast<size_t>(r)];
  if (!row.Enabled || row.Kind != TPlatformSettingKind::Colour) return false;
  // Sends no colour; only asks the core to choose one.
  FEvents.SettingColourRequested(g, r);
  return true;
}
