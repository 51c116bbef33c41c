// Window placement and appearance kept between runs, in the desktop's settings store.
//
// The values are read and written in one fixed order. Reading stops at the first value that is
// missing or not an integer: what was applied before it stays, and the window comes up maximized.
#include <algorithm>
#include <cstdint>

#include "MainForm.h"
#include "OpenTovaDialog.h"
#include "OrbDIB32.h"
#include "OrbDIBFormSkin.h"
#include "TovaFont.h"
#include "platform/Platform.h"

void TMainForm::RestoreSettings() {
  const TPoint Screen = FPlatform.ScreenSize();
  FWindow->SetBounds((Screen.X - 800) / 2, (Screen.Y - 600) / 2, 800, 600);
  FWindow->SetState(TWindowState::wsMaximized);

  // Written as each book opens, in a group of its own, whatever became of the values below.
  try {
    if (std::unique_ptr<TPlatformSettings> Reader = FPlatform.OpenSettings(ReaderGroup, false))
      if (Reader->ValueExists("LastBook")) FLastBook = Reader->ReadString("LastBook");
  } catch (const ESettingsError&) {
    FLastBook.clear();
  }
  std::unique_ptr<TPlatformSettings> Settings = FPlatform.OpenSettings(SettingsGroup, false);
  if (!Settings) return;
  try {
    const int Left = Settings->ReadInteger("Left");
    const int Top = Settings->ReadInteger("Top");
    const int Width = Settings->ReadInteger("Width");
    const int Height = Settings->ReadInteger("Height");
    // Bounds beyond what a picture may hold would leave the window without a buffer, and a corner
    // far out of every screen would overflow its right or bottom edge; bounds kept from another
    // set of screens must still give a window that can be reached and moved.
    constexpr int Far = 1 << 24;
    TPageRect Bounds{std::clamp(Left, -Far, Far), std::clamp(Top, -Far, Far),
                     std::clamp(Width, 1, TOrbDIB32::MaxDimension),
                     std::clamp(Height, 1, TOrbDIB32::MaxDimension)};
    // A snapshot draws no window on any screen (the headless one is a fixed 800 x 600).
    if (!FSnapshot) Bounds = FitToScreens(Bounds, FPlatform.ScreenAreas(), MinWidth, MinHeight);
    FWindow->SetBounds(Bounds.Left, Bounds.Top, Bounds.Width, Bounds.Height);
    // The window is still maximized here, so the move is not seen as a normal-state move; yet these
    // are the bounds it restores to. Record them, or a reader who quits without ever restoring
    // would have the centred 800 x 600 written over the placement kept from the last run.
    const TRect Placed = FWindow->Bounds();
    FNormalBounds = TBlockRect::FromCorners(Placed);
    // Only "normal" is kept; a reader who quit while minimized gets the window back maximized.
    const int State = Settings->ReadInteger("WinState") & 0xFF;
    FWindow->SetState(State == 0 ? TWindowState::wsNormal : TWindowState::wsMaximized);
    DIBForm->SetColor(static_cast<TColor>(Settings->ReadInteger("SheetColor")));
    FTextFont->SetColor(static_cast<TColor>(Settings->ReadInteger("FontColor")));
    FTextFont->SetFamily(static_cast<uint8_t>(Settings->ReadInteger("FontFamily") & 0xFF));
    // Sizes outside 14..19 come back as 19 anyway (start-up clamps them); they are not handed
    // to the font first, which would build width tables for a size never shown.
    const int Size = Settings->ReadInteger("FontSize");
    FTextFont->SetSize(Size >= MinTextSize && Size <= MaxTextSize ? Size : MaxTextSize);
    SetPageMode(static_cast<uint8_t>(Settings->ReadInteger("PageMode") & 0xFF));
    if (Settings->ValueExists("LastFile")) {
      // The dialog starts in the folder of the book last chosen in it.
      const std::string LastFile = Settings->ReadString("LastFile");
      const size_t Slash = LastFile.find_last_of('/');
      if (Slash != std::string::npos) OpenDialog->SetInitialDir(LastFile.substr(0, Slash + 1));
    }
  } catch (const ESettingsError&) {
    FWindow->SetState(TWindowState::wsMaximized);
  }
}

