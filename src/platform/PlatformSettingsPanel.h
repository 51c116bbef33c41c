// The settings panel (환경 설정): groups of rows over the page area, each row a choice from a list,
// an on/off box or a colour, with "기본값으로" and a close button.
//
// The panel only shows the rows the core gives it and reports what the reader changes; what a
// row means, which values it offers and what happens on a change are the core's (its settings
// model). Groups and rows are numbered as the core last gave them.
#pragma once

#include <string>
#include <vector>

#include "platform/PlatformPanel.h"
#include "platform/PlatformTypes.h"

enum class TPlatformSettingKind { Choice, Toggle, Colour };

struct TPlatformSettingRow {
  std::string Caption;
  TPlatformSettingKind Kind = TPlatformSettingKind::Choice;
  std::vector<std::string> Choices;  // Choice: the captions offered
  std::vector<TColor> Swatches;      // Colour: the colours offered at a click
  // Choice: the index of the one in force (-1: none of them); Toggle: 0 or 1; Colour: the colour.
  int Value = 0;
  bool Enabled = true;
};

struct TPlatformSettingsGroup {
  std::string Caption;
  std::vector<TPlatformSettingRow> Rows;
};

// What the reader did in the panel.
class TPlatformSettingsPanelEvents {
 public:
  virtual ~TPlatformSettingsPanelEvents() = default;
  // Value as TPlatformSettingRow::Value holds it (a choice's index, 0/1, a colour).
  virtual void SettingChanged(int Group, int Row, int Value) {}
  // A colour row's "다른 색...": the core asks for a colour its own way.
  virtual void SettingColourRequested(int Group, int Row) {}
  virtual void SettingsResetRequested() {}  // "기본값으로"
  virtual void SettingsCloseRequested() {}  // Esc or the close button
};

class TPlatformSettingsPanel : public TPlatformPanel {
 public:
  // The groups and their rows with their values. Values given here are shown, never reported
  // back as changes; a group shown stays shown when the groups keep their captions.
  virtual void SetGroups(const std::vector<TPlatformSettingsGroup>& Groups) = 0;
};
