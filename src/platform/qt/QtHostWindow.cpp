#include "QtHostWindow.h"

#include <QGuiApplication>

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QWheelEvent>

#include "QtConvert.h"

TQtHostWindow::TQtHostWindow(TPlatform& Platform, TPlatformWindowEvents& Events)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), FPlatform(Platform), FEvents(Events) {
  // We paint every pixel of every exposed area ourselves: no background fill, no double buffer of
  // Qt's beyond its backing store.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setMouseTracking(true);
  setAcceptDrops(true);
  setFocusPolicy(Qt::StrongFocus);
  resize(800, 600);
}

TQtHostWindow::~TQtHostWindow() = default;

TRect TQtHostWindow::Bounds() const {
  return FromQRect(geometry());
}

void TQtHostWindow::SetBounds(int Left, int Top, int Width, int Height) {
  // A hidden window only keeps its geometry (Qt would tell us at the first show); the core hears of
  // it now, as it would of any other change.
  const QRect before = geometry();
  setGeometry(Left, Top, Width, Height);
  if (!isVisible() && geometry() != before) ReportGeometry();
}

TWindowState TQtHostWindow::QtState() const {
  const Qt::WindowStates s = windowState();
  if (s & Qt::WindowMinimized) return TWindowState::wsMinimized;
  if (s & (Qt::WindowMaximized | Qt::WindowFullScreen)) return TWindowState::wsMaximized;
  return TWindowState::wsNormal;
}

TWindowState TQtHostWindow::State() const {
  return isVisible() ? QtState() : FHiddenState;
}

void TQtHostWindow::SetState(TWindowState State) {
  FFullScreen = false;  // any other state ends full screen
  if (!isVisible()) {
    // Nothing reaches Qt until Show(): only the last state asked for is applied, once.
    FHiddenState = State;
    ReportState(State);
    return;
  }
  ShowInState(State);
}

void TQtHostWindow::ShowInState(TWindowState State) {
  if (State == TWindowState::wsMinimized)
    showMinimized();
  else if (State == TWindowState::wsMaximized)
    showMaximized();
  else
    showNormal();
}

void TQtHostWindow::ReportState(TWindowState State) {
  if (State == FReportedState) return;
  FReportedState = State;
  FEvents.StateChanged(State);
}

void TQtHostWindow::ReportGeometry() {
  const QRect now = geometry();
  const bool sized = now.size() != FReportedBounds.size();
  FReportedBounds = now;
  if (sized) FEvents.Resized(now.width(), now.height());
  FEvents.BoundsChanged(FromQRect(now));
}

void TQtHostWindow::SetFullScreen(bool FullScreen) {
  if (FullScreen == FFullScreen) return;
  FFullScreen = FullScreen;
  if (FullScreen) {
    FMaximizedBeforeFullScreen = isMaximized();
    if (isVisible()) showFullScreen();
  } else if (isVisible()) {
    if (FMaximizedBeforeFullScreen)
      showMaximized();
    else
      showNormal();
  }
}

void TQtHostWindow::SetMinSize(int Width, int Height) {
  setMinimumSize(Width, Height);
}

void TQtHostWindow::SetRegion(const TRegion& Region) {
  // The offscreen platform (snapshots, tests) has no window shapes and only warns about them.
  static const bool Shapeless = QGuiApplication::platformName() == QLatin1String("offscreen");
  if (Shapeless) return;
  if (Region.Rects().empty())
    clearMask();
  else
    setMask(ToQRegion(Region));
}

void TQtHostWindow::SetCursor(TCursorShape Cursor) {
  if (Cursor == TCursorShape::crDefault)
    unsetCursor();
  else
    setCursor(ToQtCursor(Cursor));
}

void TQtHostWindow::SetMouseCapture(bool Capture) {
  // Qt already sends every mouse event to this window from a press to its release (implicit grab),
  // which is all the skin controls ask for. An explicit X grab could outlive a lost release.
  FCapture = Capture;
}

void TQtHostWindow::Repaint(const TRect& Area) {
  const QRect r = ToQRect(Area).intersected(rect());
  if (r.isEmpty()) return;
  FDirty += r;
  update(r);
}

void TQtHostWindow::Update() {
  if (FDirty.isEmpty() || !isVisible()) return;
  repaint(FDirty);
}

void TQtHostWindow::SetTitle(const std::string& Utf8) {
  setWindowTitle(ToQString(Utf8));
}

void TQtHostWindow::Show() {
  if (isVisible()) {
    show();
    return;
  }
  // The geometry is already set; the state asked for while hidden goes to Qt in the same step as
  // the show, which is the one order the window managers honour at the first map.
  if (FHiddenState == TWindowState::wsMaximized) {
    // Mapped at the size it is about to take: otherwise the reader lays its book out at the normal
    // size first and again when the window manager's maximize arrives. The normal bounds come back
    // at the first un-maximize (the window manager would restore the size the window was mapped
    // at).
    const QScreen* screen = QGuiApplication::screenAt(geometry().center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen && !screen->availableGeometry().isEmpty()) {
      FUnmaximizeTo = geometry();
      setGeometry(screen->availableGeometry());
    }
  }
  ShowInState(FHiddenState);
}

void TQtHostWindow::Close() {
  close();
}

void TQtHostWindow::StartTimer(int Milliseconds, std::function<void()> Then) {
  // The window is the timer's context: a window destroyed first takes the timer with it.
  QTimer::singleShot(Milliseconds, this, std::move(Then));
}

void TQtHostWindow::EndOnRequest() {
  FEvents.QuitRequested();
  close();
}

