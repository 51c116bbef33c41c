// Creation, the start-up sequence, the checks made when the window is first shown, and shutdown.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <new>
#include <span>
#include <stdexcept>
#include <string>

#include "AppPaths.h"
#include "BookPreload.h"
#include "BookSearch.h"
#include "FolderScan.h"
#include "GlyphEngine.h"
#include "LibraryList.h"
#include "LibraryStore.h"
#include "MainForm.h"
#include "MarkList.h"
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
#include "skin/SkinLayout.h"

namespace {

bool Exists(const std::string& Path) {
  return !Path.empty() && ::access(Path.c_str(), F_OK) == 0;
}

}  // namespace

TMainForm::TMainForm(TPlatform& Platform, const TCommandLine& Options)
    : TMainForm(Platform, Options, nullptr) {}

TMainForm::TMainForm(TPlatform& Platform, const TCommandLine& Options,
                     std::unique_ptr<TBookPreload> Preload)
    : FPlatform(Platform), FOptions(Options), FPreload(std::move(Preload)) {
  FSnapshot = !Options.SnapshotFile.empty() || Options.DumpLines;
  FNoState = Options.DumpLines;
  FSaveHistory = !FSnapshot;
  FWindow = FPlatform.CreateMainWindow(*this);
  FWindow->SetTitle(AppTitle);
  FWindow->SetMinSize(MinWidth, MinHeight);
  CreateComponents();
  FormCreate();
}

TMainForm::~TMainForm() {
  FormDestroy();
  if (FResources) SetGlyphItemSource(nullptr);
  // The panels live inside the window.
  FScan.reset();
  FLibraryPanel.reset();
  FSettingsPanel.reset();
  FMarksPanel.reset();
  FSearchPanel.reset();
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
  // The text font's family comes from the settings or the command line, 바탕 when neither gives
  // one: it is set once they were read, so that only the family in use has its glyphs loaded.
  FTextFont = std::make_unique<TTovaFont>();
  FTextFont->SetSize(19);

  // Choosing the history's place may make its folder: not for a dump of the lines.
  if (!FNoState) FHistoryPath = ChooseHistoryPath(AppDir);
  if (FSaveHistory && !FHistoryPath.empty()) {
    if (!Exists(FHistoryPath)) {
      if (FILE* f = std::fopen(FHistoryPath.c_str(), "wb")) std::fclose(f);
    }
    // What a write cut short (a crash, a power cut, kill -9) left beside the history.
    TReadingHistory::RemoveStaleTemporaries(FHistoryPath);
  }

  FText = std::make_unique<TTovaText>();
  SetPageMode(2);
  OpenDialog = std::make_unique<TOpenTovaDialog>(FPlatform);
  RestoreSettings();
  RestoreOptions();
  ApplyCommandLine();
  if (FTextFont->Family() == 0) FTextFont->SetFamily(1);
  if (FTextFont->FontSize() < MinTextSize || FTextFont->FontSize() > MaxTextSize)
    FTextFont->SetSize(MaxTextSize);
  UpdateSizeButtons();
  FLayout.Clear();
  GoToPage(-1);
  // The book is read while the window is made and shown; the first show takes it. A read begun
  // before the settings were known goes on only if it reads the book the way they say.
  if (FPreload && (FOptions.Books.empty() || FPreload->FileName() != FOptions.Books.front() ||
                   FPreload->Mode() != FParagraphMode))
    FPreload.reset();
  if (!FPreload && !FOptions.Books.empty()) PreloadBook(FOptions.Books.front());
}

