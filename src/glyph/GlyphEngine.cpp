/*
 * Keeps the engine's shared objects in file-scope pointers. InitGlyphEngine builds the renderer
 * first, then stores 1 .. 4 that are given its address; DoneGlyphEngine frees them in the reverse
 * order. The accessors throw until the renderer exists, and UseBaseFont calls the optional source
 * only after the family has been checked.
 */
#include "GlyphEngine.h"

#include <memory>
#include <stdexcept>

#include "TovaBaseFont.h"
#include "TovaFontRenderer.h"

namespace {
// Constant-initialised (null) until InitGlyphEngine.
std::unique_ptr<TTovaFontRenderer> TheRenderer;
// Indexed by family number, so slot 0 is never filled.
std::unique_ptr<TTovaBaseFont> TheStores[5];
std::function<void(int)> TheSource;
}  // namespace

void InitGlyphEngine(const std::string& ConfPath) {
  if (TheRenderer) return;
  TheRenderer = std::make_unique<TTovaFontRenderer>(ConfPath);
  for (int f = 1; f <= 4; ++f)
    TheStores[f] = std::make_unique<TTovaBaseFont>(uint8_t(f), TheRenderer.get());
}

void DoneGlyphEngine() {
  // Stores go first because each holds the renderer's address.
  for (int f = 1; f <= 4; ++f) TheStores[f].reset();
  TheRenderer.reset();
}

bool GlyphEngineReady() {
  return TheRenderer != nullptr;
}

TTovaFontRenderer& FontRenderer() {
  if (!TheRenderer) throw std::logic_error("the glyph engine is not started");
  return *TheRenderer;
}

TTovaBaseFont& BaseFonts(int Family) {
  if (!TheRenderer) throw std::logic_error("the glyph engine is not started");
  if (Family < 1 || Family > 4) throw std::out_of_range("no such font family");
  return *TheStores[Family];
}

void SetGlyphItemSource(std::function<void(int Family)> Source) {
  TheSource = std::move(Source);
}

TTovaBaseFont& UseBaseFont(int Family) {
  TTovaBaseFont& store = BaseFonts(Family);
  if (TheSource) TheSource(Family);
  return store;
}