void TMainForm::SaveSettings() {
  std::unique_ptr<TPlatformSettings> Settings = FPlatform.OpenSettings(SettingsGroup, true);
  if (!Settings) return;
  Settings->WriteInteger("Left", FNormalBounds.Left);
  Settings->WriteInteger("Top", FNormalBounds.Top);
  Settings->WriteInteger("Width", FNormalBounds.Width);
  Settings->WriteInteger("Height", FNormalBounds.Height);
  Settings->WriteInteger("WinState", static_cast<int>(FWindow->State()));
  Settings->WriteInteger("SheetColor", static_cast<int32_t>(DIBForm->Color()));
  Settings->WriteInteger("FontColor", static_cast<int32_t>(FTextFont->Color()));
  Settings->WriteInteger("FontFamily", FTextFont->Family());
  Settings->WriteInteger("FontSize", FTextFont->FontSize());
  Settings->WriteInteger("PageMode", FPageMode);
  Settings->WriteString("LastFile", OpenDialog->FileName());
  Settings->Flush();
  if (std::unique_ptr<TPlatformSettings> Reader = FPlatform.OpenSettings(ReaderGroup, true)) {
    Reader->WriteString("LastBook", FLastBook);
    Reader->Flush();
  }
}

void TMainForm::RememberLastBook() {
  if (FSnapshot || FFileName == FLastBook) return;
  FLastBook = FFileName;
  // Now rather than at exit, so that a reader that never exits cleanly still knows it.
  try {
    std::unique_ptr<TPlatformSettings> Settings = FPlatform.OpenSettings(ReaderGroup, true);
    if (!Settings) return;
    Settings->WriteString("LastBook", FLastBook);
    Settings->Flush();
  } catch (const ESettingsError& E) {
    // Said at exit, when all the settings are written.
    ReportToStderr(E.what());
  }
}

TPageRect TMainForm::FitToScreens(const TPageRect& B, const std::vector<TRect>& Screens, int MinW,
                                  int MinH) {
  if (Screens.empty()) return B;
  auto Overlap = [&](const TRect& S) {
    const int64_t W =
        std::min<int64_t>(S.Right, int64_t(B.Left) + B.Width) - std::max(S.Left, B.Left);
    const int64_t H =
        std::min<int64_t>(S.Bottom, int64_t(B.Top) + B.Height) - std::max(S.Top, B.Top);
    return W > 0 && H > 0 ? W * H : 0;
  };
  auto Gap = [&](const TRect& S) {
    const int64_t Dx =
        std::max<int64_t>({0, S.Left - (int64_t(B.Left) + B.Width), int64_t(B.Left) - S.Right});
    const int64_t Dy =
        std::max<int64_t>({0, S.Top - (int64_t(B.Top) + B.Height), int64_t(B.Top) - S.Bottom});
    return Dx * Dx + Dy * Dy;
  };
  // The screen the window is most on, or the nearest one when it is on none.
  const TRect* Home = &Screens.front();
  for (const TRect& S : Screens) {
    if (Overlap(S) > Overlap(*Home) ||
        (Overlap(*Home) == 0 && Overlap(S) == 0 && Gap(S) < Gap(*Home)))
      Home = &S;
  }
  TPageRect R = B;
  R.Width = std::max(MinW, std::min(R.Width, Home->Width()));
  R.Height = std::max(MinH, std::min(R.Height, Home->Height()));
  // The caption is the window's handle: its whole height, and enough of its width to take hold
  // of, must lie on some screen.
  constexpr int CaptionHeight = 30;
  constexpr int Grip = 100;
  bool Reachable = false;
  for (const TRect& S : Screens) {
    const int64_t Across =
        std::min<int64_t>(S.Right, int64_t(R.Left) + R.Width) - std::max(S.Left, R.Left);
    if (R.Top >= S.Top && int64_t(R.Top) + CaptionHeight <= S.Bottom &&
        Across >= std::min(R.Width, Grip))
      Reachable = true;
  }
  if (!Reachable) {
    R.Left = std::clamp(R.Left, Home->Left, std::max(Home->Left, Home->Right - R.Width));
    R.Top = std::clamp(R.Top, Home->Top, std::max(Home->Top, Home->Bottom - R.Height));
  }
  return R;
}
