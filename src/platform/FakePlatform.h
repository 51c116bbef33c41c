// A platform without a desktop, for tests: it records what the core asks of it as short text lines
// in Calls (for example "Repaint 10,20,30,40" or "SetCursor SizeWE"), keeps the state that a window
// would have, and lets a test feed input and run the paints the core asked for.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/Platform.h"

class TFakePlatform;
class TFakeLibraryPanel;
class TFakeSearchPanel;
class TFakeMarksPanel;
class TFakeSettingsPanel;

class TFakeWindow : public TPlatformWindow {
 public:
  TFakeWindow(TFakePlatform& Platform, TPlatformWindowEvents& Events);

  // TPlatformWindow
  TPlatform& Platform() override;
  TRect Bounds() const override { return FBounds; }
  void SetBounds(int Left, int Top, int Width, int Height) override;
  int ClientWidth() const override { return FBounds.Width(); }
  int ClientHeight() const override { return FBounds.Height(); }
  TWindowState State() const override { return FState; }
  void SetState(TWindowState State) override;
  void SetFullScreen(bool FullScreen) override;
  bool FullScreen() const override { return FFullScreen; }
  void SetMinSize(int Width, int Height) override;
  int MinWidth() const override { return FMinWidth; }
  int MinHeight() const override { return FMinHeight; }
  void SetRegion(const TRegion& Region) override;
  void SetCursor(TCursorShape Cursor) override;
  void SetMouseCapture(bool Capture) override;
  void Repaint(const TRect& Area) override;
  void Update() override;
  void StartTimer(int Milliseconds, std::function<void()> Then) override;
  void SetTitle(const std::string& Utf8) override;
  void Show() override;
  void Close() override;

  // State as the core left it.
  const TRegion& Region() const { return FRegion; }
  TCursorShape Cursor() const { return FCursor; }
  bool MouseCapture() const { return FCapture; }
  bool Visible() const { return FVisible; }
  bool Closed() const { return FClosed; }
  const std::string& Title() const { return FTitle; }
  // Areas asked for since the last paint, in order, and their bounding box.
  const std::vector<TRect>& PendingRepaints() const { return FPending; }
  TRect PendingBox() const;

  // Paint what is pending, as the event loop would when idle. Returns the painted area (empty when
  // nothing was pending) and keeps the pixels the window would show in Shown().
  TRect PaintPending();
  // Paint an area as if the desktop exposed it.
  void Expose(const TRect& Area);
  // The picture on the "screen": what each paint returned, copied in the painted area.
  const std::vector<std::uint32_t>& Screen() const { return FScreen; }

  // Input. Time is in milliseconds; screen coordinates follow from the window's bounds.
  void Press(int X, int Y, std::uint64_t Time, TMouseButton Button = TMouseButton::mbLeft,
             TShiftState Shift = 0);
  void Release(int X, int Y, std::uint64_t Time, TMouseButton Button = TMouseButton::mbLeft,
               TShiftState Shift = 0);
  void Move(int X, int Y, std::uint64_t Time = 0, TShiftState Shift = 0);
  void Leave();
  void Key(int Key, TShiftState Shift = 0);
  void Wheel(int Delta, TShiftState Shift = 0);
  // The desktop resized or moved the window (as a window manager would).
  void DesktopResize(int Left, int Top, int Width, int Height);
  // The program was asked to end (a signal, as the desktop platform hears it): the events hear
  // QuitRequested, then the window closes.
  void RequestQuit();

  // Time, for the timers: runs, oldest first, every timer that is due within Milliseconds from
  // now (also those that a timer starts).
  void AdvanceTime(int Milliseconds);
  std::size_t PendingTimers() const { return FTimers.size(); }

  TPlatformWindowEvents& Events() { return FEvents; }

 private:
  TPlatformMouseEvent MakeEvent(int X, int Y, std::uint64_t Time, TMouseButton Button,
                                TShiftState Shift) const;
  void Log(const std::string& Line);

  TFakePlatform& FPlatform;
  TPlatformWindowEvents& FEvents;
  TRect FBounds;  // no size until the first SetBounds or DesktopResize
  TWindowState FState = TWindowState::wsNormal;
  bool FFullScreen = false;
  TWindowState FStateBeforeFullScreen = TWindowState::wsNormal;
  int FMinWidth = 0, FMinHeight = 0;
  TRegion FRegion;
  TCursorShape FCursor = TCursorShape::crDefault;
  bool FCapture = false, FVisible = false, FClosed = false, FShownOnce = false;
  std::string FTitle;
  std::vector<TRect> FPending;
  std::vector<std::uint32_t> FScreen;
  int FScreenW = 0, FScreenH = 0;
  TShiftState FButtons = 0;
  std::uint64_t FNow = 0;  // milliseconds since the window was made
  std::vector<std::pair<std::uint64_t, std::function<void()>>> FTimers;  // due time, callback
};

class TFakePlatform : public TPlatform {
 public:
  // Every call the core made, oldest first. Tests clear it freely.
  std::vector<std::string> Calls;

