// The Qt platform headless (QT_QPA_PLATFORM=offscreen, QTest mouse through Qt's own input path):
// conversions, settings, and a skinned window driven by real Qt events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "QtPanelTestPlatform.h"
#include "Skin.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtPlatform.h"

namespace {

TPlatform& Qt() {
  return TQtEnvironment::Get();
}

TEST(QtConvert, FilterTakesQtsForm) {
  EXPECT_EQ(QtFilterFromClassic("텍스트 문서(*.txt, *.cap)|*.txt;*.cap|모든 파일(*.*)|*.*"),
            QString::fromUtf8("텍스트 문서 (*.txt *.cap);;모든 파일 (*)"));
}

TEST(QtConvert, SettingsIntegersAreStrict) {
  struct {
    const char* Text;
    bool Ok;
    std::int32_t Value;
  } cases[] = {
      {"12", true, 12},         {"-5", true, -5},    {"2147483647", true, 2147483647},
      {"2147483648", false, 0}, {"12abc", false, 0}, {"", false, 0},
      {"0x10", false, 0},       {"1e3", false, 0},   {"-2147483648", true, -2147483647 - 1}};
  for (const auto& c : cases) {
    std::int32_t v = 0;
    EXPECT_EQ(ParseSettingsInteger(QString::fromLatin1(c.Text), v), c.Ok) << c.Text;
    if (c.Ok) {
      EXPECT_EQ(v, c.Value) << c.Text;
    }
  }
}

TEST(QtConvert, ColoursKeepRedInTheLowByte) {
  EXPECT_EQ(ToQColor(0x00E9FDFF), QColor(255, 253, 233));
  EXPECT_EQ(FromQColor(QColor(0, 78, 0)), 0x00004E00u);
  EXPECT_EQ(KeyFromQt(Qt::Key_Space), 32);
  EXPECT_EQ(KeyFromQt(Qt::Key_Left), 37);
  EXPECT_EQ(KeyFromQt(Qt::Key_Backspace), 8);
  EXPECT_EQ(KeyFromQt(Qt::Key_F11), 122);
  EXPECT_EQ(KeyFromQt(Qt::Key_F3), 114);
  EXPECT_EQ(KeyFromQt(Qt::Key_Equal), 187) << "Ctrl and the = / + key is Ctrl+plus";
  EXPECT_EQ(KeyFromQt(Qt::Key_Plus), 187);
  EXPECT_EQ(KeyFromQt(Qt::Key_Minus), 189);
  EXPECT_EQ(KeyFromQt(Qt::Key_Print), 0);
}

TEST(QtSettings, MissingWrongTypeAndRoundTrip) {
  TPlatform& p = Qt();
  EXPECT_EQ(p.OpenSettings("Trial", false), nullptr);
  {
    auto s = p.OpenSettings("Trial", true);
    ASSERT_NE(s, nullptr);
    s->WriteInteger("Left", -12);
    s->WriteInteger("Width", 800);
    s->WriteString("LastFile", "/책/가나다.txt");
    s->WriteString("Word", "abc");
    s->Flush();
  }
  auto s = p.OpenSettings("Trial", false);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->ReadInteger("Left"), -12);
  EXPECT_EQ(s->ReadInteger("Width"), 800);
  EXPECT_EQ(s->ReadString("LastFile"), "/책/가나다.txt");
  try {
    s->ReadInteger("Word");
    ADD_FAILURE() << "a word read as an integer";
  } catch (const ESettingsError& e) {
    EXPECT_EQ(e.Kind(), ESettingsError::TKind::WrongType);
  }
  try {
    s->ReadInteger("Height");
    ADD_FAILURE() << "a missing value read";
  } catch (const ESettingsError& e) {
    EXPECT_EQ(e.Kind(), ESettingsError::TKind::Missing);
  }
  EXPECT_FALSE(s->ValueExists("Height"));
  // The file is where the desktop keeps user settings, in the group "Trial".
  QFile f(QString::fromUtf8(std::getenv("XDG_CONFIG_HOME")) + "/Quorvane/Tavinel.conf");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().contains("[Trial]"));
}

// A skinned window with one button, hosted by the real Qt window.
struct TQtSkinWindow {
  TOrbDIBCapsule Capsule;
  TOrbDIBFormSkin Surface;
  TOrbFormHost Host{Surface};
  TOrbDIBButton Button;
  std::unique_ptr<TPlatformWindow> Window;
  QWidget* Widget = nullptr;
  std::vector<std::string> Log;

