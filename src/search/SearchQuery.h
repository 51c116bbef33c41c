#pragma once
// What the reader typed in the search field, made ready to be found in a book's CP949 text.
//
// The field gives UTF-8; the book is CP949. A query is turned into CP949 once, with a note per byte
// of whether it is an ASCII letter standing as a character of its own: only those bytes match
// without regard to case. The second byte of a two-byte character may be an ASCII letter too (the
// extended syllables use 0x41..0x5A and 0x61..0x7A there) and is always matched exactly.

#include <cstdint>
#include <string>
#include <vector>

class TSearchQuery {
 public:
  TSearchQuery() = default;

  // Turns Utf8 into CP949. False, with a Korean sentence in Message naming the first character
  // CP949 lacks (or saying the text is not UTF-8), when it cannot be. Tabs and line ends become
  // spaces; other control characters are left out. An empty query is valid and finds nothing.
  bool Assign(const std::string& Utf8, std::string& Message);

  bool Empty() const { return FBytes.empty(); }
  size_t Size() const { return FBytes.size(); }
  const std::string& Utf8() const { return FUtf8; }
  // The query's CP949 bytes, its ASCII letters in lower case.
  const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(FBytes.data()); }
  // Byte I is an ASCII letter of its own, to be matched in either case.
  bool Folds(size_t I) const { return FFolds[I] != 0; }

  // Does the text at T (Size() bytes readable) read as the query?
  bool MatchesAt(const uint8_t* T) const {
    for (size_t I = 0; I < FBytes.size(); ++I) {
      const uint8_t B = FFolds[I] ? static_cast<uint8_t>(T[I] | 0x20) : T[I];
      if (B != static_cast<uint8_t>(FBytes[I])) return false;
    }
    return true;
  }

 private:
  std::string FUtf8;
  std::string FBytes;
  std::vector<uint8_t> FFolds;
};

// CP949 bytes as UTF-8 for showing. A lead byte without its second byte, and a code CP949 does not
// define, become U+FFFD; the marker byte 31 and its parameter are left out, as they are never
// drawn.
std::string Cp949ToUtf8(const uint8_t* Text, size_t Size);
