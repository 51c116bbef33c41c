// The font list (tavinel-fonts.conf, the fontconfig file that says which installed faces serve the
// four families): any bytes as that file, then every family resolved and asked for a syllable and a
// letter. Whatever the file says, the engine must come up, and each family's baseline must lie on
// the rasteriser's surface. Inputs that would make fontconfig scan folders, include other files or
// write caches are skipped: they reach the file system, not our code.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "GlyphFaces.h"

// fontconfig itself keeps a few bytes of some malformed files for good (a strdup inside the
// library, not reachable from our code); only leaks of our own count.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string text(reinterpret_cast<const char*>(Data), Size);
  for (const char* reach : {"dir", "include", "cache", "DIR", "INCLUDE", "CACHE", "&"})
    if (text.find(reach) != std::string::npos) return 0;
  static const std::string path = "/tmp/tav_fuzz_fontlist_" + std::to_string(::getpid()) + ".conf";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  {
    TGlyphFaces faces(path);
    for (int family = 1; family <= 4; ++family) {
      const int baseline = faces.BaselineRow(family);
      if (baseline < 0 || baseline > TGlyphFaces::EmPixels) __builtin_trap();
      faces.FaceFor(family, 0xAC00);
      faces.FaceFor(family, 'A');
      faces.PrimaryFile(family);
    }
  }
  std::remove(path.c_str());
  return 0;
}
