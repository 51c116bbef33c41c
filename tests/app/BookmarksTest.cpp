// Bookmarks and memos as the reader uses them (fake platform, the real store in the test's
// folder): Ctrl+B and the 책갈피·메모 button set and take away the bookmark of the page read and
// a ribbon hangs over that page only; a memo is written alone or on the bookmark; a bookmark
// names the same text through every change of size, family, page mode, window and paragraph mode;
// the panel opens, re-words and deletes, and exports Markdown; a place a changed file no longer
// holds is kept and said so.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BookPlace.h"
#include "LibraryStore.h"
#include "MarkList.h"
#include "OrbDIB32.h"
#include "OrbDIBButton.h"
#include "OrbDIBFormSkin.h"
#include "OrbDIBPaintControl.h"
#include "OrbPixel.h"
#include "ReaderFixture.h"
#include "platform/FakeLibraryPanel.h"
#include "platform/FakeMarksPanel.h"

namespace fs = std::filesystem;

namespace {

class Bookmarks : public ReaderTest {
 protected:
  // A book of its own: the sample with a line of its own before it.
  std::string Book(const std::string& Name = "books/book.txt") {
    fs::create_directories(fs::path(Dir + "/" + Name).parent_path());
    return fs::canonical(WriteFile(Name, Name + "\r\n" + ReadFile(Sample()))).string();
  }
  void Press(int Key, TShiftState Shift) { Form->FormKeyDown(Key, Shift); }
  std::vector<TLibraryBookmark> Stored() {
    const auto book = Form->Library()->FindByPath(Form->FileName());
    return book ? Form->Library()->Bookmarks(book->Id) : std::vector<TLibraryBookmark>{};
  }
  TFakeMarksPanel& Panel() {
    EXPECT_NE(Platform.MarksPanel(), nullptr);
    return *Platform.MarksPanel();
  }
  // Whether the ribbon's cloth shows at the top right of the page in rectangle R.
  bool RibbonShown(const TPageRect& R) {
    const int w = Win().ClientWidth(), h = Win().ClientHeight();
    Win().Expose(TRect::FromBounds(0, 0, w, h));
    const TOrbDIB32& b = Form->Buffer();
    const int x = Form->dibBookSheet->Left() + R.Left + R.Width - 6 - 7;
    const int y = Form->dibBookSheet->Top() + 4;
    return b.ScanLine(y)[x] != RGBToPixel(Form->DIBForm->Color());
  }
  // The page the bookmark's character lies on, found from the page table.
  int32_t PageHolding(TBookPlace Place) {
    const auto at = AnchorOf(*Form->Text(), Place);
    EXPECT_TRUE(at);
    return at ? PageOfAnchor(Form->Pages(), *at) : -1;
  }
};

TEST_F(Bookmarks, CtrlBSetsAndTakesAwayTheBookmarkOfThePageRead) {
  Start();
  Form->OpenBook(Book());
  Form->SetPageMode(1);
  Form->GoToPage(6);
  ASSERT_FALSE(RibbonShown(Form->LeftPageRect()));
  Press('B', ssCtrl);
  std::vector<TLibraryBookmark> marks = Stored();
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_TRUE(marks[0].Ribbon);
  EXPECT_EQ(marks[0].Place,
            PlaceOf(*Form->Text(), {Form->Pages()[6].ParagraphIndex, Form->Pages()[6].Text}));
  EXPECT_EQ(marks[0].Excerpt, ExcerptAt(*Form->Text(), marks[0].Place));
  EXPECT_GT(marks[0].Created, 0);
  EXPECT_TRUE(Form->PageHasRibbon(6));
  EXPECT_TRUE(RibbonShown(Form->LeftPageRect()));
  // Only that page has it.
  Form->GoToPage(7);
  EXPECT_FALSE(RibbonShown(Form->LeftPageRect()));
  // In two-page mode the ribbon hangs over whichever page has it, and Ctrl+B there takes it
  // away whichever page of the view it is on.
  Form->SetPageMode(2);
  const int32_t page = PageHolding(marks[0].Place);
  Form->GoToPage(page - page % 2);
  EXPECT_EQ(RibbonShown(Form->LeftPageRect()), page % 2 == 0);
  EXPECT_EQ(RibbonShown(Form->RightPageRect()), page % 2 == 1);
  Press('B', ssCtrl);
  EXPECT_TRUE(Stored().empty());
  Press('B', ssCtrl);
  ASSERT_EQ(Stored().size(), 1u);
  marks = Stored();
  Form->SetPageMode(1);
  Form->GoToPage(PageHolding(marks[0].Place));
  EXPECT_TRUE(RibbonShown(Form->LeftPageRect()));
  // The button does the same as the key: taken away.
  ASSERT_TRUE(Form->dibTag->Enabled());
  ClickOn(Form->dibTag);
  EXPECT_TRUE(Stored().empty());
  EXPECT_FALSE(RibbonShown(Form->LeftPageRect()));
}

TEST_F(Bookmarks, AMemoIsWrittenAloneOrOnTheBookmarkAndOutlivesItsRibbon) {
  Start();
  Form->OpenBook(Book());
  Form->SetPageMode(1);
  Form->GoToPage(3);
  // A memo alone: no ribbon. Several lines, characters CP949 lacks.
  const std::string memo = "첫 줄\n둘째 줄 😀 ſ\n\n끝";
  Platform.NextMemo = memo;
  Press('M', ssCtrl);
  std::vector<TLibraryBookmark> marks = Stored();
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_FALSE(marks[0].Ribbon);
  EXPECT_EQ(marks[0].Memo, memo);
  EXPECT_FALSE(Form->PageHasRibbon(3));
  // Ctrl+B on that page gives the memo its ribbon instead of making a second mark.
  Press('B', ssCtrl);
  marks = Stored();
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_TRUE(marks[0].Ribbon);
  EXPECT_EQ(marks[0].Memo, memo);
  // The memo editor starts from the memo there is; a cancel changes nothing.
  Press('M', ssCtrl);
  EXPECT_EQ(Platform.LastMemoShown, memo);
  EXPECT_EQ(Stored()[0].Memo, memo);
  // Taking the bookmark away keeps the memo written on it.
  Press('B', ssCtrl);
  marks = Stored();
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_FALSE(marks[0].Ribbon);
  EXPECT_EQ(marks[0].Memo, memo);
  // A memo alone emptied is gone; an empty memo on a fresh page makes nothing.
  Platform.NextMemo = "  \n";
  Press('M', ssCtrl);
  EXPECT_TRUE(Stored().empty());
  Form->GoToPage(4);
  Platform.NextMemo = "";
  Press('M', ssCtrl);
  EXPECT_TRUE(Stored().empty());
}

TEST_F(Bookmarks, ABookmarkNamesTheSameTextThroughEveryLayoutChange) {
  Start();
  Form->OpenBook(Book());
  Form->SetPageMode(1);
  Form->GoToPage(Form->PageCount() / 2);
  Press('B', ssCtrl);
  ASSERT_EQ(Stored().size(), 1u);
  const TLibraryBookmark mark = Stored()[0];

  struct TChange {
    const char* What;
    std::function<void()> Make;
  };
  TPlatformMenuItem family;
  family.Tag = 3;
  const std::vector<TChange> changes = {
      {"larger text", [&] { Form->dibLargeMouseDown(); }},
      {"another family", [&] { Form->miSTFGulimClick(family); }},
      {"two pages", [&] { Form->SetPageMode(2); }},
      {"a narrower page area",
       [&] {
         SetSheet(700, 520);
         Form->dibBookSheetResize();
       }},
      {"every line a paragraph", [&] { Form->SetParagraphMode(TParagraphMode::EveryLine); }},
      {"paragraphs between empty lines",
       [&] { Form->SetParagraphMode(TParagraphMode::BlankLines); }},
      {"smaller text",
       [&] {
         Form->dibSmallMouseDown();
         Form->dibSmallMouseDown();
       }},
      {"one page, paragraphs found",
       [&] {
         Form->SetPageMode(1);
         Form->SetParagraphMode(TParagraphMode::Auto);
       }},
  };
  std::vector<int32_t> pagesSeen;
  for (const TChange& change : changes) {
    SCOPED_TRACE(change.What);
    change.Make();
    // The stored place still holds the text it was set on, and the ribbon is on the page that
    // shows that text, and on no other.
    EXPECT_TRUE(ExcerptFits(*Form->Text(), mark.Place, mark.Excerpt));
    const int32_t page = PageHolding(mark.Place);
    ASSERT_GE(page, 0);
    pagesSeen.push_back(page);
    EXPECT_TRUE(Form->PageHasRibbon(page));
    EXPECT_FALSE(Form->PageHasRibbon(page + 1));
    EXPECT_FALSE(page > 0 && Form->PageHasRibbon(page - 1));
    // The store is not rewritten by a relayout.
    EXPECT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored()[0].Place, mark.Place);
  }
  // The changes did move the text to other pages (the test would prove nothing otherwise).
  std::sort(pagesSeen.begin(), pagesSeen.end());
  EXPECT_GE(std::unique(pagesSeen.begin(), pagesSeen.end()) - pagesSeen.begin(), 3);
}

