#include "TovaEncoding.h"

#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>  // used only where the processor is known to have it
#endif

const char* EncodingName(TTextEncoding Encoding) {
  switch (Encoding) {
    case TTextEncoding::UTF8:
      return "UTF-8";
    case TTextEncoding::UTF16LE:
      return "UTF-16LE";
    case TTextEncoding::UTF16BE:
      return "UTF-16BE";
    case TTextEncoding::CP949:
      break;
  }
  return "CP949";
}

size_t DetectByteOrderMark(const uint8_t* Data, size_t Size, TTextEncoding& Encoding) {
  if (Size >= 3 && Data[0] == 0xEF && Data[1] == 0xBB && Data[2] == 0xBF) {
    Encoding = TTextEncoding::UTF8;
    return 3;
  }
  if (Size >= 2 && Data[0] == 0xFF && Data[1] == 0xFE) {
    Encoding = TTextEncoding::UTF16LE;
    return 2;
  }
  if (Size >= 2 && Data[0] == 0xFE && Data[1] == 0xFF) {
    Encoding = TTextEncoding::UTF16BE;
    return 2;
  }
  return 0;
}

namespace {

// A unit of the scripts and marks books are written in: ASCII text with tab and line ends, Latin,
// Greek and Cyrillic letters, jamo, punctuation and symbols, CJK marks, kana, ideographs, Hangul
// syllables, surrogates, full-width forms and the byte-order mark.
bool IsTextUnit(uint32_t U) {
  if (U < 0x80) return U >= 0x20 ? U != 0x7F : U == 9 || U == 10 || U == 13;
  return (U >= 0xA0 && U < 0x530) || (U >= 0x1100 && U < 0x1200) || (U >= 0x2000 && U < 0x2C00) ||
         (U >= 0x3000 && U < 0xA000) || (U >= 0xAC00 && U < 0xE000) ||
         (U >= 0xF900 && U < 0xFB00) || (U >= 0xFE30 && U < 0xFE50) || U >= 0xFEFF;
}

// Whether Units units of Data, in the given byte order, read as text: at least nine in ten are
// text units and at most one in fifty a control character (a bell, a zero unit).
bool ReadsAsUtf16Text(const uint8_t* Data, size_t Units, bool BigEndian) {
  size_t text = 0, controls = 0;
  for (size_t k = 0; k < Units; ++k) {
    const uint32_t a = Data[2 * k], b = Data[2 * k + 1];
    const uint32_t u = BigEndian ? a << 8 | b : b << 8 | a;
    const bool isText = IsTextUnit(u);
    text += isText;
    controls += !isText && (u < 0x20 || (u >= 0x7F && u < 0xA0));
  }
  return text * 10 >= Units * 9 && controls * 50 <= Units;
}

}  // namespace

bool LooksLikeUtf16(const uint8_t* Data, size_t Size, TTextEncoding& Encoding) {
  size_t zeros[2] = {0, 0};
  size_t i = 0;
#if defined(__SSE2__)
  // Zero bytes per parity, in 16-bit lanes: the low byte of a lane is at an even offset.
  const __m128i zero = _mm_setzero_si128();
  const __m128i ones = _mm_set1_epi16(1);
  while (i + 16 <= Size) {
    __m128i even = zero, odd = zero;
    for (int n = 0; n < 4096 && i + 16 <= Size; ++n, i += 16) {
      const __m128i z =
          _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Data + i)), zero);
      even = _mm_add_epi16(even, _mm_and_si128(z, ones));
      odd = _mm_add_epi16(odd, _mm_and_si128(_mm_srli_epi16(z, 8), ones));
    }
    alignas(16) uint16_t e[8], o[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(e), even);
    _mm_store_si128(reinterpret_cast<__m128i*>(o), odd);
    for (int k = 0; k < 8; ++k) zeros[0] += e[k], zeros[1] += o[k];
  }
