/*
 * Writes PNG files through libpng's simplified API. WritePng and WriteGrayPng each supply a row
 * callback that packs their source into bytes, and Write fills one contiguous buffer from it
 * before calling png_image_write_to_file. Failures become std::runtime_error naming the path.
 */
#include "TavPngIO.h"

#include <png.h>

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "OrbDIB32.h"

namespace {

// Writes rows produced by Row(y, buffer) through libpng's simplified API, which reports errors
// through its image structure rather than by jumping.
template <typename RowFn>
void Write(const std::string& Path, int Width, int Height, bool Gray, RowFn Row) {
  if (Width <= 0 || Height <= 0)
    throw std::runtime_error("PNG: nothing to write to \"" + Path + "\"");
  const int channels = Gray ? 1 : 3;
  // The whole image is held in memory at once, Width * Height * channels bytes, computed in size_t
  // so large sizes do not overflow int.
  std::vector<uint8_t> pixels(static_cast<size_t>(Width) * Height * channels);
  for (int y = 0; y < Height; ++y) Row(y, &pixels[static_cast<size_t>(y) * Width * channels]);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(Width);
  image.height = static_cast<png_uint_32>(Height);
  image.format = Gray ? PNG_FORMAT_GRAY : PNG_FORMAT_RGB;
  // A row stride of 0 tells libpng the rows are packed; on failure the message is copied out
  // before png_image_free releases the image.
  if (!png_image_write_to_file(&image, Path.c_str(), 0, pixels.data(), 0, nullptr)) {
    const std::string why = image.message;
    png_image_free(&image);
    throw std::runtime_error("PNG: cannot write \"" + Path + "\": " + why);
  }
}

}  // namespace

void WritePng(const std::string& Path, const TOrbDIB32& Image) {
  Write(Path, Image.Width(), Image.Height(), false, [&](int Y, uint8_t* Out) {
    const uint32_t* p = Image.ScanLine(Y);
    for (int x = 0; x < Image.Width(); ++x) {
      // Red comes from bits 16 to 23, green from bits 8 to 15, and blue from the low byte.
      Out[3 * x] = static_cast<uint8_t>(p[x] >> 16);
      Out[3 * x + 1] = static_cast<uint8_t>(p[x] >> 8);
      Out[3 * x + 2] = static_cast<uint8_t>(p[x]);
    }
  });
}

void WriteGrayPng(const std::string& Path, const uint8_t* Pixels, int Width, int Height,
                  int Stride) {
  Write(Path, Width, Height, true, [&](int Y, uint8_t* Out) {
    // Stride may exceed Width; only Width bytes of each row are copied.
    const uint8_t* row = Pixels + static_cast<ptrdiff_t>(Y) * Stride;
    std::copy(row, row + Width, Out);
  });
}
