// Writes glyph items for tests: the byte layout
// the glyph store reads (little-endian; the counts, set numbers and maps of the jamo section; the
// list of font-drawn codes at the end). Nothing is checked: tests build malformed items with it on
// purpose.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ByteReader.h"
#include "CoveragePalette.h"

// One row of a run record: palette indices of the cells X0 .. X0 + size - 1; no cells = empty row.
struct TRunRow {
  int X0 = 0;
  std::vector<uint8_t> Cells;
};

// Single-byte form: First, Last = First + rows - 1, then the rows (X0, X1, indices; 0xFF 0 when
// empty).
inline std::vector<uint8_t> SingleRecord(int First, const std::vector<TRunRow>& Rows) {
  std::vector<uint8_t> r = {uint8_t(First), uint8_t(First + int(Rows.size()) - 1)};
  for (const TRunRow& row : Rows) {
    if (row.Cells.empty()) {
      r.insert(r.end(), {0xFF, 0});
      continue;
    }
    r.push_back(uint8_t(row.X0));
    r.push_back(uint8_t(row.X0 + row.Cells.size() - 1));
    r.insert(r.end(), row.Cells.begin(), row.Cells.end());
  }
  return r;
}

// Piece form: First, Rows, then the rows (X0, N, indices; 0xFF 0 when empty).
inline std::vector<uint8_t> PieceRecord(int First, const std::vector<TRunRow>& Rows) {
  std::vector<uint8_t> r = {uint8_t(First), uint8_t(Rows.size())};
  for (const TRunRow& row : Rows) {
    if (row.Cells.empty()) {
      r.insert(r.end(), {0xFF, 0});
      continue;
    }
    r.push_back(uint8_t(row.X0));
    r.push_back(uint8_t(row.Cells.size()));
    r.insert(r.end(), row.Cells.begin(), row.Cells.end());
  }
  return r;
}

// Rows of a coverage block (25 rows of Width triples), encoded with the palette and trimmed to the
// inked rows and cells of each row.
inline std::vector<TRunRow> EncodeRows(const uint32_t* Cells, int Width, int& First) {
  std::vector<TRunRow> rows;
  First = -1;
  int lastInked = -1;
  for (int y = 0; y < 25; ++y) {
    TRunRow row;
    int x0 = -1, x1 = -1;
    for (int x = 0; x < Width; ++x)
      if (NearestPaletteIndex(Cells[y * Width + x]) != 0) {
        if (x0 < 0) x0 = x;
        x1 = x;
      }
    if (x0 >= 0) {
      row.X0 = x0;
      for (int x = x0; x <= x1; ++x) row.Cells.push_back(NearestPaletteIndex(Cells[y * Width + x]));
      if (First < 0) First = y;
      lastInked = y;
    }
    if (First >= 0) rows.push_back(row);
  }
  if (First < 0) First = 0;
  rows.resize(size_t(lastInked >= 0 ? lastInked - First + 1 : 0));
  return rows;
}

struct TGlyphItemBuilder {
  int DesignSize = 25;
  std::array<uint8_t, 98> Advances{};  // codes 32 .. 129
  std::vector<std::vector<uint8_t>> Singles =
      std::vector<std::vector<uint8_t>>(97, {1, 0});  // no rows
  int CS = 1, VS = 1, FS = 1;
  std::array<uint8_t, 101> Sets{};  // all set 0
  std::vector<std::vector<uint8_t>> Initials, Vowels, Finals;
  std::vector<uint8_t> InitialMap, VowelMap, FinalMap;  // CS * 19, VS * 21, FS * 27; empty: all 0
  std::vector<uint16_t> GdiList;
  // Overrides of the counts written (to describe more or fewer pieces than there are); -1: real.
  int WrittenCP = -1, WrittenVP = -1, WrittenFP = -1;

  std::vector<uint8_t> Build() const {
    std::vector<uint8_t> out = {'T', 'G', uint8_t(DesignSize)};
    out.insert(out.end(), Advances.begin(), Advances.end());
    std::vector<uint8_t> singles;
    for (const auto& r : Singles) singles.insert(singles.end(), r.begin(), r.end());
    AppendLE32(out, uint32_t(singles.size()));
    out.insert(out.end(), singles.begin(), singles.end());
    out.push_back(uint8_t(CS));
    out.push_back(uint8_t(VS));
    out.push_back(uint8_t(FS));
    out.push_back(uint8_t(WrittenCP >= 0 ? WrittenCP : int(Initials.size())));
    out.push_back(uint8_t(WrittenVP >= 0 ? WrittenVP : int(Vowels.size())));
    out.push_back(uint8_t(WrittenFP >= 0 ? WrittenFP : int(Finals.size())));
    out.push_back(0);
    out.insert(out.end(), Sets.begin(), Sets.end());
    std::vector<uint8_t> pieces;
    for (const auto* group : {&Initials, &Vowels, &Finals})
      for (const auto& r : *group) pieces.insert(pieces.end(), r.begin(), r.end());
    AppendLE32(out, uint32_t(pieces.size()));
    out.insert(out.end(), pieces.begin(), pieces.end());
    PutMap(out, InitialMap, CS * 19);
    PutMap(out, VowelMap, VS * 21);
    PutMap(out, FinalMap, FS * 27);
    for (uint16_t code : GdiList) {
      out.push_back(uint8_t(code & 0xFF));
      out.push_back(uint8_t(code >> 8));
    }
    return out;
  }

 private:
  static void PutMap(std::vector<uint8_t>& Out, const std::vector<uint8_t>& Map, int Count) {
    for (int k = 0; k < Count; ++k) Out.push_back(k < int(Map.size()) ? Map[k] : 0);
  }
};