  TQtSkinWindow() {
    Capsule.Image().SetSize(16, 4);
    for (int i = 0; i < 4; ++i)  // four 4 x 4 frames: grey levels 40, 80, 120, 160
      Capsule.Image().FillBlock(4 * i, 0, 4, 4,
                                RGBToPixel(0x010101u * (40 * (i + 1))) & 0x00FFFFFFu);
    Window = Qt().CreateMainWindow(Host);
    Widget = dynamic_cast<QWidget*>(Window.get());
    Surface.SetWindow(Window.get());
    Surface.SetColor(0x00E9FDFF);
    Surface.SetDIBCapsule(&Capsule);
    Button.SetParent(&Surface);
    Button.SetBounds(40, 30, 4, 4);
    Button.DIBRect().SetValues(0, 0, 4, 4);
    Button.SetFrameCount(4);
    Button.SetDIBCapsule(&Capsule);
    Button.SetScanedIndex(1);
    Button.SetPressedIndex(2);
    Button.SetDisabledIndex(3);
    Button.SetClickType(ctDownUp);
    Button.OnClick = [this](TOrbBaseControl*) { Log.push_back("Click"); };
    Button.OnDblClick = [this](TOrbBaseControl*) { Log.push_back("DblClick"); };
    Host.OnKeyDown = [this](int Key, TShiftState Shift) {
      Log.push_back("Key " + std::to_string(Key) + (Shift & ssCtrl ? " ctrl" : ""));
    };
    Host.OnWheel = [this](int Delta, TShiftState) {
      Log.push_back("Wheel " + std::to_string(Delta));
    };
    Window->SetBounds(10, 10, 200, 120);
    Window->Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(Widget));
  }
  // The colour Qt would put on the screen at (X, Y).
  QRgb Shown(int X, int Y) { return Widget->grab().toImage().pixel(X, Y); }
};

TEST(QtHostWindow, ShowsTheBufferAndDeliversClicks) {
  TQtSkinWindow w;
  EXPECT_EQ(w.Surface.Width(), 200);
  EXPECT_EQ(w.Shown(41, 31), qRgb(40, 40, 40));
  // Every pixel that reached the screen carries 0xFF in its fourth byte.
  EXPECT_EQ(w.Surface.Buffer().Bits()[31 * 200 + 41] >> 24, 0xFFu);
  QTest::mouseMove(w.Widget, QPoint(41, 31));
  QApplication::processEvents();
  EXPECT_EQ(w.Shown(41, 31), qRgb(80, 80, 80));
  QTest::mousePress(w.Widget, Qt::LeftButton, {}, QPoint(41, 31));
  EXPECT_EQ(w.Shown(41, 31), qRgb(120, 120, 120));
  QTest::mouseRelease(w.Widget, Qt::LeftButton, {}, QPoint(41, 31));
  EXPECT_EQ(w.Shown(41, 31), qRgb(80, 80, 80));
  EXPECT_EQ(w.Log, (std::vector<std::string>{"Click"}));
}

TEST(QtHostWindow, CaptureBringsTheReleaseFromOutside) {
  TQtSkinWindow w;
  QTest::mouseMove(w.Widget, QPoint(41, 31));
  QTest::mousePress(w.Widget, Qt::LeftButton, {}, QPoint(41, 31));
  QTest::mouseMove(w.Widget, QPoint(150, 100));
  EXPECT_EQ(w.Shown(41, 31), qRgb(40, 40, 40));  // held outside: at rest
  QTest::mouseRelease(w.Widget, Qt::LeftButton, {}, QPoint(150, 100));
  EXPECT_TRUE(w.Log.empty());
  EXPECT_EQ(w.Surface.CaptureControl(), nullptr);
  EXPECT_FALSE(w.Button.MouseDown());
}

TEST(QtHostWindow, DoubleClickFollowsTheDesktopsInterval) {
  TQtSkinWindow w;
  QTest::mouseMove(w.Widget, QPoint(41, 31));
  QTest::mouseDClick(w.Widget, Qt::LeftButton, {}, QPoint(41, 31));
  EXPECT_EQ(w.Log, (std::vector<std::string>{"Click", "DblClick"}));
}

