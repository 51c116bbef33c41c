/*
 * Stores bookmarks and highlights for one book in a fresh library database, each with an excerpt
 * or text taken from a loaded text. Then it checks what TMarkList makes of them. Load finds each
 * mark in a text and sorts the items by place. AssignPages gives them pages, after which Cells
 * yields the row texts and RibbonOn and BookmarksOn answer per page. Marks whose place a changed
 * file no longer holds stay in the list, marked as not found.
 */
#include "MarkList.h"
#include "ScopedEnv.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// In blank-line mode this text gives three paragraphs.
const std::string kBook =
    "첫째 문단은 줄이 짧게\n끊겨 있어서 이어 붙여야\n하나가 됩니다.\n\n"
    "둘째 문단: ASCII text, tabs\there\nand a second line.\n\n셋째.\n넷째 줄은 혼자\n";

std::unique_ptr<TTovaText> Load(const std::string& Utf8) {
  auto text = std::make_unique<TTovaText>();
  text->SetParagraphMode(TParagraphMode::BlankLines);
  text->LoadFromMemory(Utf8.data(), Utf8.size());
  return text;
}

class MarkListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts from a newly created database. The book id recorded here is what every mark
    // is filed under.
    ASSERT_EQ(FStore.Open(FDir.File("library.sqlite3")), TLibraryStore::TOpenResult::Created);
    FBook = FStore.RecordOpened("/books/a.txt", TBookFingerprint{1, 1}, 1, 0, 1);
  }
  // The excerpt comes from the text passed in, so a mark made on one text can later be checked
  // against a changed one. Created and Modified are equal.
  int64_t Bookmark(const TTovaText& Text, TBookPlace Place, bool Ribbon, const std::string& Memo,
                   int64_t Created = 1797292800) {
    TLibraryBookmark mark;
    mark.BookId = FBook;
    mark.Ribbon = Ribbon;
    mark.Place = Place;
    mark.Excerpt = ExcerptAt(Text, Place);
    mark.Memo = Memo;
    mark.Created = mark.Modified = Created;
    return FStore.AddBookmark(mark);
  }
  int64_t Highlight(const TTovaText& Text, TBookPlace Start, TBookPlace End, int32_t Colour) {
    TLibraryHighlight mark;
    mark.BookId = FBook;
    mark.Start = Start;
    mark.End = End;
    mark.Colour = Colour;
    // The stored text is the stretch from Start up to, but not including, End.
    mark.Text = TextBetween(Text, Start, End);
    mark.Created = mark.Modified = 1797296400;
    return FStore.AddHighlight(mark);
  }

  // Members are destroyed in reverse order, so FStore is closed before FDir goes away.
  TTempDir FDir{"tav_marks"};
  TLibraryStore FStore;
  int64_t FBook = 0;
  TScopedTimeZone FUtc{"UTC"};
};

