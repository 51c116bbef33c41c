// The glyph store of one font family. It knows where the 25 x 25 coverage map of a character comes
// from and puts it into GlyphMap before the stretch-blend:
//   - single-byte characters 33 .. 129 (128, 129: the closing quotation marks) are preloaded run
//     records of the family's glyph item;
//   - Hangul syllables are composed from preloaded jamo pieces, chosen by the syllable's shape;
//   - symbols, Hanja and the syllables the item lists are rasterised once by the renderer and kept.
// It also gives advances in design pixels (those of double-byte codes measured through the
// renderer).
//
// The glyph item comes from outside, so the store reads it defensively: the item is copied, every
// record is bounded by its block, and whatever lies outside the block, the 25 x 25 map or the
// counts of the item (runs past a block, rows or cells beyond 24, piece or set numbers beyond the
// counts, listed codes below 0x8000) is ignored.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "GlyphBlend.h"

class TTovaFontRenderer;

// The resource container's items 0 to 3 hold the glyph data of these families, in this order
// (굴림, 궁서, 돋움, 바탕).
inline constexpr std::array<uint8_t, 4> GlyphItemFamilies = {3, 4, 2, 1};

class TTovaBaseFont {
 public:
  static constexpr int FirstSingle = 33;  // single-byte glyph records: codes 33 .. 129
  static constexpr int LastSingle = 129;
  // The opening quotation marks, drawn as the closing ones (128 and 129) turned half round.
  static constexpr int OpeningDouble = 130;
  static constexpr int OpeningSingle = 131;
  static constexpr int CodeCount = 0x8000;  // per-code tables over 0x8000 .. 0xFFFF

  // Renderer: draws and measures the family's double-byte characters (not owned; outlives the
  // store).
  TTovaBaseFont(uint8_t Family, TTovaFontRenderer* Renderer);
  ~TTovaBaseFont();
  TTovaBaseFont(const TTovaBaseFont&) = delete;
  TTovaBaseFont& operator=(const TTovaBaseFont&) = delete;

  uint8_t Family() const { return FFamily; }
  // Design size of the loaded item (0 until an item was loaded).
  int DesignSize() const { return FDesignSize; }

  // Reads a glyph item; the store copies what it keeps. A short or malformed item loads what it
  // holds and leaves the rest empty. True when the item was whole: every field, block and record
  // there, none cut short, nothing left over.
  bool LoadGlyphData(const uint8_t* Data, size_t Size);
  // Frees the rendered blocks and the loaded data (also the item's list of font-drawn codes).
  void ClearGlyphs();

  // Advance of a double-byte code in design pixels, measured once through the renderer (a code
  // below 0x8000 has none: 0).
  int GlyphWidth(uint16_t Code);
  // Dest[c] := Round(advance of c * PixelSize / design size) for c = 32 .. 129 (Dest has 256
  // entries). PixelSize 0 writes nothing; without a loaded item the widths are 0.
  void ScaleSingleWidths(int32_t* Dest, int PixelSize) const;

  // The drawing routines: fill GlyphMap, then stretch-blend it with Pixel into a box of PixelSize
  // rows and Width columns at Dest (clipped to the image).
  void DrawGdiGlyph(const TGlyphDest& Dest, uint32_t Pixel, int PixelSize, int Width,
                    uint16_t Code);
  void DrawHangulGlyph(const TGlyphDest& Dest, uint32_t Pixel, int PixelSize, int Width,
                       uint16_t Code);
  void DrawSingleGlyph(const TGlyphDest& Dest, uint32_t Pixel, int PixelSize, int Width,
                       uint8_t Ch);

  // The map-filling halves of the drawing routines, for measuring what the reader draws. Each
  // clears GlyphMap rows 0 .. 24 first and returns false when nothing is drawn for the code.
  bool FillGdiMap(uint16_t Code);
  // Composes a syllable (or, for a listed code, fills the font's map); false when the code is no
  // syllable.
  bool FillHangulMap(uint16_t Code);
  bool FillSingleMap(uint8_t Ch);

  // The map-filling halves together with the box each drawing routine stretches the map to: fill
  // GlyphMap as the routine would and return the box width (0: the routine draws nothing).
  int FillGdiBox(uint16_t Code, int PixelSize, int Width);
  int FillHangulBox(uint16_t Code, int PixelSize, int Width);
  int FillSingleBox(uint8_t Ch, int PixelSize, int Width);

  // Changes whenever what a drawing routine puts into GlyphMap for some code may have changed
  // (an item loaded or cleared, a syllable's map first rendered through the font), so that kept
  // stretched glyphs can tell they are out of date.
  uint64_t Generation() const { return FGeneration; }

  // The item's list of codes drawn from the font instead of composed.
  bool IsListed(uint16_t Code) const;
  // A rendered block is kept for Code.
  bool HasBlock(uint16_t Code) const;
  // Entry k of the 101 set numbers (0 when no item).
  int JamoSet(int K) const { return K >= 0 && K < 101 ? FJamoSets[K] : 0; }

 private:
  // A run record inside one of the copied blocks: bytes [Begin, End).
  struct TRecord {
    uint32_t Begin = 0;
    uint32_t End = 0;
    bool Present = false;
  };
  struct TGdiGlyph {
    std::unique_ptr<uint32_t[]> Block;  // 25 rows of Width cells
    uint8_t Width = 0;
    bool Listed = false;
  };
  // The code's entry in FGlyphs, the table made first if need be (Code >= 0x8000).
  TGdiGlyph& Entry(uint16_t Code);
  // Drawn from the faces rather than composed: listed by the glyph item, or already rendered.
  bool FromFace(uint16_t Code) const;
  void CopyRuns(const TRecord& Piece, bool Or);
  void BlendRuns(const TRecord& Single, uint32_t Colour);
  void DrawPiece(int Entry, bool Or);

  uint8_t FFamily;
  TTovaFontRenderer* FRenderer;  // not owned
  int32_t FDesignSize = 0;
  std::vector<TGdiGlyph> FGlyphs;     // CodeCount entries, Code - 0x8000; empty until needed
  std::vector<int32_t> FJamoPieces;   // piece record number of each (set, jamo); -1: none
  std::vector<TRecord> FPieces;       // CP + VP + FP records in FPieceBlock
  std::vector<uint8_t> FPieceBlock;   // owned copy of the piece block
  std::vector<uint8_t> FSingleBlock;  // owned copy of the single-byte run block
  std::array<TRecord, LastSingle - FirstSingle + 1> FSingleGlyphs{};
  std::vector<int32_t> FGdiWidths;          // CodeCount entries, design pixels; empty until needed
  std::vector<bool> FGdiMeasured;           // CodeCount entries: the width above is known
  std::array<int32_t, 98> FSingleWidths{};  // codes 32 .. 129
  std::array<int32_t, 101> FJamoSets{};
  int32_t FJungBase = 0;  // CS * 19: where the vowel entries of FJamoPieces start
  int32_t FJongBase = 0;  // CS * 19 + VS * 21: where the final entries start
  uint64_t FGeneration = 0;
};