TEST_F(Bookmarks, ThePanelOpensRewordsDeletesAndExports) {
  Start();
  const std::string path = Book("books/하늘 *별*.txt");
  Form->OpenBook(path);
  Form->SetPageMode(1);
  for (const int32_t page : {2, 9, 20}) {
    Form->GoToPage(page);
    Press('B', ssCtrl);
  }
  Form->GoToPage(12);
  Platform.NextMemo = "메모 # 하나\n- 둘";
  Press('M', ssCtrl);

  Form->GoToPage(0);
  Press('B', ssCtrl | ssShift);
  ASSERT_TRUE(Panel().Visible());
  EXPECT_EQ(Panel().Columns(), TMarkList::ColumnTitles());
  ASSERT_EQ(Panel().Rows().size(), 4u);
  const auto cell = [&](int Row, int Column) { return Panel().Rows()[Row].Cells[Column]; };
  EXPECT_EQ(cell(0, 0), "책갈피");
  EXPECT_EQ(cell(0, 1), "3쪽");
  EXPECT_EQ(cell(2, 0), "메모");
  EXPECT_EQ(cell(2, 1), "13쪽");
  EXPECT_EQ(cell(2, 5), "메모 # 하나\n- 둘");
  EXPECT_EQ(cell(3, 1), "21쪽");
  EXPECT_EQ(Panel().Status(), "책갈피 3개, 메모 1개, 형광펜 0개");

  // The right button on the 책갈피·메모 button shows it too, and sets no bookmark.
  Panel().PressEscape();
  ClickOn(Form->dibTag, TMouseButton::mbRight);
  EXPECT_TRUE(Panel().Visible());
  EXPECT_EQ(Stored().size(), 4u);

  // Open: the panel closes and the page with the mark is shown.
  Panel().Activate(1);
  EXPECT_FALSE(Panel().Visible());
  EXPECT_EQ(Form->CurrentPage(), 9);
  // Re-word a memo; a cancel changes nothing.
  Press('B', ssCtrl | ssShift);
  Platform.NextMemo = "고친 메모";
  Panel().EditMemo(1);
  EXPECT_EQ(Panel().Rows()[1].Cells[5], "고친 메모");
  Panel().EditMemo(1);
  EXPECT_EQ(Panel().Rows()[1].Cells[5], "고친 메모");
  // Delete.
  Panel().Remove(3);
  ASSERT_EQ(Panel().Rows().size(), 3u);
  EXPECT_FALSE(Form->PageHasRibbon(20));
  EXPECT_EQ(Stored().size(), 3u);

  // Export, offered beside the book under its title.
  const std::string out = Dir + "/export/marks.md";
  fs::create_directories(Dir + "/export");
  Platform.NextSaveFile = out;
  Panel().Export();
  EXPECT_EQ(Platform.LastSaveOffered, Dir + "/books/하늘 *별*.md");
  const std::string text = ReadFile(out);
  EXPECT_EQ(text.rfind("# 하늘 \\*별\\*\n", 0), 0u) << text;
  EXPECT_NE(text.find("## 2. 책갈피 — 10쪽, "), std::string::npos) << text;
  EXPECT_NE(text.find("고친 메모"), std::string::npos);
  EXPECT_NE(text.find("메모 \\# 하나\\\n\\- 둘"), std::string::npos) << text;
  EXPECT_FALSE(fs::exists(out + ".part"));
  EXPECT_NE(Panel().Status().find(out), std::string::npos);
  EXPECT_TRUE(Messages().empty());

  // A file that cannot be written: a Korean sentence naming it, nothing left behind.
  const std::string bad = Dir + "/no such folder/marks.md";
  Platform.NextSaveFile = bad;
  Panel().Export();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find(bad), std::string::npos) << Messages()[0];
  Panel().PressEscape();
  EXPECT_FALSE(Panel().Visible());
}

