#include "FifoWriter.h"
#include "ParagraphTexts.h"
#include "TempDir.h"
#include "TovaBookLoader.h"
#include "TovaEncoding.h"
#include "TovaText.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Paras = std::vector<std::string>;

std::string Bytes(const char* s, size_t n) {
  return std::string(s, n);
}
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
       B("\xEA\xB0\x80 \xE0\xB8\x81 \xF0\x9F\x98\x80 \xEA\xB0\x80"),
       TTextEncoding::UTF8,
       {B("\xB0\xA1 ? ? \xB0\xA1")},
       2},
      {"UTF-16 with a surrogate pair and a lone surrogate",
       Utf16(u"a\U0001F600b\xDC00"
             u"c",
             false, true),
       TTextEncoding::UTF16LE,
       {"a?b?c"},
       2},
      {"UTF-16 with an odd last byte",
       Utf16(u"ab", false, true) + "x",
       TTextEncoding::UTF16LE,
       {"ab?"},
       1},
      {"UTF-8 mark decides: bad bytes become stand-ins",
       B("\xEF\xBB\xBF"
         "a\xB0\xA1"
         "b"),
       TTextEncoding::UTF8,
       {"a??b"},
       2},
      {"CP949 that reads as UTF-8 for its first kilobytes",
       ambiguous,
       TTextEncoding::CP949,
       {asciiPrefix, B("\xC7\xA1\xC7\xA1"), B("\xB0\xA1")},
       0},
      {"overlong and surrogate forms are not UTF-8",
       B("\xC0\xAF\n\xED\xA0\x80"),
       TTextEncoding::CP949,
       {B("\xC0\xAF"), B("\xED\xA0?")},
       0},  // as CP949 the last byte is a lone lead byte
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

TEST(TovaEncoding, ShortJunkWithZerosAtOneParityIsNotUtf16) {
  // 76 bytes with 4 bells and 5 zero bytes, all zeros at odd offsets, once made two paragraphs of
  // UTF-16; short real texts with the same zero pattern must stay UTF-16.
  std::mt19937 rng(11);
  std::string junk(76, '\0');
  for (char& c : junk) c = static_cast<char>(0x80 + rng() % 0x80);
  for (size_t at : {1, 15, 31, 47, 63}) junk[at] = '\0';
  for (size_t at : {6, 20, 40, 60}) junk[at] = '\a';
  std::string numbers;  // a table of 16-bit numbers below 256
  for (int k = 0; k < 40; ++k) numbers += {static_cast<char>(k * 5), '\0'};
  struct Case {
    const char* name;
    std::string file;
    bool utf16;
    TTextEncoding order;
  };
  const std::vector<Case> cases = {
      {"junk, zeros at odd offsets", junk, false, {}},
      {"junk, zeros at even offsets", junk.substr(1) + "x", false, {}},
      {"a table of small numbers", numbers, false, {}},
      {"English line", Utf16(u"Hello, world\r\n", false, false), true, TTextEncoding::UTF16LE},
      {"Korean words",
       Utf16(u"\uC548\uB155 \uD558\uC138\uC694 \uC5EC\uB7EC\uBD84\r\n", true, false), true,
       TTextEncoding::UTF16BE},
      {"a tab and a title", Utf16(u"\uC81C1\uC7A5\t\uC2DC\uC791 (1)\n", false, false), true,
       TTextEncoding::UTF16LE},
      {"an emoji among words",
       Utf16(u"\uC88B\uC544\uC694 \U0001F338 \uC88B\uC544\r\n", true, false), true,
       TTextEncoding::UTF16BE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTextEncoding order = TTextEncoding::CP949;
    const bool utf16 =
        LooksLikeUtf16(reinterpret_cast<const uint8_t*>(c.file.data()), c.file.size(), order);
    EXPECT_EQ(utf16, c.utf16);
    TTovaText t;
    t.LoadFromMemory(c.file.data(), c.file.size());
    if (c.utf16) {
      EXPECT_EQ(order, c.order);
      EXPECT_EQ(t.Encoding(), c.order);
      EXPECT_GE(t.ParagraphCount(), 1);
    } else {
      EXPECT_EQ(t.ParagraphCount(), 0) << "not text";
    }
  }
}

TEST(TovaEncoding, KnownCodePoints) {
  struct Case {
    uint32_t cp;
    int n;
    uint8_t b0, b1;
  } cases[] = {
      {'A', 1, 'A', 0},        {0xAC00, 2, 0xB0, 0xA1},
      {0xD55C, 2, 0xC7, 0xD1}, {0xD4D0, 2, 0xC7, 0xB7},  // 퓐: a syllable from the extended area
      {0x0E01, 0, 0, 0},                                 // Thai: not in CP949
      {0xD800, 0, 0, 0},                                 // a surrogate is no character
      {0x1F600, 0, 0, 0},                                // beyond the BMP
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
  } chars[] = {{"\xB0\xA1", "\xEA\xB0\x80"},
               {"\xB3\xAA", "\xEB\x82\x98"},
               {"\xB4\xD9", "\xEB\x8B\xA4"},
               {"\xC7\xD1", "\xED\x95\x9C"},
               {"\xB1\xDB", "\xEA\xB8\x80"},
               {"\xC7\xB7", "\xED\x93\x90"},
               {" ", " "},
               {"a", "a"},
               {".", "."}};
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

    // Bytes that are not UTF-8 from 700 KB in, more than a UTF-8 book has: the whole book is CP949
    // after all, and is loaded from its untouched bytes.
    std::string spoiled = twins.utf8;
    for (size_t at = 700000; at < spoiled.size(); at += 3000) spoiled[at] = static_cast<char>(0xFF);
    TTovaText c, d;
    c.LoadFromMemory(spoiled.data(), spoiled.size());
    EXPECT_EQ(c.Encoding(), TTextEncoding::CP949);
    std::string raw = spoiled;  // what a CP949 load of these bytes gives, from a fresh copy
    d.LoadFromMemory(raw.data(), raw.size());
    EXPECT_EQ(ParagraphsOf(c), ParagraphsOf(d));
    EXPECT_NE(ParagraphsOf(c), ParagraphsOf(b));
  }
}

