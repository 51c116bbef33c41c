#pragma once
// bzip2 through libbz2, whole buffer at a time, with the container's two exception classes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

// A bzip2 error result while decompressing: "error %d" with the library's (negative) result.
class EBZDecompressionError : public std::runtime_error {
 public:
  explicit EBZDecompressionError(int Code);
  int Code() const { return FCode; }

 private:
  int FCode;
};

// Misuse or an internal fault of the library (and any failure while compressing):
// "Compression Error %d" with the library's error number.
class EBZip2Error : public std::runtime_error {
 public:
  explicit EBZip2Error(int Code);
  int Code() const { return FCode; }

 private:
  int FCode;
};

struct TFreeDeleter {
  void operator()(uint8_t* p) const;
};
using TOrbBytes = std::unique_ptr<uint8_t[], TFreeDeleter>;

enum class TBZStatus {
  Complete,   // the stream ended inside the input; Data/Size hold exactly its bytes
  Truncated,  // the input ended before the stream did
  TooLarge,   // the stream would decompress to more than the limit
};

struct TBZResult {
  TBZStatus Status = TBZStatus::Truncated;
  TOrbBytes Data;
  size_t Size = 0;
};

// Decompresses one bzip2 stream from Source[0 .. SourceSize). Bytes after the end of the stream are
// not used. Throws EBZDecompressionError or EBZip2Error on a library error result.
TBZResult BZDecompress(const uint8_t* Source, size_t SourceSize, size_t MaxSize);

// Compresses with block size 900k; the same input always gives the same bytes.
std::vector<uint8_t> BZCompress(const uint8_t* Source, size_t SourceSize);
