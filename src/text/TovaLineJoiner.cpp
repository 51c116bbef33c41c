#include "TovaLineJoiner.h"

#include <algorithm>
#include <cstring>

#include "TovaLineSplitter.h"

void TLineJoiner::Feed(uint8_t* Buffer, const uint32_t* Starts, const uint32_t* Lengths,
                       size_t Count, bool Last) {
  const size_t end = Last ? Count : (Count > 0 ? Count - 1 : 0);
  // A piece starts where its first line lies; only the lines joined to it move, each onto the
  // piece's 0. The pieces never get ahead of the lines: a line is moved only onto bytes of the
  // lines before it.
  for (size_t i = FNext; i < end; ++i) {
    const uint32_t start = Starts[i];
    const uint32_t L = Lengths[i];
    uint32_t indent = 0;
    while (indent < L && Buffer[start + indent] == ' ') ++indent;

    if (FNewParagraph) {
      if (FOpen) ClosePiece(Buffer);
      FOpen = true;
      FStart = start;
      FPiece = {static_cast<uint32_t>(i), L};
    } else {
      const uint32_t S = std::min(indent, FPrevIndent);
      std::memmove(Buffer + FStart + FPiece.Length, Buffer + start + S, L - S + 1u);
      FPiece.Length += L - S;
      if (S) FIndents.push_back({static_cast<uint32_t>(i), S});
    }
    FPrevIndent = indent;

    if (i + 1 < Count) {
      // Only a line that starts a piece can change what follows: after a full line the piece goes
      // on to the next empty line whatever the lengths.
      if (FNewParagraph) {
        if (L > FThreshold)
          FFullMin = std::min<uint64_t>(FFullMin, L);
        else
          FShortMax = std::max<uint64_t>(FShortMax, L);
      }
      if (L > FThreshold) FNewParagraph = false;
      if (Lengths[i + 1] == 0) FNewParagraph = true;
    }
  }
  FNext = std::max(FNext, end);
  if (Last && FOpen) {
    ClosePiece(Buffer);
    FOpen = false;
  }
}

void TLineJoiner::ClosePiece(uint8_t* Buffer) {
  // Trimmed where it lies: the new end gets the 0, and the paragraph borrows the bytes.
  uint8_t* p = Buffer + FStart;
  uint8_t* e = p + FPiece.Length;
  while (p < e && *p == ' ') ++p;
  while (e > p && (e[-1] == ' ' || e[-1] == 0)) --e;
  if (e > p) {
    const uint8_t last = e[-1];
    if (MendDanglingLeadByte(p, e)) FMends.push_back({static_cast<uint32_t>(e - 1 - Buffer), last});
  }
  *e = 0;
  FParagraphs.push_back({static_cast<uint32_t>(p - Buffer), static_cast<uint32_t>(e - p + 1)});
  FPieces.push_back(FPiece);
}

void TLineJoiner::Undo(uint8_t* Buffer, const uint32_t* Starts, const uint32_t* Lengths) const {
  for (auto m = FMends.rbegin(); m != FMends.rend(); ++m) Buffer[m->At] = m->Byte;
  // A line holds no 0, so what trimming cut from a piece's end was spaces.
  for (size_t k = 0; k < FPieces.size(); ++k) {
    const size_t end = Starts[FPieces[k].FirstLine] + FPieces[k].Length;
    const size_t cut = FParagraphs[k].Start + FParagraphs[k].Length - 1;
    std::memset(Buffer + cut, ' ', end - cut);
    Buffer[end] = 0;
  }
  // Last piece first, and its last line first: each line goes back to the right, to where the
  // splitter left it, over nothing that is still to be moved.
  size_t indents = FIndents.size();
  for (size_t k = FPieces.size(); k-- > 0;) {
    const size_t first = FPieces[k].FirstLine;
    const size_t last = (k + 1 < FPieces.size() ? FPieces[k + 1].FirstLine : FNext) - 1;
    size_t pos = Starts[first] + FPieces[k].Length;
    for (size_t i = last; i > first; --i) {
      uint32_t S = 0;
      if (indents > 0 && FIndents[indents - 1].Line == i) S = FIndents[--indents].Spaces;
      const uint32_t n = Lengths[i] - S;
      pos -= n;
      std::memmove(Buffer + Starts[i] + S, Buffer + pos, n);
      std::memset(Buffer + Starts[i], ' ', S);
      Buffer[Starts[i] + Lengths[i]] = 0;
    }
    Buffer[Starts[first] + Lengths[first]] = 0;
  }
}
