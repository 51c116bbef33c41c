#include "GlyphEngine.h"

#include <cassert>
#include <memory>

#include "TovaBaseFont.h"
#include "TovaFontRenderer.h"

namespace {
// Constant-initialised (null) until InitGlyphEngine.
std::unique_ptr<TTovaFontRenderer> TheRenderer;
std::unique_ptr<TTovaBaseFont> TheStores[5];
}  // namespace

void InitGlyphEngine(const std::string& ConfPath) {
  if (TheRenderer) return;
  TheRenderer = std::make_unique<TTovaFontRenderer>(ConfPath);
  for (int f = 1; f <= 4; ++f) TheStores[f] = std::make_unique<TTovaBaseFont>(uint8_t(f), TheRenderer.get());
}

void DoneGlyphEngine() {
  for (int f = 1; f <= 4; ++f) TheStores[f].reset();
  TheRenderer.reset();
}

bool GlyphEngineReady() { return TheRenderer != nullptr; }

TTovaFontRenderer& FontRenderer() {
  assert(TheRenderer && "InitGlyphEngine has not run");
  return *TheRenderer;
}

TTovaBaseFont& BaseFonts(int Family) {
  assert(TheRenderer && Family >= 1 && Family <= 4 && "InitGlyphEngine has not run, or no such family");
  return *TheStores[Family];
}
