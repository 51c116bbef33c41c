/*
 * Constructs the fake bookmarks panel and makes it the platform's marks panel.
 */
#include "platform/FakeMarksPanel.h"

#include "platform/FakePlatform.h"

TFakeMarksPanel::TFakeMarksPanel(TFakePlatform& Platform, TPlatformMarksPanelEvents& Events)
    : TFakeRowsPanel(Platform.FMarksPanel, Events) {
  Register(this);
}
