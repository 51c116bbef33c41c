/*
 * Derives a panel's colours from its style by blending, then sets the panel's font and one style
 * sheet from them. ApplyPanelStyle calls PanelColours and fills the sheet's placeholders with the
 * colour names. It appends the panel's own Rules after the shared ones, so for equal selectors the
 * panel's rules win.
 */
#include "QtPanelStyle.h"

#include <QFont>
#include <QWidget>

#include "QtConvert.h"

QColor Mix(const QColor& A, const QColor& B, double Share) {
  // Each channel moves Share of the way from A to B; for example, black to white at 0.25 gives
  // 0.25 grey. The three-argument fromRgbF always yields an opaque colour.
  return QColor::fromRgbF(A.redF() + (B.redF() - A.redF()) * Share,
                          A.greenF() + (B.greenF() - A.greenF()) * Share,
                          A.blueF() + (B.blueF() - A.blueF()) * Share);
}

TPanelColours PanelColours(const TPlatformPanelStyle& Style) {
  TPanelColours c;
  c.Page = ToQColor(Style.Page);
  c.Text = ToQColor(Style.Text);
  c.Accent = ToQColor(Style.Accent);
  // Fields are a little lighter than a light page; on a dark page (light text) a little lighter
  // still but dark, so the light text keeps its contrast in them.
  const bool dark = c.Page.lightnessF() < c.Text.lightnessF();
  c.Field = dark ? Mix(c.Page, c.Text, 0.12) : Mix(c.Page, QColor(Qt::white), 0.55);
  c.Line = Mix(c.Page, c.Text, 0.25);
  c.Header = Mix(c.Page, c.Text, 0.08);
  c.Hover = Mix(c.Page, c.Accent, 0.18);
  return c;
}

void ApplyPanelStyle(QWidget* Panel, const TPlatformPanelStyle& Style, const QString& Rules) {
  QFont font(ToQString(Style.Family));
  font.setPointSize(Style.Points);
  Panel->setFont(font);
  const TPanelColours c = PanelColours(Style);
  // The first arg call fills %1 to %6 in one pass. The next fills the lowest remaining
  // placeholder, %7 (11 points gives a 13pt title), and the last fills %8 with Hover and %9 with
  // Header.
  Panel->setStyleSheet(
      QStringLiteral(
          "#%6 { background: %1; border: 1px solid %5; border-radius: 6px; }"
          "QLabel { color: %2; background: transparent; }"
          "#panelTitle { font-weight: bold; font-size: %7pt; padding-right: 8px; }"
          "QLineEdit { background: %3; color: %2; border: 1px solid %5; border-radius: 4px;"
          "  padding: 3px 6px; selection-background-color: %4; }"
          "QPushButton { background: %3; color: %2; border: 1px solid %5; border-radius: 4px;"
          "  padding: 4px 10px; }"
          "QPushButton:hover { background: %8; }"
          "QPushButton:disabled { color: %5; }"
          "QTreeWidget { background: %3; color: %2; border: 1px solid %5;"
          "  alternate-background-color: %9; selection-background-color: %4;"
          "  selection-color: %1; outline: 0; }"
          "QTreeWidget::item { padding: 3px 4px; }"
          "QTreeWidget::item:hover { background: %8; }"
          "QTreeWidget::item:selected { background: %4; color: %1; }"
          "QHeaderView::section { background: %9; color: %2; border: none;"
          "  border-bottom: 1px solid %5; padding: 4px; }")
          .arg(c.Page.name(), c.Text.name(), c.Field.name(), c.Accent.name(), c.Line.name(),
               Panel->objectName())
          .arg(Style.Points + 2)
          .arg(c.Hover.name(), c.Header.name()) +
      Rules);
}
