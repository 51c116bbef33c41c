#pragma once
// Finding a book's encoding and turning UTF-8 and UTF-16 text into the Korean double-byte code page
// (CP949) that the rest of the reader works in.
//
// Rules: a byte-order mark decides (UTF-8, UTF-16 LE, UTF-16 BE). Without one, text whose bytes
// show zeros at every other position is UTF-16 of that order; a book that holds at least one
// multi-byte sequence and is valid UTF-8 from its first byte to its last, but for at most one bad
// sequence in 10,000 bytes or a last character cut short, is UTF-8; everything else is CP949.
//
// Characters go through a per-process table filled from glibc's iconv (CP949), 256 code points at
// a time on first use, so a book costs one table look-up per character rather than one iconv call.
// A character CP949 cannot hold becomes '?', and is counted.

#include <cstddef>
#include <cstdint>

enum class TTextEncoding { CP949, UTF8, UTF16LE, UTF16BE };

const char* EncodingName(TTextEncoding Encoding);

// Length of the byte-order mark at the start of Data (0 when there is none) and what it says.
size_t DetectByteOrderMark(const uint8_t* Data, size_t Size, TTextEncoding& Encoding);

// The zero-byte pattern of UTF-16 in a sample of the book: returns true and the byte order when
// zeros are frequent at one parity and rare at the other, and the units read as text.
bool LooksLikeUtf16(const uint8_t* Data, size_t Size, TTextEncoding& Encoding);

// CP949 bytes of a code point: 1 or 2 bytes in Out, returns the count; 0 when CP949 has no such
// character. Code points below 128 are themselves.
int EncodeCp949(uint32_t CodePoint, uint8_t Out[2]);

// The vector paths the UTF-8 converter may take, for tests and benchmarks that hold each against
// the plain way, while the object lives: 0 none, 1 the SSE2 windows, 2 also the 64-byte-vector
// windows (each where the processor has it; All by default). The limit it replaces comes back
// when it ends, however the scope is left.
class TLimitUtf8VectorPaths {
 public:
  static constexpr int All = 2;
  explicit TLimitUtf8VectorPaths(int Level);
  ~TLimitUtf8VectorPaths();
  TLimitUtf8VectorPaths(const TLimitUtf8VectorPaths&) = delete;
  TLimitUtf8VectorPaths& operator=(const TLimitUtf8VectorPaths&) = delete;

 private:
  int FPrevious;
};

// Streaming UTF-8 to CP949. Every bad sequence (a byte that starts no character, or a character
// cut short: the lead and its valid continuations) becomes one '?', counted as unmappable and as
// bad. On trial (Strict), more than MaxBad bad sequences stop it for good: the book is then not
// UTF-8. Lenient (a UTF-8 byte-order mark said so) it never stops.
class TUtf8ToCp949 {
 public:
  explicit TUtf8ToCp949(bool Strict, size_t MaxBad = 0) : FStrict(Strict), FMaxBad(MaxBad) {}
  // Converts from In[0 .. InSize) into Out; stops before a sequence cut off at InSize unless Last.
  // Returns the input bytes used; OutSize grows by the bytes written (never more than used).
  // Out + OutSize must have room for InSize bytes: the vector paths store whole vectors, and
  // the bytes past the output may be overwritten (never past the input used).
  size_t Convert(const uint8_t* In, size_t InSize, uint8_t* Out, size_t& OutSize, bool Last);
  bool Failed() const { return FFailed; }
  bool SawMultiByte() const { return FMultiByte; }
  size_t Unmappable() const { return FUnmappable; }
  size_t Bad() const { return FBad; }
  // The last bad sequence was a character cut off by the end of the text.
  bool CutAtEnd() const { return FCutAtEnd; }

 private:
  bool FStrict;
  size_t FMaxBad;
  bool FFailed = false;
  bool FMultiByte = false;
  bool FCutAtEnd = false;
  size_t FUnmappable = 0;
  size_t FBad = 0;
};

// Streaming UTF-16 to CP949. An unpaired surrogate or a trailing odd byte becomes '?', counted,
// like any character outside CP949.
class TUtf16ToCp949 {
 public:
  explicit TUtf16ToCp949(bool BigEndian) : FBigEndian(BigEndian) {}
  // As TUtf8ToCp949::Convert; output never exceeds the input used.
  size_t Convert(const uint8_t* In, size_t InSize, uint8_t* Out, size_t& OutSize, bool Last);
  size_t Unmappable() const { return FUnmappable; }

 private:
  bool FBigEndian;
  size_t FUnmappable = 0;
};
