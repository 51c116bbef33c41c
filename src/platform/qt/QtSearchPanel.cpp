/*
 * Shows search matches in a list that fetches each row's texts from the core lazily.
 * TQtSearchModel keeps one cached slot per match, filled through the events' SearchRow the first
 * time the view or the delegate reads that row, and SetRowCount grows or resets that cache.
 * TMatchDelegate paints each row as a page column plus context with the match highlighted, using
 * colours that Restyled copies in. KeyPressed turns F3 and Enter from the field or the list into
 * search or activation requests, and a click on a row activates it.
 */
#include "QtSearchPanel.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

#include <optional>
#include <vector>

#include "QtConvert.h"

namespace {

// Role under which data() returns the row number itself.
constexpr int RowRole = Qt::UserRole + 1;

}  // namespace

// The matches as the view sees them: a count, and each row's texts asked of the core the first
// time the view paints that row.
class TQtSearchModel : public QAbstractListModel {
 public:
  explicit TQtSearchModel(TPlatformSearchPanelEvents& Events) : FEvents(Events) {}
  // A flat list: only the invisible root has children, one per match slot.
  int rowCount(const QModelIndex& Parent) const override {
    return Parent.isValid() ? 0 : static_cast<int>(FRows.size());
  }
  // Out-of-range rows give an empty value rather than reaching Row(). The display and accessible
  // roles both give the page, two spaces, then the context run together.
  QVariant data(const QModelIndex& Index, int Role) const override {
    if (!Index.isValid() || Index.row() >= static_cast<int>(FRows.size())) return {};
    const TPlatformSearchRow& r = Row(Index.row());
    if (Role == Qt::DisplayRole || Role == Qt::AccessibleTextRole)
      return ToQString(r.Page + "  " + r.Before + r.Match + r.After);
    if (Role == RowRole) return Index.row();
    return {};
  }
  const TPlatformSearchRow& Row(int I) const {
    if (!FRows[I]) FRows[I] = FEvents.SearchRow(I);
    return *FRows[I];
  }
  // Shrinking or Reset drops every cached row and tells the view to start over; growth appends
  // empty slots with an insert notice, so cached rows and the scroll position stay. Example: with
  // 100 rows, SetCount(250, false) inserts rows 100..249, and SetCount(50, false) resets to 50
  // empty slots.
  void SetCount(int Count, bool Reset) {
    if (Reset || Count < static_cast<int>(FRows.size())) {
      beginResetModel();
      FRows.assign(static_cast<size_t>(Count), std::nullopt);
      endResetModel();
      return;
    }
    // Same count without Reset: nothing to tell the view.
    if (Count == static_cast<int>(FRows.size())) return;
    beginInsertRows(QModelIndex(), static_cast<int>(FRows.size()), Count - 1);
    FRows.resize(static_cast<size_t>(Count));
    endInsertRows();
  }

 private:
  TPlatformSearchPanelEvents& FEvents;
  mutable std::vector<std::optional<TPlatformSearchRow>> FRows;
};

namespace {

// A row: the page in a column of its own, then the context with the match in bold on a tint of
// the accent colour.
class TMatchDelegate : public QStyledItemDelegate {
 public:
  TMatchDelegate(TQtSearchModel& Model, QObject* Parent)
      : QStyledItemDelegate(Parent), FModel(Model) {}
  // Set by TQtSearchPanel::Restyled from the panel colours.
  QColor Accent, Text, Dim, Tint;

  void paint(QPainter* P, const QStyleOptionViewItem& Option,
             const QModelIndex& Index) const override {
    QStyleOptionViewItem o = Option;
    initStyleOption(&o, Index);
    // The background and the selection only: the texts are drawn below, in three runs. (The
    // base class's paint would read the row's text again and draw it under ours.)
    o.text.clear();
    QStyle* style = o.widget ? o.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &o, P, o.widget);
    const TPlatformSearchRow& r = FModel.Row(Index.row());
    const bool selected = Option.state & QStyle::State_Selected;
    P->save();
    // Row layout: 8 pixels inset each side, a right-aligned page column as wide as a fixed sample
    // label plus 8, then the context starting 8 pixels past it.
    const QRect box = Option.rect.adjusted(8, 0, -8, 0);
    QFont plain = Option.font, bold = Option.font;
    bold.setBold(true);
    const QFontMetrics fm(plain), fb(bold);
    const int pageWidth = fm.horizontalAdvance(QStringLiteral("00000쪽")) + 8;
    P->setFont(plain);
    P->setPen(selected ? Option.palette.highlightedText().color() : Dim);
    P->drawText(QRect(box.left(), box.top(), pageWidth - 8, box.height()),
                Qt::AlignRight | Qt::AlignVCenter, ToQString(r.Page));
    // The match is kept in view: the text before it is cut from its left end when the row is
    // narrow.
    const QString match = ToQString(r.Match);
    const int matchWidth = fb.horizontalAdvance(match);
    // Room for the text around the match. Before may take all but After's width, but never less
    // than a third of the room. Example: room 300 and After 280 wide give max(100, 20) = 100
    // pixels for Before.
    const int room = box.width() - pageWidth - matchWidth;
    const QString before =
        fm.elidedText(ToQString(r.Before), Qt::ElideLeft,
                      std::max(room / 3, room - fm.horizontalAdvance(ToQString(r.After))));
    const int x0 = box.left() + pageWidth + 8;
    const int beforeWidth = fm.horizontalAdvance(before);
    // After gets what remains up to the right edge, cut at its right end; zero when Before and the
    // match fill the row.
    const QString after = fm.elidedText(ToQString(r.After), Qt::ElideRight,
                                        std::max(0, box.right() - (x0 + beforeWidth + matchWidth)));
    const QColor text = selected ? Option.palette.highlightedText().color() : Text;
    P->setPen(text);
    P->drawText(QRect(x0, box.top(), beforeWidth, box.height()), Qt::AlignLeft | Qt::AlignVCenter,
                before);
    const QRect m(x0 + beforeWidth, box.top() + 3, matchWidth, box.height() - 6);
    // Only unselected rows get the tint; a selected row keeps the selection colour behind the
    // match.
    if (!selected) P->fillRect(m.adjusted(-1, 0, 1, 0), Tint);
    P->setFont(bold);
    P->drawText(QRect(m.left(), box.top(), m.width(), box.height()),
                Qt::AlignLeft | Qt::AlignVCenter, match);
    P->setFont(plain);
    P->drawText(QRect(m.right() + 1, box.top(), box.right() - m.right(), box.height()),
                Qt::AlignLeft | Qt::AlignVCenter, after);
    P->restore();
  }
  // One line of the font plus 10 pixels for every row; uniformItemSizes lets the view use this one
  // size for all rows.
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex&) const override {
    return QSize(200, QFontMetrics(Option.font).height() + 10);
  }

 private:
  TQtSearchModel& FModel;
};

}  // namespace

