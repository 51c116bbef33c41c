#include "BookSearch.h"

#include <algorithm>

#include "TovaText.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A byte that takes the next one along: a two-byte character's first byte, or a marker.
inline bool Pairs(uint8_t B) {
  return B >= 128 || B == 31;
}

// Is Pos a character boundary of the text that begins at Begin? Known is a boundary at or before
// Pos. A byte that takes no other along ends a character, whatever it is itself; so Pos is a
// boundary exactly when an even number of pairing bytes stand right before it, counted back to
// Known at most.
inline bool AtBoundary(const uint8_t* Known, const uint8_t* Pos) {
  const uint8_t* Q = Pos;
  while (Q > Known && Pairs(Q[-1])) --Q;
  return ((Pos - Q) & 1) == 0;
}

// A boundary at or just after Pos (Pos itself or the byte after it), counting back to Begin.
const uint8_t* BoundaryFrom(const uint8_t* Begin, const uint8_t* Pos) {
  return AtBoundary(Begin, Pos) ? Pos : Pos + 1;
}

// Where the character at C ends, inside [C, End).
inline const uint8_t* NextChar(const uint8_t* C, const uint8_t* End) {
  if (Pairs(*C) && C + 1 < End && C[1] != 0 && C[1] != 10) return C + 2;
  return C + 1;
}

}  // namespace

TBookSearch::TBookSearch(const TTovaText& Text, const TSearchQuery& Query)
    : FText(Text), FQuery(Query), FParagraphCount(Text.ParagraphCount()) {
  if (FQuery.Empty()) FNext = FParagraphCount;
}

bool TBookSearch::Step(size_t Budget) {
  size_t Read = 0;
  while (FNext < FParagraphCount && Read < Budget) {
    Read += static_cast<size_t>(FText.Paragraphs(FNext).Length());
    SearchParagraph(FNext++);
  }
  return Done();
}

void TBookSearch::SearchParagraph(int32_t Index) {
  const TTovaParagraph& Paragraph = FText.Paragraphs(Index);
  const uint8_t* const Begin = Paragraph.Text();
  // The terminator is no part of the text.
  const uint8_t* End = Begin + std::max(Paragraph.Length() - 1, 0);
  const size_t N = FQuery.Size();
  if (static_cast<size_t>(End - Begin) < N) return;
  const uint8_t* const Last = End - N;  // the last place a match may begin
  const uint8_t* const Q = FQuery.Bytes();
  // The latest place known to be a boundary: the boundary tests count back no further, so a long
  // run of two-byte characters is read once however many candidates it holds.
  const uint8_t* Known = Begin;
  auto Try = [&](const uint8_t* P) -> const uint8_t* {
    if (!FQuery.MatchesAt(P)) return P;
    const bool Boundary = AtBoundary(Known, P);
    Known = Boundary ? P : P + 1;
    if (!Boundary) return P;
    FMatches.push_back(
        TSearchMatch{Index, static_cast<int32_t>(P - Begin), static_cast<int32_t>(N)});
    Known = P + N;     // the match ends on a boundary: it is made of whole characters
    return P + N - 1;  // matches do not overlap
  };
  const uint8_t* P = Begin;
  const uint8_t* Next = Begin;  // no match begins before this: matches do not overlap
#if defined(__SSE2__)
  // Candidates have the query's first and last bytes in place, sixteen places at a time. An ASCII
  // letter of the query is compared with the text byte's 0x20 bit set, which lets both cases by.
  const __m128i FirstOr = _mm_set1_epi8(static_cast<char>(FQuery.Folds(0) ? 0x20 : 0));
  const __m128i LastOr = _mm_set1_epi8(static_cast<char>(FQuery.Folds(N - 1) ? 0x20 : 0));
  const __m128i First = _mm_set1_epi8(static_cast<char>(Q[0]));
  const __m128i LastByte = _mm_set1_epi8(static_cast<char>(Q[N - 1]));
  auto Candidates = [&](const uint8_t* At) {
    const __m128i A = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(At)), FirstOr);
    const __m128i B =
        _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(At + N - 1)), LastOr);
    return static_cast<uint32_t>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(A, First), _mm_cmpeq_epi8(B, LastByte))));
  };
  // Thirty-two places a round while they last, then sixteen.
  for (; P + 15 <= Last; P += 16) {
    uint64_t Mask = Candidates(P);
    if (P + 31 <= Last) {
      Mask |= static_cast<uint64_t>(Candidates(P + 16)) << 16;
      if (Mask == 0) {
        P += 16;
        continue;
      }
      // Candidates of the second block are taken in this round too.
      if (Mask >> 16 != 0) {
        while (Mask != 0) {
          const uint8_t* C = P + __builtin_ctzll(Mask);
          Mask &= Mask - 1;
          if (C >= Next) Next = Try(C) + 1;
        }
        P += 16;
        continue;
      }
    }
    while (Mask != 0) {
      const uint8_t* C = P + __builtin_ctzll(Mask);
      Mask &= Mask - 1;
      if (C >= Next) Next = Try(C) + 1;
    }
  }