TEST(QtHostWindow, KeysAndResize) {
  TQtSkinWindow w;
  w.Widget->activateWindow();
  QTest::keyClick(w.Widget, Qt::Key_Space);
  QTest::keyClick(w.Widget, Qt::Key_Right);
  QTest::keyClick(w.Widget, Qt::Key_Print);  // no code: not reported
  QTest::keyClick(w.Widget, Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(w.Log, (std::vector<std::string>{"Key 32", "Key 39", "Key 71 ctrl"}));
  // The wheel: a notch, and a touchpad's small step, each as it came.
  w.Log.clear();
  for (int delta : {-120, 15}) {
    QWheelEvent wheel(QPointF(20, 20), w.Widget->mapToGlobal(QPointF(20, 20)), QPoint(0, delta * 2),
                      QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.Widget, &wheel);
  }
  EXPECT_EQ(w.Log, (std::vector<std::string>{"Wheel -120", "Wheel 15"}));
  w.Window->SetMinSize(150, 100);
  w.Window->SetBounds(10, 10, 100, 90);
  QApplication::processEvents();
  EXPECT_EQ(w.Window->ClientWidth(), 150);
  EXPECT_EQ(w.Surface.Width(), 150);
  EXPECT_EQ(w.Surface.Buffer().Width(), 150);
}

// Runs Work while the menu is open, then closes whatever is still open, so that a failed check
// never leaves the test waiting in the menu's loop.
void WhileOpen(const TPlatformMenu& Menu, std::function<void(QMenu&)> Work) {
  QTimer::singleShot(0, [&] {
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    EXPECT_NE(popup, nullptr);
    if (popup) Work(*popup);
    while (QWidget* open = QApplication::activePopupWidget()) open->close();
  });
  Qt().PopupMenu(Menu, {50, 50});
}

QAction* Row(QMenu& Menu, int Index) {
  return Menu.actions().value(Index);
}

TEST(QtMenu, ReleaseThatOpenedTheMenuPicksNothing) {
  TPlatformMenu menu;
  menu.Items.resize(2);
  menu.Items[0].Caption = "첫째";
  menu.Items[1].Caption = "둘째";
  std::vector<std::string> picked;
  for (auto& item : menu.Items) {
    item.OnClick = [&](const TPlatformMenuItem& I) { picked.push_back(I.Caption); };
    item.OnDraw = [&](const TPlatformMenuItem&, TPlatformCanvas& C, const TRect& R, bool Selected) {
      C.FillRect(R, Selected ? 0xFF9933 : 0xF0F0F0);
    };
  }
  // A bare release over the first row (as the opening right click gives), then the keyboard picks
  // the second row.
  WhileOpen(menu, [&](QMenu& popup) {
    const QPoint at = popup.actionGeometry(Row(popup, 0)).center();
    QMouseEvent release(QEvent::MouseButtonRelease, at, popup.mapToGlobal(at), Qt::RightButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&popup, &release);
    EXPECT_EQ(QApplication::activePopupWidget(), &popup);  // still open
    QTest::keyClick(&popup, Qt::Key_Down);
    QTest::keyClick(&popup, Qt::Key_Down);
    QTest::keyClick(&popup, Qt::Key_Return);
  });
  EXPECT_EQ(picked, (std::vector<std::string>{"둘째"}));
}

// The shape of the reader's appearance menu: a family submenu whose own row and first row have
// measure handlers, and a colour submenu of caption-less owner-drawn swatches over a standard row.
TEST(QtMenu, RowsAreMeasuredAsMinimaAndSpanTheMenu) {
  TPlatformMenu menu;
  TPlatformMenuItem family;
  family.Caption = "본문 글꼴 선택";
  auto measure = [](const TPlatformMenuItem& I, int& W, int&) { W = I.Tag == 0 ? 300 : 260; };
  family.OnMeasure = measure;
  for (const char* name : {"굴림", "궁서", "돋움", "바탕"}) {
    TPlatformMenuItem f;
    f.Caption = name;
    f.Tag = 1;
    family.Items.push_back(f);
  }
  family.Items[0].OnMeasure = measure;
  TPlatformMenuItem colours;
  colours.Caption = "본문 배경 색상";
  std::map<int, TRect> drawnRect;
  std::map<int, bool> drawnSelected;
  for (int tag = 0; tag < 3; ++tag) {
    TPlatformMenuItem c;
    c.Tag = tag;
    c.OnDraw = [&](const TPlatformMenuItem& I, TPlatformCanvas& C, const TRect& R, bool Selected) {
      drawnRect[I.Tag] = R;
      drawnSelected[I.Tag] = Selected;
      C.FillRect(R, Qt().SystemColor(Selected ? clMenuHighlight : clMenu));
      C.Rectangle({R.Left + 5, R.Top + 5, R.Right - 5, R.Bottom - 5}, 0x000000, 0x0000FF);
    };
    colours.Items.push_back(c);
  }
  TPlatformMenuItem custom;
  custom.Caption = "선택(&S)...";
  colours.Items.push_back(custom);
  menu.Items = {family, colours};

  WhileOpen(menu, [&](QMenu& root) {
    // The submenu's own row takes its measured width.
    EXPECT_GE(root.actionGeometry(Row(root, 0)).width(), 300);
    EXPECT_GE(root.width(), 300);

    QTest::keyClick(&root, Qt::Key_Down);
    QTest::keyClick(&root, Qt::Key_Right);
    auto* fonts = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(fonts && fonts != &root);
    // The measured row makes the whole submenu wide; every row spans it and has one height.
    const QRect first = fonts->actionGeometry(Row(*fonts, 0));
    EXPECT_GE(first.width(), 260);
    for (int i = 1; i < 4; ++i) {
      EXPECT_EQ(fonts->actionGeometry(Row(*fonts, i)).width(), first.width()) << i;
      EXPECT_EQ(fonts->actionGeometry(Row(*fonts, i)).height(), first.height()) << i;
    }
    QTest::keyClick(fonts, Qt::Key_Escape);

    QTest::keyClick(&root, Qt::Key_Down);
    QTest::keyClick(&root, Qt::Key_Right);
    auto* swatches = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(swatches && swatches != &root);
    QTest::keyClick(swatches, Qt::Key_Down);  // opened on the first swatch; now the second
    const QImage shot = swatches->grab().toImage();
    const QRect standard = swatches->actionGeometry(Row(*swatches, 3));
    for (int tag = 0; tag < 3; ++tag) {
      const QRect row = swatches->actionGeometry(Row(*swatches, tag));
      // Drawn over the full row, as tall as a row with a caption.
      EXPECT_EQ(drawnRect[tag].Width(), row.width()) << tag;
      EXPECT_EQ(drawnRect[tag].Height(), row.height()) << tag;
      EXPECT_EQ(row.width(), standard.width()) << tag;
      EXPECT_EQ(row.height(), standard.height()) << tag;
      EXPECT_EQ(drawnSelected[tag], tag == 1) << tag;
      const QRgb edge = shot.pixel(row.left() + 1, row.center().y());
      EXPECT_EQ(edge, shot.pixel(row.right() - 1, row.center().y())) << tag;
      EXPECT_EQ(shot.pixel(row.center()), qRgb(255, 0, 0)) << tag;
      // The menu's outline runs past every row alike.
      EXPECT_EQ(shot.pixel(0, row.center().y()), shot.pixel(0, standard.center().y())) << tag;
      EXPECT_EQ(shot.pixel(shot.width() - 1, row.center().y()),
                shot.pixel(shot.width() - 1, standard.center().y()))
          << tag;
      if (tag != 1) {
        // An unselected swatch's margin is the colour the standard rows sit on.
        EXPECT_EQ(edge, shot.pixel(standard.right() - 2, standard.center().y())) << tag;
      }
    }
  });
}

// Geometry and state are asked for on the hidden window (as at start-up: the defaults, then the
// stored values) and reach Qt only when the window is shown.
struct TRecordingEvents : TPlatformWindowEvents {
  std::vector<std::string> Log;
  TPlatformWindow* Window = nullptr;
  TRect NormalBounds;  // as the reader keeps them: bounds heard while the state is normal
  void BoundsChanged(const TRect& B) override {
    if (Window && Window->State() == TWindowState::wsNormal) NormalBounds = B;
  }
  void StateChanged(TWindowState State) override {
    Log.push_back("State " + std::to_string(int(State)));
  }
  void Resized(int W, int H) override {
    Log.push_back("Resized " + std::to_string(W) + "x" + std::to_string(H));
  }
  void Shown() override { Log.push_back("Shown"); }
};

// A main window whose events are recorded, given its bounds and then its state while hidden.
struct THiddenWindow {
  THiddenWindow(const TRect& Bounds, TWindowState State)
      : Window(Qt().CreateMainWindow(Events)), Widget(dynamic_cast<QWidget*>(Window.get())) {
    Events.Window = Window.get();
    Window->SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
    Window->SetState(State);
  }
  TRecordingEvents Events;
  std::unique_ptr<TPlatformWindow> Window;
  QWidget* Widget;
};

TEST(QtHostWindow, StateAskedForWhileHiddenIsTheOneShown) {
  struct {
    TWindowState Last;
    Qt::WindowStates Shown;
  } cases[] = {{TWindowState::wsNormal, Qt::WindowNoState},
               {TWindowState::wsMaximized, Qt::WindowMaximized}};
  for (const auto& c : cases) {
    THiddenWindow w(TRect::FromBounds(100, 100, 800, 600), TWindowState::wsMaximized);
    // Held back from Qt until the show: under X11 a state set on a hidden window can outlast the
    // next one.
    EXPECT_EQ(w.Widget->windowState(), Qt::WindowNoState);
    w.Window->SetBounds(150, 120, 640, 480);
    w.Window->SetState(c.Last);
    // The core sees what it asked for, at once.
    EXPECT_EQ(w.Window->State(), c.Last);
    EXPECT_EQ(w.Window->Bounds(), TRect::FromBounds(150, 120, 640, 480));
    EXPECT_EQ(w.Window->ClientWidth(), 640);
    w.Events.Log.clear();
    w.Window->Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.Widget));
    QApplication::processEvents();
    EXPECT_EQ(w.Widget->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized), c.Shown)
        << int(c.Last);
    EXPECT_EQ(w.Window->State(), c.Last);
    // Shown as asked: no state change to report.
    EXPECT_EQ(std::count_if(w.Events.Log.begin(), w.Events.Log.end(),
                            [](const std::string& L) { return L.rfind("State", 0) == 0; }),
              0);
    if (c.Last == TWindowState::wsNormal) {
      EXPECT_EQ(w.Window->Bounds(), TRect::FromBounds(150, 120, 640, 480));
      EXPECT_EQ(w.Events.NormalBounds, TRect::FromBounds(150, 120, 640, 480));
    }
    w.Window->Close();
    EXPECT_EQ(w.Window->State(),
              c.Last);  // still known when the settings are written after closing
  }
}

