#include "ContainerItems.h"

std::vector<TOrbContainerItem> MakeContainerItems(const std::array<std::vector<uint8_t>, 5>& GlyphItems,
                                                  const std::vector<uint8_t>& Splash,
                                                  const std::vector<uint8_t>& Skin) {
  return {{"glyphs-gulim", GlyphItems[3]}, {"glyphs-gungseo", GlyphItems[4]},
          {"glyphs-dotum", GlyphItems[2]}, {"glyphs-batang", GlyphItems[1]},
          {"splash.jpg", Splash},          {"skin.bmp", Skin}};
}
