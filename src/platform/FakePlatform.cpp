/*
 * A platform for tests: each call the core makes is logged as a line in Calls, and dialogs answer
 * from one-shot Next values that a test sets and each answer consumes, returning false when none
 * is set. Settings live in Store by group, with writes held until Flush. The fake window keeps
 * bounds, state and a list of pending repaints, paints through the core's Paint event into FScreen
 * on Update, runs timers on a virtual clock that only AdvanceTime moves, and turns Press, Move and
 * Key calls into input events. Each panel registers itself as the platform's panel of its kind.
 */
#include "platform/FakePlatform.h"

#include "platform/FakeLibraryPanel.h"
#include "platform/FakeMarksPanel.h"
#include "platform/FakeSearchPanel.h"
#include "platform/FakeSettingsPanel.h"

#include <algorithm>
#include <cstring>

namespace {

// Formats as Left,Top,Right,Bottom, e.g. 0,0,640,480, for log lines.
std::string RectText(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) +
         "," + std::to_string(r.Bottom);
}

const char* StateName(TWindowState s) {
  switch (s) {
    case TWindowState::wsNormal:
      return "Normal";
    case TWindowState::wsMinimized:
      return "Minimized";
    case TWindowState::wsMaximized:
      return "Maximized";
  }
  return "?";
}

// An empty side is ignored, so a union can start from an empty rect and grow one rect at a time.
TRect Unite(const TRect& a, const TRect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
          std::max(a.Bottom, b.Bottom)};
}

// The held-button bit a button adds to the shift state; an unknown button adds none.
TShiftState ButtonFlag(TMouseButton b) {
  switch (b) {
    case TMouseButton::mbLeft:
      return ssLeft;
    case TMouseButton::mbRight:
      return ssRight;
    case TMouseButton::mbMiddle:
      return ssMiddle;
  }
  return 0;
}

class TFakeOpenDialog : public TPlatformOpenDialog {
 public:
  explicit TFakeOpenDialog(TFakePlatform& P) : FPlatform(P) {}
  void SetFilter(const std::string& Filter) override {
    FPlatform.Calls.push_back("OpenDialog.SetFilter " + Filter);
  }
  void SetInitialDir(const std::string& Dir) override {
    FPlatform.Calls.push_back("OpenDialog.SetInitialDir " + Dir);
  }
  std::string FileName() const override { return FFileName; }
  void SetFileName(const std::string& F) override { FFileName = F; }
  // Without a queued file the dialog counts as cancelled and FileName keeps its old value.
  bool Execute() override {
    FPlatform.Calls.push_back("OpenDialog.Execute");
    if (!FPlatform.NextOpenDialogFile) return false;
    FFileName = *FPlatform.NextOpenDialogFile;
    FPlatform.NextOpenDialogFile.reset();
    return true;
  }

 private:
  TFakePlatform& FPlatform;
  std::string FFileName;
};

// Reads see Store directly while writes wait in FPending, so a value written but not yet flushed
// is not read back.
class TFakeSettings : public TPlatformSettings {
 public:
  TFakeSettings(TFakePlatform& P, std::string Group) : FPlatform(P), FGroup(std::move(Group)) {}
  bool ValueExists(const std::string& Name) const override { return Values().count(Name) != 0; }
  std::int32_t ReadInteger(const std::string& Name) const override {
    auto it = Values().find(Name);
    if (it == Values().end())
      throw ESettingsError(ESettingsError::TKind::Missing, "missing value " + Name);
    if (!std::holds_alternative<std::int32_t>(it->second))
      throw ESettingsError(ESettingsError::TKind::WrongType, "not an integer: " + Name);
    return std::get<std::int32_t>(it->second);
  }
  std::string ReadString(const std::string& Name) const override {
    auto it = Values().find(Name);
    if (it == Values().end())
      throw ESettingsError(ESettingsError::TKind::Missing, "missing value " + Name);
    if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
    // An integer is read as its decimal text, e.g. 42 as "42"; only ReadInteger refuses the other
    // type.
    return std::to_string(std::get<std::int32_t>(it->second));
  }
  void WriteInteger(const std::string& Name, std::int32_t Value) override {
    FPlatform.Calls.push_back("Settings.WriteInteger " + Name + "=" + std::to_string(Value));
    FPending[Name] = Value;
  }
  void WriteString(const std::string& Name, const std::string& Value) override {
    FPlatform.Calls.push_back("Settings.WriteString " + Name + "=" + Value);
    FPending[Name] = Value;
  }
  void Flush() override {
    // With nothing pending, Flush succeeds even when FailWrites is set.
    if (FPending.empty()) return;
    // On failure FPending is kept, so a later Flush retries the same writes.
    if (FPlatform.FailWrites)
      throw ESettingsError(ESettingsError::TKind::Io, "settings store not writable", "Fake.conf");
    for (auto& [k, v] : FPending) FPlatform.Store[FGroup][k] = v;
    FPending.clear();
  }
  ~TFakeSettings() override {
    try {
      Flush();
    } catch (const ESettingsError&) {
      // A destructor cannot report; callers that care call Flush themselves.
    }
  }