#endif
  for (; i < Size; ++i) zeros[i & 1] += Data[i] == 0;
  const size_t units = Size / 2;
  // Every character below U+0100 (spaces, line ends, punctuation, Latin letters) puts a zero at
  // the same parity; Hangul syllables almost never have a zero byte. CP949 and UTF-8 text have
  // no zeros at all, binary data has them at both parities.
  for (int high = 0; high < 2; ++high) {
    const size_t here = zeros[high], there = zeros[1 - high];
    if (here >= 4 && here >= units / 16 && there * 8 <= here) {
      // A zero at odd offsets is the high byte of a little-endian unit. A few zeros at one parity
      // happen in short binary files too: the units must read as text as well.
      if (!ReadsAsUtf16Text(Data, units, high == 0)) return false;
      Encoding = high ? TTextEncoding::UTF16LE : TTextEncoding::UTF16BE;
      return true;
    }
  }
  return false;
}

namespace {

// Code point -> CP949 for the Basic Multilingual Plane, one 16-bit entry per code point, filled 256
// code points at a time from iconv on first use. An entry holds the CP949 bytes in the order they
// are written (the first byte in the low half): a single byte is an entry below 0x100, a pair is
// lead | trail << 8 (the trail byte is never 0 nor 0xFF, so a pair is at least 0x100 and below
// 0xFF00). kUnfilled and kUnmappable sit above every real entry, so one compare tells whether an
// entry can be written as it stands. Entries are written under the lock and only ever change
// from kUnfilled to their one value, so readers need no lock: kUnfilled just sends them to Fill.
constexpr uint16_t kUnmappable = 0xFFFE;
constexpr uint16_t kUnfilled = 0xFFFF;
constexpr uint16_t kFirstSpecial = 0xFF00;  // entries from here on are not CP949 bytes

class TCp949Map {
 public:
  static TCp949Map& Instance() {
    static TCp949Map map;
    return map;
  }

  uint16_t Get(uint32_t CodePoint) {
    const uint16_t v = FEntries[CodePoint].load(std::memory_order_relaxed);
    return v != kUnfilled ? v : Fill(CodePoint);
  }

  // The entries themselves, for the hot loop: plain loads of values that are either kUnfilled or
  // final. A reader that sees kUnfilled calls Get.
  const std::atomic<uint16_t>* Entries() const { return FEntries; }

 private:
  TCp949Map() {
    for (auto& e : FEntries) e.store(kUnfilled, std::memory_order_relaxed);
    FEntries[65536].store(kUnmappable, std::memory_order_relaxed);
    // ASCII is itself in CP949; the fast path looks its bytes up like any other character.
    for (uint16_t c = 0; c < 0x80; ++c) FEntries[c].store(c, std::memory_order_relaxed);
  }

  uint16_t Fill(uint32_t CodePoint) {
    std::lock_guard<std::mutex> lock(FLock);
    const uint32_t high = CodePoint >> 8;
    if (!FFilled[high]) {
      iconv_t cd = iconv_open("CP949", "UTF-32LE");
      for (uint32_t low = 0; low < 256; ++low) {
        const uint32_t cp = high << 8 | low;
        if (cp < 0x80) continue;  // filled from the start
        uint16_t v = kUnmappable;
        if (cd != reinterpret_cast<iconv_t>(-1) && !(cp >= 0xD800 && cp <= 0xDFFF)) {
          uint8_t in[4] = {static_cast<uint8_t>(cp), static_cast<uint8_t>(cp >> 8), 0, 0};
          uint8_t out[8];
          char* ip = reinterpret_cast<char*>(in);
          char* op = reinterpret_cast<char*>(out);
          size_t il = 4, ol = sizeof out;
          if (iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && il == 0) {
            const size_t n = sizeof out - ol;
            if (n == 1)
              v = out[0];
            else if (n == 2 && out[0] >= 0x81 && out[1] != 0 && out[1] != 0xFF)
              v = static_cast<uint16_t>(out[0] | out[1] << 8);
          } else {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
          }
        }
        FEntries[cp].store(v, std::memory_order_relaxed);
      }
      if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
      FFilled[high] = true;
    }
    return FEntries[CodePoint].load(std::memory_order_relaxed);
  }

