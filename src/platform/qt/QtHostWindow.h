// The reader's top-level window in Qt: frameless, showing the core's buffer with no copy.
#pragma once

#include <QRegion>
#include <QWidget>

#include "platform/PlatformWindow.h"

class TQtHostWindow : public QWidget, public TPlatformWindow {
 public:
  TQtHostWindow(TPlatform& Platform, TPlatformWindowEvents& Events);
  ~TQtHostWindow() override;

  // TPlatformWindow
  TPlatform& Platform() override { return FPlatform; }
  TRect Bounds() const override;
  void SetBounds(int Left, int Top, int Width, int Height) override;
  int ClientWidth() const override { return width(); }
  int ClientHeight() const override { return height(); }
  TWindowState State() const override;
  void SetState(TWindowState State) override;
  void SetFullScreen(bool FullScreen) override;
  bool FullScreen() const override { return FFullScreen; }
  void SetMinSize(int Width, int Height) override;
  int MinWidth() const override { return minimumWidth(); }
  int MinHeight() const override { return minimumHeight(); }
  void SetRegion(const TRegion& Region) override;
  void SetCursor(TCursorShape Cursor) override;
  void SetMouseCapture(bool Capture) override;
  void Repaint(const TRect& Area) override;
  void Update() override;
  void StartTimer(int Milliseconds, std::function<void()> Then) override;
  void SetTitle(const std::string& Utf8) override;
  void Show() override;
  void Close() override;

  // The program was asked to end (a signal): the core hears it, then the window closes as if the
  // desktop had asked.
  void EndOnRequest();

 protected:
  bool event(QEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void moveEvent(QMoveEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;

 private:
  void Press(QMouseEvent* Event);
  TWindowState QtState() const;
  // Tell the core about a geometry change of the hidden window (Qt tells only at the show); the
  // size only when it differs from what the core last heard.
  void ReportGeometry();
  void ReportState(TWindowState State);
  // Shows the window minimized, maximized or normal.
  void ShowInState(TWindowState State);

  TPlatform& FPlatform;
  TPlatformWindowEvents& FEvents;
  QRegion FDirty;          // asked for and not painted yet, so Update() can paint exactly that
  Qt::MouseButtons FDown;  // buttons whose press we reported
  bool FShownOnce = false;
  // The state asked for while the window is hidden, applied by Show(): under X11 a state set on a
  // hidden window (maximized, then normal) can stick at the first map. While the window is on the
  // screen this follows the real state, so it still answers after the window has closed.
  TWindowState FHiddenState = TWindowState::wsNormal;
  TWindowState FReportedState = TWindowState::wsNormal;
  QRect FReportedBounds;
  bool FCapture = false;
  bool FFullScreen = false;
  bool FMaximizedBeforeFullScreen = false;
  // The bounds asked for before a maximized first show, which mapped the window at the screen's
  // usable area; restored when the window first becomes normal.
  QRect FUnmaximizeTo;
};
