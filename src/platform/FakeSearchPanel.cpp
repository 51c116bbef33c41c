#include "platform/FakeSearchPanel.h"

#include "platform/FakePlatform.h"

TFakeSearchPanel::TFakeSearchPanel(TFakePlatform& Platform, TPlatformSearchPanelEvents& Events)
    : FPlatform(Platform), FEvents(Events) {
  FPlatform.FSearchPanel = this;
}

TFakeSearchPanel::~TFakeSearchPanel() {
  if (FPlatform.FSearchPanel == this) FPlatform.FSearchPanel = nullptr;
}

void TFakeSearchPanel::SetRowCount(int Count, bool Reset) {
  if (Reset) ++FResets;
  FCount = Count;
}
