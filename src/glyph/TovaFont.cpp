#include "TovaFont.h"

#include <algorithm>
#include <cmath>

#include "GlyphEngine.h"
#include "OrbDIB32.h"
#include "OrbPixel.h"
#include "TovaBaseFont.h"

// Stretched glyphs of one size, kept in fixed slots of SlotW pixels per row and reused in
// least-recently-used order. Keys: a double-byte code less 0x8000, or 0x8000 + a single byte.
struct TTovaFont::TGlyphCache {
  static constexpr int KeyCount = 0x8000 + 256;
  static constexpr int32_t None = -1;     // not kept
  static constexpr int32_t Nothing = -2;  // kept: nothing is drawn for the key

  int H = 0;
  uint64_t Generation = 0;
  // Slots are as wide as the widest box of the size that is kept: the pixel size and a little
  // (composed syllables are square; other advances are rarely wider). Wider boxes are drawn
  // directly.
  int SlotW = 0;
  int Capacity = 0;
  std::vector<int32_t> Index = std::vector<int32_t>(KeyCount, None);
  std::vector<uint32_t> Pixels;  // Used slots of H * SlotW coverage values
  struct TSlot {
    int32_t Key, Width, Prev, Next;
  };
  std::vector<TSlot> Slots;
  int32_t Head = -1, Tail = -1;  // most and least recently used

  TGlyphCache(int Height, uint64_t Gen)
      : H(Height), Generation(Gen), SlotW(std::min(Height + 2, MaxCoverageSide)) {
    Capacity = int(std::max<size_t>(1, GlyphCacheBudget / (sizeof(uint32_t) * size_t(H) * SlotW)));
  }
  uint32_t* SlotPixels(int S) { return Pixels.data() + size_t(S) * H * SlotW; }
  void Unlink(int S) {
    TSlot& t = Slots[S];
    (t.Prev >= 0 ? Slots[t.Prev].Next : Head) = t.Next;
    (t.Next >= 0 ? Slots[t.Next].Prev : Tail) = t.Prev;
  }
  void PushFront(int S) {
    Slots[S].Prev = -1;
    Slots[S].Next = Head;
    (Head >= 0 ? Slots[Head].Prev : Tail) = S;
    Head = S;
  }
  void Touch(int S) {
    if (S == Head) return;
    Unlink(S);
    PushFront(S);
  }
  // A slot for Key: a new one while there is room, else the least recently used one.
  int Take(int Key, int Width) {
    int s;
    if (int(Slots.size()) < Capacity) {
      s = int(Slots.size());
      if (Slots.size() == Slots.capacity()) {
        // Grown by doubling, but never past the budget.
        const size_t room =
            std::min<size_t>(size_t(Capacity), std::max<size_t>(64, 2 * Slots.size()));
        Slots.reserve(room);
        Pixels.reserve(room * size_t(H) * SlotW);
      }
      Slots.push_back({Key, Width, -1, -1});
      Pixels.resize(Slots.size() * size_t(H) * SlotW);
    } else {
      s = Tail;
      Unlink(s);
      Index[Slots[s].Key] = None;
      Slots[s].Key = Key;
      Slots[s].Width = Width;
    }
    PushFront(s);
    Index[Key] = s;
    return s;
  }
};

namespace {

// The edge curve on the three coverage bytes of N coverage values.
void ApplyCurve(uint32_t* Cov, size_t N) {
  const std::array<uint8_t, 256>& c = TTovaFont::HeavierEdgesCurve();
  for (size_t i = 0; i < N; ++i) {
    const uint32_t v = Cov[i];
    Cov[i] =
        uint32_t(c[v & 255]) | uint32_t(c[v >> 8 & 255]) << 8 | uint32_t(c[v >> 16 & 255]) << 16;
  }
}

}  // namespace

TTovaFont::TTovaFont() : FWideWidths(0x8000, -1), FCharWidths(256, 0) {}

TTovaFont::~TTovaFont() = default;

void TTovaFont::DropCache() {
  FCache.reset();
}

void TTovaFont::SetGlyphCache(bool On) {
  FCacheOn = On;
  if (!On) DropCache();
}

size_t TTovaFont::GlyphCacheBytes() const {
  if (!FCache) return 0;
  return FCache->Index.capacity() * sizeof(int32_t) + FCache->Pixels.capacity() * sizeof(uint32_t) +
         FCache->Slots.capacity() * sizeof(TGlyphCache::TSlot);
}

template <class TFill>
void TTovaFont::DrawKept(int Key, const TGlyphDest& Dest, TFill Fill) {
  const int H = FPixelSize;
  if (!FCacheOn || H <= 0 || H > MaxCoverageSide) {
    if (const int W = Fill(); W > 0) StretchBlend(Dest, H, W);
    return;
  }
  if (!FCache || FCache->Generation != FBaseFont->Generation() || FCache->H != H)
    FCache = std::make_unique<TGlyphCache>(H, FBaseFont->Generation());
  const int32_t S = FCache->Index[Key];
  if (S == TGlyphCache::Nothing) return;
  if (S >= 0) {
    FCache->Touch(S);
    BlendCoverage(FCache->SlotPixels(S), H, FCache->Slots[S].Width, Dest, FPixel);
    return;
  }
  const int W = Fill();
  // Filling may have changed the store (a syllable rendered through the font): what was kept
  // before may be out of date.
  if (FCache->Generation != FBaseFont->Generation())
    FCache = std::make_unique<TGlyphCache>(H, FBaseFont->Generation());
  if (W <= 0) {
    FCache->Index[Key] = TGlyphCache::Nothing;
    return;
  }
  if (W > FCache->SlotW) {
    StretchBlend(Dest, H, W);
    return;
  }
  const int New = FCache->Take(Key, W);
  uint32_t* Cov = FCache->SlotPixels(New);
  StretchCoverage(GlyphMap, H, W, Cov);
  // The kept coverage is what is blended: the curve is in it (the cache goes when the curve is
  // turned on or off).
  if (FHeavierEdges) ApplyCurve(Cov, size_t(H) * W);
  BlendCoverage(Cov, H, W, Dest, FPixel);
}