  std::mutex FLock;
  bool FFilled[256] = {};
  // One spare entry past the last code point: a gather reads entries two at a time.
  std::atomic<uint16_t> FEntries[65536 + 1];
};

// Writes a table entry below kFirstSpecial: one byte or two.
inline size_t PutEntry(uint16_t v, uint8_t* out) {
  out[0] = static_cast<uint8_t>(v);
  if (v < 0x100) return 1;
  out[1] = static_cast<uint8_t>(v >> 8);
  return 2;
}

// Writes the CP949 form of a code point (or '?') and returns the bytes written.
inline size_t Put(TCp949Map& map, uint32_t cp, uint8_t* out, size_t& unmappable) {
  if (cp < 0x80) {
    out[0] = static_cast<uint8_t>(cp);
    return 1;
  }
  if (cp <= 0xFFFF) {
    const uint16_t v = map.Get(cp);
    if (v < kFirstSpecial) return PutEntry(v, out);
  }
  ++unmappable;
  out[0] = '?';
  return 1;
}

inline bool Ascii16(const uint8_t* p) {
#if defined(__SSE2__)
  return _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))) == 0;
#else
  for (int k = 0; k < 16; ++k)
    if (p[k] >= 0x80) return false;
  return true;
#endif
}

#if defined(__SSE2__)
// The bulk of a Korean book is three-byte sequences (Hangul, Hanja, most symbols) between short
// runs of ASCII (a space, punctuation, a line end). Going from one kind to the other costs a
// mispredicted branch per switch in a loop that decodes character by character, so whole 64-byte
// windows are checked at once: bit masks tell where the characters start and that every byte is
// either ASCII or part of a complete, well-formed three-byte sequence. The characters of such a
// window are then converted without a branch on their kind. Anything else (other lengths, broken
// or overlong sequences, surrogates, characters CP949 lacks, table entries not filled yet) stops
// the windows at that character, and the careful way takes it.
constexpr size_t kWindow = 64;
constexpr size_t kWindowReach = kWindow + 4;        // bytes a window may load
constexpr uint64_t kWindowBody = (1ull << 62) - 1;  // starts whose sequence ends inside the window

struct TWindow {
  uint64_t Leads;   // bit k: a three-byte lead at k
  uint64_t Starts;  // the characters taken: their first bytes
  bool Odd;         // something the windows do not take follows them
  size_t Length;    // bytes of the characters taken
};

// What of a window can be taken, from its masks (bit k for byte k): high bytes, continuations
// (80..BF), leads of three (E0..EF), E0 bytes, and bytes 80..9F.
inline bool TakeWindow(uint64_t high, uint64_t cont, uint64_t leads, uint64_t e0, uint64_t low,
                       TWindow& W) {
  // Every high byte a lead of three or a continuation, each lead followed by exactly two
  // continuations (a window starts at a character, so none before the first lead), and no E0
  // followed by 80..9F (an overlong form). Surrogates (ED A0..BF) are not in the table. When
  // something else turns up, the characters that end two bytes before it are still taken: none
  // of their bytes is in doubt.
  const uint64_t odd =
      (high & ~(cont | leads)) | (cont ^ ((leads << 1) | (leads << 2))) | ((e0 << 1) & low);
  uint64_t body = kWindowBody;
  if (odd) {
    const unsigned f = static_cast<unsigned>(__builtin_ctzll(odd));
    body = f > 2 ? (1ull << (f - 2)) - 1 : 0;
  }
  W.Starts = ~cont & body;
  if (!W.Starts) return false;
  W.Leads = leads & W.Starts;
  W.Odd = odd != 0;
  // The window ends just past the last character taken.
  const unsigned last = 63u - static_cast<unsigned>(__builtin_clzll(W.Starts));
  W.Length = last + ((leads >> last & 1) ? 3 : 1);
  return true;
}

