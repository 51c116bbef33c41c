#include "TovaBaseFont.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ByteReader.h"
#include "CoveragePalette.h"
#include "HanCode.h"
#include "TovaFont.h"
#include "TovaFontRenderer.h"

namespace {

constexpr int MapSize = 25;  // rows and cells of the design grid

// End of the run record starting at Begin in Block, never past the block. Rows gives the row count
// (piece form) or is derived from First/Last (single form). A record whose rows run past the block
// ends at the block's end, and Cut is set.
uint32_t RecordEnd(const std::vector<uint8_t>& Block, uint32_t Begin, bool SingleForm, bool& Cut) {
  const size_t end = Block.size();
  size_t p = Begin;
  Cut = true;
  if (end - p < 2) return uint32_t(end);
  const int first = Block[p], second = Block[p + 1];
  p += 2;
  const int rows = SingleForm ? (second >= first ? second - first + 1 : 0) : second;
  for (int k = 0; k < rows; ++k) {
    if (end - p < 2) return uint32_t(end);
    const int x0 = Block[p], x1 = Block[p + 1];
    p += 2;
    if (x0 == 0xFF) continue;  // an empty row
    const size_t cells = SingleForm ? size_t(x1 >= x0 ? x1 - x0 + 1 : 0) : size_t(x1);
    if (end - p < cells) return uint32_t(end);
    p += cells;
  }
  Cut = false;
  return uint32_t(p);
}

}  // namespace

TTovaBaseFont::TTovaBaseFont(uint8_t Family, TTovaFontRenderer* Renderer)
    : FFamily(Family), FRenderer(Renderer) {}

TTovaBaseFont::~TTovaBaseFont() {
  ClearGlyphs();
}

// Every store draws from one counter, so a font that switches to another family's store with the
// same number of changes still sees a new generation.
static uint64_t NextGeneration() {
  static uint64_t Counter = 0;
  return ++Counter;
}

void TTovaBaseFont::ClearGlyphs() {
  FGeneration = NextGeneration();
  // The per-code table (half a megabyte) is made when a code is first listed or drawn: a family
  // that is never used costs nothing.
  std::vector<TGdiGlyph>().swap(FGlyphs);
  FSingleBlock.clear();
  FSingleBlock.shrink_to_fit();
  FPieceBlock.clear();
  FPieceBlock.shrink_to_fit();
  FPieces.clear();
  FJamoPieces.clear();
  FSingleGlyphs.fill(TRecord{});
}