TEST_F(Bookmarks, TheOpenBookTakenOutOfTheLibraryLosesItsMarksAndComesBackWithTheNext) {
  Start();
  Form->OpenBook(Book());
  Form->SetPageMode(1);
  Form->GoToPage(4);
  Press('B', ssCtrl);
  ASSERT_TRUE(Form->PageHasRibbon(4));
  // 서재: the open book is the selected row; Delete takes it (and its bookmarks) out.
  Form->dibBookListClick();
  ASSERT_NE(Platform.LibraryPanel(), nullptr);
  Platform.LibraryPanel()->PressDelete();
  Platform.LibraryPanel()->PressEscape();
  EXPECT_TRUE(Form->Library()->Books().empty());
  EXPECT_FALSE(Form->PageHasRibbon(4));
  // A bookmark set now brings the book back into the library with it; no message.
  Form->GoToPage(6);
  Press('B', ssCtrl);
  EXPECT_TRUE(Form->PageHasRibbon(6));
  ASSERT_EQ(Stored().size(), 1u);
  EXPECT_TRUE(Messages().empty());
}

// A shown window lays a book out in steps (here one line per step): the book's marks are read at
// once, so a ribbon hangs over its page as soon as that page is laid out; the library entry is
// written with the whole page count; the panel, which names pages, finishes the layout first.
TEST_F(Bookmarks, RibbonsAndTheEntryFollowALayoutInSteps) {
  Start();
  const std::string path = Book();
  Form->OpenBook(path);
  Form->SetPageMode(1);
  Form->GoToPage(6);
  Press('B', ssCtrl);
  const int32_t pages = Form->PageCount();
  Form->GoToPage(0);
  Form->OpenBook(Book("books/other.txt"));

  // The book again, at its first page: the layout is under way when the page turns reach 6.
  Form->SetLayoutSteps(1, 1);
  Form->OpenBook(path);
  ASSERT_FALSE(Form->LaidOut());
  ASSERT_EQ(Form->CurrentPage(), 0);
  for (int i = 0; i < 6; ++i) {
    EXPECT_FALSE(RibbonShown(Form->LeftPageRect())) << Form->CurrentPage();
    Form->NextPage();
  }
  ASSERT_EQ(Form->CurrentPage(), 6);
  ASSERT_FALSE(Form->LaidOut());
  EXPECT_TRUE(RibbonShown(Form->LeftPageRect()));
  Form->NextPage();
  EXPECT_FALSE(RibbonShown(Form->LeftPageRect()));
  Win().AdvanceTime(0);
  ASSERT_TRUE(Form->LaidOut());
  EXPECT_EQ(Form->Library()->FindByPath(path)->Pages, pages);

  // A book new to the library gets its entry, with the whole count, once laid out.
  const std::string fresh = Book("books/fresh.txt");
  Form->OpenBook(fresh);
  ASSERT_FALSE(Form->LaidOut());
  Win().AdvanceTime(0);
  ASSERT_TRUE(Form->LaidOut());
  const auto entry = Form->Library()->FindByPath(fresh);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->Pages, Form->PageCount());

  // The panel names pages: opened during a relayout it finishes it.
  Form->OpenBook(path);
  Form->GoToPage(0);
  Form->dibSmallMouseDown();
  ASSERT_FALSE(Form->LaidOut());
  Press('B', ssCtrl | ssShift);
  EXPECT_TRUE(Form->LaidOut());
  ASSERT_EQ(Panel().Rows().size(), 1u);
  EXPECT_EQ(Panel().Rows()[0].Cells[1], std::to_string(PageHolding(Stored()[0].Place) + 1) + "쪽");
}

