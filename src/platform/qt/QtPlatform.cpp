#include "platform/qt/QtPlatform.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QSocketNotifier>
#include <QStyleHints>
#include <QTranslator>
#include <QUrl>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>

#include "QtConvert.h"
#include "QtHostWindow.h"
#include "QtLibraryPanel.h"
#include "QtMarksPanel.h"
#include "QtMemoDialog.h"
#include "QtMenu.h"
#include "QtSearchPanel.h"
#include "QtSettingsPanel.h"

namespace {

int& PrepareEnvironment(int& argc) {
  // X11 (also through XWayland) shapes, places and minimizes a frameless window; native Wayland
  // does none of that. Respect an explicit choice.
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  const char* display = std::getenv("DISPLAY");
  if ((!qpa || !*qpa) && display && *display) setenv("QT_QPA_PLATFORM", "xcb", 1);
  // The reader draws every pixel at 1:1; Qt must not scale the window or the buffer.
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  unsetenv("QT_SCALE_FACTOR");
  unsetenv("QT_SCREEN_SCALE_FACTORS");
  return argc;
}

void LoadKoreanSupport(QApplication& App) {
  auto* translator = new QTranslator(&App);
  if (translator->load(QLocale(QLocale::Korean, QLocale::SouthKorea), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    App.installTranslator(translator);
  // Qt's dialogs and menus show Hangul only with a font that has it; put the Korean families first
  // and keep the desktop's own font as the last resort. A family that is not installed is passed
  // over when the font is matched, so the list is not checked against the font database here:
  // asking it for its families would load the system's font configuration before the first paint,
  // for dialogs and menus that may never be opened.
  QFont font = QApplication::font();
  QStringList families;
  for (const char* name : {"NanumGothic", "NanumBarunGothic", "UnDotum", "Noto Sans CJK KR"})
    families << QLatin1String(name);
  families << font.families();
  font.setFamilies(families);
  QApplication::setFont(font);
}

// The signals that ask the program to end (the session, kill, Ctrl+C in a terminal) reach the event
// loop through a pipe: the handler only writes the signal's number into it, which is safe at any
// moment, and a notifier on the other end hands it to the window on the user-interface thread.
int QuitPipe[2] = {-1, -1};

extern "C" void OnQuitSignal(int Signal) {
  const int Saved = errno;
  const unsigned char Byte = static_cast<unsigned char>(Signal);
  // A full pipe already holds a request to end; nothing is lost by dropping this one.
  [[maybe_unused]] const ssize_t Written = ::write(QuitPipe[1], &Byte, 1);
  errno = Saved;
}

class TQuitSignals {
 public:
  static constexpr int Signals[] = {SIGTERM, SIGHUP, SIGINT};

  explicit TQuitSignals(std::function<void(int)> OnQuit) {
    if (::pipe2(QuitPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    FNotifier = std::make_unique<QSocketNotifier>(QuitPipe[0], QSocketNotifier::Read);
    QObject::connect(FNotifier.get(), &QSocketNotifier::activated, [OnQuit = std::move(OnQuit)] {
      unsigned char Byte = 0;
      int Signal = 0;
      while (::read(QuitPipe[0], &Byte, 1) == 1) Signal = Byte;
      if (Signal) OnQuit(Signal);
    });
    struct sigaction Action {};
    Action.sa_handler = OnQuitSignal;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    for (size_t I = 0; I < std::size(Signals); ++I) {
      // A signal ignored when we were started (nohup) stays ignored.
      struct sigaction Old {};
      sigaction(Signals[I], nullptr, &Old);
      FOld[I] = Old;
      if (Old.sa_handler != SIG_IGN) sigaction(Signals[I], &Action, nullptr);
    }
    FInstalled = true;
  }
  ~TQuitSignals() {
    if (FInstalled)
      for (size_t I = 0; I < std::size(Signals); ++I) sigaction(Signals[I], &FOld[I], nullptr);
    FNotifier.reset();
    for (int& Fd : QuitPipe) {
      if (Fd >= 0) ::close(Fd);
      Fd = -1;
    }
  }
  TQuitSignals(const TQuitSignals&) = delete;
  TQuitSignals& operator=(const TQuitSignals&) = delete;

 private:
  std::unique_ptr<QSocketNotifier> FNotifier;
  struct sigaction FOld[std::size(Signals)]{};
  bool FInstalled = false;
};

class TQtOpenDialog : public TPlatformOpenDialog {
 public:
  explicit TQtOpenDialog(std::function<QWidget*()> Parent) : FParent(std::move(Parent)) {}
  void SetFilter(const std::string& Filter) override { FFilter = QtFilterFromClassic(Filter); }
  void SetInitialDir(const std::string& Dir) override { FInitialDir = PathToQString(Dir); }
  std::string FileName() const override { return FFileName; }
  void SetFileName(const std::string& F) override { FFileName = F; }
  bool Execute() override {
    // Start where the last chosen file lies, else in the initial folder.
    const QString start = FFileName.empty() ? FInitialDir : PathToQString(FFileName);
    const QString chosen = QFileDialog::getOpenFileName(FParent(), QString(), start, FFilter);
    if (chosen.isEmpty()) return false;
    FFileName = PathFromQString(QDir::toNativeSeparators(chosen));
    return true;
  }

 private:
  std::function<QWidget*()> FParent;
  QString FFilter, FInitialDir;
  std::string FFileName;
};

class TQtSettings : public TPlatformSettings {
 public:
  explicit TQtSettings(const QString& Group)
      : FSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvane"),
                  QStringLiteral("Tavinel")) {
    FSettings.beginGroup(Group);
  }
  ~TQtSettings() override { FSettings.sync(); }

  bool ValueExists(const std::string& Name) const override {
    return FSettings.contains(ToQString(Name));
  }
  std::int32_t ReadInteger(const std::string& Name) const override {
    const QVariant v = Value(Name);
    std::int32_t r = 0;
    // Values come back from the settings file as text; read them strictly.
    if (v.typeId() == QMetaType::QStringList || !ParseSettingsInteger(v.toString(), r))
      throw ESettingsError(ESettingsError::TKind::WrongType,
                           "settings value is not an integer: " + Name);
    return r;
  }
  std::string ReadString(const std::string& Name) const override {
    const QVariant v = Value(Name);
    if (v.typeId() == QMetaType::QStringList)
      throw ESettingsError(ESettingsError::TKind::WrongType,
                           "settings value is not a string: " + Name);
    return FromQString(v.toString());
  }
  void WriteInteger(const std::string& Name, std::int32_t Value) override {
    FSettings.setValue(ToQString(Name), Value);
  }
  void WriteString(const std::string& Name, const std::string& Value) override {
    FSettings.setValue(ToQString(Name), ToQString(Value));
  }
  void Flush() override {
    FSettings.sync();
    if (FSettings.status() != QSettings::NoError)
      throw ESettingsError(ESettingsError::TKind::Io,
                           "settings could not be written: " + FromQString(FSettings.fileName()),
                           PathFromQString(FSettings.fileName()));
  }

 private:
  QVariant Value(const std::string& Name) const {
    const QString key = ToQString(Name);
    if (!FSettings.contains(key))
      throw ESettingsError(ESettingsError::TKind::Missing, "settings value missing: " + Name);
    return FSettings.value(key);
  }
  mutable QSettings FSettings;
};

class TQtPlatform : public TPlatform {
 public:
  TQtPlatform(int& argc, char** argv) : FApp(PrepareEnvironment(argc), argv) {
    QApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QApplication::setApplicationName(QStringLiteral("Tavinel"));
    // Lets the desktop (Wayland above all) match the window to tavinel.desktop and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("tavinel"));
    LoadKoreanSupport(FApp);
  }

  std::unique_ptr<TPlatformWindow> CreateMainWindow(TPlatformWindowEvents& Events) override {
    auto w = std::make_unique<TQtHostWindow>(*this, Events);
    FMainWindow = w.get();
    return w;
  }
  int Run() override {
    // Only while the loop runs: a signal before it (or after) ends the program the usual way.
    TQuitSignals Signals([this](int Signal) {
      if (FMainWindow) FMainWindow->EndOnRequest();
      // Also leaves the loop of a message box or dialog that is open at the moment.
      QCoreApplication::exit(128 + Signal);
    });
    return QApplication::exec();
  }
  void MinimizeApplication() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) w->showMinimized();
  }
  TPoint ScreenSize() const override {
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return {0, 0};
    return {s->size().width(), s->size().height()};
  }
  std::vector<TRect> ScreenAreas() const override {
    std::vector<TRect> Areas;
    const QScreen* Primary = QGuiApplication::primaryScreen();
    if (Primary) Areas.push_back(FromQRect(Primary->availableGeometry()));
    for (const QScreen* S : QGuiApplication::screens())
      if (S != Primary) Areas.push_back(FromQRect(S->availableGeometry()));
    return Areas;
  }
  TPoint CursorPos() const override {
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
  }
  int DoubleClickTime() const override {
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
  }
  int DoubleClickDistance() const override {
    return QGuiApplication::styleHints()->mouseDoubleClickDistance();
  }
  TColor SystemColor(TColor Color) const override {
    const QPalette pal = QApplication::palette();
    const QPalette menu = QApplication::palette("QMenu");
    switch (Color) {
      case clMenu:
        return MenuRowColor(false);
      case clWindow:
        return FromQColor(pal.color(QPalette::Base));
      case clWindowText:
        return FromQColor(pal.color(QPalette::Text));
      case clMenuText:
        return FromQColor(menu.color(QPalette::WindowText));
      case clHighlight:
        return FromQColor(pal.color(QPalette::Highlight));
      case clHighlightText:
        return FromQColor(pal.color(QPalette::HighlightedText));
      case clBtnFace:
        return FromQColor(pal.color(QPalette::Button));
      case clMenuHighlight:
        return MenuRowColor(true);
    }
    return IsSystemColor(Color) ? 0 : Color;
  }
  void MessageBox(const std::string& Text, const std::string& Caption) override {
    QMessageBox box(QMessageBox::NoIcon, ToQString(Caption), ToQString(Text), QMessageBox::Ok,
                    Main());
    box.exec();
  }
  std::unique_ptr<TPlatformOpenDialog> CreateOpenDialog() override {
    return std::make_unique<TQtOpenDialog>([this] { return Main(); });
  }
  bool ExecuteColorDialog(TColor& Color) override {
    // Qt's own colour dialog always shows its custom-colour part.
    const QColor c = QColorDialog::getColor(ToQColor(Color), Main());
    if (!c.isValid()) return false;
    Color = FromQColor(c);
    return true;
  }
  bool InputText(const std::string& Caption, const std::string& Prompt,
                 std::string& Value) override {
    bool ok = false;
    const QString text = QInputDialog::getText(Main(), ToQString(Caption), ToQString(Prompt),
                                               QLineEdit::Normal, ToQString(Value), &ok);
    if (!ok) return false;
    Value = text.toStdString();
    return true;
  }
  void PopupMenu(const TPlatformMenu& Menu, TPoint ScreenPos) override {
    // Read the row colours now rather than from inside the menu's first paint.
    MenuRowColor(false);
    MenuRowColor(true);
    ExecQtPopupMenu(Menu, ScreenPos, Main());
  }
  std::unique_ptr<TPlatformSettings> OpenSettings(const std::string& Group,
                                                  bool CanCreate) override {
    const QString g = ToQString(Group);
    {
      QSettings probe(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvane"),
                      QStringLiteral("Tavinel"));
      if (!CanCreate && !probe.childGroups().contains(g)) return nullptr;
    }
    return std::make_unique<TQtSettings>(g);
  }
  bool OpenDocument(const std::string& PathOrUrl) override {
    const QString s = PathToQString(PathOrUrl);
    const QUrl url = s.contains(QLatin1String("://"))
                         ? QUrl(s)
                         : QUrl::fromLocalFile(QFileInfo(s).absoluteFilePath());
    return QDesktopServices::openUrl(url);
  }
  bool ChooseFolder(const std::string& Caption, std::string& Folder) override {
    const QString chosen =
        QFileDialog::getExistingDirectory(Main(), ToQString(Caption), PathToQString(Folder));
    if (chosen.isEmpty()) return false;
    Folder = PathFromQString(chosen);
    return true;
  }
  std::unique_ptr<TPlatformLibraryPanel> CreateLibraryPanel(
      TPlatformWindow& Owner, TPlatformLibraryPanelEvents& Events) override {
    return std::make_unique<TQtLibraryPanel>(dynamic_cast<QWidget*>(&Owner), Events);
  }
  std::unique_ptr<TPlatformSearchPanel> CreateSearchPanel(
      TPlatformWindow& Owner, TPlatformSearchPanelEvents& Events) override {
    return std::make_unique<TQtSearchPanel>(dynamic_cast<QWidget*>(&Owner), Events);
  }
  std::unique_ptr<TPlatformMarksPanel> CreateMarksPanel(
      TPlatformWindow& Owner, TPlatformMarksPanelEvents& Events) override {
    return std::make_unique<TQtMarksPanel>(dynamic_cast<QWidget*>(&Owner), Events);
  }
  bool EditMemo(const std::string& Caption, const std::string& Prompt, std::string& Text) override {
    TQtMemoDialog dialog(Main(), ToQString(Caption), ToQString(Prompt), ToQString(Text));
    if (dialog.exec() != QDialog::Accepted) return false;
    Text = FromQString(dialog.Text());
    return true;
  }
  bool ChooseSaveFile(const std::string& Caption, const std::string& Filter,
                      std::string& Path) override {
    const QString chosen = QFileDialog::getSaveFileName(
        Main(), ToQString(Caption), PathToQString(Path), QtFilterFromClassic(Filter));
    if (chosen.isEmpty()) return false;
    Path = PathFromQString(QDir::toNativeSeparators(chosen));
    return true;
  }
  std::unique_ptr<TPlatformSettingsPanel> CreateSettingsPanel(
      TPlatformWindow& Owner, TPlatformSettingsPanelEvents& Events) override {
    return std::make_unique<TQtSettingsPanel>(dynamic_cast<QWidget*>(&Owner), Events);
  }
  void SetClipboardText(const std::string& Utf8) override {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = QString::fromUtf8(Utf8.data(), static_cast<qsizetype>(Utf8.size()));
    clipboard->setText(text, QClipboard::Clipboard);
    if (clipboard->supportsSelection()) clipboard->setText(text, QClipboard::Selection);
  }

 private:
  QApplication FApp;
  // What menus really show, read once from the style (owner-drawn rows fill themselves with it).
  TColor MenuRowColor(bool Selected) const {
    std::optional<TColor>& known = FMenuRowColors[Selected ? 1 : 0];
    if (!known) known = QtMenuRowColor(Selected);
    return *known;
  }
  mutable std::optional<TColor> FMenuRowColors[2];
  QWidget* Main() const { return FMainWindow.data(); }
  // Parent of dialogs and menus; gone when the window is destroyed.
  QPointer<TQtHostWindow> FMainWindow;
};

}  // namespace

std::unique_ptr<TPlatform> CreateQtPlatform(int& argc, char** argv) {
  return std::make_unique<TQtPlatform>(argc, argv);
}
