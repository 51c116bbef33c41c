/*
 * Manages a TOrbDIB32's pixel buffer (FStorage, with FBits at its start), its size and the context
 * FDC, which is bound to the image at construction. Resizing and adopting reset that context and
 * then call Changed. The block routines clip their arguments to the image in 64-bit arithmetic
 * before touching any row.
 */
#include "OrbDIB32.h"

#include <algorithm>
#include <cstring>
#include <new>

TOrbDIB32::TOrbDIB32() : FDC(*this) {}

TOrbDIB32::~TOrbDIB32() = default;

void TOrbDIB32::Release() {
  FStorage.reset();
  FBits = nullptr;
  FWidth = 0;
  FHeight = 0;
}

bool TOrbDIB32::SetSize(int NewWidth, int NewHeight) {
  // An unchanged size returns false without touching pixels, the context or Changed, so existing
  // contents survive.
  if (NewWidth == FWidth && NewHeight == FHeight) return false;
  Release();
  FDC.Reset();
  bool made = false;
  // Sizes outside 1..MaxDimension or a failed allocation leave an empty image and return false,
  // and Changed is still called.
  if (NewWidth >= 1 && NewHeight >= 1 && NewWidth <= MaxDimension && NewHeight <= MaxDimension) {
    const size_t cells = static_cast<size_t>(NewWidth) * static_cast<size_t>(NewHeight);
    // Zeroed, so a fresh image is black rather than whatever the allocator left there.
    uint32_t* p = new (std::nothrow) uint32_t[cells]();
    if (p != nullptr) {
      FStorage.reset(p);
      FBits = p;
      FWidth = NewWidth;
      FHeight = NewHeight;
      made = true;
    }
  }
  Changed();
  return made;
}

void TOrbDIB32::Adopt(TOrbDIB32& Source) {
  BeginUpdate();
  Release();
  FDC.Reset();
  // The buffer moves without copying; the Release below leaves Source empty.
  FStorage = std::move(Source.FStorage);
  FBits = Source.FBits;
  FWidth = Source.FWidth;
  FHeight = Source.FHeight;
  Source.Release();
  EndUpdate();
  Changed();
}

void TOrbDIB32::Assign(const TOrbDIB32* Source) {
  BeginUpdate();
  // An exception still gets EndUpdate and Changed before it is rethrown.
  try {
    if (Source == nullptr) {
      SetSize(0, 0);
    } else if (Source != this) {
      // When the size already matches, SetSize keeps the old pixels and the full copy below
      // overwrites them.
      SetSize(Source->Width(), Source->Height());
      if (!Empty()) CopyBlock(Rect(0, 0, FWidth, FHeight), Source, 0, 0);
    }
  } catch (...) {
    EndUpdate();
    Changed();
    throw;
  }
  EndUpdate();
  Changed();
}

void TOrbDIB32::CopyBlock(const TBlockRect& DstRect, const TOrbDIB32* Src, int SrcX, int SrcY) {
  if (Empty() || Src == nullptr || Src->Empty()) return;
  // 64-bit arithmetic so that extreme arguments cannot overflow into a valid-looking block.
  long long x = DstRect.Left, y = DstRect.Top, w = DstRect.Width, h = DstRect.Height;
  long long sx = SrcX, sy = SrcY;
  TrimBlockStart(x, sx, w);
  TrimBlockStart(y, sy, h);
  // After these clamps the block ends inside Src; the next steps trim it the same way against this
  // image.
  w = std::min<long long>(w, Src->FWidth - sx);
  h = std::min<long long>(h, Src->FHeight - sy);
  TrimBlockStart(sx, x, w);
  TrimBlockStart(sy, y, h);
  w = std::min<long long>(w, FWidth - x);
  h = std::min<long long>(h, FHeight - y);
  if (w <= 0 || h <= 0) return;
  // memmove: a copy within one image may overlap along a row.
  const size_t bytes = static_cast<size_t>(w) * 4;
  for (long long r = 0; r < h; ++r)
    std::memmove(ScanLine(static_cast<int>(y + r)) + x,
                 Src->ScanLine(static_cast<int>(sy + r)) + sx, bytes);
  Changed();
}

void TOrbDIB32::FillBlock(int X, int Y, int W, int H, uint32_t Pixel) {
  if (Empty() || H <= 0 || W <= 0) return;
  // Example: X -5 and W 10 on an 8-wide image give columns 0 to 4, five pixels.
  const long long x0 = std::max<long long>(X, 0),
                  x1 = std::min<long long>(static_cast<long long>(X) + W, FWidth);
  const long long y0 = std::max<long long>(Y, 0),
                  y1 = std::min<long long>(static_cast<long long>(Y) + H, FHeight);
  if (x1 <= x0 || y1 <= y0) return;
  for (long long r = y0; r < y1; ++r)
    FillLongs(ScanLine(static_cast<int>(r)) + x0, static_cast<int>(x1 - x0), Pixel);
}

void TOrbDIB32::HorzLine(int X, int Y, int Length, uint32_t Pixel) {
  if (Length <= 0) return;
  FillBlock(X, Y, Length, 1, Pixel);
}

void TOrbDIB32::VertLine(int X, int Y, int Length, uint32_t Pixel) {
  if (Empty() || Length <= 0 || X < 0 || X >= FWidth) return;
  const long long y0 = std::max<long long>(Y, 0),
                  y1 = std::min<long long>(static_cast<long long>(Y) + Length, FHeight);
  uint32_t* p = FBits + X;
  // Walks one column with a stride of FWidth pixels, over the rows clamped to 0..FHeight-1.
  for (long long r = y0; r < y1; ++r) p[r * FWidth] = Pixel;
}

void TOrbDIB32::DrawTo(TOrbDC& DC, int X, int Y) const {
  if (Empty()) return;
  // Goes through DC, so its origin and clip apply to the whole image drawn at (X, Y).
  DC.BitBlt(X, Y, FWidth, FHeight, *this, 0, 0);
}

void TOrbDIB32::MakeOpaque(const TRect& R) {
  const TRect c = IntersectRects(R, TRect{0, 0, FWidth, FHeight});
  if (Empty() || c.IsEmpty()) return;
  for (int y = c.Top; y < c.Bottom; ++y) {
    uint32_t* row = ScanLine(y);
    // Sets each pixel's top byte to 0xFF and leaves the other bytes alone.
    for (int x = c.Left; x < c.Right; ++x) row[x] |= 0xFF000000u;
  }
}
