// Picture loading: BMP in every depth and layout we read, the BMP writer round trip, JPEG through
// libjpeg, corrupt and truncated input, loading by file name, and the skin holder.
#include <gtest/gtest.h>

// jpeglib.h needs size_t and FILE first.
#include <jpeglib.h>
#include <cstddef>
#include <cstdio>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "OrbDIB32.h"
#include "OrbDIBCapsule.h"
#include "TavPngIO.h"
#include "TempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Stores the low 16 bits of V little-endian at At and At + 1, the byte order of every BMP header
// field; any bits above 16 are dropped by the casts.
void Put16(Bytes& B, size_t At, uint32_t V) {
  B[At] = static_cast<uint8_t>(V);
  B[At + 1] = static_cast<uint8_t>(V >> 8);
}
// Writes the low half at At and the high half at At + 2, so the whole 32-bit value ends up
// little-endian.
void Put32(Bytes& B, size_t At, uint32_t V) {
  Put16(B, At, V & 0xFFFF);
  Put16(B, At + 2, V >> 16);
}

// The picture every BMP variant encodes: 13 x 7 (odd, so rows need padding), colours 0xRRGGBB
// from a palette that every depth can hold exactly.
constexpr int PW = 13, PH = 7;
// Gives the colour 0xRRGGBB of pixel (X, Y) for a depth. 1 bit alternates two colours like a
// chessboard, and 4 and 16 bits pick among eight colours whose channels are 0 or 255, so the 5-
// and 6-bit fields hold them exactly.
uint32_t Colour(int Depth, int X, int Y) {
  static const uint32_t two[2] = {0x123456, 0xFEDCBA};
  static const uint32_t eight[8] = {0x000000, 0x0000FF, 0x00FF00, 0x00FFFF,
                                    0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  if (Depth == 1) return two[(X + Y) % 2];
  if (Depth == 4 || Depth == 16) return eight[(X * 3 + Y * 5) % 8];
  // Other depths build each channel from the position. For (12, 6): red 12 * 19 = 228, green 6 *
  // 37 = 222, blue 504 & 255 = 248, giving 0xE4DEF8. With X < 13 and Y < 7, red and green stay
  // under 256.
  return static_cast<uint32_t>((X * 19) << 16 | (Y * 37) << 8 | ((X * Y * 7) & 255));
}

// One BMP layout to generate. Name labels assertion messages. Depth is bits per pixel. HeaderSize
// selects the core header (12) or one of the info headers.
struct TBmpVariant {
  const char* Name;
  int Depth;
  int HeaderSize;  // 12, 40, 56, 108, 124
  bool TopDown;
  bool Fields;      // BI_BITFIELDS (16 and 32 bits)
  // A non-zero value also limits the written palette to the distinct colours, so it has to equal
  // their count.
  int PaletteUsed;  // biClrUsed, 0 = full
};

// Writes the picture in the layout the variant asks for.
Bytes MakeBmp(const TBmpVariant& S) {
  // The 12-byte core header uses 16-bit width and height and 3-byte palette entries.
  const bool core = S.HeaderSize == 12;
  std::vector<uint32_t> palette;
  if (S.Depth <= 8) {
    // The picture's distinct colours in order of first appearance (91 for 8 bits).
    for (int y = 0; y < PH; ++y)
      for (int x = 0; x < PW; ++x) {
        const uint32_t c = Colour(S.Depth, x, y);
        if (std::find(palette.begin(), palette.end(), c) == palette.end()) palette.push_back(c);
      }
    // A full palette is padded with black entries to 2^Depth, for example 256 entries for the
    // 8-bit core header.
    if (S.PaletteUsed == 0) palette.resize(size_t{1} << S.Depth, 0);
  }
  const size_t entry = core ? 3 : 4;
  // Only a 40-byte header needs room for three masks after it. The larger headers hold the masks
  // inside themselves.
  const size_t masks = S.Fields && S.HeaderSize == 40 ? 12 : 0;
  // Pixels start after the 14-byte file header, the info header, any masks and the palette. A
  // plain 24-bit file gives 14 + 40 = 54.
  const size_t offset = 14 + S.HeaderSize + masks + palette.size() * entry;
  // Rows are padded to whole 32-bit words. 24 bits: 13 * 24 = 312 bits, rounded up to 352 bits,
  // which is 44 bytes. 4 bits: 52 bits, padded to 8 bytes.
  const size_t stride = (static_cast<size_t>(PW) * S.Depth + 31) / 32 * 4;
  Bytes b(offset + stride * PH, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<uint32_t>(b.size()));
  Put32(b, 10, static_cast<uint32_t>(offset));
  Put32(b, 14, static_cast<uint32_t>(S.HeaderSize));
  if (core) {
    Put16(b, 18, PW);
    Put16(b, 20, PH);
    Put16(b, 22, 1);
    Put16(b, 24, static_cast<uint32_t>(S.Depth));
  } else {
    Put32(b, 18, PW);
    // A negative height marks top-down row order. The core header has no sign, so the core
    // variants are bottom-up.
    Put32(b, 22, static_cast<uint32_t>(S.TopDown ? -PH : PH));
    Put16(b, 26, 1);
    Put16(b, 28, static_cast<uint32_t>(S.Depth));
    // Compression 3 is BI_BITFIELDS and 0 is BI_RGB.
    Put32(b, 30, S.Fields ? 3 : 0);
    // biClrUsed is written only for palette depths, and 0 there means a full palette.
    Put32(b, 46, static_cast<uint32_t>(S.Depth <= 8 ? S.PaletteUsed : 0));
  }
  // 16 bits: 5-6-5 with bit fields, 5-5-5 without; 32 bits with fields: an unusual order.
  const uint32_t r16 = S.Fields ? 0xF800 : 0x7C00, g16 = S.Fields ? 0x07E0 : 0x03E0, b16 = 0x001F;
  const uint32_t r32 = 0x000000FF, g32 = 0x0000FF00, b32 = 0x00FF0000;
  if (S.Fields) {
    // The masks sit at byte 54 in both layouts: directly after a 40-byte header, or in the mask
    // slots of a V4 or V5 header.
    const size_t at = S.HeaderSize == 40 ? 54 : 14 + 40;
    Put32(b, at, S.Depth == 16 ? r16 : r32);
    Put32(b, at + 4, S.Depth == 16 ? g16 : g32);
    Put32(b, at + 8, S.Depth == 16 ? b16 : b32);
  }
  // Entries are stored blue, green, red. In 4-byte entries the fourth byte stays zero from the
  // initial fill.
  for (size_t i = 0; i < palette.size(); ++i) {
    const size_t at = 14 + S.HeaderSize + masks + i * entry;
    b[at] = static_cast<uint8_t>(palette[i]);
    b[at + 1] = static_cast<uint8_t>(palette[i] >> 8);
    b[at + 2] = static_cast<uint8_t>(palette[i] >> 16);
  }
  // Scales an 8-bit channel to the width of a mask and shifts it into place, rounding to nearest.
  // For V = 255 and Mask 0xF800: shift 11, max 31, (7905 + 127) / 255 = 31, giving 0xF800. For an
  // 8-bit mask the value comes back unchanged.
  auto field = [](uint32_t V, uint32_t Mask) {  // 8-bit value into a mask's field
    int shift = 0;
    while (!((Mask >> shift) & 1)) ++shift;
    const uint32_t max = Mask >> shift;
    return ((V * max + 127) / 255) << shift;
  };
  for (int y = 0; y < PH; ++y) {
    // Bottom-up files store picture row y at file row PH - 1 - y, so picture row 0 is written
    // last.
    uint8_t* row = &b[offset + stride * static_cast<size_t>(S.TopDown ? y : PH - 1 - y)];
    for (int x = 0; x < PW; ++x) {
      const uint32_t c = Colour(S.Depth, x, y);
      const uint32_t R = c >> 16, G = (c >> 8) & 255, B = c & 255;
      if (S.Depth <= 8) {
        const uint32_t i =
            static_cast<uint32_t>(std::find(palette.begin(), palette.end(), c) - palette.begin());
        if (S.Depth == 8) row[x] = static_cast<uint8_t>(i);
        // The even pixel goes in the high nibble. The |= relies on the buffer starting zeroed.
        if (S.Depth == 4) row[x / 2] |= static_cast<uint8_t>(i << (x % 2 ? 0 : 4));
        // The leftmost pixel takes the most significant bit of each byte.
        if (S.Depth == 1) row[x / 8] |= static_cast<uint8_t>(i << (7 - x % 8));
      } else if (S.Depth == 16) {
        const uint32_t v = field(R, r16) | field(G, g16) | field(B, b16);
        row[2 * x] = static_cast<uint8_t>(v);
        row[2 * x + 1] = static_cast<uint8_t>(v >> 8);
      } else if (S.Depth == 24) {
        row[3 * x] = static_cast<uint8_t>(B);
        row[3 * x + 1] = static_cast<uint8_t>(G);
        row[3 * x + 2] = static_cast<uint8_t>(R);
      } else {
        // With masks, red lands in the lowest byte. Without them, the colour is written with a
        // non-zero fourth byte, and the reader must replace it, since the test expects 0xFF there.
        const uint32_t v =
            S.Fields ? (field(R, r32) | field(G, g32) | field(B, b32)) : (c | 0x5A000000u);
        for (int k = 0; k < 4; ++k) row[4 * x + k] = static_cast<uint8_t>(v >> (8 * k));
      }
    }
  }
  return b;
}

// The indices matter to the tests below: Variants[4] is the 8-bit file with its 91-entry palette
// and Variants[8] the plain bottom-up 24-bit file.
const TBmpVariant Variants[] = {
    {"1-bit", 1, 40, false, false, 0},
    {"1-bit core header", 1, 12, false, false, 0},
    {"4-bit, short palette", 4, 40, false, false, 8},
    {"4-bit, top-down", 4, 40, true, false, 0},
    {"8-bit, 91-entry palette", 8, 40, false, false, 91},
    {"8-bit core header", 8, 12, false, false, 0},
    {"16-bit 5-5-5", 16, 40, false, false, 0},
    {"16-bit 5-6-5 bit fields", 16, 40, true, true, 0},
    {"24-bit", 24, 40, false, false, 0},
    {"24-bit top-down", 24, 40, true, false, 0},
    {"24-bit V5 header", 24, 124, false, false, 0},
    {"32-bit", 32, 40, false, false, 0},
    {"32-bit bit fields in a V4 header", 32, 108, true, true, 0},
    {"32-bit bit fields after the header", 32, 40, false, true, 0},
};

TEST(LoadFromStream, ReadsEveryVariant) {
  for (const TBmpVariant& s : Variants) {
    const Bytes bmp = MakeBmp(s);
    TOrbDIB32 d;
    int changes = 0;
    d.OnChange = [&](TThreadPersistent*) { ++changes; };
    ASSERT_NO_THROW(d.LoadFromStream(std::span<const uint8_t>(bmp))) << s.Name;
    // A successful load must fire OnChange exactly once, not once per row or per step.
    EXPECT_EQ(changes, 1) << s.Name;
    ASSERT_EQ(d.Width(), PW) << s.Name;
    ASSERT_EQ(d.Height(), PH) << s.Name;
    // Every loaded pixel must carry 0xFF in its top byte, whatever the file held there.
    for (int y = 0; y < PH; ++y)
      for (int x = 0; x < PW; ++x)
        ASSERT_EQ(d.ScanLine(y)[x], 0xFF000000u | Colour(s.Depth, x, y))
            << s.Name << " at " << x << ", " << y;
  }
}

TEST(LoadFromStream, ReadsFromAStreamPosition) {
  const Bytes bmp = MakeBmp(Variants[8]);
  std::stringstream in(std::string("junk") + std::string(bmp.begin(), bmp.end()));
  // The reader must start at the stream's current position and not at its beginning, so the four
  // junk bytes are skipped here.
  in.seekg(4);
  TOrbDIB32 d;
  d.LoadFromStream(in);
  // Pixel (12, 6) is the last one of the bottom row, which a bottom-up file stores first. This
  // checks both the row order and the skipping of the padding bytes.
  EXPECT_EQ(d.ScanLine(6)[12], 0xFF000000u | Colour(24, 12, 6));
}

// Corrupt and truncated files: a clear error naming the problem, and the image as it was.
TEST(LoadFromStream, RefusesBrokenFilesAndKeepsTheImage) {
  const Bytes good24 = MakeBmp(Variants[8]);
  const Bytes good8 = MakeBmp(Variants[4]);
  struct Case {
    const char* Name;
    Bytes Data;
    const char* Message;
  };
  // Returns a copy of B with one field overwritten. Width 2 writes 16-bit fields such as planes
  // and bit count. The offsets used are 10 pixel offset, 14 header size, 18 width, 22 height, 26
  // planes, 28 bit count, 30 compression and 46 palette count.
  auto with = [](Bytes B, size_t At, uint32_t V, int Width = 4) {
    if (Width == 4)
      Put32(B, At, V);
    else
      Put16(B, At, V);
    return B;
  };
  // Returns the first N bytes of B, to imitate a file that stops early.
  auto cut = [](Bytes B, size_t N) {
    B.resize(N);
    return B;
  };
  // Each case pairs broken data with a fragment its error message must contain. For "palette cut",
  // the palette of good8 ends at 54 + 91 * 4 = 418, and the file stops 2 bytes short of that.
  // 0x80000000 is the most negative 32-bit height, whose negation does not fit an int.
  const Case cases[] = {
      {"empty", Bytes{}, "not a BMP file"},
      {"PNG signature", Bytes{0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 0, 0, 0,
                              0,    0,   0,   0,   0,  0,  0,  0,  0, 0, 0, 0, 0, 0},
       "not a BMP file"},
      {"file header only", cut(good24, 14), "too short"},
      {"info header cut", cut(good24, 40), "too short for its info header"},
      {"pixel rows cut", cut(good24, good24.size() - 1), "truncated pixel data"},
      {"palette cut", cut(good8, 54 + 91 * 4 - 2), "colour table"},
      {"odd header size", with(good24, 14, 41), "info header size"},
      {"zero width", with(good24, 18, 0), "corrupt header"},
      {"negative width", with(good24, 18, static_cast<uint32_t>(-13)), "corrupt header"},
      {"zero height", with(good24, 22, 0), "corrupt header"},
      {"huge width", with(good24, 18, 100000), "too large"},
      {"huge height, top-down", with(good24, 22, static_cast<uint32_t>(-20000)), "too large"},
      {"most negative height", with(good24, 22, 0x80000000u), "too large"},
      {"two planes", with(good24, 26, 2, 2), "plane"},
      {"bit count 7", with(good24, 28, 7, 2), "bit count 7"},
      {"RLE8", with(good8, 30, 1), "run-length"},
      {"JPEG inside", with(good24, 30, 4), "compression 4"},
      {"palette larger than the depth", with(good8, 46, 257), "palette entries"},
      {"pixel offset past the end", with(good24, 10, 0x7FFFFFFF), "pixel data offset"},
      {"pixel offset leaves too little",
       with(good24, 10, static_cast<uint32_t>(good24.size() - 10)), "truncated"},
      {"24-bit with bit fields", with(good24, 30, 3), "bit fields"},
  };
  for (const Case& k : cases) {
    TOrbDIB32 d;
    // A 2 x 2 image with known pixels, so that any change made by a failed load shows.
    d.SetSize(2, 2);
    d.FillBlock(0, 0, 2, 2, 0xFF445566u);
    int changes = 0;
    d.OnChange = [&](TThreadPersistent*) { ++changes; };
    try {
      d.LoadFromStream(std::span<const uint8_t>(k.Data));
      ADD_FAILURE() << k.Name << ": no error";
    } catch (const EOrbImageError& e) {
      EXPECT_NE(std::string(e.what()).find(k.Message), std::string::npos)
          << k.Name << ": " << e.what();
      // Every message must begin with "BMP: ".
      EXPECT_EQ(std::string(e.what()).rfind("BMP: ", 0), 0u) << e.what();
    }
    // A refused file must neither notify nor change the size or the pixels.
    EXPECT_EQ(changes, 0) << k.Name;
    EXPECT_EQ(d.Width(), 2);
    EXPECT_EQ(d.Bits()[3], 0xFF445566u) << k.Name;
  }
}

TEST(SaveToBMP, RoundTripsThroughTheReader) {
  // These widths cover each row padding of 0 to 3 bytes, with 24-bit rows of 3, 6, 9, 12, 15 and
  // 111 bytes.
  for (int w : {1, 2, 3, 4, 5, 37}) {
    TOrbDIB32 d;
    d.SetSize(w, 3);
    for (int i = 0; i < w * 3; ++i)
      d.Bits()[i] = 0x00010203u * static_cast<uint32_t>(i + 1) + 0x00400000u;
    std::stringstream s;
    d.SaveToBMPStream(s);
    // The writer must produce a 54-byte header with 24-bit rows padded to 4 bytes. For w = 5: 15
    // bytes per row become 16, so 54 + 48 = 102.
    EXPECT_EQ(s.str().size(), 54 + static_cast<size_t>((w * 3 + 3) / 4 * 4) * 3);
    TOrbDIB32 back;
    back.LoadFromStream(s);
    ASSERT_EQ(back.Width(), w);
    for (int i = 0; i < w * 3; ++i)
      ASSERT_EQ(back.Bits()[i], d.Bits()[i] | 0xFF000000u) << w << " " << i;
  }
  TOrbDIB32 empty;
  std::stringstream s;
  // Saving an image with no pixels must throw rather than write a file.
  EXPECT_THROW(empty.SaveToBMPStream(s), EOrbImageError);
}

// A JPEG of Image made with libjpeg's encoder.
Bytes EncodeJpeg(const TOrbDIB32& Image, int Quality, bool Progressive = false) {
  // The error manager is libjpeg's default, so an encoder error here ends the test process instead
  // of throwing.
  jpeg_compress_struct info;
  jpeg_error_mgr err;
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the output buffer and sets out and size when compression finishes, which is
  // why the buffer is released with std::free below.
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(Image.Width());
  info.image_height = static_cast<JDIMENSION>(Image.Height());
  info.input_components = 4;
  // JCS_EXT_BGRX reads 4-byte pixels as blue, green, red and an ignored byte. That is the memory
  // order of 0xXXRRGGBB pixels on a little-endian machine.
  info.in_color_space = JCS_EXT_BGRX;
  // jpeg_set_defaults must come after in_color_space is set, because it bases the defaults on it.
  jpeg_set_defaults(&info);
  // TRUE limits quantisation values to the baseline range, so the non-progressive output has an
  // SOF0 frame header.
  jpeg_set_quality(&info, Quality, TRUE);
  if (Progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // libjpeg takes rows as writable but only reads them.
    JSAMPROW row = const_cast<JSAMPROW>(
        reinterpret_cast<const JSAMPLE*>(Image.ScanLine(static_cast<int>(info.next_scanline))));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // The bytes are copied out before the libjpeg buffer is freed.
  Bytes b(out, out + size);
  std::free(out);
  return b;
}

// A smooth picture that survives JPEG closely: three gradients.
void Smooth(TOrbDIB32& D, int W, int H) {
  // The top byte stays zero. For W = 120, x = 60 gives red 60 * 255 / 120 = 127.
  D.SetSize(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      D.ScanLine(y)[x] = static_cast<uint32_t>((x * 255 / W) << 16 | (y * 255 / H) << 8 |
                                               ((x + y) * 255 / (W + H)));
}

// Returns the largest difference in any of the low three bytes of corresponding pixels, ignoring
// the fourth byte. It expects B to be at least as large as A.
int MaxDifference(const TOrbDIB32& A, const TOrbDIB32& B) {
  int worst = 0;
  for (int i = 0; i < A.Width() * A.Height(); ++i)
    for (int k = 0; k < 24; k += 8)
      worst = std::max(worst, std::abs(static_cast<int>((A.Bits()[i] >> k) & 255) -
                                       static_cast<int>((B.Bits()[i] >> k) & 255)));
  return worst;
}

TEST(LoadJpegFromMemory, DecodesBaselineAndProgressive) {
  TOrbDIB32 picture;
  Smooth(picture, 120, 80);
  for (bool progressive : {false, true}) {
    const Bytes jpeg = EncodeJpeg(picture, 95, progressive);
    TOrbDIB32 d;
    int changes = 0;
    d.OnChange = [&](TThreadPersistent*) { ++changes; };
    d.LoadJpegFromMemory(jpeg);
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(d.Width(), 120);
    ASSERT_EQ(d.Height(), 80);
    // The decoded pixels carry 0xFF on top and the source pixels 0, and MaxDifference ignores that
    // byte.
    EXPECT_LE(MaxDifference(d, picture), 8) << "a quality-95 JPEG of a smooth picture stays close";
    for (int i = 0; i < 120 * 80; ++i)
      ASSERT_EQ(d.Bits()[i] >> 24, 0xFFu) << "loaded pixels carry 0xFF";
  }
}

TEST(LoadJpegFromMemory, RefusesBrokenDataAndKeepsTheImage) {
  TOrbDIB32 picture;
  Smooth(picture, 64, 48);
  const Bytes good = EncodeJpeg(picture, 90);
  // Half the bytes: the end-of-image marker and the later part of the scan are missing.
  Bytes truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  Bytes noSoi = good;
  // Breaks the 0xFFD8 start-of-image marker at the very first bytes.
  noSoi[1] = 0x00;
  // Garbage inside the entropy-coded data often decodes to garbage pixels without any sign of
  // it (the format has no checksum), so the corruption tried here is a broken Huffman table.
  Bytes badTable = good;
  // Finds the first DHT marker 0xFF 0xC4. Two length bytes and a class and id byte follow it, so
  // the 16 code counts start at offset 5. The loop bound keeps i + 20 inside the buffer.
  for (size_t i = 0; i + 21 < badTable.size(); ++i)
    if (badTable[i] == 0xFF && badTable[i + 1] == 0xC4) {
      // 16 counts of 255 each claim far more codes than the segment's length leaves room for.
      for (size_t k = 0; k < 16; ++k) badTable[i + 5 + k] = 0xFF;  // 16 code counts of 255 each
      break;
    }
  Bytes huge = good;  // claim 16000 x 16000 in the frame header
  // Finds the SOF0 marker. After it come two length bytes and one precision byte, then the height
  // and the width as big-endian 16-bit values at offsets 5 and 7.
  for (size_t i = 0; i + 8 < huge.size(); ++i)
    if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
      Put16(huge, i + 5, 0);
      huge[i + 5] = 0x3E, huge[i + 6] = 0x80, huge[i + 7] = 0x3E, huge[i + 8] = 0x80;
      break;
    }
  const std::pair<const char*, Bytes> cases[] = {{"empty", Bytes{}},
                                                 {"three bytes", Bytes{0xFF, 0xD8, 0xFF}},
                                                 {"half the file", truncated},
                                                 {"no start marker", noSoi},
                                                 {"broken Huffman table", badTable},
                                                 {"too large for its size", huge}};
  // Each broken input must throw, leave the 2 x 2 image as it was, and give a message that begins
  // with "JPEG: ".
  for (const auto& [name, data] : cases) {
    TOrbDIB32 d;
    d.SetSize(2, 2);
    d.FillBlock(0, 0, 2, 2, 0xFF445566u);
    try {
      d.LoadJpegFromMemory(data);
      ADD_FAILURE() << name << ": no error";
    } catch (const EOrbImageError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("JPEG: ", 0), 0u) << e.what();
      // More than 8 characters means some text follows the "JPEG: " prefix.
      EXPECT_GT(std::string(e.what()).size(), 8u) << name;
    }
    EXPECT_EQ(d.Width(), 2) << name;
    EXPECT_EQ(d.Bits()[0], 0xFF445566u) << name;
  }
}

class FileTest : public ::testing::Test {
 protected:
  // Stores B in the test's temporary directory under Name and returns the path that Dir.Write
  // gives back.
  std::string Write(const std::string& Name, const Bytes& B) { return Dir.Write(Name, B); }
  TTempDir Dir{"tav_dib"};
};

TEST_F(FileTest, LoadFromFileChoosesTheReaderByExtension) {
  TOrbDIB32 picture;
  Smooth(picture, 30, 20);
  // Upper-case extensions, .BMP and .JPEG, must still pick the right reader.
  const std::string bmp = Write("a.BMP", MakeBmp(Variants[8]));
  const std::string jpg = Write("b.JPEG", EncodeJpeg(picture, 90));
  // The reader is chosen by extension and not by content, so this BMP goes to the JPEG reader.
  const std::string wrong = Write("c.jpg", MakeBmp(Variants[8]));  // a BMP named .jpg
  const std::string unknown = Write("d.gif", MakeBmp(Variants[8]));
  TOrbDIB32 d;
  d.LoadFromFile(bmp);
  EXPECT_EQ(d.Width(), PW);
  d.LoadFromFile(jpg);
  EXPECT_EQ(d.Width(), 30);
  auto message = [&](const std::string& Path) {
    try {
      d.LoadFromFile(Path);
    } catch (const EOrbImageError& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  // The message must name the file in quotes and then carry the JPEG reader's own message.
  EXPECT_NE(message(wrong).find("c.jpg\": JPEG: "), std::string::npos) << message(wrong);
  EXPECT_NE(message(unknown).find("unknown picture type \".gif\""), std::string::npos);
  EXPECT_NE(message(Dir.File("missing.bmp")).find("cannot open"), std::string::npos);
  // The three failed loads after the JPEG load must leave its 30-pixel width.
  EXPECT_EQ(d.Width(), 30) << "failed loads leave the image";
}

TEST_F(FileTest, CapsuleFileNameRules) {
  const std::string a = Write("Skin.bmp", MakeBmp(Variants[8]));
  const std::string broken = Write("Broken.bmp", Bytes{'B', 'M', 0, 0});
  TOrbDIBCapsule capsule;
  // A new capsule starts with an empty image and an empty name.
  EXPECT_TRUE(capsule.Image().Empty());
  int loads = 0;
  capsule.Image().OnChange = [&](TThreadPersistent*) { ++loads; };
  // A name whose file is missing is dropped: FileName stays as it was and nothing loads.
  capsule.SetFileName(Dir.File("nowhere.bmp"));
  EXPECT_EQ(capsule.FileName(), "") << "a missing file is ignored";
  EXPECT_EQ(loads, 0);
  capsule.SetFileName(a);
  // Setting the name the image already came from does not load it again.
  capsule.SetFileName(a);
  EXPECT_EQ(loads, 1) << "the same name twice loads once";
  EXPECT_EQ(capsule.FileName(), a);
  EXPECT_EQ(capsule.Image().Width(), PW);
  // A missing file does not replace the stored name either.
  capsule.SetFileName(Dir.File("nowhere.bmp"));
  EXPECT_EQ(capsule.FileName(), a);
  // An existing file that fails to load still throws.
  EXPECT_THROW(capsule.SetFileName(broken), EOrbImageError);
  // Unlike a missing file, a broken one keeps its name, although its load failed.
  EXPECT_EQ(capsule.FileName(), broken) << "the name is stored before the load fails";
  EXPECT_EQ(capsule.Image().Width(), PW) << "and the image keeps its pixels";
  // An image never loaded copies nothing: drawing from it leaves the target as it was.
  TOrbDIBCapsule unloaded;
  TOrbDIB32 target;
  target.SetSize(4, 4);
  // Rect gives left, top, width and height. Both calls must be no-ops with an empty source.
  target.CopyBlock(Rect(0, 0, 4, 4), &unloaded.Image(), 0, 0);
  target.StretchBlock(Rect(0, 0, 3, 3), &unloaded.Image(), Rect(0, 0, 1, 4));
  // The target's pixels after SetSize are expected to be zero, so any write would show here.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(target.Bits()[i], 0u);
}

// The splash path: a JPEG decoded and fitted to 484 x 304 with the averaging scaler.
TEST(StretchDraw, FitsAPictureToTheSplashSize) {
  TOrbDIB32 picture;
  // 968 x 608 is exactly twice the splash size in each direction, so each splash pixel covers a
  // whole 2 x 2 block.
  Smooth(picture, 968, 608);
  TOrbDIB32 decoded, splash;
  decoded.LoadJpegFromMemory(EncodeJpeg(picture, 92));
  splash.SetSize(484, 304);
  // Loading the JPEG first makes the scaler's input carry JPEG loss, as it does in the splash
  // path.
  splash.StretchDraw(TRect{0, 0, 484, 304}, &decoded);
  // Halving: each splash pixel is near the average of its 2 x 2 source block.
  TOrbDIB32 half;
  half.SetSize(484, 304);
  for (int y = 0; y < 304; ++y)
    for (int x = 0; x < 484; ++x) {
      uint32_t out = 0;
      for (int k = 0; k < 24; k += 8) {
        int sum = 0;
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx)
            sum += (picture.ScanLine(2 * y + dy)[2 * x + dx] >> k) & 255;
        // The (sum + 2) / 4 rounds the average to nearest. For example, 10, 11, 11 and 12 give 48
        // / 4 = 12 after the rounding.
        out |= static_cast<uint32_t>((sum + 2) / 4) << k;
      }
      half.ScanLine(y)[x] = out;
    }
  // The tolerance of 8 covers both the JPEG loss and the scaler's rounding.
  EXPECT_LE(MaxDifference(splash, half), 8);
  // Exact on a flat picture, and an enlargement keeps the corners' colours.
  TOrbDIB32 flat, big;
  flat.SetSize(3, 2);
  flat.FillBlock(0, 0, 3, 2, 0xFF204060u);
  // Only the bottom-right source pixel is white, to check that the far corner of the enlargement
  // takes its colour.
  flat.ScanLine(1)[2] = 0xFFFFFFFFu;
  big.SetSize(12, 8);
  big.StretchDraw(TRect{0, 0, 12, 8}, &flat);
  EXPECT_EQ(big.ScanLine(0)[0], 0xFF204060u);
  EXPECT_EQ(big.ScanLine(7)[11], 0xFFFFFFFFu);
  // At a 4x scale, pixel (7, 3) lies over source column 1 and row 0, where the picture is flat.
  EXPECT_EQ(big.ScanLine(3)[7], 0xFF204060u);
  // Writes the fitted picture as a PNG under TAV_BIN_DIR so that it can be looked at.
  WritePng(std::string(TAV_BIN_DIR) + "/dib_splash_fit.png", splash);
}

}  // namespace
