// A stand-in glyph item built from a family's font, for the benchmark and the specimen when no
// Tavinel.dat with the real items is at hand: single-byte glyphs rendered and reduced exactly as
// the program does; jamo pieces cut crudely from the compatibility jamo (one piece set per role,
// initial top left, vowel right, final below), enough for realistic drawing costs but not for
// looks; and a list of codes to draw from the font instead (the specimen lists its syllables).
#pragma once

#include <cstdint>
#include <vector>

class TTovaFontRenderer;

std::vector<uint8_t> BuildSyntheticItem(TTovaFontRenderer& Renderer, int Family,
                                        const std::vector<uint16_t>& GdiList);
