#include "TovaBookLoader.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Bytes before the first above 127 in [P, P + N).
size_t AsciiPrefix(const uint8_t* P, size_t N) {
  size_t i = 0;
#if defined(__SSE2__)
  for (; i + 64 <= N; i += 64) {
    auto high16 = [&](int k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + i + 16 * k));
      return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(v)));
    };
    const uint64_t m = high16(0) | high16(1) << 16 | high16(2) << 32 | high16(3) << 48;
    if (m) return i + static_cast<size_t>(__builtin_ctzll(m));
  }
#endif
  while (i < N && P[i] < 0x80) ++i;
  return i;
}

}  // namespace

TBookLoader::TBookLoader(size_t ExpectedSize, TParagraphMode Mode)
    : FParagraphMode(Mode),
      FRaw(AllocTextBlock(std::min(ExpectedSize, MaxSize) + 1)),
      FRawCapacity(std::min(ExpectedSize, MaxSize)),
      FSplitter(Mode == TParagraphMode::Auto) {
  FSplitter.Reserve(FRawCapacity);
}

uint8_t* TBookLoader::Room(size_t Count) {
  if (Count > MaxSize - FRawSize) throw std::length_error("book larger than 2 GB");
  if (FRawSize + Count > FRawCapacity) {
    const size_t grown = std::min(MaxSize, std::max(FRawSize + Count, FRawCapacity * 2));
    ReallocTextBlock(FRaw, grown + 1);
    if (FOut) ReallocTextBlock(FOut, grown + 1);
    FRawCapacity = grown;
  }
  return FRaw.get() + FRawSize;
}

void TBookLoader::Commit(size_t Count) {
  FRawSize += Count;
  Advance(false);
}

void TBookLoader::Detect() {
  TTextEncoding bom = TTextEncoding::CP949;
  if (const size_t skip = DetectByteOrderMark(FRaw.get(), FRawSize, bom)) {
    FEncoding = bom;
    StartTranscoding(skip);
    return;
  }
  TTextEncoding order = TTextEncoding::CP949;
  if (LooksLikeUtf16(FRaw.get(), std::min(FRawSize, SampleSize), order)) {
    FEncoding = order;
    StartTranscoding(0);
    return;
  }
  FEncoding = TTextEncoding::UTF8;
  FMode = TMode::UTF8Trial;
  // A few bad sequences in a UTF-8 book (a download cut in a character, a line pasted from a
  // CP949 file) leave it UTF-8; a CP949 book fails the trial within its first few kilobytes.
  FUtf8.emplace(true, std::max<size_t>(1, FRawCapacity / kBadPerSequence));
  // The second buffer waits for the first byte above 127 (StartTrialBuffer).
}

void TBookLoader::StartTrialBuffer() {
  // The ASCII part read so far, split or not yet, is what converting it would have written; the
  // splitter goes on in the copy as in its own bytes. Its state is kept for a fall back to CP949,
  // which goes on from the same place in the read buffer.
  if (FRawUsed) FAsciiSplit.emplace(FSplitter.Clone());
  FOut = AllocTextBlock(FRawCapacity + 1);
  std::memcpy(FOut.get(), FRaw.get(), FRawUsed);
  FOutSize = FRawUsed;
}

void TBookLoader::StartTranscoding(size_t Skip) {
  FMode = TMode::Transcode;
  FRawUsed = Skip;
  if (FEncoding == TTextEncoding::UTF8)
    FUtf8.emplace(false);  // the mark said UTF-8: bad bytes become '?'
  else
    FUtf16.emplace(FEncoding == TTextEncoding::UTF16BE);
  FOut = AllocTextBlock(FRawCapacity + 1);
}

