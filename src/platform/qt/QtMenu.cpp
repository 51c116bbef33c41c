#include "QtMenu.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWidgetAction>

#include "QtConvert.h"

namespace {

// What the open menu tree shares: the item picked, if any.
struct TMenuRun {
  const TPlatformMenuItem* Chosen = nullptr;
  QMenu* Root = nullptr;
};

class TRowCanvas : public TPlatformCanvas {
 public:
  explicit TRowCanvas(QPainter& P) : FPainter(P) {}
  void FillRect(const TPlatformRect& r, TColorRef c) override { FPainter.fillRect(ToQRect(r), ToQColor(c)); }
  void Rectangle(const TPlatformRect& r, TColorRef pen, TColorRef brush) override {
    if (r.IsEmpty()) return;
    FPainter.fillRect(ToQRect(r), ToQColor(pen));
    const TPlatformRect inner{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    if (!inner.IsEmpty()) FPainter.fillRect(ToQRect(inner), ToQColor(brush));
  }
  void TextOut(int X, int Y, const std::string& Utf8, TColorRef Color, TColorRef Background) override {
    const QString t = ToQString(Utf8);
    const QFontMetrics fm = FPainter.fontMetrics();
    FPainter.fillRect(QRect(X, Y, fm.horizontalAdvance(t), fm.height()), ToQColor(Background));
    FPainter.setPen(ToQColor(Color));
    FPainter.drawText(QPoint(X, Y + fm.ascent()), t);
  }
  int TextWidth(const std::string& Utf8) override { return FPainter.fontMetrics().horizontalAdvance(ToQString(Utf8)); }
  int TextHeight() override { return FPainter.fontMetrics().height(); }
  void DrawPixels(int X, int Y, const std::uint32_t* Bits, int W, int H, int Stride) override {
    if (!Bits || W <= 0 || H <= 0) return;
    const QImage img(reinterpret_cast<const uchar*>(Bits), W, H, Stride * 4, QImage::Format_RGB32);
    FPainter.drawImage(X, Y, img);
  }

 private:
  QPainter& FPainter;
};

// One owner-drawn row.
class TMenuRow : public QWidget {
 public:
  TMenuRow(const TPlatformMenuItem& Item, QWidgetAction* Action, QMenu* Menu, TMenuRun& Run)
      : FItem(Item), FAction(Action), FMenu(Menu), FRun(Run) {
    setMouseTracking(true);
    setFont(QApplication::font("QMenu"));
    const QFontMetrics fm(font());
    int w = fm.horizontalAdvance(ToQString(Item.Caption)) + 24, h = fm.height() + 6;
    if (Item.OnMeasure) Item.OnMeasure(Item, w, h);
    setFixedSize(std::max(w, 1), std::max(h, 1));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setFont(font());
    const bool selected = FMenu->activeAction() == FAction || underMouse();
    const TPlatformRect r{0, 0, width(), height()};
    if (FItem.OnDraw) {
      TRowCanvas canvas(p);
      FItem.OnDraw(FItem, canvas, r, selected);
      return;
    }
    // The standard look of an owner-drawn row: the caption in the menu font.
    const QPalette& pal = palette();
    p.fillRect(rect(), selected ? pal.highlight() : pal.window());
    p.setPen(selected ? pal.highlightedText().color() : pal.windowText().color());
    const QString raw = ToQString(FItem.Caption);
    QString caption;  // without the accelerator marks; "&&" stands for one ampersand
    for (qsizetype i = 0; i < raw.size(); ++i) {
      if (raw[i] == QLatin1Char('&')) {
        if (i + 1 < raw.size() && raw[i + 1] == QLatin1Char('&')) caption += raw[++i];
        continue;
      }
      caption += raw[i];
    }
    p.drawText(rect().adjusted(12, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
  }
  void enterEvent(QEnterEvent*) override {
    FMenu->setActiveAction(FAction);
    update();
  }
  void leaveEvent(QEvent*) override { update(); }
  void mousePressEvent(QMouseEvent*) override { FArmed = true; }
  void mouseMoveEvent(QMouseEvent*) override { FArmed = true; }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // The release of the button that opened the menu lands on the row under the pointer; it is no
    // pick unless this row saw a press or a move first.
    if (!FArmed || !rect().contains(e->position().toPoint())) return;
    if (!FItem.Enabled) return;
    FRun.Chosen = &FItem;
    // Close the whole open tree, submenus first.
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }

 private:
  const TPlatformMenuItem& FItem;
  QWidgetAction* FAction;
  QMenu* FMenu;
  TMenuRun& FRun;
  bool FArmed = false;
};

void Fill(QMenu* Menu, const std::vector<TPlatformMenuItem>& Items, TMenuRun& Run) {
  for (const TPlatformMenuItem& item : Items) {
    if (item.Separator) {
      Menu->addSeparator();
      continue;
    }
    if (!item.Items.empty()) {
      QMenu* sub = Menu->addMenu(ToQString(item.Caption));
      sub->setEnabled(item.Enabled);
      Fill(sub, item.Items, Run);
      continue;
    }
    QAction* action;
    if (item.OnDraw || item.OnMeasure) {
      auto* wa = new QWidgetAction(Menu);
      wa->setText(ToQString(item.Caption));
      wa->setDefaultWidget(new TMenuRow(item, wa, Menu, Run));
      action = wa;
      QObject::connect(Menu, &QMenu::hovered, wa->defaultWidget(), [w = wa->defaultWidget()] { w->update(); });
    } else {
      action = new QAction(ToQString(item.Caption), Menu);
    }
    action->setEnabled(item.Enabled);
    // Keyboard picks (Return on the highlighted row) arrive as a trigger.
    QObject::connect(action, &QAction::triggered, Menu, [&Run, &item] { Run.Chosen = &item; });
    Menu->addAction(action);
  }
}

}  // namespace

void ExecQtPopupMenu(const TPlatformMenu& Menu, TPlatformPoint ScreenPos, QWidget* Parent) {
  TMenuRun run;
  QMenu root(Parent);
  run.Root = &root;
  Fill(&root, Menu.Items, run);
  root.exec(QPoint(ScreenPos.X, ScreenPos.Y));
  // The click runs after the menu is gone, as a menu command would.
  if (run.Chosen && run.Chosen->OnClick) run.Chosen->OnClick(*run.Chosen);
}
