#include "QtMarksPanel.h"

#include <algorithm>

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>

#include "QtConvert.h"

namespace {

// A memo or an excerpt on one row of the list: its lines joined, the full text in the tooltip.
QString OneLine(const std::string& Text) {
  QString s = ToQString(Text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  s.replace(QLatin1Char('\n'), QLatin1Char(' '));
  s.replace(QLatin1Char('\r'), QLatin1Char(' '));
  s.replace(QChar(0), QChar(0xFFFD));
  return s;
}

QIcon SwatchIcon(const QColor& Colour, const QColor& Line) {
  QPixmap pixmap(12, 12);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(Line);
  painter.setBrush(Colour);
  painter.drawRoundedRect(QRectF(0.5, 0.5, 11, 11), 2, 2);
  return QIcon(pixmap);
}

}  // namespace

TQtMarksPanel::TQtMarksPanel(QWidget* Owner, TPlatformMarksPanelEvents& Events)
    : TQtRowsPanel(Owner, QStringLiteral("marksPanel"), QStringLiteral("책갈피 · 메모 · 형광펜")),
      FEvents(Events) {
  FList->header()->setStretchLastSection(true);
  FOpen = new QPushButton(QStringLiteral("열기"), this);
  FMemo = new QPushButton(QStringLiteral("메모 고치기"), this);
  FRemove = new QPushButton(QStringLiteral("지우기"), this);
  FExport = new QPushButton(QStringLiteral("내보내기"), this);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(FStatus, 1);
  bottom->addWidget(FOpen);
  bottom->addWidget(FMemo);
  bottom->addWidget(FRemove);
  QVBoxLayout* all = LayOut(nullptr, {FExport});
  all->addWidget(FList, 1);
  all->addLayout(bottom);

  connect(FExport, &QPushButton::clicked, [this] { FEvents.MarksExportRequested(); });
  connect(FOpen, &QPushButton::clicked, [this] {
    if (const int row = CurrentRow(); row >= 0) FEvents.MarkActivated(row);
  });
  connect(FMemo, &QPushButton::clicked, [this] {
    if (const int row = CurrentRow(); row >= 0) FEvents.MarkMemoEdited(row);
  });
  connect(FRemove, &QPushButton::clicked, [this] {
    if (const int row = CurrentRow(); row >= 0) FEvents.MarkRemoved(row);
  });
  UpdateButtons();
}

QHeaderView::ResizeMode TQtMarksPanel::ResizeMode(int Column, int Count) const {
  // The last columns (the text and the memo) share equally what the first ones leave, also when
  // the list is laid out only after its rows were given and whenever the panel changes size.
  return Column + 2 >= Count ? QHeaderView::Stretch : QHeaderView::ResizeToContents;
}

void TQtMarksPanel::FillItem(QTreeWidgetItem& Item, const TPlatformMarkRow& Row) const {
  for (size_t i = 0; i < Row.Cells.size(); ++i) {
    const int column = static_cast<int>(i);
    Item.setText(column, OneLine(Row.Cells[i]));
    // The whole text, lines kept, where a cell cannot show it all (plain text: a tooltip that
    // looks like markup is escaped).
    QString full = ToQString(Row.Cells[i]).toHtmlEscaped();
    full.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    if (!full.isEmpty()) Item.setToolTip(column, QStringLiteral("<qt>") + full + "</qt>");
  }
}

void TQtMarksPanel::DecorateItem(QTreeWidgetItem& Item, const TPlatformMarkRow& Row) const {
  Item.setIcon(
      0, Row.HasSwatch ? SwatchIcon(ToQColor(Row.Swatch), PanelColours(FStyle).Line) : QIcon());
}

void TQtMarksPanel::UpdateButtons() {
  const int row = CurrentRow();
  const bool any = row >= 0 && row < static_cast<int>(FRows.size());
  FOpen->setEnabled(any && !FRows[static_cast<size_t>(row)].Missing);
  FMemo->setEnabled(any);
  FRemove->setEnabled(any);
  FExport->setEnabled(!FRows.empty());
}