bool TMainForm::LoadResources() {
  // The container holds the glyph data of the four families, the splash and the skin. Without
  // all of them the reader cannot start; the first show then says so. Only the skin is decoded
  // now: a family's glyphs when a font first takes it, the splash when it is first shown.
  const std::string path = FindResourceFile("Tavinel.dat");
  FResourcePath = path.empty() ? AppDir + "Tavinel.dat" : path;
  FResources.reset();
  FFamilyLoaded = {};
  FSplashTried = false;
  FSplashImage.reset();
  try {
    InitGlyphEngine(FindResourceFile("tavinel-fonts.conf"));
    auto container = std::make_unique<TOrbEncryptionFile>();
    if (!path.empty()) container->LoadFromFile(path, TOrbEncryptionFile::TDecompress::OnDemand);
    if (container->Count() < 6) return false;
    const TOrbMemFile* skinItem = container->Items(SkinItem);
    if (!skinItem) return false;
    dcSkin->Image().LoadFromStream(
        std::span<const uint8_t>(skinItem->Data(), static_cast<size_t>(skinItem->Size())));
    container->Release(SkinItem);
    // A skin picture smaller than its pieces' table would leave the window without a frame.
    const TOrbDIB32& skin = dcSkin->Image();
    if (skin.Width() < SkinLayout::kWidth || skin.Height() < SkinLayout::kHeight)
      throw std::runtime_error("the skin picture is " + std::to_string(skin.Width()) + " x " +
                               std::to_string(skin.Height()) + ", smaller than its pieces need (" +
                               std::to_string(SkinLayout::kWidth) + " x " +
                               std::to_string(SkinLayout::kHeight) + ")");
    // The stores outlive a window: what an earlier one loaded into them goes.
    for (uint8_t family : GlyphItemFamilies) BaseFonts(family).LoadGlyphData(nullptr, 0);
    FResources = std::move(container);
    SetGlyphItemSource([this](int Family) { LoadGlyphFamily(Family); });
    return true;
  } catch (const std::exception& e) {
    // A damaged item: the system's account goes to standard error now, the reader's own message
    // naming the container at the first show.
    ReportToStderr(FResourcePath + ": " + e.what());
    return false;
  }
}

std::unique_ptr<TOrbDIB32> TMainForm::MakeSplash(std::span<const uint8_t> Jpeg) {
  // The splash is shown at exactly 484 x 304, whatever size the picture has.
  TOrbDIB32 picture;
  picture.LoadJpegFromMemory(Jpeg);
  auto splash = std::make_unique<TOrbDIB32>();
  splash->SetSize(SplashWidth, SplashHeight);
  if (picture.Width() == SplashWidth && picture.Height() == SplashHeight)
    splash->CopyBlock(Rect(0, 0, SplashWidth, SplashHeight), &picture, 0, 0);
  else
    splash->StretchBlock(Rect(0, 0, SplashWidth, SplashHeight), &picture,
                         Rect(0, 0, picture.Width(), picture.Height()));
  return splash;
}

TOrbDIB32* TMainForm::SplashImage() {
  if (FSplashImage || FSplashTried || !FResources) return FSplashImage.get();
  FSplashTried = true;
  try {
    const TOrbMemFile* item = FResources->Items(SplashItem);
    if (!item) throw std::runtime_error("the splash picture is cut short");
    FSplashImage =
        MakeSplash(std::span<const uint8_t>(item->Data(), static_cast<size_t>(item->Size())));
    FResources->Release(SplashItem);
  } catch (const std::exception& e) {
    // The reader goes on without its picture, and says which file to install again.
    ReportToStderr(FResourcePath + ": " + e.what());
    ShowMessageLater(MsgMissingFiles(FResourcePath));
  }
  return FSplashImage.get();
}

void TMainForm::LoadGlyphFamily(int Family) {
  if (!FResources || Family < 1 || Family > 4 || FFamilyLoaded[Family]) return;
  FFamilyLoaded[Family] = true;
  const int index =
      static_cast<int>(std::find(GlyphItemFamilies.begin(), GlyphItemFamilies.end(), Family) -
                       GlyphItemFamilies.begin());
  bool whole = false;
  try {
    if (const TOrbMemFile* item = FResources->Items(index)) {
      whole = BaseFonts(Family).LoadGlyphData(item->Data(), static_cast<size_t>(item->Size()));
      FResources->Release(index);
    }
  } catch (const std::exception& e) {
    ReportToStderr(FResourcePath + ": " + e.what());
  }
  if (whole) return;
  // What the item holds is still drawn; the reader is told which family is damaged.
  ReportToStderr(FResourcePath + ": the glyph item of family " + std::to_string(Family) +
                 " is damaged");
  FDamagedFamilies.push_back(Family);
  // Before the first show the show says it, with the others found by then; after it, once the
  // change of family is done (a message box runs events of its own).
  if (!FShownOnce) return;
  if (FSnapshot)
    ReportDamagedFamilies();
  else
    FWindow->StartTimer(0, [this] { ReportDamagedFamilies(); });
}