// The masks of the 64 bytes at p. False when not even the first character can be taken.
inline bool ScanWindow(const uint8_t* p, TWindow& W) {
  const __m128i leadBits = _mm_set1_epi8(static_cast<char>(0xF0));
  const __m128i lead3 = _mm_set1_epi8(static_cast<char>(0xE0));
  const __m128i leadC0 = _mm_set1_epi8(static_cast<char>(0xC0));  // below it (signed): 0x80..0xBF
  const __m128i contA0 = _mm_set1_epi8(static_cast<char>(0xA0));  // below it (signed): 0x80..0x9F
  uint64_t high = 0, cont = 0, leads = 0, e0 = 0, low = 0;
  for (int k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const int sh = 16 * k;
    high |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(v))) << sh;
    cont |=
        static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi8(v, leadC0))))
        << sh;
    leads |= static_cast<uint64_t>(static_cast<uint32_t>(
                 _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, leadBits), lead3))))
             << sh;
    e0 |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lead3))))
          << sh;
    low |=
        static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi8(v, contA0))))
        << sh;
  }
  return TakeWindow(high, cont, leads, e0, low, W);
}

// Code points of the three-byte sequences that may start at each byte position, eight to a
// vector (the lead's low four bits shift out of the 16-bit lane on their own). With Ascii, the
// positions of ASCII bytes get the byte itself.
template <bool Ascii>
inline void WindowKeys(const uint8_t* p, uint16_t* Keys) {
  const __m128i low6 = _mm_set1_epi8(0x3F);
  const __m128i ascii16 = _mm_set1_epi16(0x80);
  const __m128i zero = _mm_setzero_si128();
  for (int k = 0; k < 4; ++k) {
    const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const __m128i v1 =
        _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k + 1)), low6);
    const __m128i v2 =
        _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k + 2)), low6);
    auto key = [&](__m128i a0, __m128i a1, __m128i a2) {
      const __m128i cp =
          _mm_or_si128(_mm_or_si128(_mm_slli_epi16(a0, 12), _mm_slli_epi16(a1, 6)), a2);
      if (!Ascii) return cp;
      const __m128i ascii = _mm_cmplt_epi16(a0, ascii16);
      return _mm_or_si128(_mm_and_si128(ascii, a0), _mm_andnot_si128(ascii, cp));
    };
    _mm_store_si128(
        reinterpret_cast<__m128i*>(Keys + 16 * k),
        key(_mm_unpacklo_epi8(v0, zero), _mm_unpacklo_epi8(v1, zero), _mm_unpacklo_epi8(v2, zero)));
    _mm_store_si128(
        reinterpret_cast<__m128i*>(Keys + 16 * k + 8),
        key(_mm_unpackhi_epi8(v0, zero), _mm_unpackhi_epi8(v1, zero), _mm_unpackhi_epi8(v2, zero)));
  }
}