TEST(QtHostWindow, MaximizedStartIsLaidOutOnceAndRestoresItsNormalBounds) {
  // The reader lays its book out at every size it hears of. A window shown maximized is mapped at
  // the screen's usable area, so the first size heard is the last one; un-maximizing still brings
  // back the bounds asked for while hidden.
  THiddenWindow w(TRect::FromBounds(150, 120, 640, 480), TWindowState::wsMaximized);
  w.Events.Log.clear();
  w.Window->Show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(w.Widget));
  QApplication::processEvents();
  const QRect area = w.Widget->screen()->availableGeometry();
  const std::string full =
      "Resized " + std::to_string(area.width()) + "x" + std::to_string(area.height());
  EXPECT_EQ(w.Events.Log, (std::vector<std::string>{full, "Shown"}));
  EXPECT_EQ(w.Window->Bounds(), FromQRect(area));

  w.Events.Log.clear();
  w.Window->SetState(TWindowState::wsNormal);
  QApplication::processEvents();
  EXPECT_EQ(w.Window->State(), TWindowState::wsNormal);
  EXPECT_EQ(w.Window->Bounds(), TRect::FromBounds(150, 120, 640, 480));
  EXPECT_EQ(w.Events.NormalBounds, TRect::FromBounds(150, 120, 640, 480));
  // Maximized again and back: the same normal bounds.
  w.Window->SetState(TWindowState::wsMaximized);
  QApplication::processEvents();
  EXPECT_EQ(w.Window->Bounds(), FromQRect(area));
  w.Window->SetState(TWindowState::wsNormal);
  QApplication::processEvents();
  EXPECT_EQ(w.Window->Bounds(), TRect::FromBounds(150, 120, 640, 480));
  w.Window->Close();
}

}  // namespace
