#include "TovaParagraphFinder.h"

#include <algorithm>
#include <cstring>

#include "TovaLineSplitter.h"

namespace {

// Lines longer than this are counted together: no wrapper is that wide.
constexpr uint32_t kLongest = 4096;

uint16_t Pair(const uint8_t* P) {
  return static_cast<uint16_t>(P[0] << 8 | P[1]);
}

// The last character of [P, P + N) closes a sentence: . ? ! or a closing quote, an ellipsis, a
// closing corner bracket, or the endings 다 and 요.
bool EndsSentence(const uint8_t* P, uint32_t N) {
  const uint8_t b = P[N - 1];
  // These bytes are below every second byte, so each is a character of its own.
  if (b == '.' || b == '?' || b == '!' || b == '"' || b == '\'') return true;
  if (b < 0x80 || N < 2) return false;
  switch (Pair(P + N - 2)) {
    case 0xA1B1:  // ”
    case 0xA1AF:  // ’
    case 0xA1A6:  // …
    case 0xA1B9:  // 」
    case 0xA1BB:  // 』
    case 0xB4D9:  // 다
    case 0xBFE4:  // 요
      return true;
    default:
      return false;
  }
}

// A chapter heading: 제, a number, and 장 (or 부, 화, 편, 막, 절, 권), alone or before a title.
bool IsChapterHeading(const uint8_t* P, uint32_t N) {
  if (N < 5 || Pair(P) != 0xC1A6) return false;  // 제
  uint32_t i = 2;
  if (P[i] == ' ') ++i;
  const uint32_t digits = i;
  while (i < N && P[i] >= '0' && P[i] <= '9') ++i;
  if (i == digits || i - digits > 4) return false;
  if (i < N && P[i] == ' ') ++i;
  if (i + 2 > N) return false;
  switch (Pair(P + i)) {
    case 0xC0E5:  // 장
    case 0xBACE:  // 부
    case 0xC8AD:  // 화
    case 0xC6ED:  // 편
    case 0xB8B7:  // 막
    case 0xC0FD:  // 절
    case 0xB1C7:  // 권
      return i + 2 == N || P[i + 2] == ' ';
    default:
      return false;
  }
}

}  // namespace

TParagraphFinder::TParagraphFinder(const uint8_t* Buffer, const TLineTable& Lines)
    : FBuffer(Buffer), FCount(Lines.Count()), FEnd(Lines.End) {
  Decide();
}

TParagraphFinder::TLineInfo TParagraphFinder::Info(const uint8_t* p, uint32_t L) {
  uint32_t indent = 0;
  for (;;) {
    if (indent < L && p[indent] == ' ')
      ++indent;
    else if (indent + 1 < L && p[indent] == 0xA1 && p[indent + 1] == 0xA1)
      indent += 2;  // a full-width space
    else
      break;
  }
  uint32_t e = L;
  while (e > indent && p[e - 1] == ' ') --e;
  if (e == indent) return {0, 0, 0, 0};
  uint32_t w = indent;
  while (w < e && p[w] != ' ') ++w;
  uint8_t flags = 0;
  if (e < L) flags |= kTrailingSpace;
  if (EndsSentence(p, e)) flags |= kEndsSentence;
  if (p[indent] == 0xC1 && IsChapterHeading(p + indent, e - indent)) flags |= kHeading;
  return {e, static_cast<uint16_t>(std::min<uint32_t>(w - indent, 0xFFFF)),
          static_cast<uint8_t>(std::min<uint32_t>(indent, 0xFF)), flags};
}

