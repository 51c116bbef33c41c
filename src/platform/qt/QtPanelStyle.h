#pragma once
// The look the reader's panels (library, search, bookmarks) share: colours mixed from the page's,
// the reader's own font, and the style-sheet rules of the frame, its title, field and buttons.

#include <QColor>
#include <QString>

#include "platform/PlatformPanel.h"

class QWidget;

// A colour between two others (Share of the way from A to B, 0..1).
QColor Mix(const QColor& A, const QColor& B, double Share);

// The colours of a panel, from its style.
struct TPanelColours {
  QColor Page, Text, Accent;
  QColor Field;   // the field's and the list's background
  QColor Line;    // frames
  QColor Header;  // list headers and alternate rows
  QColor Hover;
};
TPanelColours PanelColours(const TPlatformPanelStyle& Style);

// Sets the panel's font and its style sheet: the shared rules for the panel's frame (found by its
// object name), its title, field, buttons and tree lists, followed by the panel's own Rules.
void ApplyPanelStyle(QWidget* Panel, const TPlatformPanelStyle& Style, const QString& Rules);
