#pragma once
// The one Qt platform of a Qt test program (headless: offscreen, as tav_add_test sets), made at
// first use and destroyed when the tests end, before Qt's own static objects go. Its settings live
// in a folder of the program's own in the working directory (the build tree), emptied at the start.

#include <gtest/gtest.h>

#include <errno.h>  // program_invocation_short_name

#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/QtPlatform.h"

class TQtEnvironment : public ::testing::Environment {
 public:
  static TPlatform& Get() {
    if (!FPlatform) {
      static std::string name = program_invocation_short_name;
      const QString home =
          QDir::currentPath() + "/qt_settings_home_" + QString::fromStdString(name);
      QDir(home).removeRecursively();
      QDir().mkpath(home);
      setenv("XDG_CONFIG_HOME", home.toUtf8().constData(), 1);
      static int argc = 1;
      static char* argv[] = {name.data(), nullptr};
      FPlatform = CreateQtPlatform(argc, argv);
    }
    return *FPlatform;
  }
  void TearDown() override { FPlatform.reset(); }

 private:
  static inline std::unique_ptr<TPlatform> FPlatform;
};
inline const auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new TQtEnvironment);

// The push button captioned Text in In (a test failure when there is none).
inline QPushButton* FindButton(QWidget* In, const char* Text) {
  for (QPushButton* b : In->findChildren<QPushButton*>())
    if (b->text() == QString::fromUtf8(Text)) return b;
  ADD_FAILURE() << "no button " << Text;
  return nullptr;
}

// A main window shown on the offscreen screen with one of the platform's panels on it, placed and
// styled as the reader places its panels. TBase is the panel's platform interface, TQtPanel its Qt
// class, TEvents the test's events (the window's and the panel's; closing the panel logs "close").
template <class TBase, class TQtPanel, class TEvents>
class TQtPanelTest : public ::testing::Test {
 protected:
  // Shows the window and makes the panel on it through the platform's Create, places and styles
  // it, lets Fill(panel) give it what it shows, and shows it.
  template <class TPanelEvents, class TFill>
  void ShowPanel(std::unique_ptr<TBase> (TPlatform::*Create)(TPlatformWindow&, TPanelEvents&),
                 TFill Fill, TColor Accent = 0x00806040,
                 TRect Area = TRect::FromBounds(30, 40, 600, 400), int Width = 700,
                 int Height = 480) {
    FWindow = TQtEnvironment::Get().CreateMainWindow(FEvents);
    FWindow->SetBounds(20, 20, Width, Height);
    FWindow->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dynamic_cast<QWidget*>(FWindow.get())));
    FPanel = (TQtEnvironment::Get().*Create)(*FWindow, FEvents);
    Panel().SetBounds(Area);
    Panel().SetStyle(
        TPlatformPanelStyle{0x00E9FDFF, 0x00202020, Accent, 0x00A0A0A0, "NanumGothic", 10});
    Fill(Panel());
    Panel().SetVisible(true);
    QApplication::processEvents();
  }
  void TearDown() override {
    FPanel.reset();
    FWindow.reset();
  }
  TQtPanel& Panel() { return *dynamic_cast<TQtPanel*>(FPanel.get()); }

  // What every panel does: the close button and Esc wherever the keyboard is in it (here on a
  // button) ask for it to close; hidden, it gives the keyboard back to the window, and shown
  // again it takes it.
  void ExpectClosingAndTheKeyboard() {
    QPushButton* close = FindButton(&Panel(), "닫기");
    ASSERT_TRUE(close);
    FEvents.Log.clear();
    QTest::mouseClick(close, Qt::LeftButton);
    close->setFocus();
    QTest::keyClick(close, Qt::Key_Escape);
    EXPECT_EQ(FEvents.Log, (std::vector<std::string>{"close", "close"}));
    Panel().SetVisible(false);
    EXPECT_FALSE(Panel().Visible());
    EXPECT_EQ(QApplication::focusWidget(), dynamic_cast<QWidget*>(FWindow.get()));
    Panel().SetVisible(true);
    EXPECT_TRUE(Panel().Visible());
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_TRUE(Panel().isAncestorOf(QApplication::focusWidget()));
  }

  TEvents FEvents;
  std::unique_ptr<TPlatformWindow> FWindow;
  std::unique_ptr<TBase> FPanel;
};

// Korean typed through the desktop's input method: first the syllable being composed (not yet
// text), then the committed word.
inline void TypeThroughInputMethod(QWidget* Field, const char* Composing, const char* Committed) {
  QInputMethodEvent composing(QString::fromUtf8(Composing), {});
  QApplication::sendEvent(Field, &composing);
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8(Committed));
  QApplication::sendEvent(Field, &commit);
}
