// Template part of TovaLineSplitter.h.
#include <algorithm>
#include <cstring>

template <class TEmit>
void JoinLines(uint8_t* Buffer, TLineTable& Lines, TEmit&& Emit) {
  const size_t count = Lines.Count();
  if (count == 0) return;
  const uint64_t W = TypicalLineWidth(Lines);
  const uint64_t T = W - W * 10 / 100;  // a line longer than this is a full line

  uint32_t* const starts = Lines.Starts.data();
  uint32_t* const lengths = Lines.Lengths.data();
  bool newParagraph = true;
  uint32_t prevIndent = 0;
  size_t outEnd = 0;  // offset just past the last piece's terminating 0
  size_t pieces = 0;
  // The pieces never get ahead of the lines: a piece starts at its first line and never ends past
  // the end of the last line copied into it, and entry k of the table is rewritten only after
  // line k was read.
  for (size_t i = 0; i < count; ++i) {
    const uint32_t start = starts[i];
    const uint32_t L = lengths[i];
    uint32_t indent = 0;
    while (indent < L && Buffer[start + indent] == ' ') ++indent;

    if (newParagraph) {
      // A new piece starts where its first line lies; only the lines joined to it move.
      if (pieces > 0) Emit(starts[pieces - 1], lengths[pieces - 1]);
      starts[pieces] = start;
      lengths[pieces] = L;
      ++pieces;
      outEnd = start + L + 1u;
    } else {
      const uint32_t S = std::min(indent, prevIndent);
      const size_t dst = outEnd - 1;  // onto the last piece's 0
      std::memmove(Buffer + dst, Buffer + start + S, L - S + 1u);
      lengths[pieces - 1] += L - S;
      outEnd = dst + (L - S) + 1u;
    }
    prevIndent = indent;

    if (i + 1 < count) {
      if (L > T) newParagraph = false;
      if (lengths[i + 1] == 0) newParagraph = true;
    }
  }
  Emit(starts[pieces - 1], lengths[pieces - 1]);
  Lines.Starts.resize(pieces);
  Lines.Lengths.resize(pieces);
}
