/*
 * Turns a book's stored bookmarks and highlights into one list ordered by place, checks each
 * against the loaded text, and formats the panel's cells. Load rebuilds the list and sets Found,
 * the anchors and Percent. AssignPages must follow it and every relayout, since Page stays -1
 * until then; the queries and Cells read only that list.
 */
#include "MarkList.h"

#include <algorithm>
#include <ctime>

#include "LibraryList.h"

namespace {

struct TColourEntry {
  const char* Name;
  TColor Swatch;  // 0x00BBGGRR
};
constexpr TColourEntry kColours[kHighlightColourCount] = {
    {"노랑", 0x0000D8FF},
    {"초록", 0x0060D860},
    {"파랑", 0x00FFA040},
    {"분홍", 0x00B070FF},
};

// Stored colours outside the table are clamped rather than rejected: -1 reads entry 0 and 7 reads
// entry 3, so the lookups never leave kColours.
int32_t ColourIndex(int32_t Colour) {
  return std::clamp(Colour, 0, kHighlightColourCount - 1);
}

}  // namespace

const char* HighlightColourName(int32_t Colour) {
  return kColours[ColourIndex(Colour)].Name;
}

TColor HighlightSwatch(int32_t Colour) {
  return kColours[ColourIndex(Colour)].Swatch;
}

const std::vector<std::string>& TMarkList::ColumnTitles() {
  static const std::vector<std::string> titles = {"종류", "쪽", "위치", "날짜", "글", "메모"};
  return titles;
}

void TMarkList::Load(const TLibraryStore& Store, int64_t BookId, const TTovaText& Text) {
  FItems.clear();
  // Ribbon decides between Bookmark and Memo; the strings are moved out of the records the store
  // returned, which are not used again.
  for (TLibraryBookmark& mark : Store.Bookmarks(BookId)) {
    TMarkItem item;
    item.Kind = mark.Ribbon ? TMarkKind::Bookmark : TMarkKind::Memo;
    item.Id = mark.Id;
    item.Place = item.End = mark.Place;
    item.Text = std::move(mark.Excerpt);
    item.Memo = std::move(mark.Memo);
    item.Created = mark.Created;
    FItems.push_back(std::move(item));
  }
  for (TLibraryHighlight& mark : Store.Highlights(BookId)) {
    TMarkItem item;
    item.Kind = TMarkKind::Highlight;
    item.Id = mark.Id;
    item.Place = mark.Start;
    item.End = mark.End;
    item.Colour = mark.Colour;
    item.Text = std::move(mark.Text);
    item.Memo = std::move(mark.Memo);
    item.Created = mark.Created;
    FItems.push_back(std::move(item));
  }
  // Stable, so at an equal place the bookmarks and memos appended first stay ahead of the
  // highlights, and each group keeps the store's order.
  std::stable_sort(FItems.begin(), FItems.end(),
                   [](const TMarkItem& A, const TMarkItem& B) { return A.Place < B.Place; });

  std::vector<TBookPlace> places;
  places.reserve(FItems.size());
  for (const TMarkItem& item : FItems) places.push_back(item.Place);
  const std::vector<std::optional<TTextAnchor>> anchors = AnchorsOf(Text, places);
  // Only highlights have an end; these stay in list order and are read back in turn through
  // nextEnd.
  std::vector<TBookPlace> ends;
  for (const TMarkItem& item : FItems)
    if (item.Kind == TMarkKind::Highlight) ends.push_back(item.End);
  const std::vector<std::optional<TTextAnchor>> endAnchors = EndAnchorsOf(Text, ends);
  size_t nextEnd = 0;
  // The shares need the whole book counted: a walk over all of it, so not for a book without marks.
  const TBookPlace total = FItems.empty() ? 1 : std::max<TBookPlace>(CharactersInBook(Text), 1);
  for (size_t i = 0; i < FItems.size(); ++i) {
    TMarkItem& item = FItems[i];
    // Found: the place is in the book and holds the text it was set on (the file may have
    // changed since).
    item.Found = anchors[i] && ExcerptFits(Text, item.Place, item.Text);
    if (item.Found) item.Anchor = *anchors[i];
    if (item.Kind == TMarkKind::Highlight) {
      // nextEnd advances for every highlight, found or not, so the ends stay paired with their
      // highlights.
      const auto& end = endAnchors[nextEnd++];
      if (item.Found && end) item.EndAnchor = *end;
      item.Found = item.Found && end.has_value();
    }
    // Integer share, e.g. Place 2500 of 10000 characters gives 25; a place past the counted end is
    // capped at 100, and total is at least 1.
    item.Percent = static_cast<int>(std::min<TBookPlace>(item.Place * 100 / total, 100));
  }
}

void TMarkList::AssignPages(const std::vector<TPageEntry>& Pages) {
  // Items not found get -1 whatever the layout.
  for (TMarkItem& item : FItems) item.Page = item.Found ? PageOfAnchor(Pages, item.Anchor) : -1;
}

std::string TMarkList::KindText(const TMarkItem& Item) {
  switch (Item.Kind) {
    case TMarkKind::Bookmark:
      return "책갈피";
    case TMarkKind::Memo:
      return "메모";
    case TMarkKind::Highlight:
      return std::string("형광펜 (") + HighlightColourName(Item.Colour) + ")";
  }
  return {};
}

// Not found takes precedence over an unknown page; pages are stored from 0 and shown from 1, so
// Page 11 reads as 12쪽.
std::string TMarkList::PageText(const TMarkItem& Item) {
  if (!Item.Found) return NotFoundText;
  if (Item.Page < 0) return {};
  return std::to_string(Item.Page + 1) + "쪽";
}

std::vector<std::string> TMarkList::Cells(size_t I) const {
  const TMarkItem& item = FItems.at(I);
  return {KindText(item),
          PageText(item),
          item.Found ? std::to_string(item.Percent) + "%" : std::string(),
          TLibraryList::TimeText(item.Created),
          item.Text,
          item.Memo};
}

// Bookmarks and memos come from the same store records, so they are matched as one kind by id and
// only highlights are kept apart; the first match wins.
int TMarkList::IndexOf(TMarkKind Kind, int64_t Id) const {
  for (size_t i = 0; i < FItems.size(); ++i) {
    const bool highlight = FItems[i].Kind == TMarkKind::Highlight;
    if (highlight == (Kind == TMarkKind::Highlight) && FItems[i].Id == Id)
      return static_cast<int>(i);
  }
  return -1;
}

bool TMarkList::RibbonOn(int32_t Page) const {
  return std::any_of(FItems.begin(), FItems.end(), [&](const TMarkItem& Item) {
    return Item.Kind == TMarkKind::Bookmark && Item.Found && Item.Page == Page;
  });
}

std::vector<int64_t> TMarkList::BookmarksOn(int32_t Page, bool Memos) const {
  std::vector<int64_t> ids;
  const TMarkKind kind = Memos ? TMarkKind::Memo : TMarkKind::Bookmark;
  for (const TMarkItem& item : FItems)
    if (item.Kind == kind && item.Found && item.Page == Page) ids.push_back(item.Id);
  return ids;
}
