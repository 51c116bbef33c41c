/*
 * Encodes a 25 x 25 grid of palette indices, where index 0 means no ink, into run records. InkRows
 * bounds the inked rows, and AppendRow writes every row in that range, including empty rows inside
 * it as the marker. The two encoders differ only in their header and in the second byte of each
 * row.
 */
#include "RunRecords.h"

namespace {

bool RowEmpty(const TPaletteCells& cells, int row) {
  for (int x = 0; x < kGrid; ++x)
    if (cells[row * kGrid + x] != 0) return false;
  return true;
}

// Rows with ink; -1, -1 when none.
std::pair<int, int> InkRows(const TPaletteCells& cells) {
  int first = -1, last = -1;
  for (int r = 0; r < kGrid; ++r)
    if (!RowEmpty(cells, r)) {
      if (first < 0) first = r;
      last = r;
    }
  return {first, last};
}

// Appends one row: the empty marker, or (first cell, second byte, indices of first .. last cell).
template <class F>
void AppendRow(std::vector<uint8_t>& out, const TPaletteCells& cells, int row, F secondByte) {
  if (RowEmpty(cells, row)) {
    out.push_back(0xFF);
    out.push_back(0);
    return;
  }
  // The row holds ink, so both scans stop inside it. A row inked at cells 3 .. 7 becomes 3, 7 and
  // five indices in a single glyph, and 3, 5 and five indices in a piece.
  int x0 = 0, x1 = kGrid - 1;
  while (cells[row * kGrid + x0] == 0) ++x0;
  while (cells[row * kGrid + x1] == 0) --x1;
  out.push_back(uint8_t(x0));
  out.push_back(uint8_t(secondByte(x0, x1)));
  for (int x = x0; x <= x1; ++x) out.push_back(cells[row * kGrid + x]);
}

}  // namespace

std::vector<uint8_t> EncodeSingleRecord(const TPaletteCells& Cells) {
  auto [first, last] = InkRows(Cells);
  std::vector<uint8_t> out;
  if (first < 0) return {1, 0};
  out.push_back(uint8_t(first));
  out.push_back(uint8_t(last));
  for (int r = first; r <= last; ++r) AppendRow(out, Cells, r, [](int, int x1) { return x1; });
  return out;
}

std::vector<uint8_t> EncodePieceRecord(const TPaletteCells& Cells) {
  auto [first, last] = InkRows(Cells);
  std::vector<uint8_t> out;
  if (first < 0) return {0, 0};
  out.push_back(uint8_t(first));
  out.push_back(uint8_t(last - first + 1));
  for (int r = first; r <= last; ++r)
    AppendRow(out, Cells, r, [](int x0, int x1) { return x1 - x0 + 1; });
  return out;
}
