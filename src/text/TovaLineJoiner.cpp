#include "TovaLineJoiner.h"

#include <algorithm>
#include <cstring>

void CloseParagraph(uint8_t* Buffer, size_t Start, size_t Length, size_t LastZero,
                    TParagraphIndex& Index) {
  uint8_t* p = Buffer + Start;
  uint8_t* e = p + Length;
  while (p < e && *p == ' ') ++p;
  while (e > p && (e[-1] == ' ' || e[-1] == 0)) --e;
  if (e > p) MendDanglingLeadByte(p, e);
  *e = 0;
  uint8_t* const last = Buffer + LastZero;
  if (e < last) std::memset(e + 1, kLineGap, static_cast<size_t>(last - e));
  Index.Add(static_cast<size_t>(p - Buffer));
}

TParagraphIndex JoinLines(uint8_t* Buffer, const TLineTable& Lines, bool Join, uint32_t Threshold) {
  TParagraphIndex index;
  const uint32_t threshold = Join ? Threshold : UINT32_MAX;
  const size_t count = Lines.Count(), end = Lines.End;
  // A piece starts where its first line lies; only the lines joined to it move, each onto the
  // piece's 0, so a line is moved only onto bytes of the lines before it.
  bool newParagraph = true;
  uint32_t prevIndent = 0;
  size_t pieceStart = 0, pieceLength = 0, lastZero = 0;
  size_t start = 0;
  const uint8_t* const limit = Buffer + end + 1;
  uint32_t L = count ? LineLength(Buffer, limit) : 0;
  for (size_t i = 0; i < count; ++i) {
    // The next line is found before this one moves.
    const size_t next = i + 1 < count ? LineAfter(Buffer, start, L, end) : end;
    const uint32_t nextL = i + 1 < count ? LineLength(Buffer + next, limit) : 0;
    uint32_t indent = 0;
    while (indent < L && Buffer[start + indent] == ' ') ++indent;

    if (newParagraph) {
      if (i > 0) CloseParagraph(Buffer, pieceStart, pieceLength, lastZero, index);
      pieceStart = start;
      pieceLength = L;
    } else {
      const uint32_t S = std::min(indent, prevIndent);
      std::memmove(Buffer + pieceStart + pieceLength, Buffer + start + S, L - S + 1u);
      pieceLength += L - S;
    }
    lastZero = start + L;
    prevIndent = indent;
    if (i + 1 < count) {
      // After a full line the piece goes on to the next empty line whatever the lengths.
      if (L > threshold) newParagraph = false;
      if (nextL == 0) newParagraph = true;
    }
    start = next;
    L = nextL;
  }
  if (count) CloseParagraph(Buffer, pieceStart, pieceLength, lastZero, index);
  return index;
}
