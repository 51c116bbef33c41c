#include "TovaEncoding.h"
#include "TovaText.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Paras = std::vector<std::string>;

Paras ParagraphsOf(const TTovaText& t) {
  Paras out;
  for (int i = 0; i < t.ParagraphCount(); ++i)
    out.emplace_back(reinterpret_cast<const char*>(t.Paragraphs(i).Text()),
                     static_cast<size_t>(t.Paragraphs(i).Length() - 1));
  return out;
}

std::string Bytes(const char* s, size_t n) { return std::string(s, n); }
#define B(lit) Bytes(lit, sizeof(lit) - 1)

// The same short book in each encoding: "한글 책", an empty line, "abc".
const std::string kCp949 = B("\xC7\xD1\xB1\xDB \xC3\xA5\r\n\r\nabc");
const std::string kUtf8 = B("\xED\x95\x9C\xEA\xB8\x80 \xEC\xB1\x85\r\n\r\nabc");
const Paras kBook = {B("\xC7\xD1\xB1\xDB \xC3\xA5"), "", "abc"};

std::string Utf16(const std::u16string& s, bool bigEndian, bool bom) {
  std::string out;
  auto put = [&](char16_t u) {
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  };
  if (bom) put(0xFEFF);
  for (char16_t u : s) put(u);
  return out;
}
const std::u16string kBook16 = u"\uD55C\uAE00 \uCC45\r\n\r\nabc";

struct EncodingCase {
  const char* name;
  std::string file;
  TTextEncoding encoding;
  Paras expected;
  int64_t unmappable;
};

std::vector<EncodingCase> EncodingCases() {
  // ASCII for the first kilobytes, then pairs that read as valid two-byte UTF-8 (C7 A1 is 퐈 in
  // CP949 and U+01E1 in UTF-8), and only then a CP949 pair that is not UTF-8 at all.
  const std::string asciiPrefix(4000, 'x');
  const std::string ambiguous = asciiPrefix + "\n" + B("\xC7\xA1\xC7\xA1\n\xB0\xA1");
  std::mt19937 rng(5);
  std::string binary(3000, '\0');
  for (char& c : binary) c = static_cast<char>(rng());
  return {
      {"CP949", kCp949, TTextEncoding::CP949, kBook, 0},
      {"UTF-8 without mark", kUtf8, TTextEncoding::UTF8, kBook, 0},
      {"UTF-8 with mark", B("\xEF\xBB\xBF") + kUtf8, TTextEncoding::UTF8, kBook, 0},
      {"UTF-16 LE with mark", Utf16(kBook16, false, true), TTextEncoding::UTF16LE, kBook, 0},
      {"UTF-16 BE with mark", Utf16(kBook16, true, true), TTextEncoding::UTF16BE, kBook, 0},
      {"UTF-16 LE without mark", Utf16(kBook16, false, false), TTextEncoding::UTF16LE, kBook, 0},
      {"UTF-16 BE without mark", Utf16(kBook16, true, false), TTextEncoding::UTF16BE, kBook, 0},
      {"UTF-8 with characters outside CP949",  // Thai ko kai, an emoji
       B("\xEA\xB0\x80 \xE0\xB8\x81 \xF0\x9F\x98\x80 \xEA\xB0\x80"), TTextEncoding::UTF8,
       {B("\xB0\xA1 ? ? \xB0\xA1")}, 2},
      {"UTF-16 with a surrogate pair and a lone surrogate", Utf16(u"a\U0001F600b\xDC00" u"c", false, true),
       TTextEncoding::UTF16LE, {"a?b?c"}, 2},
      {"UTF-16 with an odd last byte", Utf16(u"ab", false, true) + "x", TTextEncoding::UTF16LE, {"ab?"}, 1},
      {"UTF-8 mark decides: bad bytes become stand-ins", B("\xEF\xBB\xBF" "a\xB0\xA1" "b"), TTextEncoding::UTF8,
       {"a??b"}, 2},
      {"CP949 that reads as UTF-8 for its first kilobytes", ambiguous, TTextEncoding::CP949,
       {asciiPrefix, B("\xC7\xA1\xC7\xA1"), B("\xB0\xA1")}, 0},
      {"overlong and surrogate forms are not UTF-8", B("\xC0\xAF\n\xED\xA0\x80"), TTextEncoding::CP949,
       {B("\xC0\xAF"), B("\xED\xA0?")}, 0},  // as CP949 the last byte is a lone lead byte
      {"plain ASCII counts as CP949", "abc\r\ndef", TTextEncoding::CP949, {"abc", "def"}, 0},
      {"empty", "", TTextEncoding::CP949, {}, 0},
      {"binary", binary, TTextEncoding::CP949, {}, 0},
  };
}

