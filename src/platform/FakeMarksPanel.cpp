#include "platform/FakeMarksPanel.h"

#include "platform/FakePlatform.h"

TFakeMarksPanel::TFakeMarksPanel(TFakePlatform& Platform, TPlatformMarksPanelEvents& Events)
    : FPlatform(Platform), FEvents(Events) {
  FPlatform.FMarksPanel = this;
}

TFakeMarksPanel::~TFakeMarksPanel() {
  if (FPlatform.FMarksPanel == this) FPlatform.FMarksPanel = nullptr;
}
