// Creation, the start-up sequence, the checks made when the window is first shown, and shutdown.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <new>
#include <span>

#include "AppPaths.h"
#include "GlyphEngine.h"
#include "MainForm.h"
#include "OpenTovaDialog.h"
#include "OrbCpu.h"
#include "OrbDIB32.h"
#include "OrbDIBButton.h"
#include "OrbDIBCapsule.h"
#include "OrbDIBControl.h"
#include "OrbDIBFormSkin.h"
#include "OrbDIBPaintControl.h"
#include "OrbDIBStretchControl.h"
#include "OrbEncryptionFile.h"
#include "ReadingHistory.h"
#include "TovaBaseFont.h"
#include "TovaFont.h"
#include "TovaFontRenderer.h"
#include "TovaText.h"

namespace {

bool Exists(const std::string& Path) {
  return !Path.empty() && ::access(Path.c_str(), F_OK) == 0;
}

}  // namespace

TMainForm::TMainForm(TPlatform& Platform, const TCommandLine& Options)
    : FPlatform(Platform), FOptions(Options) {
  FSnapshot = !Options.SnapshotFile.empty();
  FSaveHistory = !FSnapshot;
  FWindow = FPlatform.CreateMainWindow(*this);
  FWindow->SetTitle(AppTitle);
  FWindow->SetMinSize(MinWidth, MinHeight);
  CreateComponents();
  FormCreate();
}

TMainForm::~TMainForm() {
  FormDestroy();
  // The pieces go before the surface, the surface before the skin image and the window.
  DestroyComponents();
  dcSkin.reset();
  FWindow.reset();
}

TOrbDIB32& TMainForm::Buffer() {
  return DIBForm->Buffer();
}

void TMainForm::FormCreate() {
  // The executable's folder; tests may have chosen another before the window was made.
  if (AppDir.empty()) InitAppDir(nullptr);
  if (!LoadResources()) return;

  FUIFont = std::make_unique<TTovaFont>();
  FUIFont->SetFamily(4);
  FUIFont->SetColor(0);
  FUIFont->SetSize(12);
  FTextFont = std::make_unique<TTovaFont>();
  FTextFont->SetFamily(1);
  FTextFont->SetSize(19);

  FHistoryPath = ChooseHistoryPath(AppDir);
  if (FSaveHistory && !FHistoryPath.empty()) {
    if (!Exists(FHistoryPath)) {
      if (FILE* F = std::fopen(FHistoryPath.c_str(), "wb")) std::fclose(F);
    }
    // What a write cut short (a crash, a power cut, kill -9) left beside the history.
    TReadingHistory::RemoveStaleTemporaries(FHistoryPath);
  }

  FText = std::make_unique<TTovaText>();
  SetPageMode(2);
  OpenDialog = std::make_unique<TOpenTovaDialog>(FPlatform);
  RestoreSettings();
  ApplyCommandLine();
  if (FTextFont->FontSize() < MinTextSize || FTextFont->FontSize() > MaxTextSize)
    FTextFont->SetSize(MaxTextSize);
  UpdateSizeButtons();
  FLayout.Clear();
  GoToPage(-1);
}

bool TMainForm::LoadResources() {
  // The container holds the glyph data of the four families, the splash and the skin. Without
  // all of them the reader cannot start; the first show then says so.
  const std::string Path = FindResourceFile("Tavinel.dat");
  FResourcePath = Path.empty() ? AppDir + "Tavinel.dat" : Path;
  try {
    InitGlyphEngine(FindResourceFile("tavinel-fonts.conf"));
    TOrbEncryptionFile Container;
    if (!Path.empty()) Container.LoadFromFile(Path);
    if (Container.Count() < 6) return false;
    for (int I = 0; I < 6; ++I)
      if (!Container.Items(I)) return false;
    LoadGlyphItems(Container);

    auto Bytes = [&](int I) {
      const TOrbMemFile* Item = Container.Items(I);
      return std::span<const uint8_t>(Item->Data(), static_cast<size_t>(Item->Size()));
    };
    std::unique_ptr<TOrbDIB32> Splash = MakeSplash(Bytes(4));
    dcSkin->Image().LoadFromStream(Bytes(5));
    FSplashImage = std::move(Splash);
    return true;
  } catch (const std::exception& E) {
    // A damaged item: the system's account goes to standard error now, the reader's own message
    // naming the container at the first show.
    ReportToStderr(FResourcePath + ": " + E.what());
    return false;
  }
}

std::unique_ptr<TOrbDIB32> TMainForm::MakeSplash(std::span<const uint8_t> Jpeg) {
  // The splash is shown at exactly 484 x 304, whatever size the picture has.
  TOrbDIB32 Picture;
  Picture.LoadJpegFromMemory(Jpeg);
  auto Splash = std::make_unique<TOrbDIB32>();
  Splash->SetSize(SplashWidth, SplashHeight);
  if (Picture.Width() == SplashWidth && Picture.Height() == SplashHeight)
    Splash->CopyBlock(Rect(0, 0, SplashWidth, SplashHeight), &Picture, 0, 0);
  else
    Splash->StretchBlock(Rect(0, 0, SplashWidth, SplashHeight), &Picture,
                         Rect(0, 0, Picture.Width(), Picture.Height()));
  return Splash;
}

void TMainForm::LoadGlyphItems(const TOrbEncryptionFile& Container) {
  for (int I = 0; I < 4; ++I) {
    const TOrbMemFile* Item = Container.Items(I);
    BaseFonts(GlyphItemFamilies[I]).LoadGlyphData(Item->Data(), static_cast<size_t>(Item->Size()));
  }
}

