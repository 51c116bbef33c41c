// The settings panel of the fake platform: keeps what the core gave it and lets a test act as the
// reader would (pick a choice by its caption, tick a box, pick a swatch or ask for another
// colour, press "기본값으로", close it).
#pragma once

#include <string>
#include <vector>

#include "platform/FakePanel.h"
#include "platform/PlatformSettingsPanel.h"

class TFakeSettingsPanel
    : public TFakePanel<TFakeSettingsPanel, TPlatformSettingsPanel, TPlatformSettingsPanelEvents> {
 public:
  TFakeSettingsPanel(TFakePlatform& Platform, TPlatformSettingsPanelEvents& Events);

  // TPlatformSettingsPanel
  void SetGroups(const std::vector<TPlatformSettingsGroup>& Groups) override;

  const std::vector<TPlatformSettingsGroup>& Groups() const { return FGroups; }
  // How many times the groups were given.
  int Updates() const { return FUpdates; }
  // The row captioned Row in the group captioned Group; null when there is none.
  const TPlatformSettingRow* Find(const std::string& Group, const std::string& Row) const;
  // What the row shows: a choice's caption ("" for none), "켬"/"끔", a colour as 0xBBGGRR digits.
  std::string Shown(const std::string& Group, const std::string& Row) const;

  // The reader's actions; each returns false (and does nothing) when the row is not there, is
  // disabled, or has no such choice.
  bool Choose(const std::string& Group, const std::string& Row, const std::string& Choice);
  bool Tick(const std::string& Group, const std::string& Row, bool On);
  bool PickColour(const std::string& Group, const std::string& Row, TColor Colour);
  bool AskColour(const std::string& Group, const std::string& Row);
  void PressReset() { FEvents.SettingsResetRequested(); }
  void PressEscape() { FEvents.SettingsCloseRequested(); }

 private:
  bool Locate(const std::string& Group, const std::string& Row, int& G, int& R) const;

  std::vector<TPlatformSettingsGroup> FGroups;
  int FUpdates = 0;
};
