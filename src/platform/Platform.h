// The platform layer: every service of the desktop that the reader uses, behind abstract classes.
//
// Design note. The core (text, container, image buffer, glyphs, skin, the reader) never sees a
// toolkit type. It talks to one TPlatform object, created once at start-up, and to the one
// TPlatformWindow it makes. There are two implementations:
//   - tav_platform_qt (QtPlatform.h): Qt 6 Widgets; the only code of the project that links Qt.
//   - TFakePlatform (FakePlatform.h): records every call and lets tests drive input, headless.
// Everything runs on the user-interface thread, also the window's timers and the signals that ask
// the program to end (they reach the window as events). Strings are UTF-8, except file paths,
// which are the desktop's file-name bytes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/PlatformLibraryPanel.h"
#include "platform/PlatformMarksPanel.h"
#include "platform/PlatformMenu.h"
#include "platform/PlatformSearchPanel.h"
#include "platform/PlatformSettings.h"
#include "platform/PlatformSettingsPanel.h"
#include "platform/PlatformTypes.h"
#include "platform/PlatformWindow.h"

// The file-open dialog. One object lives as long as the reader and remembers the last file chosen.
class TPlatformOpenDialog {
 public:
  virtual ~TPlatformOpenDialog() = default;
  // Filter in the classic form "Description|patterns|Description|patterns", patterns separated by
  // ';' (for example "Text (*.txt)|*.txt;*.cap|All files (*.*)|*.*").
  virtual void SetFilter(const std::string& Filter) = 0;
  // Folder the next Execute starts in when no file has been chosen yet.
  virtual void SetInitialDir(const std::string& Dir) = 0;
  // The file last chosen (empty until one is).
  virtual std::string FileName() const = 0;
  virtual void SetFileName(const std::string& FileName) = 0;
  // Show the dialog (modal); true when the reader confirmed a file, which FileName() then holds.
  virtual bool Execute() = 0;
};

class TPlatform {
 public:
  virtual ~TPlatform() = default;

  // The main window, hidden until its Show(). Events must outlive the window.
  virtual std::unique_ptr<TPlatformWindow> CreateMainWindow(TPlatformWindowEvents& Events) = 0;
  // Run the event loop until the last window closes; returns the exit code.
  virtual int Run() = 0;
  // Send the whole application to the task bar.
  virtual void MinimizeApplication() = 0;

  virtual TPoint ScreenSize() const = 0;  // X = width, Y = height, of the primary screen
  // The part of each screen a window may take (panels left out), in desktop pixels, the primary
  // screen first.
  virtual std::vector<TRect> ScreenAreas() const = 0;
  virtual TPoint CursorPos() const = 0;  // screen pixels
  // The desktop's double-click rules: the second press must come within this many milliseconds of
  // the first and within this many pixels of it (in both directions).
  virtual int DoubleClickTime() const = 0;
  virtual int DoubleClickDistance() const = 0;
  // What Color looks like on this desktop: a system colour (clMenu and the others of base/Color.h
  // the reader asks for) as this desktop's theme draws it; any other colour as it is.
  virtual TColor SystemColor(TColor Color) const = 0;

  // A message with one OK button; returns when it is closed.
  virtual void MessageBox(const std::string& Text, const std::string& Caption) = 0;
  virtual std::unique_ptr<TPlatformOpenDialog> CreateOpenDialog() = 0;
  // The colour dialog with its custom-colour part open. Color is the starting colour and, when the
  // reader confirms, the chosen one; false (Color unchanged) when cancelled.
  virtual bool ExecuteColorDialog(TColor& Color) = 0;
  // A one-line question with OK and Cancel: Value is the starting text and, when confirmed, the
  // text entered. False (Value unchanged) when cancelled.
  virtual bool InputText(const std::string& Caption, const std::string& Prompt,
                         std::string& Value) = 0;
  // Show the menu at a screen point and return when it closes (after the chosen item's OnClick).
  virtual void PopupMenu(const TPlatformMenu& Menu, TPoint ScreenPos) = 0;

  // Open the settings group (for the reader: organisation "Quorvane", application "Tavinel",
  // group "Trial"). Returns nullptr when the group does not exist and CanCreate is false.
  virtual std::unique_ptr<TPlatformSettings> OpenSettings(const std::string& Group,
                                                          bool CanCreate) = 0;

  // Hand a local file or a URL to the desktop's handler for it; false when nothing took it.
  virtual bool OpenDocument(const std::string& PathOrUrl) = 0;

  // The folder dialog: Folder is where it starts and, when the reader confirms, the folder chosen
  // (the desktop's file-name bytes). False (Folder unchanged) when cancelled.
  virtual bool ChooseFolder(const std::string& Caption, std::string& Folder) = 0;
  // The library panel inside Owner, hidden until shown. Events must outlive the panel; the panel
  // must go before Owner does.
  virtual std::unique_ptr<TPlatformLibraryPanel> CreateLibraryPanel(
      TPlatformWindow& Owner, TPlatformLibraryPanelEvents& Events) = 0;
  // The search panel over the owner window, hidden until shown.
  virtual std::unique_ptr<TPlatformSearchPanel> CreateSearchPanel(
      TPlatformWindow& Owner, TPlatformSearchPanelEvents& Events) = 0;
  // The bookmarks panel over the owner window, hidden until shown.
  virtual std::unique_ptr<TPlatformMarksPanel> CreateMarksPanel(
      TPlatformWindow& Owner, TPlatformMarksPanelEvents& Events) = 0;
  // The memo editor: a field of several lines (Korean through the input method) with OK and
  // Cancel. Text (UTF-8) is the starting memo and, when confirmed, the memo written. False (Text
  // unchanged) when cancelled.
  virtual bool EditMemo(const std::string& Caption, const std::string& Prompt,
                        std::string& Text) = 0;
  // The save dialog: Path is the file offered (its folder and name) and, when the reader
  // confirms, the file chosen (the desktop's file-name bytes); Filter as the open dialog's. False
  // (Path unchanged) when cancelled.
  virtual bool ChooseSaveFile(const std::string& Caption, const std::string& Filter,
                              std::string& Path) = 0;
  // The settings panel over the owner window's page area, hidden until shown.
  virtual std::unique_ptr<TPlatformSettingsPanel> CreateSettingsPanel(
      TPlatformWindow& Owner, TPlatformSettingsPanelEvents& Events) = 0;
  // Puts Utf8 on the desktop's clipboard as plain text (where the desktop has a selection
  // buffer too, there as well).
  virtual void SetClipboardText(const std::string& Utf8) = 0;
};
