// Window placement and appearance kept between runs, in the desktop's settings store.
//
// The values are read and written in one fixed order. Reading stops at the first value that is
// missing or not an integer: what was applied before it stays, and the window comes up maximized.
#include <algorithm>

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

  std::unique_ptr<TPlatformSettings> Settings = FPlatform.OpenSettings(SettingsGroup, false);
  if (!Settings) return;
  try {
    const int Left = Settings->ReadInteger("Left");
    const int Top = Settings->ReadInteger("Top");
    const int Width = Settings->ReadInteger("Width");
    const int Height = Settings->ReadInteger("Height");
    // Bounds beyond what a picture may hold would leave the window without a buffer, and a corner
    // far out of every screen would overflow its right or bottom edge.
    constexpr int Far = 1 << 24;
    FWindow->SetBounds(std::clamp(Left, -Far, Far), std::clamp(Top, -Far, Far),
                       std::clamp(Width, 1, TOrbDIB32::MaxDimension),
                       std::clamp(Height, 1, TOrbDIB32::MaxDimension));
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
}
