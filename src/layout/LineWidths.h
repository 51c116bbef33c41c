#pragma once

#include <cstdint>

// What line fitting measures with: the advances of the book's font at its current size. The reader
// hands its text font through this; tests and fuzzers hand a table of their own.
class TLineWidths {
 public:
  virtual ~TLineWidths() = default;
  // The font's size in pixels: the first-line indent and the line advance follow from it.
  virtual int PixelSize() const = 0;
  // Advances of the single-byte codes, 256 entries, in pixels.
  virtual const int32_t* CharWidths() const = 0;
  // Advance of the two-byte code Code (first byte high), in pixels.
  virtual int WideCharWidth(uint16_t Code) = 0;
  // Changes whenever any advance may have changed (another family or size): the layout keeps the
  // two-byte advances it has read and reads them again when this changes.
  virtual int WidthKey() const = 0;
};
