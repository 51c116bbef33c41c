// The image buffer: TOrbDIB32 is the one image type. Every picture that reaches the screen lives
// in one (the window surface, the pages, the skin, the splash), and the glyph engine draws into
// them directly.
//
// Pixels are 32-bit values 0xXXRRGGBB (blue, green, red, fourth byte in memory), rows top-down and
// packed: pixel (x, y) is cell y * Width() + x from Bits(). The fourth byte is not transparency.
// RGBToPixel puts 0xFF there, and so does the picture loading (LoadFromStream, LoadFromFile,
// LoadJpegFromMemory): the screen copy wraps the buffer as an RGB32 image, which wants 0xFF.
//
// An image owns its pixels and one drawing context (DC()), which targets these pixels and carries
// an origin and a clip region for the skin layer's clipped painting. Direct writes (Bits(),
// FillBlock, HorzLine, VertLine) raise no notification; SetSize, Assign, CopyBlock and StretchBlock
// do, through Changed(). Drawing routines never report: a block outside the image draws nothing.
// Only SetSize allocates. Everything runs on the user-interface thread.
//
// Pixel access goes through Bits() and ScanLine(), each in a const form for readers and a
// non-const one for writers. ScanLine checks its row in debug builds (an assertion); release builds
// do no check, so the loops that call it per row pay nothing.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>

#include "OrbCpu.h"
#include "OrbDC.h"
#include "OrbImageError.h"
#include "OrbPixel.h"
#include "OrbRect.h"
#include "OrbTriangle.h"
#include "ThreadPersistent.h"
#include "base/Geometry.h"
#include "base/Region.h"

class TOrbDIB32 : public TThreadPersistent {
 public:
  // Largest width or height a picture may have, and the most cells one image may hold. SetSize
  // beyond them fails (empty image) instead of trying to allocate gigabytes.
  static constexpr int MaxDimension = 16384;
  static constexpr long long MaxCells = 16384LL * 16384LL;

  TOrbDIB32();
  ~TOrbDIB32() override;

  // Same size: returns false and does nothing. Otherwise the old pixels go; for a positive size
  // new pixels are made, all 0 (black, fourth byte 0), and the result is true; a non-positive size,
  // a size over the limits or a failed allocation leaves the image empty and returns false. Fires
  // Changed() whenever it acts. Resets the drawing context.
  virtual bool SetSize(int NewWidth, int NewHeight);

  bool Empty() const { return FBits == nullptr; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // First pixel of the top row; nullptr while empty. Rows are Width() pixels apart.
  uint32_t* Bits() { return FBits; }
  const uint32_t* Bits() const { return FBits; }
  // Row Y (0 = top, below Height()).
  uint32_t* ScanLine(int Y) {
    assert(Y >= 0 && Y < FHeight);
    return FBits + static_cast<ptrdiff_t>(Y) * FWidth;
  }
  const uint32_t* ScanLine(int Y) const {
    assert(Y >= 0 && Y < FHeight);
    return FBits + static_cast<ptrdiff_t>(Y) * FWidth;
  }
  // Sets the fourth byte of every pixel of corner rectangle R (clipped to the image) to 0xFF.
  // Fresh pixels have 0 there and the glyph blend lowers it under the glyph boxes (to 254); the
  // window surface calls this on the area it hands to the desktop, which may read it as opacity.
  void MakeOpaque(const TRect& R);

  // The drawing context of these pixels. It exists for the image's whole life; on an empty image
  // it draws nothing.
  TOrbDC& DC() { return FDC; }

  // A copy of Source's size and pixels (nullptr: empty). Fires exactly one OnChange.
  void Assign(const TOrbDIB32* Source);

  // A Windows BMP file: 1, 4, 8-bit palettised, 16, 24 and 32-bit, bottom-up or top-down, BI_RGB or
  // BI_BITFIELDS; RLE compression is not read. Throws EOrbImageError for anything it cannot read
  // and then leaves the image unchanged; on success behaves like Assign (one OnChange).
  void LoadFromStream(std::span<const uint8_t> Data);
  // Reads the stream from its current position to its end, then as above.
  void LoadFromStream(std::istream& Stream);
  // By the extension, case ignored: .bmp / .dib as above, .jpg / .jpeg / .jpe / .jfif as JPEG.
  void LoadFromFile(const std::string& FileName);
  // A JPEG picture held in memory (baseline or progressive, grey or colour).
  void LoadJpegFromMemory(std::span<const uint8_t> Data);

  // A 24-bit bottom-up BMP of this image (the fourth byte is dropped). Throws EOrbImageError when
  // the image is empty or the file cannot be written.
  void SaveToBMP(const std::string& FileName) const;
  void SaveToBMPStream(std::ostream& Stream) const;

  // Copies the block of DstRect's size from (SrcX, SrcY) of Src to DstRect's corner here, clipped
  // on every side to both images. Fires Changed() when something was copied.
  void CopyBlock(const TBlockRect& DstRect, const TOrbDIB32* Src, int SrcX, int SrcY);
  // The stretching copy from block SrcRect of Src to block DstRect. A source one column wide fills
  // each destination row with one pixel; a source one row tall repeats that row; otherwise a
  // bilinear stretch that writes W + 1 columns and H + 1 rows. Always fires Changed().
  void StretchBlock(const TBlockRect& DstRect, const TOrbDIB32* Src, const TBlockRect& SrcRect);
  // Draws all of Src scaled into the corner rectangle DstRect of this image (clipped to it), each
  // destination pixel the average of the source area it covers: smooth when reducing, soft when
  // enlarging. For pictures such as the splash; the skin pieces use StretchBlock.
  void StretchDraw(const TRect& DstRect, const TOrbDIB32* Src);
  // Fills the W x H block at (X, Y), clipped to the image.
  void FillBlock(int X, int Y, int W, int H, uint32_t Pixel);
  // Length cells from (X, Y) to the right / downwards, clipped to the image.
  void HorzLine(int X, int Y, int Length, uint32_t Pixel);
  void VertLine(int X, int Y, int Length, uint32_t Pixel);
  // Copies the whole image to (X, Y) of DC (honouring DC's origin and clip).
  void DrawTo(TOrbDC& DC, int X, int Y) const;

 private:
  // Takes over Source's pixels (a freshly decoded picture) with one OnChange, as Assign would.
  void Adopt(TOrbDIB32& Source);
  void Release();

  TOrbDC FDC;
  uint32_t* FBits = nullptr;
  std::unique_ptr<uint32_t[]> FStorage;
  int FHeight = 0;
  int FWidth = 0;
};

// One bilinear row of StretchBlock's third case, exposed so the vector and the plain version can
// be checked against each other. Top and Bottom point at the source block's first column in the
// upper and lower source row. Writes Count pixels to Dst; pixel i uses XPos = XPos0 + i * XStep,
// column sx = XPos >> 16 with its right neighbour sx + 1 (sx itself when sx = LastColumn), mixes
// each column vertically with weight Wy, then the two columns with 255 - ((XPos >> 8) & 255).
// The caller guarantees every column read lies in 0 .. LastColumn.
void StretchRowScalar(uint32_t* Dst, const uint32_t* Top, const uint32_t* Bottom, uint32_t XPos0,
                      uint32_t XStep, int Count, int LastColumn, uint32_t Wy);
void StretchRowSSE2(uint32_t* Dst, const uint32_t* Top, const uint32_t* Bottom, uint32_t XPos0,
                    uint32_t XStep, int Count, int LastColumn, uint32_t Wy);
