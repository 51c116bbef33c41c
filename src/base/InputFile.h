#pragma once
// Reading files from outside: TInputFile opens one file for reading and reads it piece by piece;
// ReadWholeFile reads a whole regular file into memory. Errors are errno values, returned, never
// thrown: each caller words its own message for the reader and names the file.
//
// - The open does not block unless asked to: a FIFO opens without waiting for a writer (and then
//   reads as empty), and a caller that wants only regular files (ReadWholeFile does) refuses it
//   before reading a byte.
// - A regular file is read up to the size it had when it was opened. A file that grows meanwhile
//   (a log, /proc) cannot make the reader read without end; one that shrinks reads short.
// - Reads are retried when a signal interrupts them.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TInputFile {
 public:
  TInputFile() = default;
  ~TInputFile() { Close(); }
  TInputFile(const TInputFile&) = delete;
  TInputFile& operator=(const TInputFile&) = delete;

  // Whether an open of a FIFO waits until something writes to it.
  enum class TWait { Never, ForWriter };

  // Opens Path for reading; 0 or the errno value. A folder gives EISDIR.
  int Open(const std::string& Path, TWait Wait = TWait::Never);
  void Close();

  bool IsOpen() const { return FFd >= 0; }
  bool IsRegular() const { return FRegular; }
  // The size the file had when opened, in bytes; 0 for anything but a regular file.
  uint64_t Size() const { return FSize; }
  // Reads up to Count bytes at the current position: the count read (0 at the end), or minus the
  // errno value. Safe to call from another thread than the one that opened the file.
  std::ptrdiff_t Read(void* To, size_t Count) const;

 private:
  int FFd = -1;
  bool FRegular = false;
  uint64_t FSize = 0;
};

// The result of ReadWholeFile: the bytes, or an errno value and no bytes.
struct TFileBytes {
  std::vector<uint8_t> Bytes;
  int Error = 0;
  bool Opened = false;  // whether the error came after the file was opened
};

// Reads all of the regular file Path, as long as it was when opened. Anything but a regular file
// gives ENODEV (a folder EISDIR) without a byte read; a file larger than MaxSize bytes gives EFBIG.
TFileBytes ReadWholeFile(const std::string& Path, uint64_t MaxSize = uint64_t(1) << 31);