// The model is parented to the panel and the delegate to the list, so both go with the panel. Tab
// moves from the field to the close button.
TQtSearchPanel::TQtSearchPanel(QWidget* Owner, TPlatformSearchPanelEvents& Events)
    : TQtPanel(Owner, QStringLiteral("searchPanel"), QStringLiteral("검색")), FEvents(Events) {
  FField = new QLineEdit(this);
  FField->setPlaceholderText(QStringLiteral("찾을 말 (Enter 다음, Shift+Enter 이전)"));
  FField->setClearButtonEnabled(true);
  setTabOrder(FField, FClose);
  FModel = new TQtSearchModel(FEvents);
  FModel->setParent(this);
  FList = new QListView(this);
  FList->setModel(FModel);
  FList->setUniformItemSizes(true);
  FList->setSelectionMode(QAbstractItemView::SingleSelection);
  FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FList->setItemDelegate(new TMatchDelegate(*FModel, FList));
  FStatus = new QLabel(this);

  QVBoxLayout* all = LayOut(FField, {});
  all->addWidget(FList, 1);
  all->addWidget(FStatus);

  // KeyPressed tells the two widgets apart by its Watched argument.
  WatchKeys({FField, FList});
  connect(FList, &QListView::clicked,
          [this](const QModelIndex& Index) { FEvents.SearchRowActivated(Index.row()); });
}

// F3 searches from either widget, forward unless Shift is held. Enter activates the list's current
// row when the list has the key and a current row; otherwise it searches like F3. True marks the
// key handled; other keys return false.
bool TQtSearchPanel::KeyPressed(QObject* Watched, const QKeyEvent& Key) {
  const bool shift = Key.modifiers() & Qt::ShiftModifier;
  switch (Key.key()) {
    case Qt::Key_F3:
      FEvents.SearchRequested(Query(), !shift);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (Watched == FList && FList->currentIndex().isValid())
        FEvents.SearchRowActivated(FList->currentIndex().row());
      else
        FEvents.SearchRequested(Query(), !shift);
      return true;
    default:
      return false;
  }
}

// Arguments fill %1..%6 in order: page, text, field, accent, line, hover; the list takes the field
// background and selected rows the accent with page-coloured text.
QString TQtSearchPanel::OwnRules(const TPanelColours& Colours) const {
  return QStringLiteral(
             "QListView { background: %3; color: %2; border: 1px solid %5;"
             "  selection-background-color: %4; selection-color: %1; outline: 0; }"
             "QListView::item:hover { background: %6; }")
      .arg(Colours.Page.name(), Colours.Text.name(), Colours.Field.name(), Colours.Accent.name(),
           Colours.Line.name(), Colours.Hover.name());
}

// The delegate paints with its own colour fields, which the style sheet does not set, so they are
// filled here and the viewport repainted. The cast holds because the constructor installs a
// TMatchDelegate.
void TQtSearchPanel::Restyled() {
  const TPanelColours c = PanelColours(FStyle);
  auto* delegate = static_cast<TMatchDelegate*>(FList->itemDelegate());
  delegate->Accent = c.Accent;
  delegate->Text = c.Text;
  delegate->Dim = Mix(c.Text, c.Page, 0.45);
  delegate->Tint = Mix(QColor(c.Field.name()), c.Accent, 0.30);
  FList->viewport()->update();
}

void TQtSearchPanel::SetQuery(const std::string& Text) {
  FField->setText(ToQString(Text));
}

std::string TQtSearchPanel::Query() const {
  return FromQString(FField->text());
}

void TQtSearchPanel::SetRowCount(int Count, bool Reset) {
  FModel->SetCount(Count, Reset);
}

// A row outside the list, such as -1, only clears the selection; otherwise the row becomes current
// and is scrolled to the middle.
void TQtSearchPanel::SetCurrentRow(int Row) {
  if (Row < 0 || Row >= FModel->rowCount(QModelIndex())) {
    FList->clearSelection();
    return;
  }
  const QModelIndex index = FModel->index(Row);
  FList->setCurrentIndex(index);
  FList->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void TQtSearchPanel::SetStatus(const std::string& Text) {
  FStatus->setText(ToQString(Text));
}

// Selecting the whole query lets typing replace it at once.
void TQtSearchPanel::TakeKeyboard() {
  FField->setFocus();
  FField->selectAll();
}
