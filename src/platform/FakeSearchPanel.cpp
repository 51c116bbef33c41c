/*
 * Records the row count the core sets and counts each Reset as a new search.
 */
#include "platform/FakeSearchPanel.h"

#include "platform/FakePlatform.h"

TFakeSearchPanel::TFakeSearchPanel(TFakePlatform& Platform, TPlatformSearchPanelEvents& Events)
    : TFakePanel(Platform.FSearchPanel, Events) {
  Register(this);
}

void TFakeSearchPanel::SetRowCount(int Count, bool Reset) {
  if (Reset) ++FResets;
  FCount = Count;
}
