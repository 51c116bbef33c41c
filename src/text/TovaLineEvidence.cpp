#include "TovaLineEvidence.h"

#include "TovaTextBlock.h"

#include <algorithm>
#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

uint16_t Pair(const uint8_t* P) {
  return static_cast<uint16_t>(P[0] << 8 | P[1]);
}

// The last character of [P, P + N) closes a sentence: . ? ! or a closing quote, an ellipsis, a
// closing corner bracket, or the endings 다 and 요. Lines end in either about as often, so the test
// is made without a branch on the bytes.
bool EndsSentence(const uint8_t* P, uint32_t N) {
  // These bytes are below every second byte, so each is a character of its own.
  static constexpr auto kFinal = [] {
    std::array<bool, 256> t{};
    for (const char c : {'.', '?', '!', '"', '\''}) t[static_cast<uint8_t>(c)] = true;
    return t;
  }();
  const uint8_t last = P[N - 1];
  // The byte before the last (0 for a line of one byte): a pair whose second byte is below 128
  // matches none of those below.
  const uint8_t before = static_cast<uint8_t>(P[N - 2 + (N < 2)] & -static_cast<int>(N >= 2));
#if defined(__SSE2__)
  const auto w = [](int Pair) { return static_cast<short>(Pair); };
  //                                   ”           ’           …           」          』
  const __m128i pairs = _mm_setr_epi16(w(0xA1B1), w(0xA1AF), w(0xA1A6), w(0xA1B9), w(0xA1BB),
                                       w(0xB4D9), w(0xBFE4), w(0xBFE4));  // 다, 요
  const __m128i pair = _mm_set1_epi16(static_cast<short>(before << 8 | last));
  return kFinal[last] | (_mm_movemask_epi8(_mm_cmpeq_epi16(pair, pairs)) != 0);
#else
  switch (before << 8 | last) {
    case 0xA1B1:  // ”
    case 0xA1AF:  // ’
    case 0xA1A6:  // …
    case 0xA1B9:  // 」
    case 0xA1BB:  // 』
    case 0xB4D9:  // 다
    case 0xBFE4:  // 요
      return true;
    default:
      return kFinal[last];
  }
#endif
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

// Offset of the first space in [P, P + N), or N. Words run to a dozen bytes and more, and a loop
// of a byte at a time costs a mispredicted exit per line.
uint32_t FirstSpace(const uint8_t* P, uint32_t N) {
  uint32_t i = 0;
#if defined(__SSE2__)
  const __m128i space = _mm_set1_epi8(' ');
  for (; i + 16 <= N; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + i));
    const unsigned m = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, space)));
    if (m) return i + static_cast<uint32_t>(__builtin_ctz(m));
  }
#endif
  while (i < N && P[i] != ' ') ++i;
  return i;
}

}  // namespace

TLineInfo LineInfoOf(const uint8_t* p, uint32_t L) {
  uint32_t indent = 0;
  for (;;) {
    if (indent < L && p[indent] == ' ')
      ++indent;
    else if (indent + 1 < L && p[indent] == 0xA1 && p[indent + 1] == 0xA1)
      indent += 2;  // a full-width space
    else
      break;
  }
  if (indent == L) return {0, 0, 0, 0};
  // About half the lines of a book end in a space and half do not: the first is taken off without
  // a branch, and a second is rare.
  uint32_t e = L - (p[L - 1] == ' ');
  while (e > indent && p[e - 1] == ' ') --e;
  if (e == indent) return {0, 0, 0, 0};
  const uint32_t w = indent + FirstSpace(p + indent, e - indent);
  uint8_t flags = 0;
  if (e < L) flags |= TLineInfo::kTrailingSpace;
  if (EndsSentence(p, e)) flags |= TLineInfo::kEndsSentence;
  if (p[indent] == 0xC1 && IsChapterHeading(p + indent, e - indent)) flags |= TLineInfo::kHeading;
  return {e, static_cast<uint16_t>(std::min<uint32_t>(w - indent, 0xFFFF)),
          static_cast<uint8_t>(std::min<uint32_t>(indent, 0xFF)), flags};
}

TLayoutEvidence::TLayoutEvidence()
    : Lengths(kLongest + 1, 0), Reach(kLongest + 1, 0), KeptReach(kLongest + 1, 0) {}

void TLayoutEvidence::ReserveFor(size_t Bytes) {
  // A recorded line takes kRecorded bytes and its end at least.
  const size_t most = Bytes / (kRecorded + 1) + 1;
  if (most <= Recorded.capacity()) return;
  Recorded.reserve(most);
  AdviseHugePages(reinterpret_cast<uint8_t*>(Recorded.data()), most * sizeof(TLineInfo));
}

void TLayoutEvidence::Add(const uint8_t* p, uint32_t L) {
  const TLineInfo b = LineInfoOf(p, L);
  if (L >= kRecorded) Recorded.push_back(b);
  // The length less trailing spaces; only a line of spaces is empty here (one of full-width
  // spaces is not, though it has no content).
  uint32_t e = b.Content;
  if (!e)
    for (e = L; e > 0 && p[e - 1] == ' ';) --e;
  if (FAny) {
    const TLineInfo& a = FPrev;
    if (L == 0 && FPrevNonEmpty) ++BlankAfter;
    if (a.Content && b.Content && !((a.Flags | b.Flags) & TLineInfo::kHeading)) {
      ++Boundaries;
      if (!b.Indent) {
        ++Unindented;
        UnindentedMidSentence += !(a.Flags & TLineInfo::kEndsSentence);
      }
      const uint64_t reach = uint64_t{a.Content} + 1u + b.FirstWord;
      const size_t k = static_cast<size_t>(std::min<uint64_t>(reach, kLongest));
      ++Reach[k];
      // A space left at the end of the line, or carried to the start of the next (an indent
      // after a sentence end is a new paragraph's).
      // (Counted without a branch: whether a line keeps a space follows no pattern.)
      KeptReach[k] += (a.Flags & TLineInfo::kTrailingSpace) != 0 ||
                      (b.Indent != 0 && (a.Flags & TLineInfo::kEndsSentence) == 0);
    }
  }
  if (e) {
    ++NonEmpty;
    ++Lengths[std::min(e, kLongest)];
    Indented += p[0] == ' ' || (p[0] == 0xA1 && e > 1 && p[1] == 0xA1);
  }
  FPrev = b;
  FPrevNonEmpty = e != 0;
  FAny = true;
}

size_t TLayoutEvidence::Above(const std::vector<uint32_t>& Counts, uint32_t Width) {
  size_t n = 0;
  for (size_t k = static_cast<size_t>(Width) + 1; k < Counts.size(); ++k) n += Counts[k];
  return n;
}
