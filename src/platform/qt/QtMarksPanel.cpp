#include "QtMarksPanel.h"

#include <algorithm>

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>

#include "QtConvert.h"
#include "QtPanelStyle.h"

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
    : QFrame(Owner), FEvents(Events) {
  setObjectName(QStringLiteral("marksPanel"));
  setAutoFillBackground(true);
  hide();

  FTitle = new QLabel(QStringLiteral("책갈피 · 메모 · 형광펜"), this);
  FTitle->setObjectName(QStringLiteral("panelTitle"));
  FClose = new QPushButton(QStringLiteral("닫기"), this);
  FList = new QTreeWidget(this);
  FList->setRootIsDecorated(false);
  FList->setUniformRowHeights(true);
  FList->setAllColumnsShowFocus(true);
  FList->setSelectionMode(QAbstractItemView::SingleSelection);
  FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FList->header()->setStretchLastSection(true);
  FStatus = new QLabel(this);
  FStatus->setTextFormat(Qt::PlainText);
  FOpen = new QPushButton(QStringLiteral("열기"), this);
  FMemo = new QPushButton(QStringLiteral("메모 고치기"), this);
  FRemove = new QPushButton(QStringLiteral("지우기"), this);
  FExport = new QPushButton(QStringLiteral("내보내기"), this);

  auto* top = new QHBoxLayout;
  top->addWidget(FTitle, 1);
  top->addWidget(FExport);
  top->addWidget(FClose);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(FStatus, 1);
  bottom->addWidget(FOpen);
  bottom->addWidget(FMemo);
  bottom->addWidget(FRemove);
  auto* all = new QVBoxLayout(this);
  all->setContentsMargins(14, 12, 14, 12);
  all->setSpacing(8);
  all->addLayout(top);
  all->addWidget(FList, 1);
  all->addLayout(bottom);

  FList->installEventFilter(this);
  connect(FList, &QTreeWidget::itemDoubleClicked, [this](QTreeWidgetItem* Item, int) {
    FEvents.MarkActivated(FList->indexOfTopLevelItem(Item));
  });
  connect(FList, &QTreeWidget::currentItemChanged, [this] { UpdateButtons(); });
  connect(FClose, &QPushButton::clicked, [this] { FEvents.MarksCloseRequested(); });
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

bool TQtMarksPanel::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() != QEvent::KeyPress) return QFrame::eventFilter(Watched, Event);
  const auto* key = static_cast<QKeyEvent*>(Event);
  switch (key->key()) {
    case Qt::Key_Escape:
      FEvents.MarksCloseRequested();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (const int row = CurrentRow(); row >= 0) FEvents.MarkActivated(row);
      return true;
    case Qt::Key_Delete:
      if (const int row = CurrentRow(); row >= 0) FEvents.MarkRemoved(row);
      return true;
    default:
      break;
  }
  return QFrame::eventFilter(Watched, Event);
}

void TQtMarksPanel::SetBounds(const TRect& Area) {
  setGeometry(ToQRect(Area));
}

void TQtMarksPanel::SetStyle(const TPlatformPanelStyle& Style) {
  FStyle = Style;
  ApplyPanelStyle(this, Style, QString());
  FList->setAlternatingRowColors(true);
  ApplyRowColours();
}

void TQtMarksPanel::SetColumns(const std::vector<std::string>& Titles) {
  QStringList labels;
  for (const std::string& title : Titles) labels << ToQString(title);
  FList->setColumnCount(static_cast<int>(labels.size()));
  FList->setHeaderLabels(labels);
  // The last columns (the text and the memo) share what the first ones leave.
  for (int i = 0; i < labels.size(); ++i)
    FList->header()->setSectionResizeMode(
        i, i + 2 >= labels.size() ? QHeaderView::Interactive : QHeaderView::ResizeToContents);
}

void TQtMarksPanel::SetRows(const std::vector<TPlatformMarkRow>& Rows, int Current) {
  FRows = Rows;
  FList->setUpdatesEnabled(false);
  FList->clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(Rows.size()));
  for (const TPlatformMarkRow& row : Rows) {
    auto* item = new QTreeWidgetItem;
    for (size_t i = 0; i < row.Cells.size(); ++i) {
      const int column = static_cast<int>(i);
      item->setText(column, OneLine(row.Cells[i]));
      // The whole text, lines kept, where a cell cannot show it all (plain text: a tooltip that
      // looks like markup is escaped).
      QString full = ToQString(row.Cells[i]).toHtmlEscaped();
      full.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
      if (!full.isEmpty()) item->setToolTip(column, QStringLiteral("<qt>") + full + "</qt>");
    }
    items << item;
  }
  FList->addTopLevelItems(items);
  ApplyRowColours();
  if (Current >= 0 && Current < FList->topLevelItemCount())
    FList->setCurrentItem(FList->topLevelItem(Current));
  // The text column gets a reasonable share; the memo takes the rest.
  if (FList->columnCount() >= 2) {
    const int text = FList->columnCount() - 2;
    int used = 0;
    for (int i = 0; i < text; ++i) used += FList->header()->sectionSize(i);
    FList->header()->resizeSection(text, std::max(120, (FList->viewport()->width() - used) / 2));
  }
  FList->setUpdatesEnabled(true);
  UpdateButtons();
}

void TQtMarksPanel::ApplyRowColours() {
  const QColor dimmed = ToQColor(FStyle.Dimmed);
  const QColor line = PanelColours(FStyle).Line;
  for (int i = 0; i < FList->topLevelItemCount() && i < static_cast<int>(FRows.size()); ++i) {
    QTreeWidgetItem* item = FList->topLevelItem(i);
    const TPlatformMarkRow& row = FRows[static_cast<size_t>(i)];
    item->setIcon(0, row.HasSwatch ? SwatchIcon(ToQColor(row.Swatch), line) : QIcon());
    for (int c = 0; c < FList->columnCount(); ++c) {
      if (row.Missing) {
        item->setForeground(c, dimmed);
        QFont font = item->font(c);
        font.setItalic(true);
        item->setFont(c, font);
      } else {
        item->setData(c, Qt::ForegroundRole, QVariant());
      }
    }
  }
}

int TQtMarksPanel::CurrentRow() const {
  QTreeWidgetItem* item = FList->currentItem();
  return item ? FList->indexOfTopLevelItem(item) : -1;
}

void TQtMarksPanel::UpdateButtons() {
  const int row = CurrentRow();
  const bool any = row >= 0 && row < static_cast<int>(FRows.size());
  FOpen->setEnabled(any && !FRows[static_cast<size_t>(row)].Missing);
  FMemo->setEnabled(any);
  FRemove->setEnabled(any);
  FExport->setEnabled(!FRows.empty());
}

void TQtMarksPanel::SetStatus(const std::string& Text) {
  FStatus->setText(ToQString(Text));
}

void TQtMarksPanel::SetVisible(bool Visible) {
  if (!Visible) {
    // The keyboard goes back to the book.
    if (parentWidget()) parentWidget()->setFocus();
    hide();
    return;
  }
  show();
  raise();
  FList->setFocus();
}
