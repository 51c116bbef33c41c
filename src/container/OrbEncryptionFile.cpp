#include "OrbEncryptionFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "OrbScramble.h"

namespace {

uint32_t ReadLE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

TOrbMemFile* TOrbEncryptionFile::Items(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return FItems[static_cast<size_t>(Index)].get();
}

void TOrbEncryptionFile::LoadFromFile(const std::string& FileName) {
  Clear();
  // A missing or unreadable file (a folder among them) is an unusable container, not an error.
  const int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  std::vector<uint8_t> bytes;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t r = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      got += static_cast<size_t>(r);
    }
    ok = got == bytes.size();
  }
  ::close(fd);
  if (ok) Load(bytes.data(), bytes.size());
}

void TOrbEncryptionFile::LoadFromMemory(const void* Data, size_t Size) {
  Clear();
  std::vector<uint8_t> bytes(static_cast<const uint8_t*>(Data), static_cast<const uint8_t*>(Data) + Size);
  Load(bytes.data(), bytes.size());
}

void TOrbEncryptionFile::Load(uint8_t* Data, size_t Size) {
  Clear();
  if (Size < 8) return;
  if (ContainerChecksum(Data + 4, Size - 4) != ReadLE32(Data)) return;

  TDescrambleTable table;
  if (!BuildDescrambleTable(ReadLE32(Data + 4) ^ KeyMask, table)) return;
  Descramble(Data + 8, Size - 8, table);

  size_t pos = 8;
  while (pos < Size) {
    const uint8_t* nameEnd = static_cast<const uint8_t*>(std::memchr(Data + pos, 0, Size - pos));
    if (!nameEnd) return;  // name without its 0
    std::string name(reinterpret_cast<const char*>(Data + pos), static_cast<size_t>(nameEnd - (Data + pos)));
    pos = static_cast<size_t>(nameEnd - Data) + 1;

    if (Size - pos < 4) return;  // size field cut short
    const int32_t size = static_cast<int32_t>(ReadLE32(Data + pos));
    pos += 4;
    if (size < 0 || static_cast<size_t>(size) > Size - pos) return;

    TBZResult item = BZDecompress(Data + pos, static_cast<size_t>(size), MaxItemSize);
    if (item.Status != TBZStatus::Complete) return;  // payload ends before its stream, or a bomb
    pos += static_cast<size_t>(size);
    FItems.push_back(std::make_unique<TOrbMemFile>(std::move(name), std::move(item.Data),
                                                   static_cast<int32_t>(item.Size)));
  }
}