// A plain, character-by-character conversion to hold the fast one against: strict decoding by the
// letter of the UTF-8 rules, and one iconv call per character.
struct Reference {
  bool valid = true;  // strict: the whole text is well-formed UTF-8
  bool multiByte = false;
  std::string out;  // lenient output: each bad sequence becomes '?'
  size_t unmappable = 0;
  size_t bad = 0;
};

// Bytes of the bad sequence at s[i]: a lead and the continuations that still fit it (the
// well-formed byte ranges of the Unicode standard), or the one byte.
size_t BadLength(const std::string& s, size_t i) {
  const auto at = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t b = at(i);
  size_t need = b >= 0xC2 && b <= 0xDF   ? 1
                : b >= 0xE0 && b <= 0xEF ? 2
                : b >= 0xF0 && b <= 0xF4 ? 3
                                         : 0;
  size_t n = 1;
  for (size_t k = 1; k <= need && i + k < s.size(); ++k) {
    const uint8_t c = at(i + k);
    uint8_t lo = 0x80, hi = 0xBF;
    if (k == 1) {
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    }
    if (c < lo || c > hi) break;
    n = k + 1;
  }
  return n;
}

// Length of the valid sequence at s[i] and its code point, or 0.
size_t DecodeOne(const std::string& s, size_t i, uint32_t& cp) {
  const auto at = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t b = at(i);
  if (b < 0x80) {
    cp = b;
    return 1;
  }
  size_t n;
  uint32_t min;
  if (b >= 0xC0 && b < 0xE0)
    n = 2, cp = b & 0x1F, min = 0x80;
  else if (b >= 0xE0 && b < 0xF0)
    n = 3, cp = b & 0x0F, min = 0x800;
  else if (b >= 0xF0 && b < 0xF8)
    n = 4, cp = b & 0x07, min = 0x10000;
  else
    return 0;
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((at(i + k) & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (at(i + k) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

Reference ReferenceConvert(const std::string& s) {
  Reference r;
  iconv_t cd = iconv_open("CP949", "UTF-32LE");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  for (size_t i = 0; i < s.size();) {
    uint32_t cp = 0;
    const size_t n = DecodeOne(s, i, cp);
    if (n == 0) {
      r.valid = false;
      r.out += '?';
      ++r.unmappable;
      ++r.bad;
      i += BadLength(s, i);
      continue;
    }
    r.multiByte |= n > 1;
    i += n;
    if (cp < 0x80) {
      r.out += static_cast<char>(cp);
      continue;
    }
    char in[4] = {static_cast<char>(cp), static_cast<char>(cp >> 8), static_cast<char>(cp >> 16),
                  0};
    char out[8];
    char* ip = in;
    char* op = out;
    size_t il = 4, ol = sizeof out;
    if (iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && il == 0 && cp <= 0xFFFF) {
      r.out.append(out, sizeof out - ol);
    } else {
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      r.out += '?';
      ++r.unmappable;
    }
  }
  iconv_close(cd);
  return r;
}

// Random text for the converter: long runs of Hangul and spaces (so whole 64-byte windows occur)
// broken now and then by every other kind of character and by bytes that are not UTF-8.
std::string RandomUtf8(std::mt19937& rng, int badPerMille) {
  auto pick = [&](uint32_t n) { return rng() % n; };
  auto put = [](std::string& s, uint32_t cp) {
    if (cp < 0x80) {
      s += static_cast<char>(cp);
    } else if (cp < 0x800) {
      s += static_cast<char>(0xC0 | cp >> 6);
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      s += static_cast<char>(0xE0 | cp >> 12);
      s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | cp >> 18);
      s += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
      s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    }
  };
  static const char* const kBroken[] = {
      "\x80",
      "\xBF",
      "\xC0\xAF",
      "\xC1\xBF",
      "\xC2",
      "\xE0\x80\x80",
      "\xE0\x9F\xBF",
      "\xED\xA0\x80",
      "\xED\xBF\xBF",
      "\xEA\xB0",
      "\xEA",
      "\xF0\x8F\xBF\xBF",
      "\xF4\x90\x80\x80",
      "\xF5\x80\x80\x80",
      "\xF0\x9F\x98",
      "\xFE",
      "\xFF",
      "\xEA\xB0\x80\x80",
  };
  std::string s;
  const size_t chars = 1 + pick(3000);
  for (size_t c = 0; c < chars; ++c) {
    const uint32_t r = pick(1000);
    if (r < static_cast<uint32_t>(badPerMille)) {
      s += kBroken[pick(sizeof kBroken / sizeof *kBroken)];
    } else if (r < 550) {
      put(s, 0xAC00 + pick(11172));  // Hangul syllables
    } else if (r < 800) {
      s += ' ';
    } else if (r < 870) {
      put(s, 0x20 + pick(0x5F));  // other ASCII
    } else if (r < 880) {
      s += pick(2) ? "\r\n" : "\t";
    } else if (r < 920) {
      put(s, 0x4E00 + pick(0x5200));  // Hanja, some of them outside CP949
    } else if (r < 950) {
      put(s, 0x2000 + pick(0x1400));  // punctuation, symbols, CJK symbols, kana
    } else if (r < 965) {
      put(s, 0x80 + pick(0x780));  // two-byte: Latin, Greek, Cyrillic, the middle dot's area
    } else if (r < 975) {
      put(s, 0xFF00 + pick(0xF0));  // full-width forms
    } else if (r < 985) {
      const uint32_t lacking[] = {0x0E01, 0xD7B0, 0xE000, 0x1100, 0xFFFD, 0x0800};
      put(s, lacking[pick(6)] + pick(16));  // Thai, old Hangul jamo, private use...
    } else {
      put(s, 0x10000 + pick(0x100000));  // beyond the BMP
    }
  }
  return s;
}

// Converts in pieces that end at random places, as the loader's reads do (a sequence may be cut at
// any byte), and returns the output, or nothing in strict mode once the text has failed.
std::string ConvertInPieces(TUtf8ToCp949& conv, const std::string& s, std::mt19937& rng,
                            bool& failed) {
  std::vector<uint8_t> out(s.size(), 0xAA);  // exactly the room the converter may use
  size_t outSize = 0, used = 0, avail = 0;
  failed = false;
  while (!failed) {
    const bool last = avail == s.size();
    const size_t inSize = avail - used;
    std::vector<uint8_t> in(s.begin() + static_cast<std::ptrdiff_t>(used),
                            s.begin() + static_cast<std::ptrdiff_t>(avail));
    const size_t before = outSize;
    const size_t took = conv.Convert(in.data(), inSize, out.data(), outSize, last);
    EXPECT_LE(took, inSize);
    EXPECT_LE(outSize - before, took);  // never longer than the input it came from
    used += took;
    failed = conv.Failed();
    if (last) {
      if (!failed) {
        EXPECT_EQ(used, s.size());
      }
      break;
    }
    const size_t step = rng() % 4 == 0 ? 1 + rng() % 8 : 1 + rng() % 700;
    avail = std::min(s.size(), avail + step);
  }
  return std::string(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(outSize));
}

void CheckAgainstThePlainConversion(int paths) {
  const TLimitUtf8VectorPaths limit(paths);
  std::mt19937 rng(949 + static_cast<unsigned>(paths));
  int valid = 0, invalid = 0;
  for (int n = 0; n < 400; ++n) {
    const int badPerMille = n % 3 == 0 ? 0 : n % 3 == 1 ? 1 : 20;
    const std::string text = RandomUtf8(rng, badPerMille);
    const Reference want = ReferenceConvert(text);
    SCOPED_TRACE("random text " + std::to_string(n) + ", " + std::to_string(text.size()) +
                 " bytes");

    TUtf8ToCp949 strict(true);
    bool failed = false;
    const std::string got = ConvertInPieces(strict, text, rng, failed);
    ASSERT_EQ(failed, !want.valid);
    if (want.valid) {
      ++valid;
      ASSERT_EQ(got, want.out);
      EXPECT_EQ(strict.Unmappable(), want.unmappable);
      EXPECT_EQ(strict.SawMultiByte(), want.multiByte);
    } else {
      ++invalid;
    }

    // What a byte-order mark would make of the same text: every stray byte one '?'.
    TUtf8ToCp949 lenient(false);
    const std::string gotLenient = ConvertInPieces(lenient, text, rng, failed);
    ASSERT_FALSE(failed);
    ASSERT_EQ(gotLenient, want.out);
    EXPECT_EQ(lenient.Unmappable(), want.unmappable);

    // The loader's decision: at least one multi-byte sequence, and at most one bad sequence in
    // 10,000 bytes of the output, is UTF-8.
    TTovaText t;
    t.LoadFromMemory(text.data(), text.size());
    const bool utf8 = want.multiByte && want.bad * TBookLoader::kBadPerSequence <= want.out.size();
    EXPECT_EQ(t.Encoding(), utf8 ? TTextEncoding::UTF8 : TTextEncoding::CP949);
  }
  // Both outcomes are well represented.
  EXPECT_GT(valid, 100);
  EXPECT_GT(invalid, 100);
}

TEST(TovaEncoding, Utf8ConversionAgreesWithAPlainOne) {
  // Each vector path the processor may lack is held against the plain one as well.
  for (int paths : {2, 1, 0}) {
    SCOPED_TRACE("vector paths " + std::to_string(paths));
    CheckAgainstThePlainConversion(paths);
  }
}

std::u16string RandomUtf16(std::mt19937& rng, size_t units) {
  std::u16string s;
  while (s.size() < units) {
    const uint32_t r = rng() % 100;
    if (r < 55) {
      s += static_cast<char16_t>(0xAC00 + rng() % 11172);
    } else if (r < 80) {
      s += u' ';
    } else if (r < 85) {
      s += u"\r\n";
    } else if (r < 95) {
      s += static_cast<char16_t>(0x21 + rng() % 0x5E);
    } else {
      s += static_cast<char16_t>(0xD800 + rng() % 0x400);  // beyond the plane: '?'
      s += static_cast<char16_t>(0xDC00 + rng() % 0x400);
    }
  }
  return s;
}

TEST(TovaEncoding, BooksOfSeveralPieces) {
  // The trial and the conversion go on from piece to piece; a trial that fails in a later piece
  // starts the book again as CP949.
  std::mt19937 rng(4242);
  auto utf8 = [&](int badPerMille) {
    std::string text;
    while (text.size() < 1200000) text += RandomUtf8(rng, badPerMille);
    return text;
  };
  const std::string valid = utf8(0);
  auto strayAt = [&](size_t at) {
    std::string text = valid;
    text[at] = static_cast<char>(0xFF);
    return text;
  };
  struct Case {
    const char* name;
    std::string file;
    TTextEncoding encoding;
  };
  const std::vector<Case> cases = {
      {"valid UTF-8", valid, TTextEncoding::UTF8},
      {"not UTF-8 from the start", utf8(2), TTextEncoding::CP949},
      {"a stray byte in the second piece", strayAt(300000), TTextEncoding::UTF8},
      {"a stray byte in the third piece", strayAt(700000), TTextEncoding::UTF8},
      {"marked UTF-8 with stray bytes", "\xEF\xBB\xBF" + utf8(60), TTextEncoding::UTF8},
      {"UTF-16", Utf16(RandomUtf16(rng, 600000), false, true), TTextEncoding::UTF16LE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTovaText t;
    t.LoadFromMemory(c.file.data(), c.file.size());
    EXPECT_EQ(t.Encoding(), c.encoding);
    ASSERT_GT(t.ParagraphCount(), 1000);
  }

  // From a pipe, whose size is not known: the buffers grow between pieces.
  const TTempDir dir("tav_encoding_pipe");
  const std::string pipe = dir.File("book");
  TFifoWriter writer(pipe, valid, 100000);
  TTovaText piped, whole;
  EXPECT_EQ(piped.LoadFromFile(pipe), static_cast<int64_t>(valid.size()));
  writer.Join();
  whole.LoadFromMemory(valid.data(), valid.size());
  EXPECT_EQ(piped.Encoding(), TTextEncoding::UTF8);
  EXPECT_EQ(ParagraphsOf(piped), ParagraphsOf(whole));
}

TEST(TovaEncoding, Utf8BookWithAFewBadSequences) {
  // A download cut in its last character, or a line pasted from a CP949 file, once turned a
  // whole UTF-8 book into CP949 mojibake. A few bad sequences leave it UTF-8, each one '?'.
  std::string body;  // about 25,000 characters
  for (int i = 0; body.size() < 70000; ++i)
    body += i % 9 ? "\xED\x95\x9C\xEA\xB8\x80 \xEC\xB1\x85\xEC\x9D\x98 \xEB\xAC\xB8\xEC\x9E\xA5. "
                  : "\n";
  const std::string cp949Line = "\xC7\xD1\xB1\xDB \xC3\xA5\n";  // the same words in CP949
  struct Case {
    const char* name;
    std::string file;
    TTextEncoding encoding;
    size_t bad;  // '?' made from bad sequences (SIZE_MAX: not counted)
  };
  const std::vector<Case> cases = {
      {"last character cut after two of its three bytes", body + "\xEB\xAC", TTextEncoding::UTF8,
       1},
      {"a tiny book whose last character is cut", "\xED\x95\x9C\xEA\xB8\x80\xEB\xAC",
       TTextEncoding::UTF8, 1},
      {"one stray byte", body.substr(0, 30000) + "\xFF" + body.substr(30000), TTextEncoding::UTF8,
       1},
      {"a cut character inside", body.substr(0, 30000) + "\xEC\xB1" + body.substr(30000),
       TTextEncoding::UTF8, 1},
      {"a line pasted from a CP949 file", body + cp949Line + body + body, TTextEncoding::UTF8,
       SIZE_MAX},
      {"a bad sequence in every 200 bytes",
       [&] {
         std::string f;
         for (size_t at = 0; at < body.size(); at += 200) f += body.substr(at, 200) + "\xFF";
         return f;
       }(),
       TTextEncoding::CP949, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTovaText t;
    t.LoadFromMemory(c.file.data(), c.file.size());
    EXPECT_EQ(t.Encoding(), c.encoding);
    if (c.encoding != TTextEncoding::UTF8 || c.bad == SIZE_MAX) continue;
    EXPECT_EQ(t.UnmappableCount(), static_cast<int64_t>(c.bad));
    size_t marks = 0;
    for (int i = 0; i < t.ParagraphCount(); ++i)
      marks += std::count(t.Paragraphs(i).Text(), t.Paragraphs(i).Text() + t.Paragraphs(i).Length(),
                          '?');
    EXPECT_EQ(marks, c.bad);
  }
}

TEST(TovaEncoding, FileSizeIsTheSizeOnDisk) {
  const TTempDir dir("tav_encoding_test");
  const std::string file = Utf16(kBook16, false, true);
  const std::string path = dir.Write("utf16.txt", file);
  TTovaText t;
  EXPECT_EQ(t.LoadFromFile(path), static_cast<int64_t>(file.size()));
  EXPECT_EQ(ParagraphsOf(t), kBook);
}

}  // namespace
