// The splash picture of the resource container: any bytes as the JPEG, brought to the size the
// reader shows. A refused picture throws; an accepted one is exactly the splash's size, and every
// pixel carries the opaque fourth byte the window relies on.
#include <cstdint>
#include <span>

#include "MainForm.h"
#include "OrbDIB32.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  std::unique_ptr<TOrbDIB32> splash;
  try {
    splash = TMainForm::MakeSplash(std::span<const uint8_t>(Data, Size));
  } catch (const EOrbImageError&) {
    return 0;
  }
  if (!splash || splash->Width() != TMainForm::SplashWidth ||
      splash->Height() != TMainForm::SplashHeight)
    __builtin_trap();
  for (int y = 0; y < splash->Height(); ++y) {
    const uint32_t* row = splash->ScanLine(y);
    for (int x = 0; x < splash->Width(); ++x)
      if ((row[x] >> 24) != 0xFF) __builtin_trap();
  }
  return 0;
}
