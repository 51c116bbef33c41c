#pragma once
// One load of a book, fed in pieces as they are read: finding the encoding, turning UTF-8 and
// UTF-16 into CP949 and splitting into lines, each piece handled while it is still in the cache;
// then the lines are joined into paragraphs, once the whole book says how.
//
// CP949 books are split in the read buffer itself. A book without a byte-order mark is first read
// as UTF-8 on trial into a second buffer; more bad sequences than a UTF-8 book has end the trial
// (a CP949 book within its first kilobytes), and the book is split from its untouched read buffer
// as CP949 from the start. So a CP949 file that happens to be valid UTF-8 for its first kilobytes
// is still taken as CP949: the whole file decides. Plain ASCII is the same in both: up to its
// first byte above 127 a book on trial is split in the read buffer, and the second buffer starts
// as a copy of that part (a book all ASCII never needs one, and costs its size once, not twice).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "TovaEncoding.h"
#include "TovaLineJoiner.h"
#include "TovaLineSplitter.h"
#include "TovaParagraphFinder.h"
#include "TovaTextBlock.h"

struct TLoadedBook {
  TTovaTextBlock Block;  // Size + 1 bytes at least, normalised into lines
  size_t Size = 0;       // bytes of CP949 text
  TLineTable Lines;
  TParagraphIndex Paragraphs;  // in Block; none when the book is not text
  TTextEncoding Encoding = TTextEncoding::CP949;
  size_t Unmappable = 0;  // characters that became '?'
};

class TBookLoader {
 public:
  static constexpr size_t ChunkSize = 256u << 10;  // bytes read and handled at a time
  static constexpr size_t SampleSize = 64u << 10;  // bytes that show the UTF-16 pattern
  static constexpr size_t MaxSize = 0x7FFFFFF0;    // paragraph offsets are 32-bit
  // A book on UTF-8 trial stays UTF-8 with at most one bad sequence in this many bytes (or only
  // a last character cut short).
  static constexpr size_t kBadPerSequence = 10000;

  explicit TBookLoader(size_t ExpectedSize, TParagraphMode Mode = TParagraphMode::BlankLines);

  // Where the next Count bytes of the file go (the buffer grows when needed). Throws
  // std::length_error past MaxSize.
  uint8_t* Room(size_t Count);
  // Count bytes were put at Room().
  void Commit(size_t Count);
  size_t FileSize() const { return FRawSize; }
  TLoadedBook Finish();

  // Read(To, Count) returns the number of bytes it put at To (at most Count), 0 at the end of the
  // file, or minus the error number of a failed read. It is called for one piece at a time, in
  // order.
  using TReader = std::function<std::ptrdiff_t(uint8_t* To, size_t Count)>;
  // Reads and handles a whole book through Read instead of Room and Commit, stopping at its end or
  // at Limit bytes (the size a regular file had when opened; SIZE_MAX when unknown). Returns 0, or
  // the error number of the read that failed. Throws std::length_error past MaxSize.
  int ReadAll(const TReader& Read, size_t Limit);

 private:
  enum class TMode { Undetected, CP949, UTF8Trial, Transcode };

  static constexpr size_t kNothing = SIZE_MAX;
  void Advance(bool Last);
  // Detects and converts what it can of the bytes read; returns how far the text is ready to be
  // split, or kNothing.
  size_t Prepare(bool Last);
  void Detect();
  void StartTranscoding(size_t Skip);
  void StartTrialBuffer();
  void FallBackToCp949();
  void Split(size_t End);
  // The text being split: the read buffer, or the converted text once there is any.
  uint8_t* Text() const { return FOut ? FOut.get() : FRaw.get(); }

  TParagraphMode FParagraphMode;
  TMode FMode = TMode::Undetected;
  TTextEncoding FEncoding = TTextEncoding::CP949;
  TTovaTextBlock FRaw;  // the file's bytes; capacity + 1 allocated
  size_t FRawCapacity = 0;
  size_t FRawSize = 0;
  TTovaTextBlock FOut;  // transcoded CP949; as large as FRaw (CP949 is never longer)
  size_t FOutSize = 0;
  size_t FRawUsed = 0;  // file bytes already transcoded
  std::optional<TUtf8ToCp949> FUtf8;
  std::optional<TUtf16ToCp949> FUtf16;
  TLineSplitter FSplitter;
  // The split of the ASCII part in the read buffer, where a fall back to CP949 resumes.
  std::optional<TLineSplitter> FAsciiSplit;
};