 private:
  // A group not in Store reads as an empty map, so every read of it throws Missing.
  const std::map<std::string, TFakePlatform::TValue>& Values() const {
    static const std::map<std::string, TFakePlatform::TValue> none;
    auto it = FPlatform.Store.find(FGroup);
    return it == FPlatform.Store.end() ? none : it->second;
  }
  TFakePlatform& FPlatform;
  std::string FGroup;
  std::map<std::string, TFakePlatform::TValue> FPending;
};

}  // namespace

const char* FakeCursorName(TCursorShape c) {
  switch (c) {
    case TCursorShape::crDefault:
      return "Default";
    case TCursorShape::crSizeWE:
      return "SizeWE";
    case TCursorShape::crSizeNS:
      return "SizeNS";
    case TCursorShape::crSizeNWSE:
      return "SizeNWSE";
    case TCursorShape::crSizeNESW:
      return "SizeNESW";
  }
  return "?";
}

// ---- TFakeWindow ----

TFakeWindow::TFakeWindow(TFakePlatform& Platform, TPlatformWindowEvents& Events)
    : FPlatform(Platform), FEvents(Events) {}

TPlatform& TFakeWindow::Platform() {
  return FPlatform;
}

void TFakeWindow::Log(const std::string& Line) {
  FPlatform.Calls.push_back(Line);
}

// Sizes below the minimum are raised to it, e.g. width 300 with a minimum of 400 becomes 400,
// before the log line and the resize.
void TFakeWindow::SetBounds(int Left, int Top, int Width, int Height) {
  Width = std::max(Width, FMinWidth);
  Height = std::max(Height, FMinHeight);
  Log("SetBounds " + std::to_string(Left) + "," + std::to_string(Top) + "," +
      std::to_string(Width) + "x" + std::to_string(Height));
  DesktopResize(Left, Top, Width, Height);
}

// A change of size reports Resized and queues a repaint of the whole client area; a move alone
// reports only BoundsChanged; no change reports nothing.
void TFakeWindow::DesktopResize(int Left, int Top, int Width, int Height) {
  const bool sized = Width != FBounds.Width() || Height != FBounds.Height();
  const bool moved = Left != FBounds.Left || Top != FBounds.Top;
  FBounds = TRect::FromBounds(Left, Top, Width, Height);
  if (sized) {
    FEvents.Resized(Width, Height);
    Repaint({0, 0, Width, Height});
  }
  if (sized || moved) FEvents.BoundsChanged(FBounds);
}

// The window closes whatever the QuitRequested handler does.
void TFakeWindow::RequestQuit() {
  Log("RequestQuit");
  FEvents.QuitRequested();
  Close();
}

// A negative delay counts as 0, so the timer is due at the current time and fires on the next
// AdvanceTime.
void TFakeWindow::StartTimer(int Milliseconds, std::function<void()> Then) {
  FTimers.emplace_back(FNow + static_cast<std::uint64_t>(std::max(Milliseconds, 0)),
                       std::move(Then));
}

// Fires due timers earliest first, ties in the order they were started, setting the clock to each
// due time before calling it; a timer started inside a callback fires in the same advance if it
// falls due by End. E.g. at 0, timers at 100 and 50 with AdvanceTime(120) run 50 then 100 and
// leave the clock at 120.
void TFakeWindow::AdvanceTime(int Milliseconds) {
  const std::uint64_t End = FNow + static_cast<std::uint64_t>(Milliseconds);
  for (;;) {
    auto Next = std::min_element(FTimers.begin(), FTimers.end(),
                                 [](const auto& A, const auto& B) { return A.first < B.first; });
    if (Next == FTimers.end() || Next->first > End) break;
    FNow = Next->first;
    // Taken out and erased before the call, so a callback that starts timers does not invalidate
    // Next.
    std::function<void()> Then = std::move(Next->second);
    FTimers.erase(Next);
    Then();
  }
  FNow = End;
}

