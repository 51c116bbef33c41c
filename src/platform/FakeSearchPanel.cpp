#include "platform/FakeSearchPanel.h"

#include "platform/FakePlatform.h"

TFakeSearchPanel::TFakeSearchPanel(TFakePlatform& Platform, TPlatformSearchPanelEvents& Events)
    : TFakePanel(Platform.FSearchPanel, Events) {}

void TFakeSearchPanel::SetRowCount(int Count, bool Reset) {
  if (Reset) ++FResets;
  FCount = Count;
}
