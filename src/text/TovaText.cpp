#include "TovaText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "TovaLineSplitter.h"

namespace {

uint8_t* AllocBytes(size_t n) {
  auto* p = static_cast<uint8_t*>(std::malloc(n));
  if (!p) throw std::bad_alloc();
  return p;
}

[[noreturn]] void ThrowFileError(const std::string& FileName, const char* What, int Err) {
  std::string msg = What;
  msg += " \"";
  msg += FileName;
  msg += "\"";
  if (Err) {
    msg += ": ";
    msg += std::strerror(Err);
  }
  throw ETovaFileError(msg);
}

class TFd {
public:
  explicit TFd(int fd) : FFd(fd) {}
  ~TFd() {
    if (FFd >= 0) ::close(FFd);
  }
  int Get() const { return FFd; }

private:
  int FFd;
};

}  // namespace

void TTovaText::Clear() {
  // Give the list's memory back as well: a large book leaves a large list.
  std::vector<TTovaParagraph>().swap(FParagraphs);
  FBlock.reset();
}

TTovaParagraph& TTovaText::Paragraphs(int I) {
  if (I < 0 || I >= ParagraphCount())
    throw std::out_of_range("List index out of bounds (" + std::to_string(I) + ")");
  return FParagraphs[static_cast<size_t>(I)];
}

const TTovaParagraph& TTovaText::Paragraphs(int I) const {
  return const_cast<TTovaText*>(this)->Paragraphs(I);
}

int64_t TTovaText::LoadFromFile(const std::string& FileName) {
  TFd fd(::open(FileName.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) ThrowFileError(FileName, "Cannot open file", errno);
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) ThrowFileError(FileName, "Cannot read file", errno);
  if (S_ISDIR(st.st_mode)) ThrowFileError(FileName, "Cannot read file", EISDIR);

  // Regular files are read in one piece; anything else (a pipe) grows as it goes.
  size_t capacity = S_ISREG(st.st_mode) ? static_cast<size_t>(st.st_size) : 0;
  if (capacity > MaxFileSize) ThrowFileError(FileName, "File too large to open as a book", 0);
  if (capacity < 4096) capacity = 4096;
  TTextBlock buf(AllocBytes(capacity + 1));
  size_t size = 0;
  for (;;) {
    if (size == capacity) {
      if (capacity >= MaxFileSize) ThrowFileError(FileName, "File too large to open as a book", 0);
      size_t grown = std::min(capacity * 2, MaxFileSize);
      auto* p = static_cast<uint8_t*>(std::realloc(buf.get(), grown + 1));
      if (!p) throw std::bad_alloc();
      buf.release();
      buf.reset(p);
      capacity = grown;
    }
    ssize_t got = ::read(fd.Get(), buf.get() + size, capacity - size);
    if (got < 0) {
      if (errno == EINTR) continue;
      ThrowFileError(FileName, "Cannot read file", errno);
    }
    if (got == 0) break;
    size += static_cast<size_t>(got);
  }
  LoadFromBuffer(std::move(buf), size);
  return static_cast<int64_t>(size);
}

int64_t TTovaText::LoadFromMemory(const void* Data, size_t Size) {
  if (Size > MaxFileSize) throw std::length_error("Book too large");
  TTextBlock buf(AllocBytes(Size + 1));
  if (Size) std::memcpy(buf.get(), Data, Size);
  LoadFromBuffer(std::move(buf), Size);
  return static_cast<int64_t>(Size);
}

void TTovaText::LoadFromBuffer(TTextBlock Block, size_t Size) {
  Clear();
  // The block belongs to the document before any paragraph points into it.
  FBlock = std::move(Block);
  uint8_t* const buffer = FBlock.get();
  TLineTable lines = SplitLines(buffer, Size);
  if (!lines.IsText) {
    FBlock.reset();
    return;
  }
  if (lines.IsHardWrapped()) JoinLines(buffer, lines);

  // Each line (or joined piece) is trimmed where it lies: its new end gets the 0, and the
  // paragraph borrows the bytes from the block.
  FParagraphs.reserve(lines.Count());
  for (size_t i = 0; i < lines.Count(); ++i) {
    uint8_t* p = buffer + lines.Starts[i];
    uint8_t* e = p + lines.Lengths[i];
    while (p < e && *p == ' ') ++p;
    while (e > p && (e[-1] == ' ' || e[-1] == 0)) --e;
    MendDanglingLeadByte(p, e);
    *e = 0;
    FParagraphs.push_back(TTovaParagraph(p, static_cast<int32_t>(e - p + 1), TTovaParagraph::TBorrow{}));
  }
}
