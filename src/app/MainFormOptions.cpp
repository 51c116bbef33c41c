// The reader's own options beyond the appearance ones: the page's margins and line spacing, and
// how the reader behaves (the last book reopened at start, clicks on the page turning pages).
//
// They are kept in a settings group of their own, each value written the moment it is chosen and
// read at start; a value that is missing or out of its range leaves the default, which is how the
// reader behaved before the options came.
#include <algorithm>

#include "MainForm.h"
#include "OrbDIBPaintControl.h"
#include "ReaderMessages.h"

namespace {

constexpr const char* MarginsKey = "Margins";
constexpr const char* LineSpacingKey = "LineSpacing";
constexpr const char* ReopenKey = "ReopenLastBook";
constexpr const char* ClicksKey = "ClicksTurnPages";

}  // namespace

void TMainForm::RestoreOptions() {
  if (FNoState) return;
  std::unique_ptr<TPlatformSettings> options;
  try {
    options = FPlatform.OpenSettings(OptionsGroup, false);
  } catch (const ESettingsError&) {
    return;
  }
  if (!options) return;
  // Each value on its own: one that cannot be read leaves its default and not the others'.
  auto read = [&](const char* Name, int Lo, int Hi, auto&& Apply) {
    try {
      if (!options->ValueExists(Name)) return;
      const int value = options->ReadInteger(Name);
      if (value >= Lo && value <= Hi) Apply(value);
    } catch (const ESettingsError&) {}
  };
  read(MarginsKey, static_cast<int>(TPageMargins::Narrow), static_cast<int>(TPageMargins::Wide),
       [&](int V) { FLayout.SetMargins(static_cast<TPageMargins>(V)); });
  read(LineSpacingKey, TPageLayout::MinLineSpacing, TPageLayout::MaxLineSpacing,
       [&](int V) { FLayout.SetLineSpacing(V); });
  read(ReopenKey, 0, 1, [&](int V) { FReopenLastBook = V != 0; });
  read(ClicksKey, 0, 1, [&](int V) { FClicksTurnPages = V != 0; });
  // The page area may have been placed already (by the page mode kept in the settings).
  if (dibBookSheet) dibBookSheetResize();
}

void TMainForm::RememberOption(const std::string& Name, int Value) {
  if (FSnapshot) return;
  try {
    std::unique_ptr<TPlatformSettings> options = FPlatform.OpenSettings(OptionsGroup, true);
    if (!options) return;
    options->WriteInteger(Name, Value);
    options->Flush();
  } catch (const ESettingsError& e) {
    ReportToStderr(e.what());
  }
}

void TMainForm::SetPageMargins(TPageMargins Margins) {
  if (Margins < TPageMargins::Narrow || Margins > TPageMargins::Wide) return;
  RememberOption(MarginsKey, static_cast<int>(Margins));
  if (Margins == FLayout.Margins()) return;
  HoldAnchor();
  FLayout.SetMargins(Margins);
  dibBookSheetResize();
  dibBookSheet->Invalidate();
}

void TMainForm::SetLineSpacing(int Percent) {
  Percent = std::clamp(Percent, TPageLayout::MinLineSpacing, TPageLayout::MaxLineSpacing);
  RememberOption(LineSpacingKey, Percent);
  if (Percent == FLayout.LineSpacing()) return;
  HoldAnchor();
  FLayout.SetLineSpacing(Percent);
  Paginate();
  dibBookSheet->Invalidate();
}

void TMainForm::SetReopenLastBook(bool Reopen) {
  FReopenLastBook = Reopen;
  RememberOption(ReopenKey, Reopen ? 1 : 0);
}

void TMainForm::SetClicksTurnPages(bool Turn) {
  FClicksTurnPages = Turn;
  RememberOption(ClicksKey, Turn ? 1 : 0);
}
