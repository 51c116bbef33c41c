// Popup menus with rows drawn by the reader (QWidgetAction rows over a small canvas).
#pragma once

#include <QWidget>

#include "platform/PlatformMenu.h"

// Shows the menu at a screen point, waits for it to close, then runs the chosen item's OnClick.
void ExecQtPopupMenu(const TPlatformMenu& Menu, TPlatformPoint ScreenPos, QWidget* Parent);
