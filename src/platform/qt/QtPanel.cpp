/*
 * Builds the frame every reader panel sits in, and the row-listing panel on top of it. The frame
 * makes its title and close button and starts hidden. The subclass then calls LayOut to get a
 * column that already holds the title row. Restyle records the style before it applies the sheet
 * and calls Restyled, and ShowPanel moves the keyboard into the panel or back to its parent. The
 * rows panel keeps a copy of its rows, so the dimming can be reapplied after every SetRows or
 * restyle.
 */
#include "QtPanel.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "QtConvert.h"
#include "platform/PlatformLibraryPanel.h"
#include "platform/PlatformMarksPanel.h"

TQtPanelFrame::TQtPanelFrame(QWidget* Owner, const QString& Name, const QString& Title)
    : QFrame(Owner) {
  setObjectName(Name);
  // The frame paints its own background, so the page drawn beneath it does not show through.
  setAutoFillBackground(true);
  // The panel stays hidden until ShowPanel(true).
  hide();
  FTitle = new QLabel(Title, this);
  // This object name matches the "#panelTitle" rule in ApplyPanelStyle, which makes the title bold
  // and two points larger than the panel font.
  FTitle->setObjectName(QStringLiteral("panelTitle"));
  FClose = new QPushButton(QStringLiteral("닫기"), this);
  // The button only reports the request; the panel decides whether and how to close.
  connect(FClose, &QPushButton::clicked, [this] { CloseRequested(); });
}

QVBoxLayout* TQtPanelFrame::LayOut(QWidget* Wide, std::initializer_list<QWidget*> Beside,
                                   int Spacing) {
  auto* top = new QHBoxLayout;
  // With no Wide widget, the title gets stretch 1 and pushes Beside and the close button to the
  // right; with one, Wide takes the spare room instead.
  top->addWidget(FTitle, Wide ? 0 : 1);
  if (Wide) top->addWidget(Wide, 1);
  for (QWidget* widget : Beside) top->addWidget(widget);
  top->addWidget(FClose);
  // Giving the frame as parent installs this layout on the frame; the caller adds its rows below
  // the title row.
  auto* all = new QVBoxLayout(this);
  all->setContentsMargins(14, 12, 14, 12);
  all->setSpacing(Spacing);
  all->addLayout(top);
  return all;
}

void TQtPanelFrame::WatchKeys(std::initializer_list<QWidget*> Widgets) {
  // The frame becomes the widgets' event filter, so eventFilter sees their keys before they do.
  for (QWidget* widget : Widgets) widget->installEventFilter(this);
}

void TQtPanelFrame::Place(const TRect& Area) {
  setGeometry(ToQRect(Area));
}

void TQtPanelFrame::Restyle(const TPlatformPanelStyle& Style) {
  // FStyle is set before the sheet and Restyled, because overrides such as ApplyRowColours read
  // FStyle.Dimmed.
  FStyle = Style;
  ApplyPanelStyle(this, Style, OwnRules(PanelColours(Style)));
  Restyled();
}

void TQtPanelFrame::ShowPanel(bool Visible) {
  if (!Visible) {
    // The keyboard goes back to the book.
    if (parentWidget()) parentWidget()->setFocus();
    hide();
    return;
  }
  show();
  // Raising puts the panel above its sibling widgets in the host window, so it covers the page.
  raise();
  TakeKeyboard();
}

bool TQtPanelFrame::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::KeyPress) {
    const auto& key = static_cast<const QKeyEvent&>(*Event);
    // Esc is consumed here, so a watched box or list never handles it itself.
    if (key.key() == Qt::Key_Escape) {
      CloseRequested();
      return true;
    }
    // When KeyPressed returns true the key stops here; otherwise the watched widget gets it as
    // usual.
    if (KeyPressed(Watched, key)) return true;
  }
  return QFrame::eventFilter(Watched, Event);
}

void TQtPanelFrame::keyPressEvent(QKeyEvent* Event) {
  // Esc wherever the keyboard is in the panel (a button, a box) closes it.
  if (Event->key() == Qt::Key_Escape) {
    CloseRequested();
    return;
  }
  QFrame::keyPressEvent(Event);
}

