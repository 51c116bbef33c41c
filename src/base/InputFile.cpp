/*
 * Opens a file with POSIX calls and records, at open, whether it is regular and its size; reads
 * retry when a signal interrupts them. ReadWholeFile refuses non-regular or oversized files, then
 * reads up to the recorded size.
 */
#include "InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

int TInputFile::Open(const std::string& Path, TWait Wait) {
  Close();
  const int fd =
      ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | (Wait == TWait::Never ? O_NONBLOCK : 0));
  if (fd < 0) return errno;
  struct stat st {};
  // errno is saved before close, which may overwrite it.
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return err;
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return EISDIR;
  }
  // Only the open was to be non-blocking; a pipe is then read as any other stream.
  const int flags = ::fcntl(fd, F_GETFL);
  // O_NONBLOCK is cleared only when F_GETFL succeeds.
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  FFd = fd;
  FRegular = S_ISREG(st.st_mode);
  FSize = FRegular && st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
  return 0;
}

void TInputFile::Close() {
  if (FFd >= 0) ::close(FFd);
  FFd = -1;
  FRegular = false;
  FSize = 0;
}

std::ptrdiff_t TInputFile::Read(void* To, size_t Count) const {
  for (;;) {
    const ssize_t got = ::read(FFd, To, Count);
    if (got >= 0) return got;
    // Errors come back negated, so callers tell them from byte counts by sign.
    if (errno != EINTR) return -errno;
  }
}

TFileBytes ReadWholeFile(const std::string& Path, uint64_t MaxSize) {
  TFileBytes out;
  TInputFile file;
  out.Error = file.Open(Path);
  if (out.Error) return out;
  out.Opened = true;
  if (!file.IsRegular()) {
    out.Error = ENODEV;
    return out;
  }
  if (file.Size() > MaxSize) {
    out.Error = EFBIG;
    return out;
  }
  // Sized from the size at open, so a growing file reads no further.
  out.Bytes.resize(static_cast<size_t>(file.Size()));
  size_t got = 0;
  while (got < out.Bytes.size()) {
    const std::ptrdiff_t r = file.Read(out.Bytes.data() + got, out.Bytes.size() - got);
    if (r < 0) {
      out.Error = static_cast<int>(-r);
      out.Bytes.clear();
      return out;
    }
    if (r == 0) break;  // the file shrank since it was opened
    got += static_cast<size_t>(r);
  }
  // Trims the buffer when the file shrank.
  out.Bytes.resize(got);
  return out;
}
