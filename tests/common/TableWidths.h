#pragma once
// A width source for layout tests and the layout fuzzer: fixed advances that differ from character
// to character, so a break one character off shows.

#include <array>
#include <cstdint>
#include <string>

#include "LineWidths.h"

class TTableWidths final : public TLineWidths {
 public:
  explicit TTableWidths(int PixelSize = 20) : FPixelSize(PixelSize) {
    for (int C = 32; C < 256; ++C) FChars[C] = PixelSize / 4 + C % 5;
    FChars[' '] = PixelSize / 4;
    FChars['.'] = PixelSize / 5;
  }
  int PixelSize() const override { return FPixelSize; }
  const int32_t* CharWidths() const override { return FChars.data(); }
  // Hangul syllables (B0A1..C8FE) are nearly square; other two-byte codes a little narrower.
  int WideCharWidth(uint16_t Code) override {
    ++Calls;
    const int Base = Code >= 0xB0A1 && Code <= 0xC8FE ? FPixelSize : FPixelSize * 3 / 4;
    return Base + Code % 3;
  }
  int WidthKey() const override { return FPixelSize; }

  // Width of a run as the layout measures it: single bytes by CharWidths, pairs by WideCharWidth.
  int Width(const std::string& S) {
    int Sum = 0;
    for (size_t I = 0; I < S.size();) {
      const uint8_t B = S[I];
      if (B >= 128 && I + 1 < S.size()) {
        Sum += WideCharWidth(static_cast<uint16_t>(B << 8 | static_cast<uint8_t>(S[I + 1])));
        I += 2;
      } else {
        Sum += FChars[B];
        ++I;
      }
    }
    return Sum;
  }

  int Calls = 0;  // WideCharWidth calls

 private:
  int FPixelSize;
  std::array<int32_t, 256> FChars{};
};