TEST_F(MarkListTest, ItemsAreFoundInTheBookInPlaceOrderWithTheirPagesAndCells) {
  const auto text = Load(kBook);
  const TBookPlace total = CharactersInBook(*text);
  // The marks are added out of place order to show that Load sorts them. The highlight and the
  // memo share place 9, which tests the tie rule.
  const int64_t late = Bookmark(*text, 40, true, "");
  const int64_t light = Highlight(*text, 9, 13, 1);
  // A bookmark with a memo is listed with kind Memo.
  const int64_t memo = Bookmark(*text, 9, false, "여러 줄\n메모");
  const int64_t first = Bookmark(*text, 0, true, "");

  TMarkList list;
  list.Load(FStore, FBook, *text);
  ASSERT_EQ(list.Items().size(), 4u);
  // By place; at one place the bookmark or memo before the highlight.
  EXPECT_EQ(list.Items()[0].Id, first);
  EXPECT_EQ(list.Items()[1].Id, memo);
  EXPECT_EQ(list.Items()[1].Kind, TMarkKind::Memo);
  EXPECT_EQ(list.Items()[2].Id, light);
  EXPECT_EQ(list.Items()[2].Kind, TMarkKind::Highlight);
  EXPECT_EQ(list.Items()[3].Id, late);
  for (const TMarkItem& item : list.Items()) {
    EXPECT_TRUE(item.Found) << item.Id;
    EXPECT_EQ(PlaceOf(*text, item.Anchor), item.Place);
  }
  EXPECT_EQ(list.IndexOf(TMarkKind::Highlight, light), 2);
  EXPECT_EQ(list.IndexOf(TMarkKind::Bookmark, late), 3);

  // Before a layout no page is known; pages beginning at places 0, 10, 30.
  EXPECT_EQ(list.Cells(0)[1], "");
  std::vector<TPageEntry> pages;
  for (const TBookPlace start : {0, 10, 30}) {
    const auto at = AnchorOf(*text, start);
    pages.push_back({at->ParagraphIndex, at->Text});
  }
  // Places 0 to 9 fall on page index 0 (1쪽), 10 to 29 on index 1, and 30 onward on index 2 (3쪽).
  list.AssignPages(pages);
  EXPECT_EQ(list.Cells(0), (std::vector<std::string>{"책갈피", "1쪽", "0%", "2026-12-15 00:00",
                                                     ExcerptAt(*text, 0), ""}));
  EXPECT_EQ(list.Cells(1)[0], "메모");
  EXPECT_EQ(list.Cells(1)[1], "1쪽");
  EXPECT_EQ(list.Cells(1)[5], "여러 줄\n메모");
  // Colour 1 is named 초록.
  EXPECT_EQ(list.Cells(2)[0], "형광펜 (초록)");
  EXPECT_EQ(list.Cells(2)[4], TextBetween(*text, 9, 13));
  EXPECT_EQ(list.Cells(3)[1], "3쪽");
  // The percent uses integer division: place 40 gives 40 * 100 / total.
  EXPECT_EQ(list.Cells(3)[2], std::to_string(40 * 100 / total) + "%");

  // Ribbons: only bookmarks with one, and only where they are.
  EXPECT_TRUE(list.RibbonOn(0));
  EXPECT_FALSE(list.RibbonOn(1)) << "a memo alone draws no ribbon";
  EXPECT_TRUE(list.RibbonOn(2));
  // Only the ribbon bookmark at place 0 is listed; with Memos set, only the memo at place 9 is.
  EXPECT_EQ(list.BookmarksOn(0), std::vector<int64_t>{first});
  EXPECT_EQ(list.BookmarksOn(0, /*Memos=*/true), std::vector<int64_t>{memo});
  EXPECT_TRUE(list.BookmarksOn(1).empty());
}

TEST_F(MarkListTest, PlacesAChangedFileNoLongerHoldsAreKeptAndSaidSo) {
  const auto before = Load(kBook);
  const int64_t kept = Bookmark(*before, 2, true, "");
  const int64_t moved = Bookmark(*before, 30, true, "메모는 남는다");
  const int64_t light = Highlight(*before, 50, 55, 0);
  const int64_t pastEnd = Bookmark(*before, CharactersInBook(*before) - 1, false, "끝");

  // The file changed: a line put in after the first bookmark's text and the end cut off.
  std::string changed = kBook;
  // The inserted line comes after place 2's text, so only the first bookmark's excerpt still fits.
  // The cut drops the end, so the last place is gone.
  changed.insert(changed.find("and a second"), "새로 넣은 줄\n");
  changed.resize(changed.find("셋째"));
  const auto after = Load(changed);
  TMarkList list;
  list.Load(FStore, FBook, *after);
  // One page starting at the first paragraph, so every found item is on 1쪽.
  list.AssignPages({{0, after->Paragraphs(0).Text()}});
  ASSERT_EQ(list.Items().size(), 4u) << "nothing is dropped";
  for (const TMarkItem& item : list.Items()) {
    // The kind is matched along with the id, as IndexOf matches them.
    const bool found = item.Id == kept && item.Kind == TMarkKind::Bookmark;
    EXPECT_EQ(item.Found, found) << item.Id;
    // The row index is the item's offset in Items().
    const std::vector<std::string> cells = list.Cells(&item - list.Items().data());
    // A lost item shows NotFoundText as its page and has an empty percent cell.
    EXPECT_EQ(cells[1], found ? "1쪽" : TMarkList::NotFoundText);
    if (!found) {
      EXPECT_EQ(cells[2], "");
    }
  }
  // A lost bookmark keeps its memo.
  EXPECT_EQ(list.Cells(static_cast<size_t>(list.IndexOf(TMarkKind::Bookmark, moved)))[5],
            "메모는 남는다");
  EXPECT_GE(list.IndexOf(TMarkKind::Highlight, light), 0);
  EXPECT_GE(list.IndexOf(TMarkKind::Memo, pastEnd), 0);
  // If page 0 has a ribbon, it comes only from the one bookmark that was still found.
  EXPECT_FALSE(list.RibbonOn(0) && list.BookmarksOn(0).size() != 1u);
}

}  // namespace
