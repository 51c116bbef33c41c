#include "OrbDIB32.h"

void TOrbDIB32::LoadFromFile(const std::string& FileName) {
  (void)FileName;
  throw EOrbImageError("picture reading is not built yet");
}

void TOrbDIB32::LoadJpegFromMemory(std::span<const uint8_t> Data) {
  (void)Data;
  throw EOrbImageError("JPEG reading is not built yet");
}
