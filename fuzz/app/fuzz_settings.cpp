// The settings values: any bytes decide, for each value the reader keeps, whether the store holds
// it and as an integer or a string, and which. The reader starts on the fake platform with that
// store and quits (which writes the values back). Whatever was stored, the window and the font must
// come up in their ranges, and a second start from what the first wrote must write the same again.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppPaths.h"
#include "CommandLine.h"
#include "MainForm.h"
#include "TovaFont.h"
#include "platform/FakePlatform.h"

namespace {

const char* const kNames[] = {"Left",     "Top",        "Width",     "Height",
                              "WinState", "SheetColor", "FontColor", "FontFamily",
                              "FontSize", "PageMode",   "LastFile"};

using TValues = std::map<std::string, TFakePlatform::TValue>;

TValues Decode(const uint8_t* Data, size_t Size) {
  TValues values;
  size_t at = 0;
  auto next = [&]() -> uint8_t { return at < Size ? Data[at++] : 0; };
  for (const char* name : kNames) {
    const uint8_t kind = next();
    if (kind % 4 == 0) continue;  // absent
    if (kind % 4 == 3) {
      std::string text;
      for (uint8_t n = next() % 24; n > 0; --n) text.push_back(static_cast<char>(next()));
      values[name] = text;
      continue;
    }
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(next()) << (8 * k);
    // Half the time a small number, where the ranges the reader checks lie.
    values[name] = kind % 4 == 1 ? static_cast<int32_t>(v % 2048) - 1024 : static_cast<int32_t>(v);
  }
  return values;
}

[[noreturn]] void Fail(const char* What, long long Value) {
  std::fprintf(stderr, "fuzz_settings: %s %lld\n", What, Value);
  std::abort();
}

TValues Run(TFakePlatform& Platform) {
  {
    TMainForm form(Platform, TCommandLine{});
    form.Show();
    const int size = form.TextFont()->FontSize();
    if (size < TMainForm::MinTextSize || size > TMainForm::MaxTextSize) Fail("text size", size);
    if (form.PageMode() != 1 && form.PageMode() != 2) Fail("page mode", form.PageMode());
    const TRect bounds = Platform.Window()->Bounds();
    if (bounds.Width() < 1) Fail("window width", bounds.Width());
    if (bounds.Height() < 1) Fail("window height", bounds.Height());
  }
  return Platform.Store[TMainForm::SettingsGroup];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  // A folder of its own (the reader keeps its history there) with the build's Tavinel.dat and font
  // list, which sit beside the fuzzer.
  static const bool ready = [] {
    InitAppDir(nullptr);
    const std::string bin = AppDir;
    char folder[] = "/tmp/tav_fuzz_settings_XXXXXX";
    if (!::mkdtemp(folder)) __builtin_trap();
    AppDir = std::string(folder) + "/";
    for (const char* name : {"Tavinel.dat", "tavinel-fonts.conf"})
      std::filesystem::create_symlink(bin + name, AppDir + name);
    return true;
  }();
  (void)ready;
  TFakePlatform first;
  first.Store[TMainForm::SettingsGroup] = Decode(Data, Size);
  const TValues written = Run(first);
  TFakePlatform second;
  second.Store[TMainForm::SettingsGroup] = written;
  if (Run(second) != written) Fail("second start wrote other values", 0);
  return 0;
}