void TParagraphFinder::Decide() {
  const size_t count = FCount;
  std::vector<uint32_t> histogram(kLongest + 1, 0);
  size_t start = 0;
  uint32_t L = count ? LineLength(FBuffer) : 0;
  for (size_t i = 0; i < count; ++i) {
    const size_t next = i + 1 < count ? LineAfter(FBuffer, start, L, FEnd) : FEnd;
    const uint32_t nextL = i + 1 < count ? LineLength(FBuffer + next) : 0;
    const uint8_t* p = FBuffer + start;
    start = next;
    const uint32_t len = L;
    L = nextL;
    if (!len) continue;
    // The length without trailing spaces; a line of spaces is empty.
    uint32_t e = len;
    while (e > 0 && p[e - 1] == ' ') --e;
    if (!e) continue;
    ++FNonEmpty;
    ++histogram[std::min(e, kLongest)];
    FIndented += p[0] == ' ' || (p[0] == 0xA1 && e > 1 && p[1] == 0xA1);
    FBlankAfter += i + 1 < count && nextL == 0;
  }
  if (!FNonEmpty) return;
  // The wrapper's width: the length no more than 3 % of the lines pass (a wrapped book may hold a
  // few lines left long). And the median, which tells verse from prose.
  uint32_t width = kLongest - 1;
  for (size_t above = histogram[kLongest];
       width > 1 && (above + histogram[width]) * 100 <= FNonEmpty * 3;)
    above += histogram[width--];
  {
    size_t seen = 0;
    uint32_t len = 0;
    while (len < kLongest && (seen += histogram[len]) * 2 < FNonEmpty) ++len;
    FMedian = len;
  }
  FLayout.Width = width;

  start = 0;
  L = LineLength(FBuffer);
  TLineInfo b = Info(FBuffer, L);
  for (size_t i = 0; i + 1 < count; ++i) {
    const TLineInfo a = b;
    start = LineAfter(FBuffer, start, L, FEnd);
    L = LineLength(FBuffer + start);
    b = Info(FBuffer + start, L);
    if (!a.Content || !b.Content || ((a.Flags | b.Flags) & kHeading)) continue;
    ++FBoundaries;
    if (!b.Indent) {
      ++FUnindented;
      FUnindentedMidSentence += !(a.Flags & kEndsSentence);
    }
    if (Short(a, b)) continue;
    ++FWrapBoundaries;
    // A space left at the end of the line, or carried to the start of the next (an indent after a
    // sentence end is a new paragraph's).
    if ((a.Flags & kTrailingSpace) || (b.Indent && !(a.Flags & kEndsSentence))) ++FKeptSpaces;
  }

  // A wrapped book: most boundaries are where the next word did not fit. In a book of one paragraph
  // a line, only the few lines near the longest are.
  if (FBoundaries >= 4 && FWrapBoundaries * 2 >= FBoundaries && width >= 20) {
    FLayout.Kind = TBookLayout::TKind::Wrapped;
    // More paragraphs end at an empty line than at a short line.
    FLayout.BlankSeparated = FBlankAfter >= FBoundaries - FWrapBoundaries;
    FLayout.SpaceDropped = FKeptSpaces * 20 < FWrapBoundaries;
  } else if (FIndented * 2 >= FNonEmpty && FMedian >= 40) {
    FLayout.Kind = TBookLayout::TKind::IndentedLines;
    // A stray break falls at any word gap, and few gaps follow a sentence end; unindented
    // paragraphs (dialogue set flush in an indented book) nearly always do.
    FLayout.StrayBreaks = FUnindentedMidSentence >= 3 && FUnindentedMidSentence * 2 > FUnindented;
  }
}

bool TParagraphFinder::Breaks(const TLineInfo& a, const TLineInfo& b) const {
  if (!a.Content || !b.Content) return true;
  if ((a.Flags | b.Flags) & kHeading) return true;
  // A short line set off by a deep indent: a centred title.
  const auto centred = [](const TLineInfo& l) {
    return l.Indent >= 4 && l.Content - l.Indent <= 40;
  };
  if (centred(a) || centred(b)) return true;
  switch (FLayout.Kind) {
    case TBookLayout::TKind::Wrapped:
      if (FLayout.BlankSeparated)
        return Short(a, b) && a.Content <= FullLineThreshold(FLayout.Width);
      return Short(a, b) || (b.Indent && (a.Flags & kEndsSentence));
    case TBookLayout::TKind::IndentedLines:
      if (b.Indent) return true;
      if (!(a.Flags & kEndsSentence)) return false;
      return !FLayout.StrayBreaks || !(b.Flags & kEndsSentence);
    case TBookLayout::TKind::Lines:
      break;
  }
  return true;
}

TParagraphIndex TParagraphFinder::Join(uint8_t* Buffer) {
  TParagraphIndex paragraphs;
  const size_t count = FCount;
  const bool everyLine = FLayout.Kind == TBookLayout::TKind::Lines;
  size_t i = 0;
  // Line i: its start and length, found before anything moves onto it.
  size_t pos = 0;
  uint32_t len = count ? LineLength(Buffer) : 0;
  TLineInfo b = count && !everyLine ? Info(Buffer, len) : TLineInfo{};
  while (i < count) {
    // A paragraph starts where its first line lies; each line joined to it moves onto its end.
    const size_t start = pos;
    size_t length = len;
    size_t lastZero = pos + len;
    uint32_t prevLen = len;
    auto step = [&] {
      pos = ++i < count ? LineAfter(Buffer, pos, len, FEnd) : FEnd;
      len = i < count ? LineLength(Buffer + pos) : 0;
    };
    step();
    for (; i < count && !everyLine; step()) {
      // Line i joins line i - 1, or starts the next paragraph.
      const TLineInfo a = b;
      b = Info(Buffer + pos, len);  // before anything moves onto it
      if (Breaks(a, b)) break;
      uint8_t* end = Buffer + start + length;  // the paragraph's 0
      bool space = (a.Flags & kTrailingSpace) == 0;
      if (space && !b.Indent && FLayout.Kind == TBookLayout::TKind::Wrapped) {
        // No space at the break: put one back only where the wrapper drops them, and not where it
        // cut a word longer than a line (a full line without a space).
        space = FLayout.SpaceDropped;
        if (space && a.Content + 1 >= FLayout.Width) {
          const uint8_t* p = end - (prevLen - a.Content) - a.Content + a.Indent;
          space = std::memchr(p, ' ', a.Content - a.Indent) != nullptr;
        }
      }
      if (space) {
        *end++ = ' ';
        ++length;
      }
      const uint32_t n = len - b.Indent;
      std::memmove(end, Buffer + pos + b.Indent, n + 1u);
      length += n;
      lastZero = pos + len;
      prevLen = len;
    }
    CloseParagraph(Buffer, start, length, lastZero, paragraphs);
  }
  return paragraphs;
}