void TTovaFont::StretchBlend(const TGlyphDest& Dest, int H, int W) {
  if (!FHeavierEdges || H > MaxCoverageSide || W > MaxCoverageSide) {
    StretchBlendGlyph(Dest, FPixel, H, W);
    return;
  }
  uint32_t Cov[MaxCoverageSide * MaxCoverageSide];
  StretchCoverage(GlyphMap, H, W, Cov);
  ApplyCurve(Cov, size_t(H) * W);
  BlendCoverage(Cov, H, W, Dest, FPixel);
}

const std::array<uint8_t, 256>& TTovaFont::HeavierEdgesCurve() {
  static const std::array<uint8_t, 256> Curve = [] {
    std::array<uint8_t, 256> t{};
    for (int v = 0; v < 256; ++v) {
      const double ink = 1.0 - std::pow(1.0 - v / 255.0, 2.2);
      t[size_t(v)] = uint8_t(std::lround(255.0 * std::pow(ink, 1.0 / 2.2)));
    }
    return t;
  }();
  return Curve;
}

void TTovaFont::SetHeavierEdges(bool On) {
  if (On == FHeavierEdges) return;
  FHeavierEdges = On;
  DropCache();
}

void TTovaFont::SetColor(TColor Color) {
  if (Color == FColor) return;
  FColor = Color;
  FPixel = RGBToPixel(Color);
}

void TTovaFont::UpdateScale() {
  const int design = FBaseFont ? FBaseFont->DesignSize() : 0;
  FScale = design > 0 ? float(double(FPixelSize) / design) : 0.0f;
}

void TTovaFont::SetFamily(uint8_t Family) {
  if (Family == FFamily || Family == 0 || Family > 4) return;
  // Throws before anything changes when the engine is not started. The family's glyph data may
  // be loaded only now.
  FBaseFont = &UseBaseFont(Family);
  FFamily = Family;
  FBaseFont->ScaleSingleWidths(FCharWidths.data(), FPixelSize);
  UpdateScale();
  std::fill(FWideWidths.begin(), FWideWidths.end(), -1);
  DropCache();
}

void TTovaFont::SetSize(int Points) {
  if (Points == FFontSize) return;
  FFontSize = Points;
  FPixelSize = int32_t(std::nearbyint(Points * 1.3333333));
  UpdateScale();
  // Without a family the size is kept; SetFamily scales the widths then.
  if (FBaseFont) FBaseFont->ScaleSingleWidths(FCharWidths.data(), FPixelSize);
  std::fill(FWideWidths.begin(), FWideWidths.end(), -1);
  DropCache();
}

int TTovaFont::WideCharWidth(uint16_t Code) {
  if (Code < 0x8000 || !FBaseFont) return 0;
  int32_t& w = FWideWidths[Code - 0x8000];
  // -1 marks a width not computed yet: a code whose width is 0 (one the faces lack) is then
  // not measured again at every call.
  if (w < 0) w = int32_t(std::nearbyint(double(FBaseFont->GlyphWidth(Code)) * double(FScale)));
  return w;
}

bool TTovaFont::IsFontRouted(uint16_t Code) {
  const int lead = Code >> 8, trail = Code & 0xFF;
  return trail >= 0xA1 && trail <= 0xFE &&
         ((lead >= 0xA1 && lead <= 0xAC) || (lead >= 0xCA && lead <= 0xFD));
}

TGlyphDest TTovaFont::DestOf(TOrbDIB32& Dib, int X, int Y) const {
  if (Dib.Empty()) return {};
  return {Dib.Bits(), Dib.Width(), Dib.Height(), X, Y};
}

void TTovaFont::DrawChar(TOrbDIB32& Dib, int X, int Y, uint8_t Ch) {
  if (!FBaseFont) return;
  const int width = FCharWidths[Ch];
  DrawKept(0x8000 + Ch, DestOf(Dib, X, Y),
           [&] { return FBaseFont->FillSingleBox(Ch, FPixelSize, width); });
}

void TTovaFont::DrawWideChar(TOrbDIB32& Dib, int X, int Y, uint16_t Code) {
  if (!FBaseFont || Code < 0x8000) return;
  const TGlyphDest dest = DestOf(Dib, X, Y);
  const int width = WideCharWidth(Code);
  if (IsFontRouted(Code))
    DrawKept(Code - 0x8000, dest, [&] { return FBaseFont->FillGdiBox(Code, FPixelSize, width); });
  else
    DrawKept(Code - 0x8000, dest,
             [&] { return FBaseFont->FillHangulBox(Code, FPixelSize, width); });
}

void TTovaFont::DrawText(TOrbDIB32& Dib, int X, int Y, const char* Text) {
  if (!Text) return;
  const auto* p = reinterpret_cast<const uint8_t*>(Text);
  while (*p) {
    const uint8_t b = *p;
    if (b == 32) {
      X += FCharWidths[32];
      ++p;
    } else if (b < 0x80) {
      DrawChar(Dib, X, Y, b);
      X += FCharWidths[b];
      ++p;
    } else {
      if (p[1] == 0) return;
      const uint16_t code = uint16_t(b << 8 | p[1]);
      DrawWideChar(Dib, X, Y, code);
      X += WideCharWidth(code);
      p += 2;
    }
  }
}
