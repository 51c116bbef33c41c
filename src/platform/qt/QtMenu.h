// Popup menus in Qt: the desktop's own menu rows, with the reader's measure and draw handlers
// taking part in the style's measuring and drawing of each row.
#pragma once

#include <QWidget>

#include "platform/PlatformMenu.h"

// Shows the menu at a screen point, waits for it to close, then runs the chosen item's OnClick.
void ExecQtPopupMenu(const TPlatformMenu& Menu, TPoint ScreenPos, QWidget* Parent);

// The colour a menu row shows behind its caption, as the current style paints it (not selected)
// or while the row is highlighted (selected). Owner-drawn rows fill themselves with these, so they
// sit in the menu like the standard rows.
TColor QtMenuRowColor(bool Selected);