bool TTovaBaseFont::LoadGlyphData(const uint8_t* Data, size_t Size) {
  ClearGlyphs();
  FDesignSize = 0;
  FSingleWidths.fill(0);
  FJamoSets.fill(0);
  FJungBase = FJongBase = 0;

  TByteReader in(Data, Size);
  // Whether every part of the item was there and in order; what is read is kept either way.
  bool whole = true;
  bool cut = false;
  // A block that runs past the item is cut at its end, and the reading stops after it.
  auto readBlock = [&in, &whole](std::vector<uint8_t>& Block) {
    uint32_t length = 0;
    if (!in.U32(length)) return false;
    if (length > in.Left()) whole = false;
    std::span<const uint8_t> bytes;
    in.Bytes(std::min<size_t>(length, in.Left()), bytes);
    Block.assign(bytes.begin(), bytes.end());
    return true;
  };
  in.Skip(2);  // not interpreted
  uint8_t value = 0;
  if (!in.U8(value)) return false;
  FDesignSize = value;
  for (int c = 0; c < 98; ++c) {
    if (!in.U8(value)) return false;
    FSingleWidths[c] = value;
  }

  // Single-byte run records, one after the other for the codes 33 .. 129.
  if (!readBlock(FSingleBlock)) return false;
  uint32_t at = 0;
  for (TRecord& r : FSingleGlyphs) {
    if (at + 2 > FSingleBlock.size()) {
      whole = false;
      break;
    }
    r.Begin = at;
    r.End = RecordEnd(FSingleBlock, at, true, cut);
    r.Present = true;
    whole = whole && !cut;
    at = r.End;
  }
  whole = whole && at == FSingleBlock.size();

  // Jamo pieces: counts, set numbers, the piece block and the three (set, jamo) -> piece maps.
  uint8_t cs = 0, vs = 0, fs = 0, cp = 0, vp = 0, fp = 0;
  if (!in.U8(cs) || !in.U8(vs) || !in.U8(fs) || !in.U8(cp) || !in.U8(vp) || !in.U8(fp))
    return false;
  in.Skip(1);  // not interpreted
  for (int k = 0; k < 101; ++k) {
    if (!in.U8(value)) return false;
    FJamoSets[k] = value;
  }
  FJungBase = cs * 19;
  FJongBase = cs * 19 + vs * 21;
  if (!readBlock(FPieceBlock)) return false;
  at = 0;
  for (int k = 0; k < cp + vp + fp; ++k) {
    if (at + 2 > FPieceBlock.size()) {
      whole = false;
      break;
    }
    const uint32_t end = RecordEnd(FPieceBlock, at, false, cut);
    FPieces.push_back({at, end, true});
    whole = whole && !cut;
    at = end;
  }
  whole = whole && at == FPieceBlock.size();
  const int pieceCount = static_cast<int>(FPieces.size());
  FJamoPieces.assign(static_cast<size_t>(FJongBase + fs * 27), -1);
  auto readMap = [&](int First, int Count, int Limit, int Offset) {
    for (int k = 0; k < Count; ++k) {
      if (!in.U8(value)) return false;
      const int piece = Offset + value;
      if (value < Limit && piece < pieceCount)
        FJamoPieces[First + k] = piece;
      else
        whole = false;
    }
    return true;
  };
  if (!readMap(0, cs * 19, cp, 0) || !readMap(FJungBase, vs * 21, vp, cp) ||
      !readMap(FJongBase, fs * 27, fp, cp + vp))
    return false;

  // The rest lists the codes drawn from the font instead of composed.
  uint16_t code = 0;
  while (in.Left() >= 2 && in.U16(code)) {
    if (code >= 0x8000) Entry(code).Listed = true;
  }
  return whole && FDesignSize > 0 && in.Left() == 0;
}

TTovaBaseFont::TGdiGlyph& TTovaBaseFont::Entry(uint16_t Code) {
  if (FGlyphs.empty()) FGlyphs.resize(CodeCount);
  return FGlyphs[Code - 0x8000];
}

bool TTovaBaseFont::FromFace(uint16_t Code) const {
  if (Code < 0x8000 || FGlyphs.empty()) return false;
  const TGdiGlyph& g = FGlyphs[Code - 0x8000];
  return g.Listed || g.Block;
}

bool TTovaBaseFont::IsListed(uint16_t Code) const {
  return Code >= 0x8000 && !FGlyphs.empty() && FGlyphs[Code - 0x8000].Listed;
}

bool TTovaBaseFont::HasBlock(uint16_t Code) const {
  return Code >= 0x8000 && !FGlyphs.empty() && FGlyphs[Code - 0x8000].Block != nullptr;
}

int TTovaBaseFont::GlyphWidth(uint16_t Code) {
  if (Code < 0x8000) return 0;
  const int k = Code - 0x8000;
  if (FGdiWidths.empty()) {
    FGdiWidths.assign(CodeCount, 0);
    FGdiMeasured.assign(CodeCount, false);
  }
  if (!FGdiMeasured[k]) {
    // Measured once, also when the answer is 0 (a code the faces lack).
    FRenderer->SelectFamily(FFamily);
    FGdiWidths[k] = DesignAdvance(FRenderer->CodeAdvance(Code));
    FGdiMeasured[k] = true;
  }
  return FGdiWidths[k];
}

void TTovaBaseFont::ScaleSingleWidths(int32_t* Dest, int PixelSize) const {
  if (PixelSize == 0) return;
  const float scale = FDesignSize > 0 ? float(double(PixelSize) / FDesignSize) : 0.0f;
  for (int c = 32; c <= 129; ++c)
    Dest[c] = int32_t(std::nearbyint(double(FSingleWidths[c - 32]) * double(scale)));
  Dest[OpeningDouble] = Dest[128];
  Dest[OpeningSingle] = Dest[129];
}

