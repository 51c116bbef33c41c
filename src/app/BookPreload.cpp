#include "BookPreload.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "TovaText.h"

namespace {

class TFd {
 public:
  explicit TFd(int Fd) : FFd(Fd) {}
  ~TFd() {
    if (FFd >= 0) ::close(FFd);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int Get() const { return FFd; }

 private:
  int FFd;
};

TBookFile Failed(TBookFile Book, TOpenFailure Why, std::string System) {
  Book.Text.reset();
  Book.Why = Why;
  Book.System = std::move(System);
  return Book;
}

}  // namespace

TBookFile::TBookFile() = default;
TBookFile::~TBookFile() = default;
TBookFile::TBookFile(TBookFile&&) noexcept = default;
TBookFile& TBookFile::operator=(TBookFile&&) noexcept = default;

TBookFile ReadBookFile(const std::string& FileName,
                       const std::function<TParagraphMode(const std::string&)>& ModeFor,
                       const std::atomic<bool>* Stop) {
  TBookFile book;
  if (FileName.empty()) return Failed(std::move(book), TOpenFailure::Missing, {});
  // The history's key: one book, one record, however its path was written.
  char* real = ::realpath(FileName.c_str(), nullptr);
  if (!real) {
    const int err = errno;
    return Failed(std::move(book), OpenFailureOf(err), std::strerror(err));
  }
  book.Canonical = real;
  std::free(real);

  // Open without waiting (a pipe would block the window until a writer came) and look at what
  // was opened before reading a byte of it.
  TFd fd(::open(book.Canonical.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.Get() < 0) {
    const int err = errno;
    return Failed(std::move(book), OpenFailureOf(err), std::strerror(err));
  }
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0) {
    const int err = errno;
    return Failed(std::move(book), TOpenFailure::ReadError, std::strerror(err));
  }
  if (S_ISDIR(st.st_mode)) return Failed(std::move(book), TOpenFailure::Folder, {});
  if (!S_ISREG(st.st_mode)) return Failed(std::move(book), TOpenFailure::NotRegular, {});
  if (static_cast<uint64_t>(st.st_size) > TTovaText::MaxFileSize)
    return Failed(std::move(book), TOpenFailure::TooLarge, {});
  book.Device = st.st_dev;
  book.Inode = st.st_ino;
  book.Modified = st.st_mtim;
  // The load reads the file we looked at, through its descriptor, even if the name has been
  // given to something else since; and no more than the size the file had when opened.
  const std::string through = "/proc/self/fd/" + std::to_string(fd.Get());
  const std::string source = ::access(through.c_str(), F_OK) == 0 ? through : book.Canonical;
  try {
    book.Mode = ModeFor(book.Canonical);
    book.Text = std::make_unique<TTovaText>();
    book.Text->SetParagraphMode(book.Mode);
    book.Size = book.Text->LoadFromFile(source, Stop);
  } catch (const std::bad_alloc&) {
    return Failed(std::move(book), TOpenFailure::OutOfMemory, "out of memory");
  } catch (const std::exception& e) {
    const std::string what = e.what();
    const bool large = what.find("too large") != std::string::npos;
    return Failed(std::move(book), large ? TOpenFailure::TooLarge : TOpenFailure::ReadError, what);
  }
  if (book.Text->ParagraphCount() == 0) return Failed(std::move(book), TOpenFailure::NotText, {});
  return book;
}

bool StillTheFileRead(const TBookFile& Book) {
  struct stat st;
  return ::stat(Book.Canonical.c_str(), &st) == 0 && st.st_dev == Book.Device &&
         st.st_ino == Book.Inode && st.st_size == Book.Size &&
         st.st_mtim.tv_sec == Book.Modified.tv_sec && st.st_mtim.tv_nsec == Book.Modified.tv_nsec;
}

TBookPreload::TBookPreload(std::string FileName, TParagraphMode Mode)
    : FFileName(std::move(FileName)), FMode(Mode) {
  FThread = std::thread([this, Mode] {
    try {
      FBook = ReadBookFile(
          FFileName, [Mode](const std::string&) { return Mode; }, &FStop);
    } catch (...) {
      // Whatever went wrong is met again, and said, when the book is read the usual way.
      FBook = TBookFile();
    }
  });
}

TBookPreload::~TBookPreload() {
  FStop = true;
  if (FThread.joinable()) FThread.join();
}

TBookFile TBookPreload::Take() {
  if (FThread.joinable()) FThread.join();
  return std::move(FBook);
}
