/*
 * Tests for TByteReader, a cursor over a byte buffer, and its helpers: checked size arithmetic and
 * little-endian loads and stores. Reads go forward from Pos() and fail when they do not fit. After
 * the first failure Ok() stays false, Left() is 0, and every later read fails too.
 */
#include "ByteReader.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

TEST(ByteReader, ReadsLittleEndianNumbersInOrder) {
  // Eleven bytes split as 1 + 2 + 4 + 4: 01 for U8, 34 12 for 0x1234, 78 56 34 12 for 0x12345678,
  // and FE FF FF FF as the signed -2.
  const Bytes data = {0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF};
  TByteReader in(data);
  uint8_t b = 0;
  uint16_t w = 0;
  uint32_t l = 0;
  int32_t i = 0;
  EXPECT_TRUE(in.U8(b) && in.U16(w) && in.U32(l) && in.I32(i));
  EXPECT_EQ(b, 0x01);
  EXPECT_EQ(w, 0x1234);
  EXPECT_EQ(l, 0x12345678u);
  EXPECT_EQ(i, -2);
  EXPECT_EQ(in.Left(), 0u);
  EXPECT_TRUE(in.Ok());
}

// A read that does not fit reads nothing, zeroes its output, and every later read fails too: a
// parser that reads a whole header and tests Ok() once cannot use a value read past the end.
TEST(ByteReader, AReadPastTheEndFailsAndStaysFailed) {
  const Bytes data = {1, 2, 3};
  struct TCase {
    const char* What;
    bool (*Read)(TByteReader&);
  } cases[] = {
      {"U32",
       [](TByteReader& R) {
         uint32_t v = 7;
         // The result is true if the read succeeded or left its output other than 0, so false
         // proves both that it failed and that it zeroed the output.
         return R.U32(v) || v != 0;
       }},
      {"I32",
       [](TByteReader& R) {
         int32_t v = 7;
         return R.I32(v) || v != 0;
       }},
      {"Skip", [](TByteReader& R) { return R.Skip(4); }},
      {"Seek", [](TByteReader& R) { return R.Seek(4); }},
      {"Bytes",
       [](TByteReader& R) {
         std::span<const uint8_t> s;
         return R.Bytes(4, s) || !s.empty();
       }},
      {"Table",
       [](TByteReader& R) {
         std::span<const uint8_t> s;
         // Two rows of two bytes need 4 bytes, one more than the buffer's 3.
         return R.Table(2, 2, s);
       }},
      {"CString without its 0",
       [](TByteReader& R) {
         // No byte of {1, 2, 3} is 0, so the string never ends inside the buffer.
         std::string s;
         return R.CString(s);
       }},
  };
  for (const TCase& c : cases) {
    TByteReader in(data);
    EXPECT_FALSE(c.Read(in)) << c.What;
    EXPECT_FALSE(in.Ok()) << c.What;
    // Pos() stays at 0 even though Left() reports nothing more to read.
    EXPECT_EQ(in.Pos(), 0u) << c.What << ": the cursor must not move";
    EXPECT_EQ(in.Left(), 0u) << c.What;
    uint8_t b = 9;
    EXPECT_FALSE(in.U8(b)) << c.What << ": a failed reader reads no more";
    EXPECT_EQ(b, 0) << c.What;
  }
}

TEST(ByteReader, TableSizesAreCheckedForOverflow) {
  const Bytes data(16);
  TByteReader in(data);
  std::span<const uint8_t> s;
  // 2^63 * 2 wraps to 0 in size_t: a reader that multiplied unchecked would hand out 0 bytes
  // "fine".
  EXPECT_FALSE(in.Table(size_t(1) << (std::numeric_limits<size_t>::digits - 1), 2, s));
  EXPECT_FALSE(in.Ok());
  size_t r = 5;
  // On failure r keeps its 5; a product of zero fits even with the largest factor.
  EXPECT_FALSE(CheckedMul(std::numeric_limits<size_t>::max(), 2, r));
  EXPECT_FALSE(CheckedAdd(std::numeric_limits<size_t>::max(), 1, r));
  EXPECT_EQ(r, 5u);
  EXPECT_TRUE(CheckedMul(0, std::numeric_limits<size_t>::max(), r) && r == 0);

  TByteReader fits(data);
  // 4 x 4 is exactly the 16 bytes there.
  EXPECT_TRUE(fits.Table(4, 4, s));
  EXPECT_EQ(s.size(), 16u);
}

TEST(ByteReader, SeekToTheEndIsAllowedButNotPastIt) {
  const Bytes data = {1, 2, 3, 4};
  TByteReader in(data);
  EXPECT_TRUE(in.Seek(4));
  EXPECT_EQ(in.Left(), 0u);
  // Seek sets an absolute position and can move back: from 4 to 1, so the next byte read is
  // data[1], which is 2.
  EXPECT_TRUE(in.Seek(1));
  uint8_t b = 0;
  EXPECT_TRUE(in.U8(b));
  EXPECT_EQ(b, 2);
  EXPECT_FALSE(in.Seek(5));
}

TEST(ByteReader, CStringAndBytesHandOutTheDataInPlace) {
  const Bytes data = {'a', 'b', 0, 0, 'x', 'y', 'z'};
  TByteReader in(data);
  std::string name;
  EXPECT_TRUE(in.CString(name));
  EXPECT_EQ(name, "ab");
  EXPECT_TRUE(in.CString(name));
  EXPECT_EQ(name, "");
  std::span<const uint8_t> rest;
  EXPECT_TRUE(in.Bytes(3, rest));
  // After "ab" with its 0 (3 bytes) and the empty string (1 byte), the span points into the
  // caller's buffer at offset 4.
  EXPECT_EQ(rest.data(), data.data() + 4);
  EXPECT_EQ(in.Left(), 0u);
}

TEST(ByteReader, LinesEndAtCrLfOrCrLf) {
  const struct {
    std::string Text;
    std::vector<std::string> Lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\rc", {"a", "b", "c"}},
      {"\n\n", {"", ""}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"x\r", {"x"}},
  };
  for (const auto& c : cases) {
    // Built from a pointer and a length; the empty text yields no line at all, and a final \r adds
    // no empty line after "x".
    TByteReader in(reinterpret_cast<const uint8_t*>(c.Text.data()), c.Text.size());
    std::vector<std::string> lines;
    std::string line;
    while (in.Line(line)) lines.push_back(line);
    EXPECT_EQ(lines, c.Lines) << "text of " << c.Text.size() << " bytes";
  }
}

TEST(ByteReader, ANullBufferIsEmpty) {
  // A null pointer reads as an empty buffer whatever length comes with it.
  TByteReader in(nullptr, 100);
  EXPECT_EQ(in.Size(), 0u);
  uint8_t b = 0;
  EXPECT_FALSE(in.U8(b));
}

TEST(ByteReader, StoresAreTheInverseOfLoads) {
  uint8_t buffer[4];
  // The low byte goes first: D4 at buffer[0].
  StoreLE32(buffer, 0xA1B2C3D4u);
  EXPECT_EQ(buffer[0], 0xD4);
  EXPECT_EQ(LoadLE32(buffer), 0xA1B2C3D4u);
  StoreLE16(buffer, 0xBEEF);
  EXPECT_EQ(LoadLE16(buffer), 0xBEEF);
  std::vector<uint8_t> out = {9};
  AppendLE32(out, 0x01020304u);
  EXPECT_EQ(out, (std::vector<uint8_t>{9, 4, 3, 2, 1}));
}

}  // namespace