TEST_F(Bookmarks, PlacesAChangedFileNoLongerHoldsAreKeptAndShownAsNotFound) {
  Start();
  const std::string path = Book();
  Form->OpenBook(path);
  Form->SetPageMode(1);
  Form->GoToPage(5);
  Press('B', ssCtrl);
  Form->GoToPage(8);
  Platform.NextMemo = "남을 메모";
  Press('M', ssCtrl);
  ASSERT_EQ(Stored().size(), 2u);
  Form.reset();

  // The file is changed in place: a paragraph put in at the very start moves every place on.
  WriteFile("books/book.txt", "새로 들어간 머리말 문단입니다.\r\n\r\n" + ReadFile(path));
  Start();
  Form->OpenBook(path);
  ASSERT_EQ(Stored().size(), 2u) << "nothing is dropped";
  for (int32_t page = 0; page < Form->PageCount(); ++page)
    EXPECT_FALSE(Form->PageHasRibbon(page)) << page;
  Press('B', ssCtrl | ssShift);
  ASSERT_EQ(Panel().Rows().size(), 2u);
  for (const TPlatformMarkRow& row : Panel().Rows()) {
    EXPECT_TRUE(row.Missing);
    EXPECT_EQ(row.Cells[1], "위치를 찾을 수 없음");
  }
  EXPECT_EQ(Panel().Rows()[1].Cells[5], "남을 메모");
  const int32_t before = Form->CurrentPage();
  Panel().Activate(0);
  EXPECT_TRUE(Panel().Visible()) << "it cannot be opened; the panel says why";
  EXPECT_EQ(Form->CurrentPage(), before);
  EXPECT_NE(Panel().Status().find("위치를 찾을 수 없습니다"), std::string::npos);
}

}  // namespace
