// PNG output for tools and tests: a 32-bit image as an RGB picture, or a byte buffer as a grey
// one. Failures raise std::runtime_error naming the file.
#pragma once

#include <cstdint>
#include <string>

class TOrbDIB32;

// Writes Image as an 8-bit RGB PNG (the fourth byte of each pixel is dropped).
void WritePng(const std::string& Path, const TOrbDIB32& Image);

// Writes Height rows of Width bytes, Stride bytes apart, as an 8-bit grey PNG.
void WriteGrayPng(const std::string& Path, const uint8_t* Pixels, int Width, int Height,
                  int Stride);