// The call is logged even when the state does not change.
void TFakeWindow::SetState(TWindowState State) {
  Log(std::string("SetState ") + StateName(State));
  FFullScreen = false;  // any other state ends full screen
  if (State == FState) return;
  FState = State;
  FEvents.StateChanged(State);
}

void TFakeWindow::SetFullScreen(bool FullScreen) {
  Log(std::string("SetFullScreen ") + (FullScreen ? "1" : "0"));
  if (FullScreen == FFullScreen) return;
  FFullScreen = FullScreen;
  // Like the desktop's window: maximized meanwhile, the state from before afterwards.
  if (FullScreen) FStateBeforeFullScreen = FState;
  // Leaving full screen returns to the state saved on entry; no event when the state already is
  // the target.
  const TWindowState Next = FullScreen ? TWindowState::wsMaximized : FStateBeforeFullScreen;
  if (Next == FState) return;
  FState = Next;
  FEvents.StateChanged(Next);
}

// Only later SetBounds calls are held to the new minimum; the current bounds are not changed.
void TFakeWindow::SetMinSize(int Width, int Height) {
  FMinWidth = Width;
  FMinHeight = Height;
  Log("SetMinSize " + std::to_string(Width) + "x" + std::to_string(Height));
}

// Logs the count of rects and their bounding box, not each rect.
void TFakeWindow::SetRegion(const TRegion& Region) {
  FRegion = Region;
  TRect box;
  for (const auto& r : Region.Rects()) box = Unite(box, r);
  Log("SetRegion " + std::to_string(Region.Rects().size()) + " rects " + RectText(box));
}

void TFakeWindow::SetCursor(TCursorShape Cursor) {
  if (Cursor == FCursor) return;  // the desktop keeps the shape; only changes are worth logging
  FCursor = Cursor;
  Log(std::string("SetCursor ") + FakeCursorName(Cursor));
}

void TFakeWindow::SetMouseCapture(bool Capture) {
  if (Capture == FCapture) return;
  FCapture = Capture;
  Log(Capture ? "Capture on" : "Capture off");
}

// Empty areas are dropped; others wait in FPending until Update paints them together.
void TFakeWindow::Repaint(const TRect& Area) {
  if (Area.IsEmpty()) return;
  Log("Repaint " + RectText(Area));
  FPending.push_back(Area);
}

TRect TFakeWindow::PendingBox() const {
  TRect box;
  for (const auto& r : FPending) box = Unite(box, r);
  return box;
}

void TFakeWindow::Update() {
  Log("Update");
  PaintPending();
}

void TFakeWindow::SetTitle(const std::string& Utf8) {
  FTitle = Utf8;
  Log("SetTitle " + Utf8);
}

// Shown is reported on the first Show only; later calls just mark the window visible.
void TFakeWindow::Show() {
  Log("Show");
  FVisible = true;
  if (!FShownOnce) {
    FShownOnce = true;
    FEvents.Shown();
  }
}

// Closing is reported once; later calls only log.
void TFakeWindow::Close() {
  Log("Close");
  if (FClosed) return;
  FEvents.Closing();
  FClosed = true;
  FVisible = false;
}

// Paints the union of all pending areas as one box, clipped to the client area, and returns it, or
// an empty rect when nothing of it lies inside.
TRect TFakeWindow::PaintPending() {
  TRect box = PendingBox();
  FPending.clear();
  // Only the client area is ever painted.
  box.Left = std::max(box.Left, 0);
  box.Top = std::max(box.Top, 0);
  box.Right = std::min(box.Right, ClientWidth());
  box.Bottom = std::min(box.Bottom, ClientHeight());
  if (box.IsEmpty()) return {};
  Expose(box);
  return box;
}

// Paint is asked first; FScreen is then resized and zeroed whenever the client size changed, and
// pixels are copied only inside Area, the bitmap and the screen. Without Bits nothing is copied.
void TFakeWindow::Expose(const TRect& Area) {
  TPlatformPixels px = FEvents.Paint(Area);
  if (FScreenW != ClientWidth() || FScreenH != ClientHeight()) {
    FScreenW = ClientWidth();
    FScreenH = ClientHeight();
    FScreen.assign(static_cast<size_t>(FScreenW) * FScreenH, 0);
  }
  if (!px.Bits) return;
  for (int y = std::max(Area.Top, 0); y < std::min({Area.Bottom, px.Height, FScreenH}); ++y)
    for (int x = std::max(Area.Left, 0); x < std::min({Area.Right, px.Width, FScreenW}); ++x)
      FScreen[static_cast<size_t>(y) * FScreenW + x] =
          px.Bits[static_cast<size_t>(y) * px.Width + x];
}