bool TQtHostWindow::event(QEvent* Event) {
  if (Event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(Event);
    TRect area;
    const std::string hint = FEvents.HintAt({help->pos().x(), help->pos().y()}, area);
    if (hint.empty()) {
      QToolTip::hideText();
      Event->ignore();
    } else {
      QToolTip::showText(help->globalPos(), ToQString(hint), this, ToQRect(area));
    }
    return true;
  }
  return QWidget::event(Event);
}

void TQtHostWindow::paintEvent(QPaintEvent* Event) {
  FDirty -= Event->region();
  const QRect area = Event->rect();
  const TPlatformPixels px = FEvents.Paint(FromQRect(area));
  if (!px.Bits || px.Width <= 0 || px.Height <= 0) return;
  const QRect shown = area.intersected(QRect(0, 0, px.Width, px.Height));
  // Wrap, do not copy: the image refers to the core's pixels for the duration of this paint, and
  // reads them only. The core has made the fourth byte 0xFF over the area, which an ARGB backing
  // store (Wayland, compositing) would otherwise take as "see-through".
  QImage image(reinterpret_cast<const uchar*>(px.Bits), px.Width, px.Height, px.Width * 4,
               QImage::Format_RGB32);
  QPainter painter(this);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  const qreal dpr = devicePixelRatioF();
  if (dpr == 1.0) {
    painter.drawImage(shown.topLeft(), image, shown);
  } else {
    // Scaling is switched off at start-up; should a screen still report another ratio, show the
    // buffer pixel for pixel rather than let Qt resample it.
    image.setDevicePixelRatio(dpr);
    painter.drawImage(QPointF(0, 0), image);
  }
}

void TQtHostWindow::Press(QMouseEvent* Event) {
  TMouseButton b;
  if (!ButtonFromQt(Event->button(), b)) return;
  // A double click may reach a widget both as a press and as a double-click event; report the
  // click once. The skin machinery recognises double clicks from the times itself.
  if (FDown & Event->button()) return;
  FDown |= Event->button();
  FEvents.MouseDown(MouseEventFromQt(*Event));
}

void TQtHostWindow::mousePressEvent(QMouseEvent* Event) {
  Press(Event);
}

void TQtHostWindow::mouseDoubleClickEvent(QMouseEvent* Event) {
  Press(Event);
}

void TQtHostWindow::mouseReleaseEvent(QMouseEvent* Event) {
  TMouseButton b;
  if (!ButtonFromQt(Event->button(), b)) return;
  if (!(FDown & Event->button())) return;  // its press went elsewhere (a menu, a dialog)
  FDown &= ~Event->button();
  FEvents.MouseUp(MouseEventFromQt(*Event));
}

void TQtHostWindow::mouseMoveEvent(QMouseEvent* Event) {
  FEvents.MouseMove(MouseEventFromQt(*Event));
}

void TQtHostWindow::leaveEvent(QEvent*) {
  if (FDown == Qt::NoButton) FEvents.MouseLeave();
}

void TQtHostWindow::keyPressEvent(QKeyEvent* Event) {
  const int key = KeyFromQt(Event->key());
  if (key == 0) {
    QWidget::keyPressEvent(Event);
    return;
  }
  FEvents.KeyDown(key, ShiftFromQt(Event->modifiers(), Qt::NoButton));
}

void TQtHostWindow::wheelEvent(QWheelEvent* Event) {
  // Touchpads report small angle steps as well as pixel steps; the angle is what a notch means.
  const int delta = Event->angleDelta().y();
  if (delta != 0) FEvents.Wheel(delta, ShiftFromQt(Event->modifiers(), Event->buttons()));
  Event->accept();
}

void TQtHostWindow::resizeEvent(QResizeEvent*) {
  FReportedBounds = geometry();
  FEvents.Resized(width(), height());
  FEvents.BoundsChanged(Bounds());
}

void TQtHostWindow::moveEvent(QMoveEvent*) {
  FReportedBounds = geometry();
  FEvents.BoundsChanged(Bounds());
}

void TQtHostWindow::changeEvent(QEvent* Event) {
  // Show() itself sets the state on the still hidden window; that change was reported when asked.
  if (Event->type() == QEvent::WindowStateChange && isVisible()) {
    FHiddenState = QtState();
    if (FHiddenState == TWindowState::wsNormal && FUnmaximizeTo.isValid() && !FFullScreen) {
      const QRect normal = FUnmaximizeTo;
      FUnmaximizeTo = QRect();
      setGeometry(normal);
    }
    ReportState(FHiddenState);
  }
  QWidget::changeEvent(Event);
}

void TQtHostWindow::showEvent(QShowEvent*) {
  if (FShownOnce) return;
  FShownOnce = true;
  // Queued, so that the window is on the screen before the reader's first checks run (they may
  // show a message box or close the window).
  QMetaObject::invokeMethod(
      this, [this] { FEvents.Shown(); }, Qt::QueuedConnection);
}

void TQtHostWindow::closeEvent(QCloseEvent* Event) {
  FEvents.Closing();
  Event->accept();
}

void TQtHostWindow::dragEnterEvent(QDragEnterEvent* Event) {
  const QMimeData* m = Event->mimeData();
  if (!m->hasUrls()) return;
  for (const QUrl& u : m->urls())
    if (u.isLocalFile()) {
      Event->acceptProposedAction();
      return;
    }
}

void TQtHostWindow::dropEvent(QDropEvent* Event) {
  std::vector<std::string> paths;
  for (const QUrl& u : Event->mimeData()->urls())
    if (u.isLocalFile()) paths.push_back(PathFromQString(u.toLocalFile()));
  if (paths.empty()) return;
  Event->acceptProposedAction();
  FEvents.FilesDropped(paths);
}
