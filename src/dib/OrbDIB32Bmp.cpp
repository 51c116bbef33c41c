// Reading and writing Windows BMP files. The reader takes its input as untrusted: every offset and
// size is checked against the data before use, the picture is capped in size, and a failure leaves
// the image as it was.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <istream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "ByteReader.h"
#include "OrbDIB32.h"

namespace {

// Compression codes of the info header; the run-length ones are named only so they can be refused
// with their own message.
constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_RLE8 = 1;
constexpr uint32_t BI_RLE4 = 2;
constexpr uint32_t BI_BITFIELDS = 3;
constexpr uint32_t BI_ALPHABITFIELDS = 6;

// Every reading error carries the "BMP: " prefix; LoadFromFile then puts the file name in front of
// it.
[[noreturn]] void Fail(const std::string& Problem) {
  throw EOrbImageError("BMP: " + Problem);
}

// One colour channel described by a bit mask: where it sits and how to widen it to 8 bits.
struct TChannel {
  uint32_t Mask = 0;
  int Shift = 0;
  uint32_t Max = 0;  // largest value of the field; 0 for an absent channel

  // Shift is the position of the lowest set bit and Max the mask shifted down: mask 0x03E0 gives
  // Shift 5 and Max 31. A zero mask skips the scan, which would otherwise never end.
  explicit TChannel(uint32_t M = 0) : Mask(M) {
    if (M == 0) return;
    while (((M >> Shift) & 1u) == 0) ++Shift;
    Max = M >> Shift;
  }
  // Only masks of one run of set bits make sense; anything else is a corrupt header.
  bool Contiguous() const { return Max == 0 || (Max & (Max + 1)) == 0; }
  // Widens the field to 0..255 with rounding: a 5-bit value 16 becomes (16 * 255 + 15) / 31 = 132.
  // An 8-bit field is taken as it is, and an absent channel reads 0.
  uint32_t Extract(uint32_t V) const {
    if (Max == 0) return 0;
    if (Max == 255) return (V & Mask) >> Shift;
    return (((V & Mask) >> Shift) * 255 + Max / 2) / Max;
  }
};

// What ReadHeaders learns about a file. Palette always has 256 entries, so any index an 8-bit or
// smaller pixel can hold stays inside it.
struct TBmpLayout {
  int Width = 0;
  int Height = 0;
  bool TopDown = false;
  int BitCount = 0;
  uint32_t Compression = BI_RGB;
  uint32_t PixelOffset = 0;
  uint32_t Palette[256] = {};
  int PaletteCount = 0;
  TChannel Red, Green, Blue;
};

// Reads the 14-byte file header, then the info header as a span of its own size so field reads
// cannot run past it; masks and colour table come from the main reader, which then sits just after
// the info header.
TBmpLayout ReadHeaders(std::span<const uint8_t> D) {
  TBmpLayout L;
  TByteReader in(D);
  uint8_t b = 0, m = 0;
  if (!in.U8(b) || !in.U8(m) || b != 'B' || m != 'M') Fail("not a BMP file (no \"BM\" signature)");
  // 26 bytes is the file header plus the smallest (12-byte) info header, so the unchecked reads of
  // the pixel offset and header size below stay inside the data.
  if (D.size() < 14 + 12) Fail("file too short for its headers");
  uint32_t headerSize = 0;
  in.Skip(8);  // file size and two reserved words, not needed
  in.U32(L.PixelOffset);
  in.U32(headerSize);
  // The 12-byte core header has 16-bit unsigned sizes, no compression field (Compression stays
  // BI_RGB), no colour count and 3-byte palette entries.
  const bool core = headerSize == 12;
  if (!core && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 64 &&
      headerSize != 108 && headerSize != 124)
    Fail("unknown info header size " + std::to_string(headerSize));
  std::span<const uint8_t> header;
  if (!in.Seek(14) || !in.Bytes(headerSize, header)) Fail("file too short for its info header");
  TByteReader h(header);
  h.Skip(4);  // the header size, read above
  // Wide enough that negating the most negative 32-bit height below cannot overflow.
  long long width, height;
  int planes;
  if (core) {
    uint16_t w = 0, ht = 0, p = 0, bc = 0;
    h.U16(w), h.U16(ht), h.U16(p), h.U16(bc);
    width = w, height = ht, planes = p, L.BitCount = bc;
  } else {
    int32_t w = 0, ht = 0;
    uint16_t p = 0, bc = 0;
    h.I32(w), h.I32(ht), h.U16(p), h.U16(bc), h.U32(L.Compression);
    width = w, height = ht, planes = p, L.BitCount = bc;
  }
  if (planes != 1) Fail("corrupt header (plane count " + std::to_string(planes) + ")");
  if (width <= 0 || height == 0)
    Fail("corrupt header (size " + std::to_string(width) + " x " + std::to_string(height) + ")");
  // A negative height marks rows stored top-down; from here on only its magnitude is used.
  L.TopDown = height < 0;
  height = height < 0 ? -height : height;
  if (width > TOrbDIB32::MaxDimension || height > TOrbDIB32::MaxDimension)
    Fail("picture too large (" + std::to_string(width) + " x " + std::to_string(height) +
         ", at most " + std::to_string(TOrbDIB32::MaxDimension) + " on a side)");
  L.Width = static_cast<int>(width);
  L.Height = static_cast<int>(height);
  const int bc = L.BitCount;
  if (bc != 1 && bc != 4 && bc != 8 && bc != 16 && bc != 24 && bc != 32)
    Fail("unsupported bit count " + std::to_string(bc));
  if (L.Compression == BI_RLE8 || L.Compression == BI_RLE4)
    Fail("run-length compressed pictures are not supported");
  const bool fields = L.Compression == BI_BITFIELDS || L.Compression == BI_ALPHABITFIELDS;
  if (!fields && L.Compression != BI_RGB)
    Fail("unsupported compression " + std::to_string(L.Compression));
  // The 64-byte header numbers its compressions differently; only its plain form is read.
  if (headerSize == 64 && L.Compression != BI_RGB)
    Fail("unsupported compression " + std::to_string(L.Compression));
  if (fields && bc != 16 && bc != 32) Fail("bit fields with bit count " + std::to_string(bc));

  if (fields) {
    // Masks live inside the longer headers; after a 40-byte one they follow it.
    TByteReader masks = h;
    if (headerSize == 40) {
      std::span<const uint8_t> after;
      // With BI_ALPHABITFIELDS the span holds a fourth mask too, but only three are read; every
      // decoded pixel gets 0xFF in its fourth byte regardless.
      if (!in.Bytes(L.Compression == BI_ALPHABITFIELDS ? 16 : 12, after))
        Fail("file too short for its colour masks");
      masks = TByteReader(after);
    } else {
      // Every accepted header longer than 40 bytes is at least 52, so the three masks at offsets
      // 40 to 51 lie inside it.
      masks.Seek(40);
    }
    uint32_t red = 0, green = 0, blue = 0;
    masks.U32(red), masks.U32(green), masks.U32(blue);
    L.Red = TChannel(red);
    L.Green = TChannel(green);
    L.Blue = TChannel(blue);
    if (!L.Red.Contiguous() || !L.Green.Contiguous() || !L.Blue.Contiguous())
      Fail("corrupt colour masks");
  } else if (bc == 16) {
    // Plain 16-bit pixels hold 5 bits each of red, green and blue, with the top bit unused.
    L.Red = TChannel(0x7C00);
    L.Green = TChannel(0x03E0);
    L.Blue = TChannel(0x001F);
  }

  if (bc <= 8) {
    uint32_t used = 0;
    // The used-colour count sits at offset 32 of the info header; 0, or a core header, means the
    // full table of 1 << bit count entries, at most 256.
    if (!core) h.Seek(32), h.U32(used);
    const uint32_t full = 1u << bc;
    if (used > full)
      Fail("corrupt header (" + std::to_string(used) + " palette entries for " +
           std::to_string(bc) + " bits)");
    L.PaletteCount = static_cast<int>(used == 0 ? full : used);
    const size_t entry = core ? 3 : 4;
    std::span<const uint8_t> table;
    if (!in.Table(static_cast<size_t>(L.PaletteCount), entry, table))
      Fail("file too short for its colour table");
    for (int i = 0; i < L.PaletteCount; ++i) {
      const uint8_t* p = &table[entry * i];
      L.Palette[i] = 0xFF000000u | (static_cast<uint32_t>(p[2]) << 16) |
                     (static_cast<uint32_t>(p[1]) << 8) | p[0];
    }
    // Indices past the table read black, as they would from a table padded with zeros.
    for (int i = L.PaletteCount; i < 256; ++i) L.Palette[i] = 0xFF000000u;
  }
  return L;
}

// Src is one row of the file, whose length the caller checked against the width and bit count.
void DecodeRow(const TBmpLayout& L, const uint8_t* Src, uint32_t* Dst) {
  const int w = L.Width;
  switch (L.BitCount) {
    case 1:
      // Most significant bit first: pixel 10 is bit 5 (7 - 2) of byte 1.
      for (int x = 0; x < w; ++x) Dst[x] = L.Palette[(Src[x >> 3] >> (7 - (x & 7))) & 1];
      break;
    case 4:
      for (int x = 0; x < w; ++x) Dst[x] = L.Palette[(Src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
      break;
    case 8:
      for (int x = 0; x < w; ++x) Dst[x] = L.Palette[Src[x]];
      break;
    case 16:
      for (int x = 0; x < w; ++x) {
        const uint32_t v = LoadLE16(Src + 2 * x);
        Dst[x] =
            0xFF000000u | (L.Red.Extract(v) << 16) | (L.Green.Extract(v) << 8) | L.Blue.Extract(v);
      }
      break;
    case 24:
      for (int x = 0; x < w; ++x) {
        const uint8_t* p = Src + 3 * x;
        Dst[x] = 0xFF000000u | (static_cast<uint32_t>(p[2]) << 16) |
                 (static_cast<uint32_t>(p[1]) << 8) | p[0];
      }
      break;
    case 32:
      if (L.Compression == BI_RGB) {
        // This byte order already matches the pixel layout, so only the fourth byte is forced to
        // 0xFF.
        for (int x = 0; x < w; ++x) Dst[x] = LoadLE32(Src + 4 * x) | 0xFF000000u;
      } else {
        for (int x = 0; x < w; ++x) {
          const uint32_t v = LoadLE32(Src + 4 * x);
          Dst[x] = 0xFF000000u | (L.Red.Extract(v) << 16) | (L.Green.Extract(v) << 8) |
                   L.Blue.Extract(v);
        }
      }
      break;
  }
}

}  // namespace

// Parses and checks everything, then sizes and decodes into a local picture and only afterwards
// hands it over, so any throw leaves this image untouched.
void TOrbDIB32::LoadFromStream(std::span<const uint8_t> Data) {
  const TBmpLayout L = ReadHeaders(Data);
  // Rows are padded to whole 32-bit words: width 10 at 24 bits gives (240 + 31) / 32 * 4 = 32
  // bytes, width 3 at 1 bit gives 4.
  const size_t stride = (static_cast<size_t>(L.Width) * L.BitCount + 31) / 32 * 4;
  size_t need = 0;
  if (!CheckedMul(stride, static_cast<size_t>(L.Height), need)) Fail("picture too large");
  TByteReader in(Data);
  // An offset below 26 would point into the headers themselves.
  if (L.PixelOffset < 14 + 12 || !in.Seek(L.PixelOffset))
    Fail("corrupt header (pixel data offset out of the file)");
  std::span<const uint8_t> pixels;
  if (!in.Bytes(need, pixels))
    Fail("truncated pixel data (" + std::to_string(need) + " bytes needed, " +
         std::to_string(Data.size() - L.PixelOffset) + " present)");
  TOrbDIB32 picture;
  if (!picture.SetSize(L.Width, L.Height))
    Fail("not enough memory for a " + std::to_string(L.Width) + " x " + std::to_string(L.Height) +
         " picture");
  for (int y = 0; y < L.Height; ++y) {
    // Bottom-up files store the bottom row first: with height 4, image row 0 comes from file row
    // 3.
    const int fileRow = L.TopDown ? y : L.Height - 1 - y;
    DecodeRow(L, pixels.data() + stride * fileRow, picture.ScanLine(y));
  }
  Adopt(picture);
}

// Reaching the end of the stream is expected; only a bad stream counts as a read failure.
void TOrbDIB32::LoadFromStream(std::istream& Stream) {
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(Stream)),
                             std::istreambuf_iterator<char>());
  if (Stream.bad()) Fail("the stream could not be read");
  LoadFromStream(std::span<const uint8_t>(bytes));
}