// Piece form: First, Rows, then per row 0xFF + one byte (empty) or X0, N and N palette indices.
void TTovaBaseFont::CopyRuns(const TRecord& Piece, bool Or) {
  if (!Piece.Present) return;
  const uint8_t* p = FPieceBlock.data() + Piece.Begin;
  const uint8_t* end = FPieceBlock.data() + Piece.End;
  if (end - p < 2) return;
  const int first = p[0], rows = p[1];
  p += 2;
  for (int k = 0; k < rows && end - p >= 2; ++k) {
    const int row = first + k;
    const int x0 = p[0], n = p[1];
    p += 2;
    if (x0 == 0xFF) continue;
    const int cells = int(std::min<ptrdiff_t>(n, end - p));
    if (row < MapSize) {
      uint32_t* map = GlyphMap[row];
      for (int c = 0; c < cells && x0 + c < MapSize; ++c) {
        const uint32_t v = CoveragePalette[p[c]];
        map[x0 + c] = Or ? (map[x0 + c] | v) : v;
      }
    }
    p += cells;
  }
}

// Single-byte form: First, Last, then per row 0xFF + one byte (empty) or X0, X1 and X1 - X0 + 1
// palette indices.
void TTovaBaseFont::BlendRuns(const TRecord& Single, uint32_t Colour) {
  if (!Single.Present) return;
  const uint8_t* p = FSingleBlock.data() + Single.Begin;
  const uint8_t* end = FSingleBlock.data() + Single.End;
  if (end - p < 2) return;
  const int first = p[0], last = p[1];
  p += 2;
  for (int row = first; row <= last && end - p >= 2; ++row) {
    const int x0 = p[0], x1 = p[1];
    p += 2;
    if (x0 == 0xFF) continue;
    const int cells = int(std::min<ptrdiff_t>(x1 >= x0 ? x1 - x0 + 1 : 0, end - p));
    if (row < MapSize) {
      uint32_t* map = GlyphMap[row];
      for (int c = 0; c < cells && x0 + c < MapSize; ++c) {
        const uint32_t pal = CoveragePalette[p[c]];
        uint32_t cell = map[x0 + c];
        uint32_t out = pal & 0xFF000000u;
        for (int b = 0; b < 24; b += 8) {
          const uint32_t cov = (pal >> b) & 255, a = (Colour >> b) & 255, d = (cell >> b) & 255;
          out |= (((a * cov) >> 8) + (((255 - cov) * d) >> 8)) << b;
        }
        map[x0 + c] = out;
      }
    }
    p += cells;
  }
}

void TTovaBaseFont::DrawPiece(int Entry, bool Or) {
  if (Entry < 0 || Entry >= int(FJamoPieces.size())) return;
  const int piece = FJamoPieces[Entry];
  if (piece >= 0) CopyRuns(FPieces[piece], Or);
}

bool TTovaBaseFont::FillGdiMap(uint16_t Code) {
  std::memset(GlyphMap, 0, sizeof(uint32_t) * MapSize * MapSize);
  if (Code < 0x8000) return false;
  TGdiGlyph& g = Entry(Code);
  if (!g.Block) {
    FRenderer->SelectFamily(FFamily);
    const int w = std::min(GlyphWidth(Code), MapSize);
    g.Block = FRenderer->RenderGlyph(Code, w);
    g.Width = g.Block ? uint8_t(w) : 0;
    // A code of the Hangul route with a block is drawn from the block from now on.
    if (g.Block && !g.Listed && !TTovaFont::IsFontRouted(Code)) FGeneration = NextGeneration();
  }
  for (int r = 0; r < MapSize && g.Block; ++r)
    std::memcpy(GlyphMap[r], g.Block.get() + r * g.Width, sizeof(uint32_t) * g.Width);
  return true;
}