template <class TInterface, class TRow>
TQtRowsPanel<TInterface, TRow>::TQtRowsPanel(QWidget* Owner, const QString& Name,
                                             const QString& Title)
    : TQtPanel<TInterface>(Owner, Name, Title) {
  // The list is flat, with single selection and no editing; uniform row heights let the view skip
  // measuring each row.
  FList = new QTreeWidget(this);
  FList->setRootIsDecorated(false);
  FList->setUniformRowHeights(true);
  FList->setAllColumnsShowFocus(true);
  FList->setSelectionMode(QAbstractItemView::SingleSelection);
  FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FStatus = new QLabel(this);
  FStatus->setTextFormat(Qt::PlainText);
  // Watching the list sends its Enter and Delete to KeyPressed.
  this->WatchKeys({FList});
  QObject::connect(FList, &QTreeWidget::itemDoubleClicked, [this](QTreeWidgetItem* Item, int) {
    // The top-level index equals the index into FRows, because SetRows adds items in the same
    // order.
    ActivateRow(FList->indexOfTopLevelItem(Item));
  });
  QObject::connect(FList, &QTreeWidget::currentItemChanged, [this] { UpdateButtons(); });
}

template <class TInterface, class TRow>
void TQtRowsPanel<TInterface, TRow>::SetColumns(const std::vector<std::string>& Titles) {
  QStringList labels;
  for (const std::string& title : Titles) labels << ToQString(title);
  FList->setColumnCount(static_cast<int>(labels.size()));
  FList->setHeaderLabels(labels);
  for (int i = 0; i < labels.size(); ++i)
    FList->header()->setSectionResizeMode(i, ResizeMode(i, static_cast<int>(labels.size())));
}

template <class TInterface, class TRow>
void TQtRowsPanel<TInterface, TRow>::SetRows(const std::vector<TRow>& Rows, int Current) {
  // The copy keeps each row's Missing flag for ApplyRowColours on a later restyle.
  FRows = Rows;
  // Repainting is off while the list is rebuilt and the current row set, so it draws once at the
  // end.
  FList->setUpdatesEnabled(false);
  FList->clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(Rows.size()));
  for (const TRow& row : Rows) {
    auto* item = new QTreeWidgetItem;
    FillItem(*item, row);
    items << item;
  }
  FList->addTopLevelItems(items);
  ApplyRowColours();
  // A Current of -1, or one past the new row count, leaves no row current.
  if (Current >= 0 && Current < FList->topLevelItemCount())
    FList->setCurrentItem(FList->topLevelItem(Current));
  FList->setUpdatesEnabled(true);
  // This call is explicit, since with no row made current no currentItemChanged arrives to refresh
  // the buttons.
  UpdateButtons();
}

template <class TInterface, class TRow>
int TQtRowsPanel<TInterface, TRow>::CurrentRow() const {
  QTreeWidgetItem* item = FList->currentItem();
  return item ? FList->indexOfTopLevelItem(item) : -1;
}

template <class TInterface, class TRow>
void TQtRowsPanel<TInterface, TRow>::SetStatus(const std::string& Text) {
  FStatus->setText(ToQString(Text));
}

template <class TInterface, class TRow>
bool TQtRowsPanel<TInterface, TRow>::KeyPressed(QObject* Watched, const QKeyEvent& Key) {
  switch (Key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter is consumed even with no current row, so the watched widget never acts on it.
      if (const int row = CurrentRow(); row >= 0) ActivateRow(row);
      return true;
    case Qt::Key_Delete:
      // Delete in a watched text box returns false, so it still deletes text there.
      if (Watched != FList) return false;
      if (const int row = CurrentRow(); row >= 0) RemoveRow(row);
      return true;
    default:
      return false;
  }
}

template <class TInterface, class TRow>
void TQtRowsPanel<TInterface, TRow>::Restyled() {
  // Alternate rows take the sheet's alternate-background-color, which is the Header colour.
  FList->setAlternatingRowColors(true);
  ApplyRowColours();
}

template <class TInterface, class TRow>
void TQtRowsPanel<TInterface, TRow>::TakeKeyboard() {
  FList->setFocus();
}

template <class TInterface, class TRow>
void TQtRowsPanel<TInterface, TRow>::ApplyRowColours() {
  const QColor dimmed = ToQColor(this->FStyle.Dimmed);
  // The loop stops at the shorter of the list and FRows.
  for (int i = 0; i < FList->topLevelItemCount() && i < static_cast<int>(FRows.size()); ++i) {
    QTreeWidgetItem* item = FList->topLevelItem(i);
    const TRow& row = FRows[static_cast<size_t>(i)];
    DecorateItem(*item, row);
    for (int c = 0; c < FList->columnCount(); ++c) {
      // A missing row gets the dimmed colour and italics in every column; other rows drop their
      // own foreground, so the sheet's text colour applies.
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

// The template bodies live only in this file, so these two instantiations are the only ones other
// files can link against.
template class TQtRowsPanel<TPlatformLibraryPanel, TPlatformLibraryRow>;
template class TQtRowsPanel<TPlatformMarksPanel, TPlatformMarkRow>;
