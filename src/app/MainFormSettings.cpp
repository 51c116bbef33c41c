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
  const TPoint screen = FPlatform.ScreenSize();
  FWindow->SetBounds((screen.X - 800) / 2, (screen.Y - 600) / 2, 800, 600);
  FWindow->SetState(TWindowState::wsMaximized);
  // A dump of the lines depends on its command line only.
  if (FNoState) return;

  // Written as each book opens, in a group of its own, whatever became of the values below.
  try {
    if (std::unique_ptr<TPlatformSettings> reader = FPlatform.OpenSettings(ReaderGroup, false))
      if (reader->ValueExists("LastBook")) FLastBook = reader->ReadString("LastBook");
  } catch (const ESettingsError&) {
    FLastBook.clear();
  }
  RestoreTypesetting();
  // A mode that is not one of the three leaves the default.
  bool modeKept = false;
  try {
    if (std::unique_ptr<TPlatformSettings> paragraphs =
            FPlatform.OpenSettings(ParagraphsGroup, false))
      if (paragraphs->ValueExists("Mode")) {
        modeKept = true;
        const int mode = paragraphs->ReadInteger("Mode");
        if (mode >= static_cast<int>(TParagraphMode::Auto) &&
            mode <= static_cast<int>(TParagraphMode::BlankLines))
          FParagraphMode = static_cast<TParagraphMode>(mode);
      }
  } catch (const ESettingsError&) {
    FParagraphMode = DefaultParagraphMode;
  }
  std::unique_ptr<TPlatformSettings> settings = FPlatform.OpenSettings(SettingsGroup, false);
  if (!settings) return;
  // A reader who read books before the paragraph modes came had every place kept in paragraphs
  // between empty lines: those places keep pointing where they did only in that mode, so it is
  // kept as that reader's choice. A new reader gets the default.
  if (!modeKept && DefaultParagraphMode != TParagraphMode::BlankLines &&
      settings->ValueExists("Left")) {
    FParagraphMode = TParagraphMode::BlankLines;
    RememberParagraphMode(FParagraphMode);
  }
  try {
    const int left = settings->ReadInteger("Left");
    const int top = settings->ReadInteger("Top");
    const int width = settings->ReadInteger("Width");
    const int height = settings->ReadInteger("Height");
    // Bounds beyond what a picture may hold would leave the window without a buffer, and a corner
    // far out of every screen would overflow its right or bottom edge; bounds kept from another
    // set of screens must still give a window that can be reached and moved.
    constexpr int far = 1 << 24;
    TPageRect bounds{std::clamp(left, -far, far), std::clamp(top, -far, far),
                     std::clamp(width, 1, TOrbDIB32::MaxDimension),
                     std::clamp(height, 1, TOrbDIB32::MaxDimension)};
    // A snapshot draws no window on any screen (the headless one is a fixed 800 x 600).
    if (!FSnapshot) bounds = FitToScreens(bounds, FPlatform.ScreenAreas(), MinWidth, MinHeight);
    FWindow->SetBounds(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
    // The window is still maximized here, so the move is not seen as a normal-state move; yet these
    // are the bounds it restores to. Record them, or a reader who quits without ever restoring
    // would have the centred 800 x 600 written over the placement kept from the last run.
    const TRect placed = FWindow->Bounds();
    FNormalBounds = TBlockRect::FromCorners(placed);
    // Only "normal" is kept; a reader who quit while minimized gets the window back maximized.
    const int state = settings->ReadInteger("WinState") & 0xFF;
    FWindow->SetState(state == 0 ? TWindowState::wsNormal : TWindowState::wsMaximized);
    DIBForm->SetColor(static_cast<TColor>(settings->ReadInteger("SheetColor")));
    FTextFont->SetColor(static_cast<TColor>(settings->ReadInteger("FontColor")));
    FTextFont->SetFamily(static_cast<uint8_t>(settings->ReadInteger("FontFamily") & 0xFF));
    // Sizes outside 14..19 come back as 19 anyway (start-up clamps them); they are not handed
    // to the font first, which would build width tables for a size never shown.
    const int size = settings->ReadInteger("FontSize");
    FTextFont->SetSize(size >= MinTextSize && size <= MaxTextSize ? size : MaxTextSize);
    SetPageMode(static_cast<uint8_t>(settings->ReadInteger("PageMode") & 0xFF));
    if (settings->ValueExists("LastFile")) {
      // The dialog starts in the folder of the book last chosen in it.
      const std::string lastFile = settings->ReadString("LastFile");
      const size_t slash = lastFile.find_last_of('/');
      if (slash != std::string::npos) OpenDialog->SetInitialDir(lastFile.substr(0, slash + 1));
    }
  } catch (const ESettingsError&) {
    FWindow->SetState(TWindowState::wsMaximized);
  }
}

void TMainForm::SaveSettings() {
  std::unique_ptr<TPlatformSettings> settings = FPlatform.OpenSettings(SettingsGroup, true);
  if (!settings) return;
  settings->WriteInteger("Left", FNormalBounds.Left);
  settings->WriteInteger("Top", FNormalBounds.Top);
  settings->WriteInteger("Width", FNormalBounds.Width);
  settings->WriteInteger("Height", FNormalBounds.Height);
  settings->WriteInteger("WinState", static_cast<int>(FWindow->State()));
  settings->WriteInteger("SheetColor", static_cast<int32_t>(DIBForm->Color()));
  settings->WriteInteger("FontColor", static_cast<int32_t>(FTextFont->Color()));
  settings->WriteInteger("FontFamily", FTextFont->Family());
  settings->WriteInteger("FontSize", FTextFont->FontSize());
  settings->WriteInteger("PageMode", FPageMode);
  settings->WriteString("LastFile", OpenDialog->FileName());
  settings->Flush();
  if (std::unique_ptr<TPlatformSettings> reader = FPlatform.OpenSettings(ReaderGroup, true)) {
    reader->WriteString("LastBook", FLastBook);
    reader->Flush();
  }
}

