#include "QtLibraryPanel.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include "QtConvert.h"
#include "QtPanelStyle.h"

TQtLibraryPanel::TQtLibraryPanel(QWidget* Owner, TPlatformLibraryPanelEvents& Events)
    : QFrame(Owner), FEvents(Events) {
  setObjectName(QStringLiteral("libraryPanel"));
  setAutoFillBackground(true);
  hide();

  FTitle = new QLabel(QStringLiteral("서재"), this);
  FTitle->setObjectName(QStringLiteral("panelTitle"));
  FClose = new QPushButton(QStringLiteral("닫기"), this);
  FFilter = new QLineEdit(this);
  FFilter->setPlaceholderText(QStringLiteral("제목이나 폴더로 찾기"));
  FFilter->setClearButtonEnabled(true);
  FList = new QTreeWidget(this);
  FList->setRootIsDecorated(false);
  FList->setUniformRowHeights(true);
  FList->setAllColumnsShowFocus(true);
  FList->setSelectionMode(QAbstractItemView::SingleSelection);
  FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FList->header()->setStretchLastSection(false);
  FProgress = new QProgressBar(this);
  FProgress->setTextVisible(false);
  FProgress->setMaximumHeight(10);
  FCancel = new QPushButton(QStringLiteral("취소"), this);
  FStatus = new QLabel(this);
  FAddFolder = new QPushButton(QStringLiteral("폴더 추가"), this);
  FLocate = new QPushButton(QStringLiteral("다른 위치에서 찾기"), this);
  FRemove = new QPushButton(QStringLiteral("목록에서 빼기"), this);
  FProgress->hide();
  FCancel->hide();

  auto* top = new QHBoxLayout;
  top->addWidget(FTitle);
  top->addWidget(FFilter, 1);
  top->addWidget(FClose);
  auto* scan = new QHBoxLayout;
  scan->addWidget(FProgress, 1);
  scan->addWidget(FCancel);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(FStatus, 1);
  bottom->addWidget(FAddFolder);
  bottom->addWidget(FLocate);
  bottom->addWidget(FRemove);
  auto* all = new QVBoxLayout(this);
  all->setContentsMargins(14, 12, 14, 12);
  all->setSpacing(8);
  all->addLayout(top);
  all->addWidget(FList, 1);
  all->addLayout(scan);
  all->addLayout(bottom);

  FFilter->installEventFilter(this);
  FList->installEventFilter(this);
  connect(FFilter, &QLineEdit::textEdited,
          [this](const QString& Text) { FEvents.FilterChanged(FromQString(Text)); });
  connect(FList, &QTreeWidget::itemDoubleClicked, [this](QTreeWidgetItem* Item, int) {
    FEvents.RowActivated(FList->indexOfTopLevelItem(Item));
  });
  connect(FList, &QTreeWidget::currentItemChanged, [this] { UpdateButtons(); });
  connect(FClose, &QPushButton::clicked, [this] { FEvents.PanelCloseRequested(); });
  connect(FAddFolder, &QPushButton::clicked, [this] { FEvents.AddFolderRequested(); });
  connect(FCancel, &QPushButton::clicked, [this] { FEvents.ScanCancelled(); });
  connect(FLocate, &QPushButton::clicked, [this] {
    if (const int row = CurrentRow(); row >= 0) FEvents.RowLocate(row);
  });
  connect(FRemove, &QPushButton::clicked, [this] {
    if (const int row = CurrentRow(); row >= 0) FEvents.RowRemoved(row);
  });
  UpdateButtons();
}

bool TQtLibraryPanel::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() != QEvent::KeyPress) return QFrame::eventFilter(Watched, Event);
  const auto* key = static_cast<QKeyEvent*>(Event);
  switch (key->key()) {
    case Qt::Key_Escape:
      FEvents.PanelCloseRequested();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter in the field opens the book the list has selected, as Enter in the list does.
      if (const int row = CurrentRow(); row >= 0) FEvents.RowActivated(row);
      return true;
    case Qt::Key_Delete:
      if (Watched != FList) break;
      if (const int row = CurrentRow(); row >= 0) FEvents.RowRemoved(row);
      return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
      // The arrows move through the list while the keyboard stays in the field.
      if (Watched == FFilter && FList->topLevelItemCount() > 0) {
        QKeyEvent copy(key->type(), key->key(), key->modifiers());
        QCoreApplication::sendEvent(FList, &copy);
        return true;
      }
      break;
    default:
      break;
  }
  return QFrame::eventFilter(Watched, Event);
}

