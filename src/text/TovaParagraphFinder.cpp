#include "TovaParagraphFinder.h"

#include <algorithm>
#include <cstring>

#include "TovaLineSplitter.h"

TParagraphFinder::TParagraphFinder(const TLineTable& Lines)
    : FCount(Lines.Count()), FEnd(Lines.End) {
  if (Lines.Evidence) {
    Decide(*Lines.Evidence);
    FRecorded = &Lines.Evidence->Recorded;
  }
}

void TParagraphFinder::Decide(const TLayoutEvidence& E) {
  constexpr uint32_t kLongest = TLayoutEvidence::kLongest;
  const std::vector<uint32_t>& histogram = E.Lengths;
  const size_t nonEmpty = E.NonEmpty;
  if (!nonEmpty) return;
  // The wrapper's width: the length no more than 3 % of the lines pass (a wrapped book may hold a
  // few lines left long). And the median, which tells verse from prose.
  uint32_t width = kLongest - 1;
  for (size_t above = histogram[kLongest];
       width > 1 && (above + histogram[width]) * 100 <= nonEmpty * 3;)
    above += histogram[width--];
  uint32_t median = 0;
  for (size_t seen = 0; median < kLongest && (seen += histogram[median]) * 2 < nonEmpty;) ++median;
  FLayout.Width = width;

  FBoundaries = E.Boundaries;
  FWrapBoundaries = E.WrapBoundaries(width);
  FKeptSpaces = E.KeptSpaces(width);

  // A wrapped book: most boundaries are where the next word did not fit. In a book of one paragraph
  // a line, only the few lines near the longest are.
  if (FBoundaries >= 4 && FWrapBoundaries * 2 >= FBoundaries && width >= 20) {
    FLayout.Kind = TBookLayout::TKind::Wrapped;
    // More paragraphs end at an empty line than at a short line.
    FLayout.BlankSeparated = E.BlankAfter >= FBoundaries - FWrapBoundaries;
    FLayout.SpaceDropped = FKeptSpaces * 20 < FWrapBoundaries;
  } else if (E.Indented * 2 >= nonEmpty && median >= 40) {
    FLayout.Kind = TBookLayout::TKind::IndentedLines;
    // A stray break falls at any word gap, and few gaps follow a sentence end; unindented
    // paragraphs (dialogue set flush in an indented book) nearly always do.
    FLayout.StrayBreaks =
        E.UnindentedMidSentence >= 3 && E.UnindentedMidSentence * 2 > E.Unindented;
  }
}

bool TParagraphFinder::Breaks(const TLineInfo& a, const TLineInfo& b) const {
  if (!a.Content || !b.Content) return true;
  if ((a.Flags | b.Flags) & TLineInfo::kHeading) return true;
  // A short line set off by a deep indent: a centred title.
  const auto centred = [](const TLineInfo& l) {
    return l.Indent >= 4 && l.Content - l.Indent <= 40;
  };
  if (centred(a) || centred(b)) return true;
  switch (FLayout.Kind) {
    case TBookLayout::TKind::Wrapped:
      if (FLayout.BlankSeparated)
        return Short(a, b) && a.Content <= FullLineThreshold(FLayout.Width);
      return Short(a, b) || (b.Indent && (a.Flags & TLineInfo::kEndsSentence));
    case TBookLayout::TKind::IndentedLines:
      if (b.Indent) return true;
      if (!(a.Flags & TLineInfo::kEndsSentence)) return false;
      return !FLayout.StrayBreaks || !(b.Flags & TLineInfo::kEndsSentence);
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
  const uint8_t* const limit = Buffer + FEnd + 1;
  uint32_t len = count ? LineLength(Buffer, limit) : 0;
  // Each line's facts, in order, once: those the splitter kept, or read from the line.
  size_t recorded = 0;
  const auto infoOf = [&](size_t At, uint32_t Length) {
    if (FRecorded && Length >= TLayoutEvidence::kRecorded && recorded < FRecorded->size())
      return (*FRecorded)[recorded++];
    return LineInfoOf(Buffer + At, Length);
  };
  TLineInfo b = count && !everyLine ? infoOf(0, len) : TLineInfo{};
  while (i < count) {
    // A paragraph starts where its first line lies; each line joined to it moves onto its end.
    const size_t start = pos;
    size_t length = len;
    size_t lastZero = pos + len;
    uint32_t prevLen = len;
    auto step = [&] {
      pos = ++i < count ? LineAfter(Buffer, pos, len, FEnd) : FEnd;
      len = i < count ? LineLength(Buffer + pos, limit) : 0;
    };
    step();
    for (; i < count && !everyLine; step()) {
      // Line i joins line i - 1, or starts the next paragraph.
      const TLineInfo a = b;
      b = infoOf(pos, len);  // before anything moves onto it
      if (Breaks(a, b)) break;
      uint8_t* end = Buffer + start + length;  // the paragraph's 0
      bool space = (a.Flags & TLineInfo::kTrailingSpace) == 0;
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
