// The rasteriser's drawing surface: one byte per pixel, rows top-down and padded to a multiple of
// four bytes. It is a type of its own rather than a mode of the 32-bit image, so nothing that draws
// 32-bit pixels can be handed it by mistake, and its size is fixed when it is made.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

class TGlyphSurface {
 public:
  // Width x Height pixels (both at least 1), every byte 0.
  TGlyphSurface(int Width, int Height)
      : FWidth(Width),
        FHeight(Height),
        FStride((Width + 3) / 4 * 4),
        FBytes(std::make_unique<uint8_t[]>(static_cast<size_t>(FStride) * Height)) {
    assert(Width >= 1 && Height >= 1);
  }

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // Bytes from one row to the next: Width rounded up to a multiple of four.
  int Stride() const { return FStride; }

  // First byte of the top row.
  uint8_t* Bits() { return FBytes.get(); }
  const uint8_t* Bits() const { return FBytes.get(); }
  // Row Y (0 = top, below Height()); checked in debug builds.
  uint8_t* Row(int Y) {
    assert(Y >= 0 && Y < FHeight);
    return FBytes.get() + static_cast<ptrdiff_t>(Y) * FStride;
  }
  const uint8_t* Row(int Y) const {
    assert(Y >= 0 && Y < FHeight);
    return FBytes.get() + static_cast<ptrdiff_t>(Y) * FStride;
  }

  // Sets every byte, padding included, to Value.
  void Fill(uint8_t Value) {
    std::memset(FBytes.get(), Value, static_cast<size_t>(FStride) * FHeight);
  }

 private:
  int FWidth;
  int FHeight;
  int FStride;
  std::unique_ptr<uint8_t[]> FBytes;
};
