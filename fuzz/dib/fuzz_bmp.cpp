// Feeds arbitrary bytes to the picture readers: the BMP reader, and the JPEG reader for inputs
// that begin with a JPEG start marker (so one corpus serves both). Whatever is accepted is then
// copied and stretched, so a picture with a wrong size or stride would show up as a bad read.
#include <cstddef>
#include <cstdint>
#include <span>

#include "OrbDIB32.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TOrbDIB32 image;
  image.SetSize(3, 2);
  const bool jpeg = Size >= 2 && Data[0] == 0xFF && Data[1] == 0xD8;
  try {
    if (jpeg)
      image.LoadJpegFromMemory(std::span<const uint8_t>(Data, Size));
    else
      image.LoadFromStream(std::span<const uint8_t>(Data, Size));
  } catch (const EOrbImageError&) {
    // A refused picture must leave the image as it was.
    if (image.Width() != 3 || image.Height() != 2) __builtin_trap();
    return 0;
  }
  if (image.Empty() || image.Width() < 1 || image.Height() < 1) __builtin_trap();
  TOrbDIB32 target;
  target.SetSize(17, 11);
  target.CopyBlock(Rect(-1, -1, image.Width(), image.Height()), &image, 0, 0);
  target.StretchBlock(Rect(0, 0, 16, 10), &image, Rect(0, 0, image.Width(), image.Height()));
  uint32_t sum = 0;
  const uint32_t* last = image.ScanLine(image.Height() - 1);
  for (int x = 0; x < image.Width(); ++x) sum += last[x];
  return static_cast<int>(sum & 0);
}
