#include "ReadingHistory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ByteReader.h"
#include "InputFile.h"

namespace {

[[noreturn]] void Fail(EHistoryError::TKind Kind, const std::string& What, const std::string& Path,
                       int Err) {
  std::string Text = What + " '" + Path + "'";
  if (Err) Text += std::string(": ") + std::strerror(Err);
  throw EHistoryError(Kind, Path, Err, Text);
}

[[noreturn]] void Fail(const std::string& What, const std::string& Path, int Err) {
  Fail(EHistoryError::TKind::Failed, What, Path, Err);
}

class TFd {
 public:
  explicit TFd(int Fd = -1) : FFd(Fd) {}
  ~TFd() { Reset(); }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int Get() const { return FFd; }
  void Reset(int Fd = -1) {
    if (FFd >= 0) ::close(FFd);
    FFd = Fd;
  }

 private:
  int FFd;
};

std::string FolderOf(const std::string& Path) {
  const size_t Slash = Path.find_last_of('/');
  if (Slash == std::string::npos) return ".";
  return Slash == 0 ? "/" : Path.substr(0, Slash);
}

// Reads what an open regular file held when it was opened (Size bytes at most) from its start.
bool ReadWhole(int Fd, size_t Size, std::string& Data) {
  Data.resize(Size);
  size_t Done = 0;
  while (Done < Size) {
    const ssize_t N = ::pread(Fd, Data.data() + Done, Size - Done, static_cast<off_t>(Done));
    if (N < 0 && errno == EINTR) continue;
    if (N < 0) return false;
    if (N == 0) break;  // the file shrank since
    Done += static_cast<size_t>(N);
  }
  Data.resize(Done);
  return true;
}

void SplitLines(const std::string& Data, std::vector<std::string>& Lines) {
  TByteReader In(reinterpret_cast<const uint8_t*>(Data.data()), Data.size());
  std::string Line;
  while (In.Line(Line)) Lines.push_back(std::move(Line));
}

// The history opened and locked for a read-merge-write. The file is made (empty) when missing. A
// writer renames its new file over the one we waited for, so once the lock is ours we check that
// the name still means the file we hold, and take the new one when it does not.
class THistoryLock {
 public:
  explicit THistoryLock(const std::string& Path) {
    for (;;) {
      // Non-blocking: a pipe in the history's place must not hold the reader up at the open.
      FFd.Reset(::open(Path.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666));
      if (FFd.Get() < 0) {
        const int Err = errno;
        if (Err == EISDIR) Fail(EHistoryError::TKind::NotAFile, "not a file:", Path, 0);
        Fail("cannot open", Path, Err);
      }
      if (::fstat(FFd.Get(), &FStat) != 0) Fail("cannot read", Path, errno);
      if (!S_ISREG(FStat.st_mode)) Fail(EHistoryError::TKind::NotAFile, "not a file:", Path, 0);
      int R;
      while ((R = ::flock(FFd.Get(), LOCK_EX)) != 0 && errno == EINTR) {}
      // A file system without locks still lets a single reader keep its places.
      if (R != 0 && errno != ENOLCK && errno != EOPNOTSUPP) Fail("cannot lock", Path, errno);
      struct stat Now;
      if (::stat(Path.c_str(), &Now) == 0 && Now.st_dev == FStat.st_dev &&
          Now.st_ino == FStat.st_ino)
        break;
      // Replaced while we waited: the next write goes into the new file, so lock that one.
    }
    // The size now, with the lock held: what the last writer left.
    if (::fstat(FFd.Get(), &FStat) != 0) Fail("cannot read", Path, errno);
  }
  int Fd() const { return FFd.Get(); }
  const struct stat& Stat() const { return FStat; }

