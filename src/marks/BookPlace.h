// Places in a book that outlive its layout: a bookmark, a memo or a highlight is kept as the
// number of characters before it (TBookPlace), blanks not counted. Text size, family, page mode,
// margins and the way paragraphs are found all leave that number alone, while a paragraph index
// does not survive a change of paragraph mode (joined lines become one paragraph, or one becomes
// many). The text a place was set on is kept with it (the excerpt), so a place that no longer
// fits a changed file can be told from one that does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "LibraryStore.h"
#include "PageLayout.h"
#include "TovaText.h"

// How many characters of a page a bookmark keeps as its excerpt.
constexpr int kExcerptCharacters = 40;

// The characters before At (blanks not counted).
TBookPlace PlaceOf(const TTovaText& Text, const TTextAnchor& At);
// Every character of the book (blanks not counted).
TBookPlace CharactersInBook(const TTovaText& Text);
// The character with Place characters before it; none when the book has fewer characters.
std::optional<TTextAnchor> AnchorOf(const TTovaText& Text, TBookPlace Place);
// The same for many places in one walk through the book (any order; each answer in the place's
// slot).
std::vector<std::optional<TTextAnchor>> AnchorsOf(const TTovaText& Text,
                                                  const std::vector<TBookPlace>& Places);
// Just past the character with Place - 1 characters before it: the end of a stretch that ends
// before the character Place (whatever blanks follow). None when the book is shorter.
std::optional<TTextAnchor> EndAnchorOf(const TTovaText& Text, TBookPlace Place);
// The same for many ends in one walk.
std::vector<std::optional<TTextAnchor>> EndAnchorsOf(const TTovaText& Text,
                                                     const std::vector<TBookPlace>& Places);

// Up to Characters characters of the book from the character at Place on, as UTF-8, with runs of
// blanks (line ends too) shown as one space and none at either end. Empty past the book's end.
std::string ExcerptAt(const TTovaText& Text, TBookPlace Place, int Characters = kExcerptCharacters);
// The text from Start up to End (both places), the same way.
std::string TextBetween(const TTovaText& Text, TBookPlace Start, TBookPlace End);

// Whether Excerpt (as ExcerptAt or TextBetween made it) is still what the book holds from Place
// on: the characters are compared, blanks not.
bool ExcerptFits(const TTovaText& Text, TBookPlace Place, const std::string& Excerpt);

// The page (index into Pages) that shows the character at At: the last page beginning at or
// before it. -1 without a page table.
int32_t PageOfAnchor(const std::vector<TPageEntry>& Pages, const TTextAnchor& At);
