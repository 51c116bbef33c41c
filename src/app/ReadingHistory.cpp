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
  std::string text = What + " '" + Path + "'";
  if (Err) text += std::string(": ") + std::strerror(Err);
  throw EHistoryError(Kind, Path, Err, text);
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
  const size_t slash = Path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : Path.substr(0, slash);
}

// Reads what an open regular file held when it was opened (Size bytes at most) from its start.
bool ReadWhole(int Fd, size_t Size, std::string& Data) {
  Data.resize(Size);
  size_t done = 0;
  while (done < Size) {
    const ssize_t n = ::pread(Fd, Data.data() + done, Size - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;  // the file shrank since
    done += static_cast<size_t>(n);
  }
  Data.resize(done);
  return true;
}

void SplitLines(const std::string& Data, std::vector<std::string>& Lines) {
  TByteReader in(reinterpret_cast<const uint8_t*>(Data.data()), Data.size());
  std::string line;
  while (in.Line(line)) Lines.push_back(std::move(line));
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
        const int err = errno;
        if (err == EISDIR) Fail(EHistoryError::TKind::NotAFile, "not a file:", Path, 0);
        Fail("cannot open", Path, err);
      }
      if (::fstat(FFd.Get(), &FStat) != 0) Fail("cannot read", Path, errno);
      if (!S_ISREG(FStat.st_mode)) Fail(EHistoryError::TKind::NotAFile, "not a file:", Path, 0);
      int r;
      while ((r = ::flock(FFd.Get(), LOCK_EX)) != 0 && errno == EINTR) {}
      // A file system without locks still lets a single reader keep its places.
      if (r != 0 && errno != ENOLCK && errno != EOPNOTSUPP) Fail("cannot lock", Path, errno);
      struct stat now;
      if (::stat(Path.c_str(), &now) == 0 && now.st_dev == FStat.st_dev &&
          now.st_ino == FStat.st_ino)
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
  for (size_t i = Base.size() + 1; i < Name.size(); ++i) {
    const char c = Name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

int RemoveTemporariesLocked(const std::string& Target) {
  const std::string folder = FolderOf(Target);
  const size_t slash = Target.find_last_of('/');
  const std::string base = slash == std::string::npos ? Target : Target.substr(slash + 1);
  DIR* d = ::opendir(folder.c_str());
  if (!d) return 0;
  int removed = 0;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (!IsTemporaryOf(name, base)) continue;
    struct stat st;
    if (::fstatat(::dirfd(d), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    if (::unlinkat(::dirfd(d), name.c_str(), 0) == 0) ++removed;
  }
  ::closedir(d);
  return removed;
}

}  // namespace

bool TReadingHistory::ReadLines(const std::string& Path, std::vector<std::string>& Lines) {
  Lines.clear();
  // Only a regular file is read, never waited on, and no further than its size when opened.
  const TFileBytes file = ReadWholeFile(Path);
  if (file.Error) {
    errno = file.Error;  // for the caller's message
    return false;
  }
  TByteReader in(file.Bytes);
  std::string line;
  while (in.Line(line)) Lines.push_back(std::move(line));
  return true;
}

std::string TReadingHistory::ResolveTarget(const std::string& Path) {
  std::string p = Path;
  // As many links as the system itself follows before it gives up.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
    if (n <= 0 || static_cast<size_t>(n) >= link.size()) return p;
    link.resize(static_cast<size_t>(n));
    p = link[0] == '/' ? link : FolderOf(p) + "/" + link;
  }
  return p;
}

void TReadingHistory::WriteLines(const std::string& Path, const std::vector<std::string>& Lines) {
  std::string data;
  for (const std::string& line : Lines) {
    data += line;
    data += "\r\n";
  }
  // The new file goes into the same folder, so the rename replaces the old one in one step.
  std::string temp = Path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) Fail("cannot create a file beside", Path, errno);
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t w = ::write(fd, data.data() + done, data.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      const int err = w < 0 ? errno : ENOSPC;
      ::close(fd);
      ::unlink(temp.c_str());
      Fail("cannot write", Path, err);
    }
    done += static_cast<size_t>(w);
  }
  // mkstemp makes the file readable by its owner only. The history keeps the permissions it has;
  // a new one is an ordinary file.
  struct stat old;
  if (::stat(Path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    ::fchmod(fd, old.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    Fail("cannot write", Path, err);
  }
  if (::rename(temp.c_str(), Path.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    if (err == EISDIR) Fail(EHistoryError::TKind::NotAFile, "not a file:", Path, 0);
    Fail("cannot replace", Path, err);
  }
  // The rename lives in the folder: sync it too, or a power cut may bring the old file back.
  TFd folder(::open(FolderOf(Path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() >= 0) ::fsync(folder.Get());
}

int TReadingHistory::RemoveStaleTemporaries(const std::string& Path) {
  const std::string target = ResolveTarget(Path);
  struct stat st;
  // Nothing to tidy where there is no history (and none is made here).
  if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  try {
    THistoryLock lock(target);
    return RemoveTemporariesLocked(target);
  } catch (const EHistoryError&) {
    return 0;
  }
}

int TReadingHistory::FindRecord(const std::vector<std::string>& Lines, const std::string& FileName,
                                int64_t FileSize) {
  const std::string size = std::to_string(FileSize);
  const int records = static_cast<int>(Lines.size() / 4);
  for (int k = 0; k < records; ++k) {
    if (Lines[4 * k] == FileName && Lines[4 * k + 1] == size) return k;
  }
  return -1;
}

std::optional<int64_t> TReadingHistory::ParseDecimal(const std::string& Text) {
  size_t i = 0;
  const bool negative = !Text.empty() && Text[0] == '-';
  if (negative) i = 1;
  const size_t digits = Text.size() - i;
  if (digits == 0 || digits > 18) return std::nullopt;
  int64_t value = 0;
  for (; i < Text.size(); ++i) {
    if (Text[i] < '0' || Text[i] > '9') return std::nullopt;
    value = value * 10 + (Text[i] - '0');
  }
  return negative ? -value : value;
}

std::optional<THistoryPosition> TReadingHistory::Lookup(const std::string& Path,
                                                        const std::string& FileName,
                                                        int64_t FileSize) {
  std::vector<std::string> lines;
  if (!ReadLines(Path, lines)) return std::nullopt;
  const int k = FindRecord(lines, FileName, FileSize);
  if (k < 0) return std::nullopt;
  const auto p = ParseDecimal(lines[4 * k + 2]);
  const auto o = ParseDecimal(lines[4 * k + 3]);
  if (!p || !o || *p < 0 || *p > INT32_MAX || *o < 0) return std::nullopt;
  return THistoryPosition{static_cast<int32_t>(*p), *o};
}

bool TReadingHistory::Store(const std::string& Path, const std::string& FileName, int64_t FileSize,
                            const THistoryPosition& Position) {
  if (FileName.find_first_of("\r\n") != std::string::npos) return false;
  const std::string target = ResolveTarget(Path);
  // Held from the read to the rename: another reader's store waits, then reads what we wrote.
  // Opening the history makes it anew when it is gone (deleted while the reader runs).
  THistoryLock lock(target);
  // A history the user made read-only is left so, and is not replaced by a writable copy.
  if ((lock.Stat().st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)
    Fail(EHistoryError::TKind::ReadOnly, "read-only:", target, 0);
  std::string data;
  // One that exists but cannot be read must not be replaced, or every record in it would be lost.
  if (!ReadWhole(lock.Fd(), static_cast<size_t>(lock.Stat().st_size), data))
    Fail("cannot read", target, errno ? errno : EIO);
  std::vector<std::string> lines;
  SplitLines(data, lines);
  const std::string paragraph = std::to_string(Position.ParagraphIndex);
  const std::string offset = std::to_string(Position.Offset);
  const int k = FindRecord(lines, FileName, FileSize);
  if (k >= 0) {
    if (lines[4 * k + 2] == paragraph && lines[4 * k + 3] == offset) return true;
    lines[4 * k + 2] = paragraph;
    lines[4 * k + 3] = offset;
  } else {
    // The new record goes right after the last complete one. Stray lines after it (a record cut
    // short by hand) stay at the end; appending behind them would shift the new record out of
    // step with the groups of four and it could never be found again.
    const auto at = lines.begin() + 4 * static_cast<std::ptrdiff_t>(lines.size() / 4);
    lines.insert(at, {FileName, std::to_string(FileSize), paragraph, offset});
  }
  WriteLines(target, lines);
  return true;
}
