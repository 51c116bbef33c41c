#pragma once
// Finding a query in a book: every match, in book order, a paragraph and a byte offset each.
//
// Design note. A match begins on a character boundary as the reader draws the text: a byte of 128
// or more (or the marker byte 31) takes the byte after it along, so the second byte of a two-byte
// character is never the start of a match, even when it equals a first byte or an ASCII letter. A
// match never spans two paragraphs, and matches do not overlap. The search runs in steps of a
// bounded number of bytes, so a window can fill its list between steps. Matches keep no pointer
// into the book: their page is found from the page table when asked, so they outlive relayouts
// (a change of size, family or page mode), though not a reload of the book.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "PageLayout.h"
#include "SearchQuery.h"

class TTovaText;

struct TSearchMatch {
  int32_t ParagraphIndex = 0;
  int32_t Offset = 0;  // bytes from the paragraph's start
  int32_t Length = 0;  // bytes
  bool operator==(const TSearchMatch&) const = default;
};

// A match with about Chars characters of its paragraph on each side, as UTF-8 for showing.
struct TSearchContext {
  std::string Before, Match, After;
  bool CutBefore = false;  // the paragraph goes on before Before
  bool CutAfter = false;   // and after After
};

class TBookSearch {
 public:
  // Text must outlive the search and stay loaded while it runs.
  TBookSearch(const TTovaText& Text, const TSearchQuery& Query);

  // Searches on for about Budget bytes of text (whole paragraphs). True when the book is done.
  bool Step(size_t Budget);
  // Searches the whole book.
  void Run() {
    while (!Step(SIZE_MAX)) {}
  }
  bool Done() const { return FNext >= FParagraphCount; }
  // Paragraphs searched so far, of ParagraphCount.
  int32_t Searched() const { return FNext; }
  int32_t ParagraphCount() const { return FParagraphCount; }

  const std::vector<TSearchMatch>& Matches() const { return FMatches; }
  const TSearchQuery& Query() const { return FQuery; }

 private:
  void SearchParagraph(int32_t Index);

  const TTovaText& FText;
  TSearchQuery FQuery;
  int32_t FNext = 0;  // the paragraph the next step begins with
  int32_t FParagraphCount = 0;
  std::vector<TSearchMatch> FMatches;
};

// The page that shows the match's first byte, given the page table of Text; -1 before any layout.
int32_t PageOfMatch(const TTovaText& Text, const std::vector<TPageEntry>& Pages,
                    const TSearchMatch& Match);

// The match with up to Chars characters of its paragraph before and after it.
TSearchContext MatchContext(const TTovaText& Text, const TSearchMatch& Match, int Chars = 20);

// Which match F3 (Forward) or Shift+F3 goes to from the view of pages FirstPage..LastPage, when
// Current is the match shown last (-1: none). A current match still in view steps to the one after
// (before) it; otherwise the first match from the view's first page on (the last one up to its
// last page). Both wrap around the book's ends. -1 when there are no matches.
int32_t NextMatchIndex(const TTovaText& Text, const std::vector<TPageEntry>& Pages,
                       const std::vector<TSearchMatch>& Matches, int32_t Current, int32_t FirstPage,
                       int32_t LastPage, bool Forward);