void TBookLoader::FallBackToCp949() {
  FMode = TMode::CP949;
  FEncoding = TTextEncoding::CP949;
  FUtf8.reset();
  FOut.reset();
  FOutSize = 0;
  if (FAsciiSplit)
    FSplitter = std::move(*FAsciiSplit);
  else
    FSplitter = TLineSplitter(FParagraphMode == TParagraphMode::Auto);
  FAsciiSplit.reset();
  FSplitter.Reserve(FRawCapacity);
}

void TBookLoader::Advance(bool Last) {
  const size_t end = Prepare(Last);
  if (end != kNothing) Split(end);
}

size_t TBookLoader::Prepare(bool Last) {
  if (FMode == TMode::Undetected) {
    if (FRawSize < SampleSize && !Last) return kNothing;
    Detect();
  }
  if (FMode == TMode::UTF8Trial && !FOut) {
    // Plain ASCII so far: split in the read buffer until a byte above 127.
    FRawUsed += AsciiPrefix(FRaw.get() + FRawUsed, FRawSize - FRawUsed);
    if (FRawUsed < FRawSize) StartTrialBuffer();
  }
  if (FOut) {
    const uint8_t* in = FRaw.get() + FRawUsed;
    const size_t inSize = FRawSize - FRawUsed;
    FRawUsed += FUtf8 ? FUtf8->Convert(in, inSize, FOut.get(), FOutSize, Last)
                      : FUtf16->Convert(in, inSize, FOut.get(), FOutSize, Last);
    if (FUtf8 && FUtf8->Failed()) FallBackToCp949();
  }
  if (Last) return kNothing;  // Finish splits and joins the rest
  return FOut ? FOutSize : FRawSize;
}

void TBookLoader::Split(size_t End) {
  FSplitter.Feed(Text(), End);
}

int TBookLoader::ReadAll(const TReader& Read, size_t Limit) {
  while (FRawSize < Limit) {
    const size_t want = std::min(ChunkSize, Limit - FRawSize);
    const std::ptrdiff_t got = Read(Room(want), want);
    if (got < 0) return static_cast<int>(-got);
    if (got == 0) break;
    Commit(static_cast<size_t>(got));
  }
  return 0;
}

TLoadedBook TBookLoader::Finish() {
  Advance(true);
  TLoadedBook book;
  if (FMode == TMode::UTF8Trial && FUtf8->Bad() > 0 &&
      !(FUtf8->SawMultiByte() &&
        ((FUtf8->Bad() == 1 && FUtf8->CutAtEnd()) || FUtf8->Bad() <= FOutSize / kBadPerSequence))) {
    // More bad sequences than a UTF-8 book has: CP949 after all, from the untouched bytes.
    FallBackToCp949();
  }
  if (FMode == TMode::UTF8Trial && !FUtf8->SawMultiByte()) {
    // Plain ASCII: valid UTF-8 and CP949 alike, and the same bytes either way.
    FEncoding = TTextEncoding::CP949;
  }
  book.Encoding = FEncoding;
  if (!FOut) {
    // CP949, or plain ASCII split where it was read.
    book.Block = std::move(FRaw);
    book.Size = FRawSize;
  } else {
    FRaw.reset();
    book.Block = std::move(FOut);
    book.Size = FOutSize;
    book.Unmappable = FUtf8 ? FUtf8->Unmappable() : FUtf16->Unmappable();
  }
  uint8_t* const text = book.Block.get();
  book.Lines = FSplitter.Finish(text, book.Size);
  const TLineTable& lines = book.Lines;
  if (!lines.IsText) return book;
  if (FParagraphMode != TParagraphMode::BlankLines) {
    // Only the automatic mode gathered the evidence; without it every line is a paragraph.
    TParagraphFinder finder(lines);
    book.Paragraphs = finder.Join(text);
    return book;
  }
  const bool join = lines.IsHardWrapped();
  const uint32_t threshold = join ? FullLineThreshold(TypicalLineWidth(lines)) : 0;
  book.Paragraphs = JoinLines(text, lines, join, threshold);
  return book;
}
