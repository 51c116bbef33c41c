#include "TovaBookLoader.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace {
std::atomic<int> gLoaderThreads{2};
// 0 when the count is unknown: one thread then.
const bool kTwoCores = std::thread::hardware_concurrency() >= 2;
}  // namespace

void LimitLoaderThreads(int Count) { gLoaderThreads.store(Count, std::memory_order_relaxed); }

TBookLoader::TBookLoader(size_t ExpectedSize)
    : FRaw(AllocTextBlock(std::min(ExpectedSize, MaxSize) + 1)),
      FRawCapacity(std::min(ExpectedSize, MaxSize)),
      FSplitter(ExpectedSize) {}

uint8_t* TBookLoader::Room(size_t Count) {
  if (Count > MaxSize - FRawSize) throw std::length_error("book larger than 2 GB");
  if (FRawSize + Count > FRawCapacity) {
    WaitForConversion();  // the helper thread works in both buffers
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
  FUtf8.emplace(true);
  FOut = AllocTextBlock(FRawCapacity + 1);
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
  FSplitter = TLineSplitter(FRawCapacity);
  FJoiner.reset();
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
  if (FMode == TMode::UTF8Trial || FMode == TMode::Transcode) {
    WaitForConversion();
    if (FUtf8 && FUtf8->Failed()) FallBackToCp949();
  }
  if (FMode == TMode::UTF8Trial || FMode == TMode::Transcode) {
    const size_t ready = FOutSize;  // the output of the pieces before this one
    // The helper thread converts the new piece while this one splits and joins the last.
    if (!Last && StartConversion()) return ready;
    const uint8_t* in = FRaw.get() + FRawUsed;
    const size_t inSize = FRawSize - FRawUsed;
    FRawUsed += FUtf8 ? FUtf8->Convert(in, inSize, FOut.get(), FOutSize, Last)
                      : FUtf16->Convert(in, inSize, FOut.get(), FOutSize, Last);
    if (FUtf8 && FUtf8->Failed()) FallBackToCp949();
  }
  if (Last) return kNothing;  // Finish splits and joins the rest
  return FMode == TMode::CP949 ? FRawSize : FOutSize;
}

void TBookLoader::Split(size_t End) {
  FSplitter.Feed(Text(), End);
  const size_t count = FSplitter.Count();
  if (!FJoiner && count >= GuessLines) {
    // Join with what the lines so far say; Finish checks it against the whole book.
    const bool join = TLineTable::LooksHardWrapped(FSplitter.Long3(), FSplitter.Long150());
    const uint32_t width = join ? TypicalLineWidth(FSplitter.Lengths(), count, FSplitter.Long3()) : 0;
    FJoiner.emplace(join, FullLineThreshold(width));
  }
  if (FJoiner) FJoiner->Feed(Text(), FSplitter.Starts(), FSplitter.Lengths(), count, false);
}

bool TBookLoader::HelperAvailable() {
  if (!kTwoCores || gLoaderThreads.load(std::memory_order_relaxed) < 2 || FHelperFailed) return false;
  if (!FHelper) {
    try {
      FHelper = std::make_unique<TTovaHelperThread>();
    } catch (const std::system_error&) {
      FHelperFailed = true;  // no thread to be had: this load goes on alone
      return false;
    }
  }
  return true;
}

bool TBookLoader::StartConversion() {
  // The first piece is converted on this thread: a CP949 book on UTF-8 trial fails within its
  // first bytes and should not pay for a thread.
  if (FRawUsed < ChunkSize / 2 || FRawSize == FRawUsed || !HelperAvailable()) return false;
  // The same calls on the same pieces as on one thread, so the same output. Until the job ends
  // this thread keeps to the bytes before FOutSize, and away from the converters and FRawUsed.
  const uint8_t* in = FRaw.get() + FRawUsed;
  const size_t inSize = FRawSize - FRawUsed;
  uint8_t* out = FOut.get();
  FHelper->Run([this, in, inSize, out] {
    FRawUsed += FUtf8 ? FUtf8->Convert(in, inSize, out, FOutSize, false)
                      : FUtf16->Convert(in, inSize, out, FOutSize, false);
  });
  FConverting = true;
  return true;
}

void TBookLoader::WaitForConversion() {
  if (!FConverting) return;
  FConverting = false;
  FHelper->Wait();
}

int TBookLoader::ReadAll(const TReader& Read, size_t Limit) {
  // A read still running writes into the buffer through Read: it has to end before this returns,
  // whichever way.
  struct TEndRead {
    TBookLoader& Loader;
    ~TEndRead() {
      if (!Loader.FReading) return;
      try {
        Loader.EndRead();
      } catch (...) {
      }
    }
  } endRead{*this};
  for (;;) {
    std::ptrdiff_t got;
    if (FReading) {
      got = EndRead();
    } else {
      if (FRawSize >= Limit) break;
      const size_t want = std::min(ChunkSize, Limit - FRawSize);
      got = Read(Room(want), want);
    }
    if (got < 0) return static_cast<int>(-got);
    if (got == 0) break;
    FRawSize += static_cast<size_t>(got);
    // Once the first piece has shown the book to be CP949, the next piece is read while this one
    // is split and joined.
    const size_t end = Prepare(false);
    FReading = StartRead(Read, Limit);
    if (end != kNothing) Split(end);
  }
  return 0;
}

bool TBookLoader::StartRead(const TReader& Read, size_t Limit) {
  // Not before the first piece has shown the encoding: that stays on this thread. After it, the
  // helper reads whenever it is not converting: each piece of a CP949 book, and the second of a
  // UTF-8 or UTF-16 book, whose first piece is converted here. With nothing pending the buffers
  // may grow now, before the read starts.
  if (FMode == TMode::Undetected || FConverting || FRawSize >= Limit || !HelperAvailable()) return false;
  const size_t want = std::min(ChunkSize, Limit - FRawSize);
  uint8_t* const room = Room(want);
  // The helper writes only past FRawSize; this thread splits and joins only the bytes before it.
  FHelper->Run([this, &Read, room, want] { FReadResult = Read(room, want); });
  return true;
}

std::ptrdiff_t TBookLoader::EndRead() {
  FReading = false;
  FHelper->Wait();
  return FReadResult;
}

TLoadedBook TBookLoader::Finish() {
  Advance(true);
  TLoadedBook book;
  if (FMode == TMode::UTF8Trial && !FUtf8->SawMultiByte()) {
    // Plain ASCII: valid UTF-8 and CP949 alike, and the same bytes either way.
    FEncoding = TTextEncoding::CP949;
  }
  book.Encoding = FEncoding;
  if (FMode == TMode::CP949) {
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
  const bool join = lines.IsHardWrapped();
  const uint32_t threshold = join ? FullLineThreshold(TypicalLineWidth(lines)) : 0;
  const uint32_t* starts = lines.Starts.data();
  const uint32_t* lengths = lines.Lengths.data();
  if (FJoiner) {
    FJoiner->Feed(text, starts, lengths, lines.Count(), true);
    if (FJoiner->Joins() != join || (join && !FJoiner->Agrees(threshold))) {
      // The start of the book misled the joiner: back to the lines as split, and join them again.
      FJoiner->Undo(text, starts, lengths);
      FJoiner.reset();
    }
  }
  if (!FJoiner) {
    FJoiner.emplace(join, threshold);
    FJoiner->Feed(text, starts, lengths, lines.Count(), true);
  }
  book.Paragraphs = std::move(FJoiner->Paragraphs());
  return book;
}