void TMainForm::ReportDamagedFamilies() {
  if (FDamagedFamilies.empty()) return;
  const std::vector<int> families = std::move(FDamagedFamilies);
  FDamagedFamilies.clear();
  ShowMessage(MsgDamagedGlyphItems(FResourcePath, families));
}

void TMainForm::CheckHangulFaces(int Family) {
  // Hangul syllables the glyph items do not compose, and the widths of all such characters, come
  // from the installed faces; without a Hangul face the pages would be unreadable with no reason
  // given. Only the family in use is looked at: finding a family's faces costs a search of the
  // system's fonts, which the others are spared until they are chosen.
  if (Family < 1 || Family > 4 || FHangulChecked[Family] || FHangulWarned) return;
  FHangulChecked[Family] = true;
  if (FontRenderer().Faces().HasHangul(Family)) return;
  FHangulWarned = true;
  ShowMessage(MsgNoKoreanFonts);
}

void TMainForm::ShowMessageLater(const std::string& Text) {
  // Not from inside a paint or a relayout: the message box runs events of its own.
  if (FSnapshot) {
    ShowMessage(Text);
    return;
  }
  FWindow->StartTimer(0, [this, Text] { ShowMessage(Text); });
}

void TMainForm::ApplyCommandLine() {
  if (FOptions.Width && FOptions.Height) {
    const TRect b = FWindow->Bounds();
    FWindow->SetBounds(b.Left, b.Top, *FOptions.Width, *FOptions.Height);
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
  if (!FResources) {
    ShowMessage(MsgMissingFiles(FResourcePath));
    FExitCode = 1;
    if (!FSnapshot) {
      FWindow->SetState(TWindowState::wsMinimized);
      FWindow->Close();
    }
    return;
  }
  FTag = 0;
  CheckHangulFaces(FTextFont->Family());
  ReportDamagedFamilies();
  OpenLibrary();
  if (!FOptions.Books.empty()) {
    Guarded([&] { OpenBook(FOptions.Books.front()); });
    if (FOptions.Page && FViewState == 1) {
      FinishLayout();
      GoToPage(std::min<int64_t>(*FOptions.Page, FLayout.PageCount() - 1) & 0x7FFFFFFF);
      // The page asked for is the place now, not the one the history held.
      FLayout.ClearAnchor();
    }
  } else if (!FSnapshot) {
    // A start without a book goes on with the book read last, at its place.
    OpenLastBook();
  }
  // The splash is drawn from the first show on.
  if (FViewState == 0) dibBookSheet->Invalidate();
}

bool TMainForm::RenderSnapshot() {
  if (!LayOutHeadless()) return false;
  DIBForm->DiscardBuffer();
  DIBForm->WMPaint(TRect{0, 0, DIBForm->Width(), DIBForm->Height()});
  return true;
}

bool TMainForm::LayOutHeadless() {
  // The window is never shown, so the desktop lays nothing out: the surface takes the size the
  // window would have (the screen when maximized without a size of its own), before the book is
  // opened, so that the book is laid out once, at that size.
  int w = FWindow->ClientWidth(), h = FWindow->ClientHeight();
  if (FOptions.Width) {
    w = *FOptions.Width;
    h = *FOptions.Height;
  } else if (FWindow->State() == TWindowState::wsMaximized) {
    w = FPlatform.ScreenSize().X;
    h = FPlatform.ScreenSize().Y;
  }
  Resized(std::max(w, MinWidth), std::max(h, MinHeight));
  FShownOnce = true;
  FormShow();
  return FTag != -1;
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
  } catch (const ESettingsError& e) {
    ReportToStderr(e.what());
    ShowMessage(MsgSettingsNotKept(e.File().empty() ? std::string("Tavinel.conf") : e.File()));
  } catch (const std::exception& e) {
    ReportToStderr(e.what());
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
    const TRect b = FWindow->Bounds();
    FNormalBounds = TBlockRect::FromCorners(b);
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
  } catch (const std::exception& e) {
    ReportToStderr(e.what());
    ShowMessage("뜻밖의 오류가 났습니다. 같은 일이 되풀이되면 타비넬을 다시 시작하세요.");
  }
}
