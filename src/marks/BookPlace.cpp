/*
 * Converts between places that ignore layout (counts of non-blank characters) and text anchors in
 * a TTovaText, and builds excerpts from places. Every walk steps through CP949 text with the same
 * two rules: a lead byte of 0x81 or above starts a two-byte character, and blanks are skipped when
 * counting. Place-to-anchor lookups sort the wanted places and pass through the book once. End
 * anchors reuse that lookup one character earlier. Excerpts, spans and excerpt checks all come
 * from one builder that collapses blanks.
 */
#include "BookPlace.h"

#include <algorithm>
#include <numeric>

#include "SearchQuery.h"

namespace {

// The bytes of the character at P (a paragraph's text runs up to End, its terminator).
int CharSize(const uint8_t* P, const uint8_t* End) {
  // A lead byte 0x81 or above is taken as two bytes only when its second byte lies before End, so
  // a lone lead byte at the end never reads the terminator.
  return *P >= 0x81 && P + 1 < End ? 2 : 1;
}

// Whether the character at P counts: blanks (controls, spaces, the ideographic space) do not.
bool Counts(const uint8_t* P, int Size) {
  // Single bytes count only above 0x20. The pair 0xA1 0xA1 is the only two-byte character that
  // does not count.
  return Size == 2 ? !(P[0] == 0xA1 && P[1] == 0xA1) : *P > ' ';
}

uint64_t CharactersIn(const uint8_t* P, const uint8_t* End) {
  uint64_t n = 0;
  while (P < End) {
    const int size = CharSize(P, End);
    n += Counts(P, size);
    P += size;
  }
  return n;
}

const uint8_t* EndOf(const TTovaParagraph& P) {
  // The last of Length bytes is left out of every walk. The max keeps a zero-length paragraph an
  // empty range instead of ending before Text.
  return P.Text() + std::max(P.Length() - 1, 0);
}

// Calls Visit(P, Size) for each character from At on, to the book's end, with P == nullptr for
// the break between two paragraphs, while Visit returns true.
template <typename F>
void WalkFrom(const TTovaText& Text, const TTextAnchor& At, F&& Visit) {
  for (int i = At.ParagraphIndex; i < Text.ParagraphCount(); ++i) {
    const TTovaParagraph& p = Text.Paragraphs(i);
    const uint8_t* q = i == At.ParagraphIndex ? At.Text : p.Text();
    const uint8_t* end = EndOf(p);
    // The break is reported before each later paragraph, never before the starting one, so
    // Cp949From treats a paragraph change as a blank.
    if (i != At.ParagraphIndex && !Visit(nullptr, 0)) return;
    while (q < end) {
      const int size = CharSize(q, end);
      if (!Visit(q, size)) return;
      q += size;
    }
  }
}

// The counting characters from Place on, Characters of them at most, as CP949 with each run of
// blanks between them kept as one space.
std::string Cp949From(const TTovaText& Text, TBookPlace Place, int64_t Characters) {
  std::string out;
  const auto at = AnchorOf(Text, Place);
  // AnchorOf gives none for a negative place or one past the book's end, so the result is empty.
  if (!at || Characters <= 0) return out;
  bool blank = false;
  int64_t left = Characters;
  WalkFrom(Text, *at, [&](const uint8_t* P, int Size) {
    if (!P || !Counts(P, Size)) {
      blank = true;
      return true;
    }
    // A space is written only before a counting character that follows blanks. For example, "a \n
    // b" gives "a b", with nothing at either end.
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out.append(reinterpret_cast<const char*>(P), static_cast<size_t>(Size));
    // Only counting characters use up Characters; blanks never do.
    return --left > 0;
  });
  return out;
}

std::string WithoutSpaces(std::string S) {
  S.erase(std::remove(S.begin(), S.end(), ' '), S.end());
  return S;
}

// Code points of a UTF-8 string (bytes that begin none count as one each).
int64_t CodePoints(const std::string& S) {
  int64_t n = 0;
  // Counts every byte that is not a continuation byte (10xxxxxx).
  for (const char c : S) n += (static_cast<uint8_t>(c) & 0xC0) != 0x80;
  return n;
}

}  // namespace

TBookPlace PlaceOf(const TTovaText& Text, const TTextAnchor& At) {
  uint64_t n = 0;
  for (int i = 0; i < At.ParagraphIndex; ++i) {
    const TTovaParagraph& p = Text.Paragraphs(i);
    n += CharactersIn(p.Text(), EndOf(p));
  }
  // The anchor's paragraph is counted only up to At.Text, so the character at At is excluded. An
  // anchor at the start of paragraph 2 gives the total of paragraphs 0 and 1.
  return static_cast<TBookPlace>(n +
                                 CharactersIn(Text.Paragraphs(At.ParagraphIndex).Text(), At.Text));
}

TBookPlace CharactersInBook(const TTovaText& Text) {
  uint64_t n = 0;
  for (int i = 0; i < Text.ParagraphCount(); ++i) {
    const TTovaParagraph& p = Text.Paragraphs(i);
    n += CharactersIn(p.Text(), EndOf(p));
  }
  return static_cast<TBookPlace>(n);
}

