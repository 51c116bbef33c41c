// Run records, the one-byte-per-cell form in which a glyph item keeps preloaded glyphs: a row
// range, then per row either an empty-row marker (0xFF, 0) or the first cell and the palette
// indices of the cells up to the last inked one. Single-byte glyphs give the row range as first
// and last row and a row as first and last cell; jamo pieces as first row and row count and a row
// as first cell and cell count.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Coverage.h"

using TPaletteCells = std::array<uint8_t, kCells>;  // palette index per cell, row-major 25 x 25

// An empty glyph is written as first row 1, last row 0 (no rows).
std::vector<uint8_t> EncodeSingleRecord(const TPaletteCells& Cells);
// An empty piece is written as first row 0, no rows.
std::vector<uint8_t> EncodePieceRecord(const TPaletteCells& Cells);
