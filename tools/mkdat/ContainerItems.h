// The items of Tavinel.dat in the order the reader takes them: the glyph items of families 3, 4,
// 2 and 1, the splash JPEG, the skin BMP.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "OrbContainerWriter.h"

// GlyphItems[f]: the glyph item of family f (1 .. 4; entry 0 is not used).
std::vector<TOrbContainerItem> MakeContainerItems(
    const std::array<std::vector<uint8_t>, 5>& GlyphItems, const std::vector<uint8_t>& Splash,
    const std::vector<uint8_t>& Skin);