std::vector<std::optional<TTextAnchor>> AnchorsOf(const TTovaText& Text,
                                                  const std::vector<TBookPlace>& Places) {
  std::vector<std::optional<TTextAnchor>> anchors(Places.size());
  std::vector<size_t> order(Places.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Indices are sorted instead of places, so each answer goes back to its caller's slot.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return Places[a] < Places[b]; });
  size_t next = 0;
  // Places below zero are no places.
  while (next < order.size() && Places[order[next]] < 0) ++next;
  TBookPlace before = 0;  // characters before paragraph i
  for (int i = 0; i < Text.ParagraphCount() && next < order.size(); ++i) {
    const TTovaParagraph& p = Text.Paragraphs(i);
    const uint8_t* end = EndOf(p);
    const TBookPlace here = static_cast<TBookPlace>(CharactersIn(p.Text(), end));
    // The whole paragraph is skipped when the smallest pending place is at or past its end. For
    // example, before 10, here 5 and place 15 skip it, leaving before at 15.
    if (Places[order[next]] >= before + here) {
      before += here;
      continue;
    }
    // One or more places fall in this paragraph: walk it.
    TBookPlace count = before;
    for (const uint8_t* q = p.Text(); q < end && next < order.size();) {
      const int size = CharSize(q, end);
      if (Counts(q, size)) {
        // Duplicate places all get the same anchor. Places at or past the book's total never match
        // and stay none.
        while (next < order.size() && Places[order[next]] == count)
          anchors[order[next++]] = TTextAnchor{i, q};
        // Only counting characters advance count, so an anchor always lands on a counted
        // character, never a blank.
        ++count;
      }
      q += size;
    }
    before += here;
  }
  return anchors;
}

std::optional<TTextAnchor> AnchorOf(const TTovaText& Text, TBookPlace Place) {
  return AnchorsOf(Text, {Place}).front();
}

std::vector<std::optional<TTextAnchor>> EndAnchorsOf(const TTovaText& Text,
                                                     const std::vector<TBookPlace>& Places) {
  std::vector<TBookPlace> lasts;
  lasts.reserve(Places.size());
  // A place of 3 looks up character 2 and then steps past it, so a highlight [0,3) ends right
  // after its third character. Places at or below 0 give the first character's anchor, unstepped.
  for (const TBookPlace place : Places) lasts.push_back(place <= 0 ? 0 : place - 1);
  std::vector<std::optional<TTextAnchor>> ends = AnchorsOf(Text, lasts);
  for (size_t i = 0; i < ends.size(); ++i) {
    if (!ends[i] || Places[i] <= 0) continue;
    const uint8_t* end = EndOf(Text.Paragraphs(ends[i]->ParagraphIndex));
    ends[i]->Text += CharSize(ends[i]->Text, end);
  }
  return ends;
}

std::optional<TTextAnchor> EndAnchorOf(const TTovaText& Text, TBookPlace Place) {
  return EndAnchorsOf(Text, {Place}).front();
}

std::string ExcerptAt(const TTovaText& Text, TBookPlace Place, int Characters) {
  const std::string cp949 = Cp949From(Text, Place, Characters);
  return Cp949ToUtf8(reinterpret_cast<const uint8_t*>(cp949.data()), cp949.size());
}

std::string TextBetween(const TTovaText& Text, TBookPlace Start, TBookPlace End) {
  // An End at or before Start asks for no characters and gives an empty string.
  const std::string cp949 = Cp949From(Text, Start, End - Start);
  return Cp949ToUtf8(reinterpret_cast<const uint8_t*>(cp949.data()), cp949.size());
}

bool ExcerptFits(const TTovaText& Text, TBookPlace Place, const std::string& Excerpt) {
  const std::string wanted = WithoutSpaces(Excerpt);
  // An excerpt with nothing but spaces fits at place 0 or at any place inside the book.
  if (wanted.empty()) return Place == 0 || AnchorOf(Text, Place).has_value();
  const std::string cp949 = Cp949From(Text, Place, CodePoints(wanted));
  return WithoutSpaces(Cp949ToUtf8(reinterpret_cast<const uint8_t*>(cp949.data()), cp949.size())) ==
         wanted;
}

int32_t PageOfAnchor(const std::vector<TPageEntry>& Pages, const TTextAnchor& At) {
  // A table whose first entry has no Text counts as no table.
  if (Pages.empty() || Pages.front().Text == nullptr) return -1;
  const auto it = std::upper_bound(Pages.begin(), Pages.end(), At,
                                   [](const TTextAnchor& A, const TPageEntry& E) {
                                     if (A.ParagraphIndex != E.ParagraphIndex)
                                       return A.ParagraphIndex < E.ParagraphIndex;
                                     return A.Text < E.Text;
                                   });
  // upper_bound finds the first page beginning after At, and the page before it shows At. For
  // example, starts (0,a),(3,b) and an anchor in paragraph 2 give page 0. The clamp maps anchors
  // before the first page to 0.
  return std::max<int32_t>(static_cast<int32_t>(it - Pages.begin()) - 1, 0);
}