bool TTovaBaseFont::FillHangulMap(uint16_t Code) {
  if (FromFace(Code)) return FillGdiMap(Code);
  std::memset(GlyphMap, 0, sizeof(uint32_t) * MapSize * MapSize);
  const uint16_t johab = CodeToJohab(Code);
  if (johab == 0) return false;
  const int i = ChoIndex[(johab >> 10) & 31], v = JungIndex[(johab >> 5) & 31],
            f = JongIndex[johab & 31];
  if (i < 0 || v < 0) return false;

  // Every lookup below stays inside its own group of FJamoPieces: a set number at or beyond the
  // group's count of sets draws no piece.
  const int cs = FJungBase / 19, vs = (FJongBase - FJungBase) / 21;
  const int fs = (int(FJamoPieces.size()) - FJongBase) / 27;
  const int initialSet = FJamoSets[f < 0 ? v : 21 + v];
  if (initialSet < cs) DrawPiece(initialSet * 19 + i, false);
  const int vowelSet = FJamoSets[f < 0 ? 42 + i : 61 + i];
  if (vowelSet < vs) DrawPiece(FJungBase + vowelSet * 21 + v, true);
  if (f >= 0) {
    const int finalSet = FJamoSets[80 + v];
    if (finalSet < fs) DrawPiece(FJongBase + finalSet * 27 + f, true);
  }
  return true;
}

bool TTovaBaseFont::FillSingleMap(uint8_t Ch) {
  if (Ch == OpeningDouble || Ch == OpeningSingle) {
    const int closing = Ch - 2;
    if (!FillSingleMap(static_cast<uint8_t>(closing))) return false;
    // Turned half round inside its advance, at the height it had: a 9 becomes a 6.
    const int w = std::min<int>(FSingleWidths[closing - 32], MapSize);
    int top = MapSize, bottom = -1;
    for (int r = 0; r < MapSize; ++r)
      for (int c = 0; c < w; ++c)
        if (GlyphMap[r][c] != 0) {
          top = std::min(top, r);
          bottom = std::max(bottom, r);
        }
    if (bottom < 0) return true;
    static uint32_t turned[MapSize][MapSize];
    std::memset(turned, 0, sizeof turned);
    for (int r = top; r <= bottom; ++r)
      for (int c = 0; c < w; ++c) {
        // The colour parts of a cell's coverage swap sides with it.
        const uint32_t v = GlyphMap[r][c];
        turned[top + bottom - r][w - 1 - c] =
            (v & 0xFF00FF00u) | (v >> 16 & 0xFFu) | (v & 0xFFu) << 16;
      }
    std::memcpy(GlyphMap, turned, sizeof turned);
    return true;
  }
  std::memset(GlyphMap, 0, sizeof(uint32_t) * MapSize * MapSize);
  if (Ch < FirstSingle || Ch > LastSingle) return false;
  const TRecord& r = FSingleGlyphs[Ch - FirstSingle];
  if (!r.Present) return false;
  BlendRuns(r, 0xFFFFFFFFu);
  return true;
}

int TTovaBaseFont::FillGdiBox(uint16_t Code, int PixelSize, int Width) {
  (void)PixelSize;
  return FillGdiMap(Code) ? Width : 0;
}

int TTovaBaseFont::FillHangulBox(uint16_t Code, int PixelSize, int Width) {
  if (FromFace(Code)) return FillGdiBox(Code, PixelSize, Width);
  // A composed syllable always fills a square box of the pixel size.
  return FillHangulMap(Code) ? PixelSize : 0;
}

int TTovaBaseFont::FillSingleBox(uint8_t Ch, int PixelSize, int Width) {
  (void)PixelSize;
  return FillSingleMap(Ch) ? Width : 0;
}

void TTovaBaseFont::DrawGdiGlyph(const TGlyphDest& Dest, uint32_t Pixel, int PixelSize, int Width,
                                 uint16_t Code) {
  if (FillGdiMap(Code)) StretchBlendGlyph(Dest, Pixel, PixelSize, Width);
}

void TTovaBaseFont::DrawHangulGlyph(const TGlyphDest& Dest, uint32_t Pixel, int PixelSize,
                                    int Width, uint16_t Code) {
  if (FromFace(Code)) {
    DrawGdiGlyph(Dest, Pixel, PixelSize, Width, Code);
    return;
  }
  // A composed syllable always fills a square box of the pixel size.
  if (FillHangulMap(Code)) StretchBlendGlyph(Dest, Pixel, PixelSize, PixelSize);
}

void TTovaBaseFont::DrawSingleGlyph(const TGlyphDest& Dest, uint32_t Pixel, int PixelSize,
                                    int Width, uint8_t Ch) {
  if (FillSingleMap(Ch)) StretchBlendGlyph(Dest, Pixel, PixelSize, Width);
}
