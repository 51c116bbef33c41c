// A book's bookmarks, memos and highlights as the reader shows them: each one found again in the
// loaded book (or known not to fit it any more), its page in the layout of the moment, and the
// rows of the bookmarks panel. Plain C++: the panel shows the rows, this decides what they say.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BookPlace.h"
#include "LibraryStore.h"
#include "PageLayout.h"
#include "TovaText.h"
#include "base/Color.h"

enum class TMarkKind { Bookmark, Memo, Highlight };

// The four highlighter colours: their names and how the panel's swatch shows them.
constexpr int kHighlightColourCount = 4;
const char* HighlightColourName(int32_t Colour);  // "노랑", "초록", "파랑", "분홍"
TColor HighlightSwatch(int32_t Colour);

struct TMarkItem {
  TMarkKind Kind = TMarkKind::Bookmark;
  int64_t Id = 0;  // the bookmark's id (Bookmark, Memo) or the highlight's
  TBookPlace Place = 0;
  TBookPlace End = 0;  // highlights: where the stretch ends
  int32_t Colour = 0;  // highlights
  std::string Text;    // the excerpt, or the highlighted text (UTF-8)
  std::string Memo;    // UTF-8, as stored
  int64_t Created = 0;
  // In the loaded book: whether the place still holds the text it was set on, and where.
  bool Found = false;
  TTextAnchor Anchor;
  TTextAnchor EndAnchor;  // highlights: just past the last character
  int Percent = 0;        // the place's share of the book's characters, 0..100
  int32_t Page = -1;      // in the current layout; -1 not known
};

class TMarkList {
 public:
  static const std::vector<std::string>& ColumnTitles();  // 종류 쪽 위치 날짜 글 메모
  // What the page cell says of a place the changed book no longer holds.
  static inline const std::string NotFoundText = "위치를 찾을 수 없음";

  // Reads the book's marks from the store and finds each in Text (in one walk through the book):
  // bookmarks and memos first at a place, then highlights; in the order of their places.
  void Load(const TLibraryStore& Store, int64_t BookId, const TTovaText& Text);
  void Clear() { FItems.clear(); }
  // Works out each found item's page in a new layout (after any relayout).
  void AssignPages(const std::vector<TPageEntry>& Pages);

  const std::vector<TMarkItem>& Items() const { return FItems; }
  // The panel's row of item I: cells in column order.
  std::vector<std::string> Cells(size_t I) const;
  // The item of a kind and id, or -1.
  int IndexOf(TMarkKind Kind, int64_t Id) const;
  // Whether a bookmark with the ribbon is found on Page.
  bool RibbonOn(int32_t Page) const;
  // The ribbon bookmarks (or, with Memos, the memos without one) whose place lies on Page.
  std::vector<int64_t> BookmarksOn(int32_t Page, bool Memos = false) const;

  // The cells' formats.
  static std::string KindText(const TMarkItem& Item);  // "책갈피", "메모", "형광펜 (노랑)"
  static std::string PageText(const TMarkItem& Item);  // "12쪽", NotFoundText, "" before layout

 private:
  std::vector<TMarkItem> FItems;
};
