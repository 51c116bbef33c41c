#include "QtMenu.h"

#include <QApplication>
#include <QHash>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include <utility>

#include "QtConvert.h"

namespace {

// The item picked in the open menu tree, if any.
struct TMenuRun {
  const TPlatformMenuItem* Chosen = nullptr;
};

class TRowCanvas : public TPlatformCanvas {
 public:
  explicit TRowCanvas(QPainter& P) : FPainter(P) {}
  void FillRect(const TRect& r, TColor c) override { FPainter.fillRect(ToQRect(r), ToQColor(c)); }
  void Rectangle(const TRect& r, TColor pen, TColor brush) override {
    if (r.IsEmpty()) return;
    FPainter.fillRect(ToQRect(r), ToQColor(pen));
    const TRect inner{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    if (!inner.IsEmpty()) FPainter.fillRect(ToQRect(inner), ToQColor(brush));
  }
  void TextOut(int X, int Y, const std::string& Utf8, TColor Color, TColor Background) override {
    const QString t = ToQString(Utf8);
    const QFontMetrics fm = FPainter.fontMetrics();
    FPainter.fillRect(QRect(X, Y, fm.horizontalAdvance(t), fm.height()), ToQColor(Background));
    FPainter.setPen(ToQColor(Color));
    FPainter.drawText(QPoint(X, Y + fm.ascent()), t);
  }
  int TextWidth(const std::string& Utf8) override {
    return FPainter.fontMetrics().horizontalAdvance(ToQString(Utf8));
  }
  int TextHeight() override { return FPainter.fontMetrics().height(); }
  void DrawPixels(int X, int Y, const std::uint32_t* Bits, int W, int H, int Stride) override {
    if (!Bits || W <= 0 || H <= 0) return;
    const QImage img(reinterpret_cast<const uchar*>(Bits), W, H, Stride * 4, QImage::Format_RGB32);
    FPainter.drawImage(X, Y, img);
  }

 private:
  QPainter& FPainter;
};

// A menu that knows which of the reader's items each of its rows stands for. QMenu fills a style
// option for a row right before it asks the style to measure or draw that row; the item is noted
// there and taken by the style's next call, so every row is measured and drawn by the one style
// and keeps the menu's margins, hover, keys and submenus.
class TReaderMenu : public QMenu {
 public:
  using QMenu::QMenu;
  void Bind(const QAction* Action, const TPlatformMenuItem* Item) { FItems.insert(Action, Item); }
  const TPlatformMenuItem* TakeStyledItem() const { return std::exchange(FStyled, nullptr); }

 protected:
  void initStyleOption(QStyleOptionMenuItem* Option, const QAction* Action) const override {
    QMenu::initStyleOption(Option, Action);
    FStyled = FItems.value(Action, nullptr);
  }

 private:
  QHash<const QAction*, const TPlatformMenuItem*> FItems;
  mutable const TPlatformMenuItem* FStyled = nullptr;
};

const TPlatformMenuItem* StyledItem(const QWidget* Widget) {
  const auto* menu = dynamic_cast<const TReaderMenu*>(Widget);
  return menu ? menu->TakeStyledItem() : nullptr;
}

// The desktop's style, with the reader's handlers in the measuring and drawing of menu rows.
class TReaderMenuStyle : public QProxyStyle {
 public:
  QSize sizeFromContents(ContentsType Type, const QStyleOption* Option, const QSize& Size,
                         const QWidget* Widget) const override {
    const QSize measured = QProxyStyle::sizeFromContents(Type, Option, Size, Widget);
    if (Type != CT_MenuItem) return measured;
    const TPlatformMenuItem* item = StyledItem(Widget);
    if (!item || !item->OnMeasure) return measured;
    int w = measured.width(), h = measured.height();
    item->OnMeasure(*item, w, h);
    // What the handler asks for is a minimum: the caption and the submenu arrow keep their room,
    // and the menu is as wide as its widest row anyway.
    return measured.expandedTo(QSize(w, h));
  }

