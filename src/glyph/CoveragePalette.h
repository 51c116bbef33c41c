// The 256 coverage triples that the one-byte indices of preloaded glyph runs stand for. Shared by
// the reader and the tool that writes the glyph items: an item only draws right with the palette
// it was encoded with, so this table is a constant of the program and never changes silently.
#pragma once

#include <array>
#include <cstdint>

// Triples as in a coverage map: byte 0 left third, byte 1 middle, byte 2 right, byte 3 zero.
extern const std::array<uint32_t, 256> CoveragePalette;

// The index whose triple is nearest to Triple (least sum of squared byte differences; the lowest
// index wins a tie). A zero triple gives index 0. Byte 3 of Triple is ignored.
uint8_t NearestPaletteIndex(uint32_t Triple);