void TMainForm::RememberLastBook() {
  if (FSnapshot || FFileName == FLastBook) return;
  FLastBook = FFileName;
  // Now rather than at exit, so that a reader that never exits cleanly still knows it.
  try {
    std::unique_ptr<TPlatformSettings> settings = FPlatform.OpenSettings(ReaderGroup, true);
    if (!settings) return;
    settings->WriteString("LastBook", FLastBook);
    settings->Flush();
  } catch (const ESettingsError& e) {
    // Said at exit, when all the settings are written.
    ReportToStderr(e.what());
  }
}

void TMainForm::RememberParagraphMode(TParagraphMode Mode) {
  if (FSnapshot) return;
  // Only a choice is kept: a reader who never chose gets whatever the default is.
  try {
    std::unique_ptr<TPlatformSettings> settings = FPlatform.OpenSettings(ParagraphsGroup, true);
    if (!settings) return;
    settings->WriteInteger("Mode", static_cast<int>(Mode));
    settings->Flush();
  } catch (const ESettingsError& e) {
    ReportToStderr(e.what());
  }
}

void TMainForm::RestoreTypesetting() {
  // Each value on its own: one that is missing or wrong leaves its default and not the others.
  TTypesetting t;
  std::unique_ptr<TPlatformSettings> settings;
  try {
    settings = FPlatform.OpenSettings(TypesettingGroup, false);
  } catch (const ESettingsError&) {
  }
  if (!settings) return;
  auto read = [&](const char* Name, auto&& Apply) {
    try {
      if (settings->ValueExists(Name)) Apply(settings->ReadInteger(Name));
    } catch (const ESettingsError&) {
    }
  };
  read("Measure", [&](int V) {
    if (V == 0 || (V >= TTypesetting::MinMeasure && V <= TTypesetting::MaxMeasure)) t.Measure = V;
  });
  read("BreakWords", [&](int V) {
    if (V == 0 || V == 1) t.BreakWords = V == 1;
  });
  read("SpreadSyllables", [&](int V) {
    if (V == 0 || V == 1) t.SpreadSyllables = V == 1;
  });
  FLayout.SetTypesetting(t);
}

void TMainForm::RememberTypesetting() {
  if (FSnapshot || FNoState) return;
  try {
    std::unique_ptr<TPlatformSettings> settings = FPlatform.OpenSettings(TypesettingGroup, true);
    if (!settings) return;
    const TTypesetting& t = FLayout.Typesetting();
    settings->WriteInteger("Measure", t.Measure);
    settings->WriteInteger("BreakWords", t.BreakWords ? 1 : 0);
    settings->WriteInteger("SpreadSyllables", t.SpreadSyllables ? 1 : 0);
    settings->Flush();
  } catch (const ESettingsError& e) {
    ReportToStderr(e.what());
  }
}

TPageRect TMainForm::FitToScreens(const TPageRect& B, const std::vector<TRect>& Screens, int MinW,
                                  int MinH) {
  if (Screens.empty()) return B;
  auto overlap = [&](const TRect& S) {
    const int64_t w =
        std::min<int64_t>(S.Right, int64_t(B.Left) + B.Width) - std::max(S.Left, B.Left);
    const int64_t h =
        std::min<int64_t>(S.Bottom, int64_t(B.Top) + B.Height) - std::max(S.Top, B.Top);
    return w > 0 && h > 0 ? w * h : 0;
  };
  auto gap = [&](const TRect& S) {
    const int64_t dx =
        std::max<int64_t>({0, S.Left - (int64_t(B.Left) + B.Width), int64_t(B.Left) - S.Right});
    const int64_t dy =
        std::max<int64_t>({0, S.Top - (int64_t(B.Top) + B.Height), int64_t(B.Top) - S.Bottom});
    return dx * dx + dy * dy;
  };
  // The screen the window is most on, or the nearest one when it is on none.
  const TRect* home = &Screens.front();
  for (const TRect& s : Screens) {
    if (overlap(s) > overlap(*home) ||
        (overlap(*home) == 0 && overlap(s) == 0 && gap(s) < gap(*home)))
      home = &s;
  }
  TPageRect r = B;
  r.Width = std::max(MinW, std::min(r.Width, home->Width()));
  r.Height = std::max(MinH, std::min(r.Height, home->Height()));
  // The caption is the window's handle: its whole height, and enough of its width to take hold
  // of, must lie on some screen.
  constexpr int captionHeight = 30;
  constexpr int grip = 100;
  bool reachable = false;
  for (const TRect& s : Screens) {
    const int64_t across =
        std::min<int64_t>(s.Right, int64_t(r.Left) + r.Width) - std::max(s.Left, r.Left);
    if (r.Top >= s.Top && int64_t(r.Top) + captionHeight <= s.Bottom &&
        across >= std::min(r.Width, grip))
      reachable = true;
  }
  if (!reachable) {
    r.Left = std::clamp(r.Left, home->Left, std::max(home->Left, home->Right - r.Width));
    r.Top = std::clamp(r.Top, home->Top, std::max(home->Top, home->Bottom - r.Height));
  }
  return r;
}
