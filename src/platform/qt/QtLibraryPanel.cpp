/*
 * Builds the library panel on the list, status label and layout helpers it inherits from
 * TQtRowsPanel, adding a filter field, a scan progress row and three action buttons. Every user
 * action goes out through FEvents, as filter text or as the current row's index, and nothing is
 * sent when no row is current. The core drives the panel back through SetFilter and SetProgress
 * and supplies the rows that FillItem and UpdateButtons read from FRows.
 */
#include "QtLibraryPanel.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include "QtConvert.h"

TQtLibraryPanel::TQtLibraryPanel(QWidget* Owner, TPlatformLibraryPanelEvents& Events)
    : TQtRowsPanel(Owner, QStringLiteral("libraryPanel"), QStringLiteral("서재")), FEvents(Events) {
  FFilter = new QLineEdit(this);
  FFilter->setPlaceholderText(QStringLiteral("제목이나 폴더로 찾기"));
  FFilter->setClearButtonEnabled(true);
  // Tab from the filter goes straight to the list.
  setTabOrder(FFilter, FList);
  // Column 0 stretches through ResizeMode below, so the last column must not stretch as well.
  FList->header()->setStretchLastSection(false);
  FProgress = new QProgressBar(this);
  FProgress->setTextVisible(false);
  FProgress->setMaximumHeight(10);
  FCancel = new QPushButton(QStringLiteral("취소"), this);
  FAddFolder = new QPushButton(QStringLiteral("폴더 추가"), this);
  FLocate = new QPushButton(QStringLiteral("다른 위치에서 찾기"), this);
  FRemove = new QPushButton(QStringLiteral("목록에서 빼기"), this);
  // The progress bar and Cancel stay hidden until SetProgress reports a running scan.
  FProgress->hide();
  FCancel->hide();

  auto* scan = new QHBoxLayout;
  scan->addWidget(FProgress, 1);
  scan->addWidget(FCancel);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(FStatus, 1);
  bottom->addWidget(FAddFolder);
  bottom->addWidget(FLocate);
  bottom->addWidget(FRemove);
  QVBoxLayout* all = LayOut(FFilter, {});
  all->addWidget(FList, 1);
  all->addLayout(scan);
  all->addLayout(bottom);

  WatchKeys({FFilter});
  connect(FFilter, &QLineEdit::textEdited,
          [this](const QString& Text) { FEvents.FilterChanged(FromQString(Text)); });
  connect(FAddFolder, &QPushButton::clicked, [this] { FEvents.AddFolderRequested(); });
  connect(FCancel, &QPushButton::clicked, [this] { FEvents.ScanCancelled(); });
  connect(FLocate, &QPushButton::clicked, [this] {
    // A negative row means nothing is selected, and the click does nothing.
    if (const int row = CurrentRow(); row >= 0) FEvents.RowLocate(row);
  });
  connect(FRemove, &QPushButton::clicked, [this] {
    if (const int row = CurrentRow(); row >= 0) FEvents.RowRemoved(row);
  });
  UpdateButtons();
}

bool TQtLibraryPanel::KeyPressed(QObject* Watched, const QKeyEvent& Key) {
  switch (Key.key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
      // The arrows move through the list while the keyboard stays in the field.
      if (Watched == FFilter && FList->topLevelItemCount() > 0) {
        // Key is const, so a copy with the same type, key and modifiers goes to the list;
        // returning true keeps the field from also handling it. With an empty list the key stays
        // in the field.
        QKeyEvent copy(Key.type(), Key.key(), Key.modifiers());
        QCoreApplication::sendEvent(FList, &copy);
        return true;
      }
      return false;
    default:
      // Enter in the field opens the book the list has selected, as Enter in the list does.
      return TQtRowsPanel::KeyPressed(Watched, Key);
  }
}

QString TQtLibraryPanel::OwnRules(const TPanelColours& Colours) const {
  return QStringLiteral(
             "QProgressBar { background: %1; border: 1px solid %2; border-radius: 4px; }"
             "QProgressBar::chunk { background: %3; border-radius: 3px; }")
      .arg(Colours.Field.name(), Colours.Line.name(), Colours.Accent.name());
}

QHeaderView::ResizeMode TQtLibraryPanel::ResizeMode(int Column, int Count) const {
  // The title takes what the other columns leave; those fit their contents.
  return Column == 0 ? QHeaderView::Stretch : QHeaderView::ResizeToContents;
}

void TQtLibraryPanel::FillItem(QTreeWidgetItem& Item, const TPlatformLibraryRow& Row) const {
  for (size_t i = 0; i < Row.Cells.size(); ++i) {
    Item.setText(static_cast<int>(i), ToQString(Row.Cells[i]));
    // Numbers line up on the right.
    if (i >= 2) Item.setTextAlignment(static_cast<int>(i), Qt::AlignRight | Qt::AlignVCenter);
  }
  // Column 0 shows cell 1 as its tooltip; a row with fewer than two cells gets an empty tooltip.
  Item.setToolTip(0, ToQString(Row.Cells.size() > 1 ? Row.Cells[1] : std::string()));
}

void TQtLibraryPanel::UpdateButtons() {
  const int row = CurrentRow();
  FRemove->setEnabled(row >= 0);
  // The bounds check keeps FRows from being indexed with a current row it does not hold; Locate is
  // enabled only for a row marked Missing.
  FLocate->setEnabled(row >= 0 && row < static_cast<int>(FRows.size()) &&
                      FRows[static_cast<size_t>(row)].Missing);
}

void TQtLibraryPanel::SetFilter(const std::string& Text) {
  // setText does not emit textEdited, so the core's own filter is not echoed back as
  // FilterChanged.
  FFilter->setText(ToQString(Text));
}

void TQtLibraryPanel::SetProgress(int Done, int Total) {
  // Examples: (-1, any) hides the bar and Cancel; (0, 0) shows an indeterminate bar; (3, 10) shows
  // three tenths filled.
  const bool busy = Done >= 0;
  FProgress->setVisible(busy);
  FCancel->setVisible(busy);
  if (!busy) return;
  FProgress->setRange(0, Total > 0 ? Total : 0);  // 0..0: Qt's busy bar
  if (Total > 0) FProgress->setValue(Done);
}

void TQtLibraryPanel::TakeKeyboard() {
  // Focus goes to the filter so that typing filters at once.
  FFilter->setFocus();
}