// Screen coordinates add the window's origin, e.g. (10,20) in a window at 100,200 gives 110,220.
TPlatformMouseEvent TFakeWindow::MakeEvent(int X, int Y, std::uint64_t Time, TMouseButton Button,
                                           TShiftState Shift) const {
  TPlatformMouseEvent e;
  e.Button = Button;
  e.Shift = Shift;
  e.X = X;
  e.Y = Y;
  e.ScreenX = FBounds.Left + X;
  e.ScreenY = FBounds.Top + Y;
  e.Time = Time;
  return e;
}

// The button joins FButtons before the event, so MouseDown's shift state includes it; Release
// removes it first, so MouseUp's does not.
void TFakeWindow::Press(int X, int Y, std::uint64_t Time, TMouseButton Button, TShiftState Shift) {
  FButtons |= ButtonFlag(Button);
  FPlatform.Cursor = {FBounds.Left + X, FBounds.Top + Y};
  FEvents.MouseDown(MakeEvent(X, Y, Time, Button, Shift | FButtons));
}

void TFakeWindow::Release(int X, int Y, std::uint64_t Time, TMouseButton Button,
                          TShiftState Shift) {
  FButtons &= ~ButtonFlag(Button);
  FPlatform.Cursor = {FBounds.Left + X, FBounds.Top + Y};
  FEvents.MouseUp(MakeEvent(X, Y, Time, Button, Shift | FButtons));
}

// Moves always name the left button; the held buttons are in the shift state.
void TFakeWindow::Move(int X, int Y, std::uint64_t Time, TShiftState Shift) {
  FPlatform.Cursor = {FBounds.Left + X, FBounds.Top + Y};
  FEvents.MouseMove(MakeEvent(X, Y, Time, TMouseButton::mbLeft, Shift | FButtons));
}

void TFakeWindow::Leave() {
  FEvents.MouseLeave();
}

void TFakeWindow::Key(int Key, TShiftState Shift) {
  FEvents.KeyDown(Key, Shift);
}
void TFakeWindow::Wheel(int Delta, TShiftState Shift) {
  FEvents.Wheel(Delta, Shift);
}

// ---- TFakePlatform ----

std::unique_ptr<TPlatformWindow> TFakePlatform::CreateMainWindow(TPlatformWindowEvents& Events) {
  auto w = std::make_unique<TFakeWindow>(*this, Events);
  FWindow = w.get();
  Calls.push_back("CreateMainWindow");
  return w;
}

// Without configured Screens, one area from the origin sized by Screen.
std::vector<TRect> TFakePlatform::ScreenAreas() const {
  if (!Screens.empty()) return Screens;
  return {TRect::FromBounds(0, 0, Screen.X, Screen.Y)};
}

int TFakePlatform::Run() {
  Calls.push_back("Run");
  return 0;
}

// Minimizes through SetState, so the change is logged and reported as for any other caller.
void TFakePlatform::MinimizeApplication() {
  Calls.push_back("MinimizeApplication");
  if (FWindow) FWindow->SetState(TWindowState::wsMinimized);
}

// Fixed answers for the listed system colours; any other system colour gives 0 and an ordinary
// colour comes back unchanged.
TColor TFakePlatform::SystemColor(TColor Color) const {
  switch (Color) {
    case clMenu:
      return 0xF0F0F0;
    case clWindow:
      return 0xFFFFFF;
    case clWindowText:
      return 0x000000;
    case clMenuText:
      return 0x000000;
    case clHighlight:
      return 0xD77800;
    case clHighlightText:
      return 0xFFFFFF;
    case clBtnFace:
      return 0xF0F0F0;
    case clMenuHighlight:
      return 0xFF9933;
  }
  return IsSystemColor(Color) ? 0 : Color;
}

void TFakePlatform::MessageBox(const std::string& Text, const std::string& Caption) {
  Calls.push_back("MessageBox " + Caption + ": " + Text);
}

std::unique_ptr<TPlatformOpenDialog> TFakePlatform::CreateOpenDialog() {
  return std::make_unique<TFakeOpenDialog>(*this);
}

