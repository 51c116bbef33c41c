/*
 * Wraps libbz2 for whole-buffer use. BZDecompress runs one stream through a bz_stream owned by
 * TDecompressStream, grows a malloc'd output buffer up to the caller's limit and reports the
 * outcome in a TBZResult. BZCompress makes a single buffer-to-buffer call. Library results become
 * EBZDecompressionError for bad data or lack of memory while decompressing, and EBZip2Error for
 * everything else; output memory is owned by TOrbBytes, whose deleter calls free.
 */
#include "OrbBZip2.h"

#include <bzlib.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <new>
#include <string>

EBZDecompressionError::EBZDecompressionError(int Code)
    : std::runtime_error("error " + std::to_string(Code)), FCode(Code) {}

EBZip2Error::EBZip2Error(int Code)
    : std::runtime_error("Compression Error " + std::to_string(Code)), FCode(Code) {}

// Matches the malloc and realloc allocations in BZDecompress, which delete[] could not release.
void TFreeDeleter::operator()(uint8_t* p) const {
  std::free(p);
}

namespace {

// Faults in the data (and lack of memory for it) belong to the item; the rest means the library
// was called wrongly or is broken.
[[noreturn]] void ThrowDecompressError(int Code) {
  if (Code == BZ_DATA_ERROR || Code == BZ_DATA_ERROR_MAGIC || Code == BZ_MEM_ERROR)
    throw EBZDecompressionError(Code);
  throw EBZip2Error(Code);
}

class TDecompressStream {
 public:
  TDecompressStream() {
    // Verbosity 0 and the normal (not small-memory) decoder; a failed init throws from the
    // constructor, so the destructor never ends a stream that was not set up.
    const int r = BZ2_bzDecompressInit(&FStream, 0, 0);
    if (r != BZ_OK) ThrowDecompressError(r);
  }
  ~TDecompressStream() { BZ2_bzDecompressEnd(&FStream); }
  bz_stream* operator->() { return &FStream; }
  bz_stream* Get() { return &FStream; }

 private:
  bz_stream FStream{};
};

}  // namespace

TBZResult BZDecompress(const uint8_t* Source, size_t SourceSize, size_t MaxSize) {
  TBZResult result;
  TDecompressStream stream;
  // libbz2 counts in unsigned int; feed larger inputs in slices.
  const uint8_t* in = Source;
  size_t inLeft = SourceSize;

  // Starts at four times the input, at least 64 KiB, never above MaxSize: 1000 input bytes with a
  // 64 MiB limit start at 65536 bytes, then double to 131072 and so on, with the last step cut to
  // MaxSize.
  size_t capacity = std::min<size_t>(std::max<size_t>(SourceSize * 4, 64 * 1024), MaxSize);
  // MaxSize 0 still allocates one byte, so malloc is never asked for 0 bytes.
  if (capacity == 0) capacity = 1;
  TOrbBytes out(static_cast<uint8_t*>(std::malloc(capacity)));
  if (!out) throw std::bad_alloc();
  size_t produced = 0;

  for (;;) {
    if (stream->avail_in == 0 && inLeft > 0) {
      const unsigned slice = static_cast<unsigned>(std::min<size_t>(inLeft, UINT_MAX));
      stream->next_in = const_cast<char*>(reinterpret_cast<const char*>(in));
      stream->avail_in = slice;
      in += slice;
      inLeft -= slice;
    }
    if (produced == capacity) {
      // Full at the limit with the stream not yet ended: any further output would exceed MaxSize.
      if (capacity >= MaxSize) {
        result.Status = TBZStatus::TooLarge;
        return result;
      }
      const size_t grown = std::min(capacity * 2, MaxSize);
      auto* p = static_cast<uint8_t*>(std::realloc(out.get(), grown));
      if (!p) throw std::bad_alloc();
      (void)out.release();
      out.reset(p);
      capacity = grown;
    }
    const size_t room = std::min<size_t>(capacity - produced, UINT_MAX);
    stream->next_out = reinterpret_cast<char*>(out.get() + produced);
    stream->avail_out = static_cast<unsigned>(room);
    const unsigned inBefore = stream->avail_in;

    const int r = BZ2_bzDecompress(stream.Get());
    // The library writes into room bytes and leaves avail_out unused, so the difference is this
    // call's output.
    produced += room - stream->avail_out;
    if (r == BZ_STREAM_END) break;
    if (r != BZ_OK) ThrowDecompressError(r);
    const bool outputFull = stream->avail_out == 0;
    // All input is consumed and output room is left, yet no end marker came: the stream is cut
    // short.
    if (!outputFull && stream->avail_in == 0 && inLeft == 0) {
      result.Status = TBZStatus::Truncated;
      return result;
    }
    // The library always makes progress while it has both input and room; guard anyway.
    if (!outputFull && stream->avail_in == inBefore && stream->avail_out == room)
      throw EBZip2Error(BZ_SEQUENCE_ERROR);
  }

  // Shrink to the exact length; an empty item still gets a valid pointer.
  if (produced < capacity) {
    auto* p = static_cast<uint8_t*>(std::realloc(out.get(), produced ? produced : 1));
    // A failed shrink keeps the larger buffer, which is still valid.
    if (p) {
      (void)out.release();
      out.reset(p);
    }
  }
  result.Status = TBZStatus::Complete;
  result.Data = std::move(out);
  result.Size = produced;
  return result;
}

std::vector<uint8_t> BZCompress(const uint8_t* Source, size_t SourceSize) {
  // Keeps the buffer bound below, about 1.01 times the size, within unsigned int.
  if (SourceSize > UINT_MAX / 2) throw EBZip2Error(BZ_PARAM_ERROR);
  // bzip2 never grows data by more than 1% plus 600 bytes.
  unsigned destLen = static_cast<unsigned>(SourceSize + SourceSize / 100 + 601);
  std::vector<uint8_t> out(destLen);
  static const char empty = 0;
  // An empty input is passed as a pointer to a static byte rather than Source, which may be null.
  const char* src = SourceSize ? reinterpret_cast<const char*>(Source) : &empty;
  const int r =
      BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(out.data()), &destLen,
                               const_cast<char*>(src), static_cast<unsigned>(SourceSize), 9, 0, 0);
  if (r != BZ_OK) throw EBZip2Error(r);
  out.resize(destLen);
  return out;
}
