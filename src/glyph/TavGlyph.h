// The glyph engine: every character the reader shows goes through it.
//
// Design note. Characters live in a 25 x 25 design grid whose pixels are split into three
// subpixels (left, middle, right), so a glyph is 25 rows of coverage triples. The grid maps come
// from three places, per family (TTovaBaseFont):
//   - single-byte characters and the jamo pieces of Hangul syllables are preloaded run records of
//     the family's glyph item (palette indices into CoveragePalette); syllables are composed from
//     two or three pieces at every draw;
//   - symbols, Hanja and the syllables the item lists are rasterised once through FreeType by
//     TTovaFontRenderer (76 x 76 one-byte surface, reduced to the grid) and kept for the run.
// A map is then stretched to the text size and blended per subpixel into a 32-bit TOrbDIB32
// (GlyphBlend.h). TTovaFont is the only interface the rest of the program uses.
//
// Ownership: InitGlyphEngine makes the one renderer and the four stores, DoneGlyphEngine frees
// them; a TTovaFont only points at a store. Everything runs on one thread: the renderer, the stores
// and GlyphMap are shared without locks, and no two drawings may run at the same time. The engine
// never draws outside the target image and never reads outside a glyph item.
//
// For the glyph item tool: render with TTovaFontRenderer (TovaFontRenderer.h says how), encode
// with NearestPaletteIndex (CoveragePalette.h), and measure what the reader will draw with a
// TTovaBaseFont loaded with the item (FillHangulMap / FillSingleMap fill GlyphMap).
#pragma once

#include "CoveragePalette.h"
#include "GlyphBlend.h"
#include "GlyphEngine.h"
#include "HanCode.h"
#include "MappingTable.h"
#include "TovaBaseFont.h"
#include "TovaFont.h"
#include "TovaFontRenderer.h"