bool TFakePlatform::ExecuteColorDialog(TColor& Color) {
  Calls.push_back("ColorDialog " + std::to_string(Color));
  if (!NextColor) return false;
  Color = *NextColor;
  NextColor.reset();
  return true;
}

bool TFakePlatform::InputText(const std::string& Caption, const std::string& Prompt,
                              std::string& Value) {
  Calls.push_back("InputText " + Caption + ": " + Prompt + " [" + Value + "]");
  if (!NextInput) return false;
  Value = *NextInput;
  NextInput.reset();
  return true;
}

// MenuChoice, when set, picks the item; its OnClick runs before PopupMenu returns, and no pick or
// no handler does nothing.
void TFakePlatform::PopupMenu(const TPlatformMenu& Menu, TPoint ScreenPos) {
  Calls.push_back("PopupMenu " + std::to_string(ScreenPos.X) + "," + std::to_string(ScreenPos.Y));
  const TPlatformMenuItem* pick = MenuChoice ? MenuChoice(Menu) : nullptr;
  if (pick && pick->OnClick) pick->OnClick(*pick);
}

// Without CanCreate a missing group gives nullptr; with it the empty group is added to Store at
// once, before any write.
std::unique_ptr<TPlatformSettings> TFakePlatform::OpenSettings(const std::string& Group,
                                                               bool CanCreate) {
  Calls.push_back(std::string("OpenSettings ") + Group + (CanCreate ? " create" : ""));
  if (!Store.count(Group)) {
    if (!CanCreate) return nullptr;
    Store[Group];
  }
  return std::make_unique<TFakeSettings>(*this, Group);
}

bool TFakePlatform::OpenDocument(const std::string& PathOrUrl) {
  Calls.push_back("OpenDocument " + PathOrUrl);
  return OpenDocumentResult;
}

bool TFakePlatform::ChooseFolder(const std::string& Caption, std::string& Folder) {
  Calls.push_back("ChooseFolder " + Caption);
  if (!NextFolder) return false;
  Folder = *NextFolder;
  NextFolder.reset();
  return true;
}

std::unique_ptr<TPlatformLibraryPanel> TFakePlatform::CreateLibraryPanel(
    TPlatformWindow& Owner, TPlatformLibraryPanelEvents& Events) {
  Calls.push_back("CreateLibraryPanel");
  return std::make_unique<TFakeLibraryPanel>(*this, Events);
}

void TFakePlatform::SetClipboardText(const std::string& Utf8) {
  Calls.push_back("SetClipboardText " + Utf8);
  Clipboard = Utf8;
}

std::unique_ptr<TPlatformSearchPanel> TFakePlatform::CreateSearchPanel(
    TPlatformWindow& Owner, TPlatformSearchPanelEvents& Events) {
  Calls.push_back("CreateSearchPanel");
  return std::make_unique<TFakeSearchPanel>(*this, Events);
}

std::unique_ptr<TPlatformMarksPanel> TFakePlatform::CreateMarksPanel(
    TPlatformWindow& Owner, TPlatformMarksPanelEvents& Events) {
  Calls.push_back("CreateMarksPanel");
  return std::make_unique<TFakeMarksPanel>(*this, Events);
}

// LastMemoShown records the text the editor was opened with, even when the edit is cancelled.
bool TFakePlatform::EditMemo(const std::string& Caption, const std::string& Prompt,
                             std::string& Text) {
  Calls.push_back("EditMemo " + Caption + ": " + Prompt);
  LastMemoShown = Text;
  if (!NextMemo) return false;
  Text = *NextMemo;
  NextMemo.reset();
  return true;
}

// LastSaveOffered records the suggested path, even when the choice is cancelled.
bool TFakePlatform::ChooseSaveFile(const std::string& Caption, const std::string& Filter,
                                   std::string& Path) {
  Calls.push_back("ChooseSaveFile " + Caption);
  LastSaveOffered = Path;
  if (!NextSaveFile) return false;
  Path = *NextSaveFile;
  NextSaveFile.reset();
  return true;
}

std::unique_ptr<TPlatformSettingsPanel> TFakePlatform::CreateSettingsPanel(
    TPlatformWindow& Owner, TPlatformSettingsPanelEvents& Events) {
  Calls.push_back("CreateSettingsPanel");
  return std::make_unique<TFakeSettingsPanel>(*this, Events);
}
