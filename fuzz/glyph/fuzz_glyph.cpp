// Fuzz target of the glyph item reader: load any bytes as a glyph item, then draw what a page
// would draw with it (single-byte glyphs, composed syllables, a listed code) into a small image
// whose boxes reach past its edges.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "GlyphEngine.h"
#include "TovaBaseFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static bool ready = (InitGlyphEngine(), true);
  (void)ready;
  TTovaBaseFont& store = BaseFonts(1);
  store.LoadGlyphData(Data, Size);

  static std::vector<uint32_t> image(30 * 30);
  std::fill(image.begin(), image.end(), 0xFFFFFDE9u);
  const int sizes[] = {16, 25};
  for (int size : sizes) {
    for (int ch : {33, 65, 103, 128, 129})
      store.DrawSingleGlyph({image.data(), 30, 30, 20, -3}, 0xFF000000, size, size, uint8_t(ch));
    for (uint16_t code : {0xB0A1, 0xC7D1, 0x8C63, 0xC652, 0xA1A0})
      store.DrawHangulGlyph({image.data(), 30, 30, -4, 10}, 0xFF000000, size, size, code);
  }
  // The last listed syllable of the item goes through the font (rasterised once per load).
  if (Size >= 2) {
    const uint16_t code = uint16_t(Data[Size - 2] | Data[Size - 1] << 8);
    if (code >= 0xB0A1 && code <= 0xC8FE && store.IsListed(code))
      store.DrawHangulGlyph({image.data(), 30, 30, 5, 5}, 0xFF000000, 19, 19, code);
  }
  return 0;
}