// Every character of a window looked up in turn (ASCII bytes are their own entries); stops at a
// character whose entry is not CP949 bytes.
inline void ConvertWindows(const std::atomic<uint16_t>* Table, const uint8_t* In, size_t InSize,
                           size_t& I, uint8_t*& Out, bool& MultiByte) {
  size_t i = I;
  uint8_t* out = Out;
  while (i + kWindowReach <= InSize) {
    const uint8_t* p = In + i;
    TWindow w;
    if (!ScanWindow(p, w)) break;
    MultiByte |= w.Leads != 0;
    alignas(16) uint16_t keys[kWindow];
    WindowKeys<true>(p, keys);
    uint64_t starts = w.Starts;
    for (; starts; starts &= starts - 1) {
      const unsigned s = static_cast<unsigned>(__builtin_ctzll(starts));
      const uint32_t e = Table[keys[s]].load(std::memory_order_relaxed);
      if (e >= kFirstSpecial) break;
      const uint16_t e16 = static_cast<uint16_t>(e);
      std::memcpy(out, &e16,
                  2);  // the first byte in the low half; a lone byte's spare is overwritten
      out += 1 + (e > 0xFF);
    }
    if (starts) {
      i += static_cast<size_t>(__builtin_ctzll(starts));
      break;
    }
    i += w.Length;
    if (w.Odd) break;
  }
  I = i;
  Out = out;
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define TAV_HAVE_AVX512_WINDOWS 1
// With 64-byte vectors the masks come from one compare each, the sequences of each half window
// are looked up by one gather, their pairs are spread over the window by one expand, and the
// window is packed by one compress. It returns untouched at the first window with an entry that is
// not a CP949 pair, for the SSE2 windows to take. (The whole UTF-8 load is about a quarter faster
// with it than on the SSE2 windows alone; byte shuffles on 16-byte vectors gained about a sixth of
// the load and were dropped.)
__attribute__((target("avx2,avx512f,avx512bw,avx512vbmi2,popcnt"))) void ConvertWindowsCompressed(
    const std::atomic<uint16_t>* Table, const uint8_t* In, size_t InSize, size_t& I, uint8_t*& Out,
    bool& MultiByte) {
  size_t i = I;
  uint8_t* out = Out;
  const __m512i leadBits = _mm512_set1_epi8(static_cast<char>(0xF0));
  const __m512i lead3 = _mm512_set1_epi8(static_cast<char>(0xE0));
  const __m512i leadC0 = _mm512_set1_epi8(static_cast<char>(0xC0));
  const __m512i contA0 = _mm512_set1_epi8(static_cast<char>(0xA0));
  const __m512i low6 = _mm512_set1_epi16(0x3F);
  while (i + kWindowReach <= InSize) {
    const uint8_t* p = In + i;
    const __m512i v = _mm512_loadu_si512(p);
    TWindow w;
    if (!TakeWindow(_mm512_movepi8_mask(v), _mm512_cmplt_epi8_mask(v, leadC0),
                    _mm512_cmpeq_epi8_mask(_mm512_and_si512(v, leadBits), lead3),
                    _mm512_cmpeq_epi8_mask(v, lead3), _mm512_cmplt_epi8_mask(v, contA0), w))
      break;
    // The code points of the sequences, packed to the front of a vector per half window (a
    // half holds at most 11 leads), are looked up with one gather each; the pairs are then
    // spread over the first two bytes of their sequences. (No lambda here: it would not share
    // this function's instruction set.)
    __m512i x = v;
    bool special = false;
    for (int h = 0; h < 64 && !special; h += 32) {
      const __mmask32 m = static_cast<__mmask32>(w.Leads >> h);
      if (!m) continue;
      const __m512i a0 =
          _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + h)));
      const __m512i a1 =
          _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + h + 1)));
      const __m512i a2 =
          _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + h + 2)));
      const __m512i cp =
          _mm512_or_si512(_mm512_or_si512(_mm512_slli_epi16(a0, 12),
                                          _mm512_slli_epi16(_mm512_and_si512(a1, low6), 6)),
                          _mm512_and_si512(a2, low6));
      // (The zero-masked forms: the plain ones start from an undefined vector, which this
      // compiler warns about.)
      const __m512i idx = _mm512_maskz_cvtepu16_epi32(
          0xFFFF, _mm512_maskz_extracti64x4_epi64(0xF, _mm512_maskz_compress_epi16(m, cp), 0));
      const unsigned n = static_cast<unsigned>(__builtin_popcount(m));
      const __mmask16 lanes = static_cast<__mmask16>((1u << n) - 1);
      // Two entries per 32-bit load; the table has a spare entry after its last. Entries are
      // 16-bit aligned and written once, from kUnfilled to their value, so each lane sees one or
      // the other, as the atomic loads above do; kUnfilled sends the window to them.
      const __m512i got = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), lanes, idx, Table, 2);
      const __m512i e = _mm512_and_si512(got, _mm512_set1_epi32(0xFFFF));
      // Only pairs: not unfilled, not unmappable, not one byte.
      if (_mm512_mask_cmpge_epu32_mask(lanes, _mm512_sub_epi32(e, _mm512_set1_epi32(0x100)),
                                       _mm512_set1_epi32(kFirstSpecial - 0x100))) {
        special = true;
        break;
      }
      const uint64_t pairs = (w.Leads >> h & 0xFFFFFFFFull) * 3
                             << h;  // bits s and s + 1 of each lead
      // The low halves of the 32-bit lanes, packed: the pairs in order, first byte first.
      x = _mm512_mask_expand_epi8(x, pairs, _mm512_maskz_compress_epi16(0x55555555u, e));
    }
    if (special) break;
    MultiByte |= w.Leads != 0;
    const uint64_t keep = ~(w.Leads << 2) & (w.Length < 64 ? ~(~0ull << w.Length) : ~0ull);
    // All 64 bytes are stored, fewer kept; as above, the store stays inside the window's span.
    _mm512_storeu_si512(out, _mm512_maskz_compress_epi8(keep, x));
    out += static_cast<unsigned>(__builtin_popcountll(keep));
    i += w.Length;
    if (w.Odd) break;
  }
  I = i;
  Out = out;
}