 private:
  TFd FFd;
  struct stat FStat {};
};

bool IsTemporaryOf(const std::string& Name, const std::string& Base) {
  // mkstemp's names: the base, a dot and six letters or digits.
  if (Name.size() != Base.size() + 7 || Name.compare(0, Base.size(), Base) != 0) return false;
  if (Name[Base.size()] != '.') return false;
  for (size_t I = Base.size() + 1; I < Name.size(); ++I) {
    const char C = Name[I];
    if (!((C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9'))) return false;
  }
  return true;
}

int RemoveTemporariesLocked(const std::string& Target) {
  const std::string Folder = FolderOf(Target);
  const size_t Slash = Target.find_last_of('/');
  const std::string Base = Slash == std::string::npos ? Target : Target.substr(Slash + 1);
  DIR* D = ::opendir(Folder.c_str());
  if (!D) return 0;
  int Removed = 0;
  while (const dirent* E = ::readdir(D)) {
    const std::string Name = E->d_name;
    if (!IsTemporaryOf(Name, Base)) continue;
    struct stat St;
    if (::fstatat(::dirfd(D), Name.c_str(), &St, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(St.st_mode) || St.st_uid != ::geteuid()) continue;
    if (::unlinkat(::dirfd(D), Name.c_str(), 0) == 0) ++Removed;
  }
  ::closedir(D);
  return Removed;
}

}  // namespace

bool TReadingHistory::ReadLines(const std::string& Path, std::vector<std::string>& Lines) {
  Lines.clear();
  // Only a regular file is read, never waited on, and no further than its size when opened.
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

std::string TReadingHistory::ResolveTarget(const std::string& Path) {
  std::string P = Path;
  // As many links as the system itself follows before it gives up.
  for (int Hops = 0; Hops < 40; ++Hops) {
    struct stat St;
    if (::lstat(P.c_str(), &St) != 0 || !S_ISLNK(St.st_mode)) return P;
    std::string Link(static_cast<size_t>(St.st_size > 0 ? St.st_size : 4096) + 1, '\0');
    const ssize_t N = ::readlink(P.c_str(), Link.data(), Link.size());
    if (N <= 0 || static_cast<size_t>(N) >= Link.size()) return P;
    Link.resize(static_cast<size_t>(N));
    P = Link[0] == '/' ? Link : FolderOf(P) + "/" + Link;
  }
  return P;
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
  // mkstemp makes the file readable by its owner only. The history keeps the permissions it has;
  // a new one is an ordinary file.
  struct stat Old;
  if (::stat(Path.c_str(), &Old) == 0 && S_ISREG(Old.st_mode)) {
    ::fchmod(Fd, Old.st_mode & 07777);
  } else {
    const mode_t Mask = ::umask(0);
    ::umask(Mask);
    ::fchmod(Fd, 0666 & ~Mask);
  }
  if (::fsync(Fd) != 0 || ::close(Fd) != 0) {
    const int Err = errno;
    ::unlink(Temp.c_str());
    Fail("cannot write", Path, Err);
  }
  if (::rename(Temp.c_str(), Path.c_str()) != 0) {
    const int Err = errno;
    ::unlink(Temp.c_str());
    if (Err == EISDIR) Fail(EHistoryError::TKind::NotAFile, "not a file:", Path, 0);
    Fail("cannot replace", Path, Err);
  }
  // The rename lives in the folder: sync it too, or a power cut may bring the old file back.
  TFd Folder(::open(FolderOf(Path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (Folder.Get() >= 0) ::fsync(Folder.Get());
}

int TReadingHistory::RemoveStaleTemporaries(const std::string& Path) {
  const std::string Target = ResolveTarget(Path);
  struct stat St;
  // Nothing to tidy where there is no history (and none is made here).
  if (::stat(Target.c_str(), &St) != 0 || !S_ISREG(St.st_mode)) return 0;
  try {
    THistoryLock Lock(Target);
    return RemoveTemporariesLocked(Target);
  } catch (const EHistoryError&) {
    return 0;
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
  const std::string Target = ResolveTarget(Path);
  // Held from the read to the rename: another reader's store waits, then reads what we wrote.
  // Opening the history makes it anew when it is gone (deleted while the reader runs).
  THistoryLock Lock(Target);
  // A history the user made read-only is left so, and is not replaced by a writable copy.
  if ((Lock.Stat().st_mode & 0222) == 0 || ::access(Target.c_str(), W_OK) != 0)
    Fail(EHistoryError::TKind::ReadOnly, "read-only:", Target, 0);
  std::string Data;
  // One that exists but cannot be read must not be replaced, or every record in it would be lost.
  if (!ReadWhole(Lock.Fd(), static_cast<size_t>(Lock.Stat().st_size), Data))
    Fail("cannot read", Target, errno ? errno : EIO);
  std::vector<std::string> Lines;
  SplitLines(Data, Lines);
  const std::string Paragraph = std::to_string(Position.ParagraphIndex);
  const std::string Offset = std::to_string(Position.Offset);
  const int K = FindRecord(Lines, FileName, FileSize);
  if (K >= 0) {
    if (Lines[4 * K + 2] == Paragraph && Lines[4 * K + 3] == Offset) return true;
    Lines[4 * K + 2] = Paragraph;
    Lines[4 * K + 3] = Offset;
  } else {
    // The new record goes right after the last complete one. Stray lines after it (a record cut
    // short by hand) stay at the end; appending behind them would shift the new record out of
    // step with the groups of four and it could never be found again.
    const auto At = Lines.begin() + 4 * static_cast<std::ptrdiff_t>(Lines.size() / 4);
    Lines.insert(At, {FileName, std::to_string(FileSize), Paragraph, Offset});
  }
  WriteLines(Target, Lines);
  return true;
}