  void drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                   const QWidget* Widget) const override {
    const TPlatformMenuItem* item = Element == CE_MenuItem ? StyledItem(Widget) : nullptr;
    if (!item || !item->OnDraw) {
      QProxyStyle::drawControl(Element, Option, Painter, Widget);
      return;
    }
    // The handler draws the whole row, in row pixels, with the menu font.
    const QRect row = Option->rect;
    Painter->save();
    Painter->translate(row.topLeft());
    Painter->setClipRect(QRect(0, 0, row.width(), row.height()));
    if (const auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(Option))
      Painter->setFont(mi->font);
    TRowCanvas canvas(*Painter);
    item->OnDraw(*item, canvas, TRect{0, 0, row.width(), row.height()},
                 (Option->state & State_Selected) != 0);
    Painter->restore();
    // In some styles (Fusion) the rows reach the menu's edge, where the menu's panel has its
    // outline; a standard row leaves that outline showing, so it is put back over this row too.
    const QRect menu = Widget ? Widget->rect() : QRect();
    const QRegion edge = (QRegion(menu) - QRegion(menu.adjusted(1, 1, -1, -1))) & QRegion(row);
    if (edge.isEmpty()) return;
    Painter->save();
    Painter->setClipRegion(edge);
    QStyleOptionMenuItem panel;
    panel.initFrom(Widget);
    panel.state = State_None;
    panel.rect = menu;
    QProxyStyle::drawPrimitive(PE_PanelMenu, &panel, Painter, Widget);
    Painter->restore();
  }
};

void Fill(TReaderMenu* Menu, const std::vector<TPlatformMenuItem>& Items, TMenuRun& Run,
          QStyle* Style) {
  for (const TPlatformMenuItem& item : Items) {
    if (item.Separator) {
      Menu->addSeparator();
      continue;
    }
    if (!item.Items.empty()) {
      auto* sub = new TReaderMenu(ToQString(item.Caption), Menu);
      sub->setStyle(Style);
      QAction* opener = Menu->addMenu(sub);
      opener->setEnabled(item.Enabled);
      Menu->Bind(opener, &item);
      Fill(sub, item.Items, Run, Style);
      continue;
    }
    auto* action = new QAction(ToQString(item.Caption), Menu);
    action->setEnabled(item.Enabled);
    if (item.Checked) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    // Mouse and keyboard picks (Return, the accelerator key) alike arrive as a trigger. QMenu takes
    // a release as a pick only after a press in the menu, so the release of the right button that
    // opened the menu picks nothing.
    QObject::connect(action, &QAction::triggered, Menu, [&Run, &item] { Run.Chosen = &item; });
    Menu->addAction(action);
    Menu->Bind(action, &item);
  }
}

}  // namespace

void ExecQtPopupMenu(const TPlatformMenu& Menu, TPoint ScreenPos, QWidget* Parent) {
  TMenuRun run;
  TReaderMenuStyle style;  // outlives the menus, which are destroyed with the root
  {
    TReaderMenu root(Parent);
    root.setStyle(&style);
    Fill(&root, Menu.Items, run, &style);
    root.exec(QPoint(ScreenPos.X, ScreenPos.Y));
  }
  // The click runs after the menu is gone, as a menu command would.
  if (run.Chosen && run.Chosen->OnClick) run.Chosen->OnClick(*run.Chosen);
}

TColor QtMenuRowColor(bool Selected) {
  // Styles paint menus in their own ways (Fusion, for one, lightens the base colour rather than
  // using the window colour), so ask the style itself: draw a one-row menu and read a pixel of the
  // row away from its caption.
  QMenu menu;
  QAction* action = menu.addAction(QStringLiteral("M"));
  menu.resize(menu.sizeHint());
  if (Selected) menu.setActiveAction(action);
  const QRect row = menu.actionGeometry(action);
  const QImage shot = menu.grab().toImage();
  const QPoint at(row.right() - 3, row.center().y());
  if (row.isEmpty() || !shot.rect().contains(at)) {
    const QPalette pal = QApplication::palette("QMenu");
    return FromQColor(pal.color(Selected ? QPalette::Highlight : QPalette::Window));
  }
  return FromQColor(QColor(shot.pixel(at)));
}