  // Answers the fake gives.
  TPoint Screen{1920, 1080};
  // The screens' usable areas; none: one screen of size Screen at (0, 0).
  std::vector<TRect> Screens;
  TPoint Cursor{0, 0};  // the core's CursorPos(); the input routines move it along
  int DoubleClickMs = 400;
  int DoubleClickPx = 4;
  bool OpenDocumentResult = true;
  std::optional<std::string> NextOpenDialogFile;  // consumed by the next Execute; none = cancelled
  std::optional<TColor> NextColor;        // consumed by the next colour dialog; none = cancelled
  std::optional<std::string> NextInput;   // consumed by the next InputText; none = cancelled
  std::optional<std::string> NextFolder;  // consumed by the next ChooseFolder; none = cancelled
  std::optional<std::string> NextMemo;    // consumed by the next EditMemo; none = cancelled
  std::optional<std::string> NextSaveFile;  // consumed by the next ChooseSaveFile; none = cancelled
  std::string LastMemoShown;                // the text the last EditMemo started with
  std::string LastSaveOffered;              // the path the last ChooseSaveFile offered
  // Chooses the item a popup menu picks (nullptr: the menu is dismissed). Default: dismiss.
  std::function<const TPlatformMenuItem*(const TPlatformMenu&)> MenuChoice;

  // The settings store: group -> name -> value (an integer or a string).
  using TValue = std::variant<std::int32_t, std::string>;
  std::map<std::string, std::map<std::string, TValue>> Store;
  bool FailWrites = false;  // Flush throws ESettingsError(Io)

  TFakeWindow* Window() { return FWindow; }

  // TPlatform
  std::unique_ptr<TPlatformWindow> CreateMainWindow(TPlatformWindowEvents& Events) override;
  int Run() override;
  void MinimizeApplication() override;
  TPoint ScreenSize() const override { return Screen; }
  std::vector<TRect> ScreenAreas() const override;
  TPoint CursorPos() const override { return Cursor; }
  int DoubleClickTime() const override { return DoubleClickMs; }
  int DoubleClickDistance() const override { return DoubleClickPx; }
  TColor SystemColor(TColor Color) const override;
  void MessageBox(const std::string& Text, const std::string& Caption) override;
  std::unique_ptr<TPlatformOpenDialog> CreateOpenDialog() override;
  bool ExecuteColorDialog(TColor& Color) override;
  bool InputText(const std::string& Caption, const std::string& Prompt,
                 std::string& Value) override;
  void PopupMenu(const TPlatformMenu& Menu, TPoint ScreenPos) override;
  std::unique_ptr<TPlatformSettings> OpenSettings(const std::string& Group,
                                                  bool CanCreate) override;
  bool OpenDocument(const std::string& PathOrUrl) override;
  bool ChooseFolder(const std::string& Caption, std::string& Folder) override;
  std::unique_ptr<TPlatformLibraryPanel> CreateLibraryPanel(
      TPlatformWindow& Owner, TPlatformLibraryPanelEvents& Events) override;
  // The library panel made last (nullptr before one is made or after it is gone).
  TFakeLibraryPanel* LibraryPanel() { return FLibraryPanel; }
  std::unique_ptr<TPlatformSearchPanel> CreateSearchPanel(
      TPlatformWindow& Owner, TPlatformSearchPanelEvents& Events) override;
  TFakeSearchPanel* SearchPanel() { return FSearchPanel; }
  std::unique_ptr<TPlatformMarksPanel> CreateMarksPanel(TPlatformWindow& Owner,
                                                        TPlatformMarksPanelEvents& Events) override;
  TFakeMarksPanel* MarksPanel() { return FMarksPanel; }
  bool EditMemo(const std::string& Caption, const std::string& Prompt, std::string& Text) override;
  bool ChooseSaveFile(const std::string& Caption, const std::string& Filter,
                      std::string& Path) override;
  std::unique_ptr<TPlatformSettingsPanel> CreateSettingsPanel(
      TPlatformWindow& Owner, TPlatformSettingsPanelEvents& Events) override;
  TFakeSettingsPanel* SettingsPanel() { return FSettingsPanel; }
  // What the last SetClipboardText put on the clipboard.
  std::string Clipboard;
  void SetClipboardText(const std::string& Utf8) override;

 private:
  friend class TFakeWindow;
  friend class TFakeLibraryPanel;
  friend class TFakeSearchPanel;
  friend class TFakeMarksPanel;
  friend class TFakeSettingsPanel;
  TFakeWindow* FWindow = nullptr;
  TFakeLibraryPanel* FLibraryPanel = nullptr;
  TFakeSearchPanel* FSearchPanel = nullptr;
  TFakeMarksPanel* FMarksPanel = nullptr;
  TFakeSettingsPanel* FSettingsPanel = nullptr;
};

// Text of a cursor shape as the fake logs it ("Default", "SizeWE", ...).
const char* FakeCursorName(TCursorShape Cursor);