void TMainForm::ApplyCommandLine() {
  if (FOptions.Width && FOptions.Height) {
    const TRect B = FWindow->Bounds();
    FWindow->SetBounds(B.Left, B.Top, *FOptions.Width, *FOptions.Height);
    FWindow->SetState(TWindowState::wsNormal);
  }
  if (FOptions.Maximized) FWindow->SetState(TWindowState::wsMaximized);
  if (FOptions.OnePage) SetPageMode(1);
  if (FOptions.Family) FTextFont->SetFamily(static_cast<uint8_t>(*FOptions.Family));
  if (FOptions.FontSize) FTextFont->SetSize(*FOptions.FontSize);
  if (FOptions.Preset) ApplyPreset(*FOptions.Preset);
}

void TMainForm::Show() {
  FWindow->Show();
}

void TMainForm::Shown() {
  if (FShownOnce) return;
  FShownOnce = true;
  FormShow();
}

void TMainForm::FormShow() {
  FTag = -1;
  if (!HasMMX()) {
    ShowMessage(MsgNoMMX);
    FExitCode = 1;
    FWindow->SetState(TWindowState::wsMinimized);
    FWindow->Close();
    return;
  }
  if (!FSplashImage) {
    ShowMessage(MsgMissingFiles(FResourcePath));
    FExitCode = 1;
    if (!FSnapshot) {
      FWindow->SetState(TWindowState::wsMinimized);
      FWindow->Close();
    }
    return;
  }
  FTag = 0;
  // Hangul syllables the glyph items do not compose, and the widths of all such characters, come
  // from the installed faces; without a Hangul face the pages would be unreadable with no reason
  // given.
  for (int Family = 1; Family <= 4; ++Family) {
    if (!FontRenderer().Faces().HasHangul(Family)) {
      ShowMessage(MsgNoKoreanFonts);
      break;
    }
  }
  if (!FOptions.Books.empty()) {
    Guarded([&] { OpenBook(FOptions.Books.front()); });
    if (FOptions.Page && FViewState == 1) {
      GoToPage(std::min<int64_t>(*FOptions.Page, FLayout.PageCount() - 1) & 0x7FFFFFFF);
      // The page asked for is the place now, not the one the history held.
      FLayout.ClearAnchor();
    }
  } else if (!FSnapshot) {
    // A start without a book goes on with the book read last, at its place.
    ReopenLastBook();
  }
}

bool TMainForm::RenderSnapshot() {
  // The window is never shown, so the desktop lays nothing out: the surface takes the size the
  // window would have (the screen when maximized without a size of its own), before the book is
  // opened, so that the book is laid out once, at that size.
  int W = FWindow->ClientWidth(), H = FWindow->ClientHeight();
  if (FOptions.Width) {
    W = *FOptions.Width;
    H = *FOptions.Height;
  } else if (FWindow->State() == TWindowState::wsMaximized) {
    W = FPlatform.ScreenSize().X;
    H = FPlatform.ScreenSize().Y;
  }
  Resized(std::max(W, MinWidth), std::max(H, MinHeight));
  FShownOnce = true;
  FormShow();
  if (FTag == -1) return false;
  DIBForm->DiscardBuffer();
  DIBForm->WMPaint(TRect{0, 0, DIBForm->Width(), DIBForm->Height()});
  return true;
}

void TMainForm::Closing() {
  // Every way the window closes comes by here (its buttons, the desktop's close, the end of the
  // session, a signal): the place and the settings are kept while the window still exists.
  SaveReadingPosition();
  SaveSettingsOnce();
}

void TMainForm::QuitRequested() {
  FQuitting = true;
}

void TMainForm::SaveSettingsOnce() {
  if (FSettingsSaved || FTag == -1 || FSnapshot || !FTextFont) return;
  FSettingsSaved = true;
  try {
    SaveSettings();
  } catch (const ESettingsError& E) {
    ReportToStderr(E.what());
    ShowMessage(MsgSettingsNotKept(E.File().empty() ? std::string("Tavinel.conf") : E.File()));
  } catch (const std::exception& E) {
    ReportToStderr(E.what());
  }
}

void TMainForm::FormDestroy() {
  SaveSettingsOnce();
}

void TMainForm::BoundsChanged(const TRect& Bounds) {
  WMWindowPosChanged();
}

void TMainForm::WMWindowPosChanged() {
  if (FWindow->State() == TWindowState::wsNormal) {
    const TRect B = FWindow->Bounds();
    FNormalBounds = TBlockRect::FromCorners(B);
  }
  FWindow->Update();
}

void TMainForm::ShowMessage(const std::string& Text) {
  if (FSnapshot) {
    // The picture is still written, but whoever asked for it learns that something went wrong.
    ReportToStderr(Text);
    FExitCode = 1;
    return;
  }
  // Nobody is there to press OK: the session is ending, or the reader started on its own.
  if (FQuitting || FQuiet) {
    ReportToStderr(Text);
    return;
  }
  FPlatform.MessageBox(Text, AppTitle);
}

void TMainForm::Guarded(const std::function<void()>& Work) {
  try {
    Work();
  } catch (const std::bad_alloc&) {
    ReportToStderr("out of memory");
    ShowMessage("메모리가 부족합니다. 다른 프로그램을 닫은 다음 다시 해 보세요.");
  } catch (const std::exception& E) {
    ReportToStderr(E.what());
    ShowMessage("뜻밖의 오류가 났습니다. 같은 일이 되풀이되면 타비넬을 다시 시작하세요.");
  }
}