const bool kHaveCompressed =
    __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi2");
#endif
#endif

std::atomic<int> gVectorPaths{TLimitUtf8VectorPaths::All};

}  // namespace

TLimitUtf8VectorPaths::TLimitUtf8VectorPaths(int Level)
    : FPrevious(gVectorPaths.exchange(Level, std::memory_order_relaxed)) {}

TLimitUtf8VectorPaths::~TLimitUtf8VectorPaths() {
  gVectorPaths.store(FPrevious, std::memory_order_relaxed);
}

int EncodeCp949(uint32_t CodePoint, uint8_t Out[2]) {
  size_t unmappable = 0;
  const size_t n = Put(TCp949Map::Instance(), CodePoint, Out, unmappable);
  return unmappable ? 0 : static_cast<int>(n);
}

size_t TUtf8ToCp949::Convert(const uint8_t* In, size_t InSize, uint8_t* Out, size_t& OutSize,
                             bool Last) {
  TCp949Map& map = TCp949Map::Instance();
  // The state lives in locals while bytes are written: stores through a byte pointer could alias
  // the members and force them back to memory on every character.
  bool failed = FFailed, multiByte = FMultiByte;
  size_t unmappable = FUnmappable, bad = FBad;
  size_t i = 0;
  uint8_t* out = Out + OutSize;
#if defined(__SSE2__)
  const int paths = gVectorPaths.load(std::memory_order_relaxed);
  const bool windows = paths >= 1;
#if defined(TAV_HAVE_AVX512_WINDOWS)
  const bool compressed = paths >= 2 && kHaveCompressed;
#endif
#endif
  while (i < InSize) {
#if defined(__SSE2__)
#if defined(TAV_HAVE_AVX512_WINDOWS)
    if (compressed) ConvertWindowsCompressed(map.Entries(), In, InSize, i, out, multiByte);
#endif
    if (windows) ConvertWindows(map.Entries(), In, InSize, i, out, multiByte);
    if (i >= InSize) break;
#endif
    // Runs of three-byte sequences (Hangul, Hanja, most symbols) are the bulk of a Korean book:
    // one 32-bit load checks a whole sequence's shape. Anything unusual leaves the run for the
    // careful way below.
    while (i + 4 <= InSize) {
      uint32_t w;
      std::memcpy(&w, In + i, 4);
      if ((w & 0x00C0C0F0u) != 0x008080E0u) break;  // 1110xxxx 10xxxxxx 10xxxxxx, first byte lowest
      const uint32_t cp = (w & 0x0Fu) << 12 | (w & 0x3F00u) >> 2 | (w & 0x3F0000u) >> 16;
      if (cp < 0x800 || cp - 0xD800u < 0x800u) break;
      const uint16_t v = map.Get(cp);
      if (v < 0x100 || v >= kFirstSpecial) break;
      out[0] = static_cast<uint8_t>(v);
      out[1] = static_cast<uint8_t>(v >> 8);
      out += 2;
      i += 3;
      multiByte = true;
    }
    if (i >= InSize) break;
    const uint8_t b0 = In[i];
    if (b0 < 0x80) {
      // ASCII is copied as it stands. In Korean text its runs are short (a space, punctuation, a
      // line end); only a run that goes on is worth copying 16 bytes at a time.
      *out++ = b0;
      ++i;
      for (int run = 1; i < InSize && In[i] < 0x80; ++run) {
        *out++ = In[i++];
        if (run % 8 == 0) {
          while (i + 16 <= InSize && Ascii16(In + i)) {
            std::memcpy(out, In + i, 16);
            out += 16;
            i += 16;
          }
        }
      }
      continue;
    }
    // Any other sequence, checked byte by byte: no overlong forms, no surrogates, nothing above
    // U+10FFFF.
    size_t need;
    uint32_t cp;
    uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      need = 1;
      cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      need = 2;
      cp = b0 & 0x0F;
      if (b0 == 0xE0) lo = 0xA0;
      if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      need = 3;
      cp = b0 & 0x07;
      if (b0 == 0xF0) lo = 0x90;
      if (b0 == 0xF4) hi = 0x8F;
    } else {
      need = 0;
      cp = 0;
    }
    bool valid = need > 0;
    bool cutOff = false, atEnd = false;
    size_t matched = 0;  // continuations that fit before the sequence broke
    for (size_t k = 1; valid && k <= need; ++k) {
      if (i + k >= InSize) {
        cutOff = !Last;
        atEnd = true;
        valid = false;
        break;
      }
      const uint8_t c = In[i + k];
      if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) {
        valid = false;
        break;
      }
      cp = cp << 6 | (c & 0x3F);
      matched = k;
    }
    if (cutOff) break;  // wait for the rest of the sequence
    if (!valid) {
      ++bad;
      if (FStrict && bad > FMaxBad) {
        failed = true;
        break;
      }
      FCutAtEnd = atEnd;
      ++unmappable;
      *out++ = '?';
      i += 1 + matched;
      continue;
    }
    multiByte = true;
    out += Put(map, cp, out, unmappable);
    i += need + 1;
  }
  FFailed = failed;
  FMultiByte = multiByte;
  FUnmappable = unmappable;
  FBad = bad;
  OutSize = static_cast<size_t>(out - Out);
  return i;
}

size_t TUtf16ToCp949::Convert(const uint8_t* In, size_t InSize, uint8_t* Out, size_t& OutSize,
                              bool Last) {
  TCp949Map& map = TCp949Map::Instance();
  size_t i = 0;
  uint8_t* out = Out + OutSize;
  auto unit = [&](size_t at) -> uint32_t {
    return FBigEndian ? static_cast<uint32_t>(In[at] << 8 | In[at + 1])
                      : static_cast<uint32_t>(In[at + 1] << 8 | In[at]);
  };
  while (i + 2 <= InSize) {
    uint32_t cp = unit(i);
    size_t used = 2;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (i + 4 > InSize && !Last) break;  // wait for the low surrogate
      if (i + 4 <= InSize) {
        const uint32_t low = unit(i + 2);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          used = 4;
        }
      }
    }
    // An unpaired surrogate falls through as a code point CP949 does not have.
    out += Put(map, cp, out, FUnmappable);
    i += used;
  }
  if (Last && i < InSize) {
    ++FUnmappable;  // a lone last byte
    *out++ = '?';
    i = InSize;
  }
  OutSize = static_cast<size_t>(out - Out);
  return i;
}
