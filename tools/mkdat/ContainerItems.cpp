/*
 * Builds the container's item list: one glyph item per family, named and ordered by
 * GlyphItemFamilies, then the splash JPEG and the skin BMP.
 */
#include "ContainerItems.h"

#include "TovaBaseFont.h"

std::vector<TOrbContainerItem> MakeContainerItems(
    const std::array<std::vector<uint8_t>, 5>& GlyphItems, const std::vector<uint8_t>& Splash,
    const std::vector<uint8_t>& Skin) {
  // Index 0 stays empty because family numbers index this table directly.
  static constexpr const char* Names[5] = {"", "glyphs-batang", "glyphs-dotum", "glyphs-gulim",
                                           "glyphs-gungseo"};
  std::vector<TOrbContainerItem> Items;
  for (uint8_t Family : GlyphItemFamilies) Items.push_back({Names[Family], GlyphItems[Family]});
  Items.push_back({"splash.jpg", Splash});
  Items.push_back({"skin.bmp", Skin});
  return Items;
}
