#include "ReadingHistory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "ByteReader.h"
#include "InputFile.h"

namespace {

[[noreturn]] void Fail(const std::string& What, const std::string& Path, int Err) {
  throw std::runtime_error(What + " '" + Path + "': " + std::strerror(Err));
}

}  // namespace

bool TReadingHistory::ReadLines(const std::string& Path, std::vector<std::string>& Lines) {
  Lines.clear();
  const TFileBytes File = ReadWholeFile(Path);
  if (File.Error) {
    errno = File.Error;  // for the caller's message
    return false;
  }
  TByteReader In(File.Bytes);
  std::string Line;
  while (In.Line(Line)) Lines.push_back(std::move(Line));
  return true;
}

void TReadingHistory::WriteLines(const std::string& Path, const std::vector<std::string>& Lines) {
  std::string Data;
  for (const std::string& Line : Lines) {
    Data += Line;
    Data += "\r\n";
  }
  // The new file goes into the same folder, so the rename replaces the old one in one step.
  std::string Temp = Path + ".XXXXXX";
  const int Fd = mkstemp(Temp.data());
  if (Fd < 0) Fail("cannot create a file beside", Path, errno);
  size_t Done = 0;
  while (Done < Data.size()) {
    const ssize_t W = ::write(Fd, Data.data() + Done, Data.size() - Done);
    if (W < 0 && errno == EINTR) continue;
    if (W <= 0) {
      const int Err = W < 0 ? errno : ENOSPC;
      ::close(Fd);
      ::unlink(Temp.c_str());
      Fail("cannot write", Path, Err);
    }
    Done += static_cast<size_t>(W);
  }
  // mkstemp makes the file readable by its owner only; the history is an ordinary file.
  const mode_t Mask = ::umask(0);
  ::umask(Mask);
  ::fchmod(Fd, 0666 & ~Mask);
  if (::fsync(Fd) != 0 || ::close(Fd) != 0) {
    const int Err = errno;
    ::unlink(Temp.c_str());
    Fail("cannot write", Path, Err);
  }
  if (::rename(Temp.c_str(), Path.c_str()) != 0) {
    const int Err = errno;
    ::unlink(Temp.c_str());
    Fail("cannot replace", Path, Err);
  }
}

int TReadingHistory::FindRecord(const std::vector<std::string>& Lines, const std::string& FileName,
                                int64_t FileSize) {
  const std::string Size = std::to_string(FileSize);
  const int Records = static_cast<int>(Lines.size() / 4);
  for (int K = 0; K < Records; ++K) {
    if (Lines[4 * K] == FileName && Lines[4 * K + 1] == Size) return K;
  }
  return -1;
}

std::optional<int64_t> TReadingHistory::ParseDecimal(const std::string& Text) {
  size_t I = 0;
  const bool Negative = !Text.empty() && Text[0] == '-';
  if (Negative) I = 1;
  const size_t Digits = Text.size() - I;
  if (Digits == 0 || Digits > 18) return std::nullopt;
  int64_t Value = 0;
  for (; I < Text.size(); ++I) {
    if (Text[I] < '0' || Text[I] > '9') return std::nullopt;
    Value = Value * 10 + (Text[I] - '0');
  }
  return Negative ? -Value : Value;
}

std::optional<THistoryPosition> TReadingHistory::Lookup(const std::string& Path,
                                                        const std::string& FileName,
                                                        int64_t FileSize) {
  std::vector<std::string> Lines;
  if (!ReadLines(Path, Lines)) return std::nullopt;
  const int K = FindRecord(Lines, FileName, FileSize);
  if (K < 0) return std::nullopt;
  const auto P = ParseDecimal(Lines[4 * K + 2]);
  const auto O = ParseDecimal(Lines[4 * K + 3]);
  if (!P || !O || *P < 0 || *P > INT32_MAX || *O < 0) return std::nullopt;
  return THistoryPosition{static_cast<int32_t>(*P), *O};
}

bool TReadingHistory::Store(const std::string& Path, const std::string& FileName, int64_t FileSize,
                            const THistoryPosition& Position) {
  if (FileName.find_first_of("\r\n") != std::string::npos) return false;
  std::vector<std::string> Lines;
  if (!ReadLines(Path, Lines)) {
    // A history that is gone (deleted while the reader runs) starts again empty; one that exists
    // but cannot be read must not be replaced, or every record in it would be lost.
    struct stat St;
    const bool Gone = ::stat(Path.c_str(), &St) != 0 && errno == ENOENT;
    if (!Gone) Fail("cannot read", Path, errno ? errno : EIO);
  }
  const std::string Paragraph = std::to_string(Position.ParagraphIndex);
  const std::string Offset = std::to_string(Position.Offset);
  const int K = FindRecord(Lines, FileName, FileSize);
  if (K >= 0) {
    Lines[4 * K + 2] = Paragraph;
    Lines[4 * K + 3] = Offset;
  } else {
    // The new record goes right after the last complete one. Stray lines after it (a record cut
    // short by hand) stay at the end; appending behind them would shift the new record out of
    // step with the groups of four and it could never be found again.
    const auto At = Lines.begin() + 4 * static_cast<std::ptrdiff_t>(Lines.size() / 4);
    Lines.insert(At, {FileName, std::to_string(FileSize), Paragraph, Offset});
  }
  WriteLines(Path, Lines);
  return true;
}
