#pragma once
// TByteReader: the one reader of untrusted bytes (the container, BMP headers, glyph items, the
// history file). Every loader of outside data goes through it, so its checks are audited once.
//
// The contract:
// - The reader borrows a span of bytes it never writes and never reads outside. Whoever owns the
//   bytes keeps them alive while the reader and every span it handed out are in use.
// - Every read first checks that the bytes it needs lie between the cursor and the end. A read
//   that does not fit reads nothing, leaves the cursor where it was, sets its output to zero (or an
//   empty span) and returns false.
// - Failure is sticky: after one read has failed, every later read fails too, and Ok() says so. A
//   parser may therefore read a whole header and test Ok() once at the end.
// - Sizes that come from the data are never added or multiplied unchecked: CheckedAdd and
//   CheckedMul report an overflow instead of wrapping.
// - Numbers are little-endian, as in every file format the reader meets.
//
// LoadLE16 and LoadLE32 read from a pointer without any check. They are for inner loops over a span
// the reader has already handed out (a pixel row), where the length was checked once for the row.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <vector>

inline uint16_t LoadLE16(const uint8_t* P) {
  return static_cast<uint16_t>(P[0] | (P[1] << 8));
}
inline uint32_t LoadLE32(const uint8_t* P) {
  return static_cast<uint32_t>(P[0]) | static_cast<uint32_t>(P[1]) << 8 |
         static_cast<uint32_t>(P[2]) << 16 | static_cast<uint32_t>(P[3]) << 24;
}
inline void StoreLE16(uint8_t* P, uint16_t V) {
  P[0] = static_cast<uint8_t>(V);
  P[1] = static_cast<uint8_t>(V >> 8);
}
inline void StoreLE32(uint8_t* P, uint32_t V) {
  P[0] = static_cast<uint8_t>(V);
  P[1] = static_cast<uint8_t>(V >> 8);
  P[2] = static_cast<uint8_t>(V >> 16);
  P[3] = static_cast<uint8_t>(V >> 24);
}
// Appends V as four little-endian bytes.
inline void AppendLE32(std::vector<uint8_t>& Out, uint32_t V) {
  const size_t at = Out.size();
  Out.resize(at + 4);
  StoreLE32(Out.data() + at, V);
}

// A + B (or A * B) into Result; false, and Result untouched, when the true value does not fit.
inline bool CheckedAdd(size_t A, size_t B, size_t& Result) {
  if (A > std::numeric_limits<size_t>::max() - B) return false;
  Result = A + B;
  return true;
}
inline bool CheckedMul(size_t A, size_t B, size_t& Result) {
  if (A != 0 && B > std::numeric_limits<size_t>::max() / A) return false;
  Result = A * B;
  return true;
}

class TByteReader {
 public:
  TByteReader() = default;
  explicit TByteReader(std::span<const uint8_t> Data) : FData(Data) {}
  TByteReader(const uint8_t* Data, size_t Size) : FData(Data ? Data : nullptr, Data ? Size : 0) {}

  bool Ok() const { return FOk; }
  size_t Size() const { return FData.size(); }
  size_t Pos() const { return FPos; }
  size_t Left() const { return FOk ? FData.size() - FPos : 0; }
  // The bytes from the cursor to the end (empty once failed).
  std::span<const uint8_t> Rest() const {
    return FOk ? FData.subspan(FPos) : std::span<const uint8_t>();
  }

  // Moves the cursor to an offset from the start; the end itself is a valid place.
  bool Seek(size_t Pos) {
    if (!FOk || Pos > FData.size()) return Failed();
    FPos = Pos;
    return true;
  }
  bool Skip(size_t Count) {
    if (Count > Left()) return Failed();
    FPos += Count;
    return true;
  }

  // Little-endian unsigned numbers; 0 when the bytes are not all there.
  bool U8(uint8_t& V) { return Unsigned(V); }
  bool U16(uint16_t& V) { return Unsigned(V); }
  bool U32(uint32_t& V) { return Unsigned(V); }
  bool I32(int32_t& V) {
    uint32_t u = 0;
    const bool ok = U32(u);
    V = static_cast<int32_t>(u);
    return ok;
  }

  // Count bytes as a span into the data; all of them or none.
  bool Bytes(size_t Count, std::span<const uint8_t>& Out) {
    Out = {};
    if (Count > Left()) return Failed();
    Out = FData.subspan(FPos, Count);
    FPos += Count;
    return true;
  }
  // Count * Each bytes (a table of Count entries), with the product checked for overflow.
  bool Table(size_t Count, size_t Each, std::span<const uint8_t>& Out) {
    size_t total = 0;
    if (!CheckedMul(Count, Each, total)) {
      Out = {};
      return Failed();
    }
    return Bytes(total, Out);
  }
  // One line of text: the bytes up to CR, LF or CR LF (not kept), or up to the end when the last
  // line has no end. Fails only when no byte is left.
  bool Line(std::string& Out) {
    Out.clear();
    const std::span<const uint8_t> rest = Rest();
    if (rest.empty()) return Failed();
    size_t length = 0;
    while (length < rest.size() && rest[length] != '\r' && rest[length] != '\n') ++length;
    Out.assign(reinterpret_cast<const char*>(rest.data()), length);
    size_t used = length;
    if (used < rest.size())
      used += rest[used] == '\r' && used + 1 < rest.size() && rest[used + 1] == '\n' ? 2 : 1;
    FPos += used;
    return true;
  }
  // Bytes up to a 0 byte, which is read and not kept; fails when no 0 comes before the end.
  bool CString(std::string& Out) {
    Out.clear();
    const std::span<const uint8_t> rest = Rest();
    const void* zero = rest.empty() ? nullptr : std::memchr(rest.data(), 0, rest.size());
    if (!zero) return Failed();
    const size_t length = static_cast<size_t>(static_cast<const uint8_t*>(zero) - rest.data());
    Out.assign(reinterpret_cast<const char*>(rest.data()), length);
    FPos += length + 1;
    return true;
  }

 private:
  bool Failed() {
    FOk = false;
    return false;
  }
  template <class T>
  bool Unsigned(T& V) {
    static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4);
    V = 0;
    if (Left() < sizeof(T)) return Failed();
    const uint8_t* p = FData.data() + FPos;
    if constexpr (sizeof(T) == 1)
      V = *p;
    else if constexpr (sizeof(T) == 2)
      V = LoadLE16(p);
    else
      V = LoadLE32(p);
    FPos += sizeof(T);
    return true;
  }

  std::span<const uint8_t> FData;
  size_t FPos = 0;
  bool FOk = true;
};