void TQtLibraryPanel::SetBounds(const TRect& Area) {
  setGeometry(ToQRect(Area));
}

void TQtLibraryPanel::SetStyle(const TPlatformPanelStyle& Style) {
  FStyle = Style;
  const TPanelColours c = PanelColours(Style);
  ApplyPanelStyle(
      this, Style,
      QStringLiteral("QProgressBar { background: %1; border: 1px solid %2; border-radius: 4px; }"
                     "QProgressBar::chunk { background: %3; border-radius: 3px; }")
          .arg(c.Field.name(), c.Line.name(), c.Accent.name()));
  FList->setAlternatingRowColors(true);
  ApplyRowColours();
}

void TQtLibraryPanel::SetColumns(const std::vector<std::string>& Titles) {
  QStringList labels;
  for (const std::string& title : Titles) labels << ToQString(title);
  FList->setColumnCount(static_cast<int>(labels.size()));
  FList->setHeaderLabels(labels);
  // The title takes what the other columns leave; those fit their contents.
  for (int i = 0; i < labels.size(); ++i)
    FList->header()->setSectionResizeMode(
        i, i == 0 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
}

void TQtLibraryPanel::SetRows(const std::vector<TPlatformLibraryRow>& Rows, int Current) {
  FList->setUpdatesEnabled(false);
  FList->clear();
  FMissing.clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(Rows.size()));
  for (const TPlatformLibraryRow& row : Rows) {
    auto* item = new QTreeWidgetItem;
    for (size_t i = 0; i < row.Cells.size(); ++i) {
      item->setText(static_cast<int>(i), ToQString(row.Cells[i]));
      // Numbers line up on the right.
      if (i >= 2) item->setTextAlignment(static_cast<int>(i), Qt::AlignRight | Qt::AlignVCenter);
    }
    item->setToolTip(0, ToQString(row.Cells.size() > 1 ? row.Cells[1] : std::string()));
    items << item;
    FMissing.push_back(row.Missing);
  }
  FList->addTopLevelItems(items);
  ApplyRowColours();
  if (Current >= 0 && Current < FList->topLevelItemCount())
    FList->setCurrentItem(FList->topLevelItem(Current));
  FList->setUpdatesEnabled(true);
  UpdateButtons();
}

void TQtLibraryPanel::ApplyRowColours() {
  const QColor dimmed = ToQColor(FStyle.Dimmed);
  for (int i = 0; i < FList->topLevelItemCount() && i < static_cast<int>(FMissing.size()); ++i) {
    QTreeWidgetItem* item = FList->topLevelItem(i);
    for (int c = 0; c < FList->columnCount(); ++c) {
      if (FMissing[i]) {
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

int TQtLibraryPanel::CurrentRow() const {
  QTreeWidgetItem* item = FList->currentItem();
  return item ? FList->indexOfTopLevelItem(item) : -1;
}

void TQtLibraryPanel::UpdateButtons() {
  const int row = CurrentRow();
  FRemove->setEnabled(row >= 0);
  FLocate->setEnabled(row >= 0 && row < static_cast<int>(FMissing.size()) && FMissing[row]);
}

void TQtLibraryPanel::SetFilter(const std::string& Text) {
  FFilter->setText(ToQString(Text));
}

void TQtLibraryPanel::SetStatus(const std::string& Text) {
  FStatus->setText(ToQString(Text));
}

void TQtLibraryPanel::SetProgress(int Done, int Total) {
  const bool busy = Done >= 0;
  FProgress->setVisible(busy);
  FCancel->setVisible(busy);
  if (!busy) return;
  FProgress->setRange(0, Total > 0 ? Total : 0);  // 0..0: Qt's busy bar
  if (Total > 0) FProgress->setValue(Done);
}

void TQtLibraryPanel::SetVisible(bool Visible) {
  if (!Visible) {
    // The keyboard goes back to the book.
    if (parentWidget()) parentWidget()->setFocus();
    hide();
    return;
  }
  show();
  raise();
  FFilter->setFocus();
}