#endif
  for (P = std::max(P, Next); P <= Last; ++P) P = Try(P);
}

int32_t PageOfMatch(const TTovaText& Text, const std::vector<TPageEntry>& Pages,
                    const TSearchMatch& Match) {
  if (Pages.empty() || Pages.front().Text == nullptr) return -1;
  const uint8_t* At = Text.Paragraphs(Match.ParagraphIndex).Text() + Match.Offset;
  // The last page that begins at or before the match.
  const auto It = std::upper_bound(Pages.begin(), Pages.end(), Match,
                                   [&](const TSearchMatch& M, const TPageEntry& E) {
                                     if (M.ParagraphIndex != E.ParagraphIndex)
                                       return M.ParagraphIndex < E.ParagraphIndex;
                                     return At < E.Text;
                                   });
  return std::max<int32_t>(static_cast<int32_t>(It - Pages.begin()) - 1, 0);
}

TSearchContext MatchContext(const TTovaText& Text, const TSearchMatch& Match, int Chars) {
  const TTovaParagraph& Paragraph = Text.Paragraphs(Match.ParagraphIndex);
  const uint8_t* const Begin = Paragraph.Text();
  const uint8_t* const End = Begin + std::max(Paragraph.Length() - 1, 0);
  const uint8_t* const From = Begin + Match.Offset;
  const uint8_t* const To = From + Match.Length;
  // Back from the match: start a few bytes per character further back than needed, on a
  // boundary, and keep the last Chars characters of what lies between.
  const uint8_t* Start = BoundaryFrom(Begin, std::max(Begin, From - 2 * Chars - 2));
  std::vector<const uint8_t*> Starts;
  for (const uint8_t* C = Start; C < From; C = NextChar(C, End))
    if (*C != 31) Starts.push_back(C);
  TSearchContext Result;
  const uint8_t* BeforeFrom = Starts.size() > static_cast<size_t>(Chars)
                                  ? Starts[Starts.size() - static_cast<size_t>(Chars)]
                                  : Start;
  Result.CutBefore = BeforeFrom > Begin;
  const uint8_t* AfterTo = To;
  for (int K = 0; K < Chars && AfterTo < End; ++K) {
    if (*AfterTo == 31) --K;
    AfterTo = NextChar(AfterTo, End);
  }
  Result.CutAfter = AfterTo < End;
  Result.Before = Cp949ToUtf8(BeforeFrom, static_cast<size_t>(From - BeforeFrom));
  Result.Match = Cp949ToUtf8(From, static_cast<size_t>(To - From));
  Result.After = Cp949ToUtf8(To, static_cast<size_t>(AfterTo - To));
  return Result;
}

int32_t NextMatchIndex(const TTovaText& Text, const std::vector<TPageEntry>& Pages,
                       const std::vector<TSearchMatch>& Matches, int32_t Current, int32_t FirstPage,
                       int32_t LastPage, bool Forward) {
  const int32_t Count = static_cast<int32_t>(Matches.size());
  if (Count == 0) return -1;
  auto Page = [&](const TSearchMatch& M) { return PageOfMatch(Text, Pages, M); };
  if (Current >= 0 && Current < Count) {
    const int32_t P = Page(Matches[Current]);
    if (P >= FirstPage && P <= LastPage)
      return Forward ? (Current + 1) % Count : (Current + Count - 1) % Count;
  }
  if (Forward) {
    const auto It = std::partition_point(
        Matches.begin(), Matches.end(), [&](const TSearchMatch& M) { return Page(M) < FirstPage; });
    return It == Matches.end() ? 0 : static_cast<int32_t>(It - Matches.begin());
  }
  const auto It = std::partition_point(Matches.begin(), Matches.end(),
                                       [&](const TSearchMatch& M) { return Page(M) <= LastPage; });
  return It == Matches.begin() ? Count - 1 : static_cast<int32_t>(It - Matches.begin()) - 1;
}