void TOrbDIB32::SaveToBMPStream(std::ostream& Stream) const {
  if (Empty()) throw EOrbImageError("BMP: nothing to save (the image is empty)");
  // Width 5 needs 15 bytes per row, padded to 16; the padding stays 0 because only the first 3 *
  // width bytes of the row buffer are ever written.
  const uint32_t stride = (static_cast<uint32_t>(FWidth) * 3 + 3) / 4 * 4;
  const uint32_t imageBytes = stride * static_cast<uint32_t>(FHeight);
  // Zero past the signature, so the reserved fields, compression (BI_RGB) and colour counts are
  // all 0.
  uint8_t head[54] = {'B', 'M'};
  auto put32 = [&](int At, uint32_t V) { StoreLE32(head + At, V); };
  put32(2, 54 + imageBytes);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(FWidth));
  put32(22, static_cast<uint32_t>(FHeight));  // positive: rows stored bottom-up
  head[26] = 1;
  head[28] = 24;
  put32(34, imageBytes);
  put32(38, 2835);  // 72 dots per inch
  put32(42, 2835);
  Stream.write(reinterpret_cast<const char*>(head), sizeof head);
  std::vector<uint8_t> row(stride, 0);
  for (int y = FHeight - 1; y >= 0; --y) {
    const uint32_t* p = ScanLine(y);
    for (int x = 0; x < FWidth; ++x) {
      row[3 * x] = static_cast<uint8_t>(p[x]);
      row[3 * x + 1] = static_cast<uint8_t>(p[x] >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(p[x] >> 16);
    }
    Stream.write(reinterpret_cast<const char*>(row.data()), stride);
  }
  if (!Stream) throw EOrbImageError("BMP: the picture could not be written");
}

void TOrbDIB32::SaveToBMP(const std::string& FileName) const {
  std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
  if (!out) throw EOrbImageError("BMP: cannot create \"" + FileName + "\"");
  SaveToBMPStream(out);
  out.close();
  // Checked after close so an error while flushing the last bytes is reported too.
  if (!out) throw EOrbImageError("BMP: cannot write \"" + FileName + "\"");
}
