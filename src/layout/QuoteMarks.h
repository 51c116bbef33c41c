#pragma once
// Which way a straight quotation mark faces, and which characters may not begin or end a line.
// Line fitting and drawing ask the same questions here, so a mark drawn as closing is also kept
// off the start of a line.
//
// A straight mark (" or ') is decided from the characters around it, never by counting marks: after
// the paragraph's start, a space or an opening bracket it opens; after a letter, a digit, a
// sentence's end (. , ! ? …) or a closing bracket or quote it closes (an apostrophe inside a Latin
// word is a closing single mark, and "…했다."라고 closes before its particle); after other
// punctuation (: ; - and the like) it closes when a space, punctuation or the paragraph's end
// follows, and opens otherwise. A mark right after another straight mark faces the way that one
// does.

#include <cstdint>

namespace QuoteMarks {

enum TBreakClass : uint8_t {
  Free = 0,     // a line may begin and end with it
  NoStart = 1,  // a closing mark: never begins a line
  NoEnd = 2,    // an opening mark: never ends a line
};

// Single-byte characters, quotation marks aside (they are decided from their neighbours).
inline constexpr TBreakClass SingleClass(uint8_t B) {
  switch (B) {
    case '!':
    case '%':
    case ')':
    case ',':
    case '.':
    case ':':
    case ';':
    case '?':
    case ']':
    case '}':
      return NoStart;
    case '(':
    case '[':
    case '{':
      return NoEnd;
    default:
      return Free;
  }
}

// Two-byte characters (KS X 1001 punctuation: brackets, curly quotes, the ellipsis, the middle
// dot, full-width marks). Code is the first byte high.
inline constexpr TBreakClass WideClass(uint16_t Code) {
  switch (Code) {
    case 0xA1A2:
    case 0xA1A3:
    case 0xA1A4:
    case 0xA1A6:
    case 0xA1AF:
    case 0xA1B1:
    case 0xA1B3:
    case 0xA1B5:
    case 0xA1B7:
    case 0xA1B9:
    case 0xA1BB:
    case 0xA1BD:
    case 0xA1C6:
    case 0xA1C7:
    case 0xA1C8:
    case 0xA1C9:
    case 0xA3A1:
    case 0xA3A5:
    case 0xA3A9:
    case 0xA3AC:
    case 0xA3AE:
    case 0xA3BA:
    case 0xA3BB:
    case 0xA3BF:
    case 0xA3DD:
    case 0xA3FD:
      return NoStart;
    case 0xA1AE:
    case 0xA1B0:
    case 0xA1B2:
    case 0xA1B4:
    case 0xA1B6:
    case 0xA1B8:
    case 0xA1BA:
    case 0xA1BC:
    case 0xA3A4:
    case 0xA3A8:
    case 0xA3DB:
    case 0xA3DC:
    case 0xA3FB:
      return NoEnd;
    default:
      return Free;
  }
}

inline constexpr bool IsQuote(uint8_t B) {
  return B == '"' || B == '\'';
}

namespace Detail {

inline constexpr bool IsAlnum(uint8_t B) {
  return (B >= '0' && B <= '9') || (B >= 'A' && B <= 'Z') || (B >= 'a' && B <= 'z');
}

// What comes right after the mark at C: true when it lets a mark after punctuation close (a
// space, the paragraph's end, punctuation that is no opening bracket, a two-byte closing mark).
inline bool EndsAfter(const uint8_t* C) {
  const uint8_t N = C[1];
  if (N == 0 || N == 10 || N == ' ' || N == '\t') return true;
  if (N < 128) return !IsAlnum(N) && SingleClass(N) != NoEnd && !IsQuote(N) && N != 31;
  if (C[2] == 0 || C[2] == 10) return true;  // a lone lead byte at the end
  return WideClass(static_cast<uint16_t>(N << 8 | C[2])) == NoStart;
}

}  // namespace Detail

// True when the straight mark at C (inside the paragraph that starts at First) closes a
// quotation. C must be where a character begins.
inline bool QuoteCloses(const uint8_t* First, const uint8_t* C, int Depth = 0) {
  const uint8_t* B = C;
  // A marker (31 and its parameter byte) before the mark is passed over.
  while (B - First >= 2 && B[-2] == 31) B -= 2;
  if (B == First) return false;
  const uint8_t X = B[-1];
  if (X == ' ' || X == '\t' || X == 31) return false;
  if (IsQuote(X)) {
    if (Depth >= 4) return true;
    return QuoteCloses(First, B - 1, Depth + 1);
  }
  if (X < 128) {
    if (Detail::IsAlnum(X)) return true;
    switch (X) {
      case '.':
      case ',':
      case '!':
      case '?':
      case ')':
      case ']':
      case '}':
        return true;
      default:
        return SingleClass(X) != NoEnd && Detail::EndsAfter(C);
    }
  }
  // The second byte of a two-byte character (a quotation mark is never a second byte): an
  // opening mark, or a letter or closing mark.
  if (B - First < 2) return true;
  return WideClass(static_cast<uint16_t>(B[-2] << 8 | X)) != NoEnd;
}

}  // namespace QuoteMarks
