// Start-up and shutdown of the glyph engine's shared objects: the one rasteriser and the four glyph
// stores. Nothing is made by static initialisation: InitGlyphEngine makes them in a fixed order
// (renderer, then the stores of families 1 .. 4, which refer to it) and DoneGlyphEngine frees them
// in the reverse order. BlendWeights and GlyphMap need no start-up (a constant table and a zeroed
// array). Neither needs a display.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class TTovaFontRenderer;
class TTovaBaseFont;

// Makes the renderer and the four stores. ConfPath: the fontconfig file of the families (empty:
// tavinel-fonts.conf next to the executable). A second call without DoneGlyphEngine does nothing.
// Throws std::runtime_error when FreeType or fontconfig cannot start.
void InitGlyphEngine(const std::string& ConfPath = "");
// Frees the stores, then the renderer. Fonts must not draw afterwards.
void DoneGlyphEngine();
bool GlyphEngineReady();

// The one rasteriser. std::logic_error before InitGlyphEngine.
TTovaFontRenderer& FontRenderer();
// The glyph store of Family 1 .. 4 (1 바탕, 2 돋움, 3 굴림, 4 궁서). std::logic_error before
// InitGlyphEngine, std::out_of_range for another family.
TTovaBaseFont& BaseFonts(int Family);

// Glyph data come into a store when a font first takes its family: the source, when one is set, is
// called with the family each time a font takes one (through UseBaseFont), before the font reads
// the store, and loads the family's data the first time. Empty: no source (the stores hold what
// was loaded into them).
void SetGlyphItemSource(std::function<void(int Family)> Source);
// BaseFonts(Family) for a font about to draw and measure with it: asks the source first.
TTovaBaseFont& UseBaseFont(int Family);