TEST(TovaEncoding, LoadsTheTableOfFiles) {
  for (const EncodingCase& c : EncodingCases()) {
    SCOPED_TRACE(c.name);
    TTovaText t;
    EXPECT_EQ(t.LoadFromMemory(c.file.data(), c.file.size()), static_cast<int64_t>(c.file.size()));
    EXPECT_EQ(EncodingName(t.Encoding()), std::string(EncodingName(c.encoding)));
    EXPECT_EQ(ParagraphsOf(t), c.expected);
    EXPECT_EQ(t.UnmappableCount(), c.unmappable);
  }
}

TEST(TovaEncoding, KnownCodePoints) {
  struct Case {
    uint32_t cp;
    int n;
    uint8_t b0, b1;
  } cases[] = {
      {'A', 1, 'A', 0}, {0xAC00, 2, 0xB0, 0xA1}, {0xD55C, 2, 0xC7, 0xD1},
      {0xD4D0, 2, 0xC7, 0xB7},   // 퓐: a syllable from the extended area
      {0x0E01, 0, 0, 0},         // Thai: not in CP949
      {0xD800, 0, 0, 0},         // a surrogate is no character
      {0x1F600, 0, 0, 0},        // beyond the BMP
  };
  for (const Case& c : cases) {
    uint8_t out[2] = {0, 0};
    EXPECT_EQ(EncodeCp949(c.cp, out), c.n) << std::hex << c.cp;
    if (c.n >= 1) {
      EXPECT_EQ(out[0], c.b0);
    }
    if (c.n == 2) {
      EXPECT_EQ(out[1], c.b1);
    }
  }
}

// A long book of known characters in both encodings, so that sequences and CR LF pairs fall across
// the loader's 256 KiB pieces; the whole-file decision is tested with a bad byte near the end.
struct TwinBooks {
  std::string cp949, utf8;
};

TwinBooks MakeTwins(size_t minBytes, uint32_t seed) {
  struct Ch {
    const char* cp;
    const char* u8;
  } chars[] = {{"\xB0\xA1", "\xEA\xB0\x80"}, {"\xB3\xAA", "\xEB\x82\x98"}, {"\xB4\xD9", "\xEB\x8B\xA4"},
               {"\xC7\xD1", "\xED\x95\x9C"}, {"\xB1\xDB", "\xEA\xB8\x80"}, {"\xC7\xB7", "\xED\x93\x90"},
               {" ", " "},                   {"a", "a"},                   {".", "."}};
  std::mt19937 rng(seed);
  TwinBooks t;
  int column = 0;
  while (t.utf8.size() < minBytes) {
    const Ch& c = chars[rng() % 9];
    t.cp949 += c.cp;
    t.utf8 += c.u8;
    column += static_cast<int>(std::char_traits<char>::length(c.cp));
    if (column >= 60 + static_cast<int>(rng() % 10)) {
      const char* end = rng() % 7 == 0 ? "\r\n\r\n" : "\r\n";
      t.cp949 += end;
      t.utf8 += end;
      column = 0;
    }
  }
  return t;
}

TEST(TovaEncoding, LongUtf8BookEqualsItsCp949Twin) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    const TwinBooks twins = MakeTwins(900000 + seed * 1237, seed);
    TTovaText a, b;
    a.LoadFromMemory(twins.cp949.data(), twins.cp949.size());
    b.LoadFromMemory(twins.utf8.data(), twins.utf8.size());
    EXPECT_EQ(a.Encoding(), TTextEncoding::CP949);
    EXPECT_EQ(b.Encoding(), TTextEncoding::UTF8);
    ASSERT_GT(a.ParagraphCount(), 1000);
    EXPECT_EQ(ParagraphsOf(b), ParagraphsOf(a)) << "seed " << seed;

    // One byte that is not UTF-8, 700 KB in: the whole book is CP949 after all, and is loaded from
    // its untouched bytes.
    std::string spoiled = twins.utf8;
    spoiled[700000] = static_cast<char>(0xFF);
    TTovaText c, d;
    c.LoadFromMemory(spoiled.data(), spoiled.size());
    EXPECT_EQ(c.Encoding(), TTextEncoding::CP949);
    std::string raw = spoiled;  // what a CP949 load of these bytes gives, from a fresh copy
    d.LoadFromMemory(raw.data(), raw.size());
    EXPECT_EQ(ParagraphsOf(c), ParagraphsOf(d));
    EXPECT_NE(ParagraphsOf(c), ParagraphsOf(b));
  }
}

TEST(TovaEncoding, FileSizeIsTheSizeOnDisk) {
  const fs::path dir = fs::temp_directory_path() / ("tav_encoding_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string path = (dir / "utf16.txt").string();
  const std::string file = Utf16(kBook16, false, true);
  std::ofstream(path, std::ios::binary).write(file.data(), static_cast<std::streamsize>(file.size()));
  TTovaText t;
  EXPECT_EQ(t.LoadFromFile(path), static_cast<int64_t>(file.size()));
  EXPECT_EQ(ParagraphsOf(t), kBook);
  fs::remove_all(dir);
}

}  // namespace
