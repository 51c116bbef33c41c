// The library as the reader uses it: every book opened is kept with its progress, a broken store
// is put aside with one sentence and reading goes on, and the 서재 panel (through the fake
// platform) filters, opens at the place, removes, locates a missing book and adds a folder.
#include <sys/stat.h>

#include "LibraryList.h"
#include "LibraryStore.h"
#include "OrbDIBButton.h"
#include "OrbDIBFormSkin.h"
#include "ReaderFixture.h"
#include "platform/FakeLibraryPanel.h"

namespace fs = std::filesystem;

namespace {

class Library : public ReaderTest {
 protected:
  std::string LibraryFile() const { return Dir + "/data/Tavinel/library.sqlite3"; }
  // A book of its own (a copy of the sample with a line of its own, so fingerprints differ).
  std::string CopyOfSample(const std::string& Name) {
    fs::create_directories(fs::path(Dir + "/" + Name).parent_path());
    return fs::canonical(WriteFile(Name, Name + "\r\n" + ReadFile(Sample()))).string();
  }
  TFakeLibraryPanel& Panel() {
    EXPECT_NE(Platform.LibraryPanel(), nullptr);
    return *Platform.LibraryPanel();
  }
  // The titles the panel lists, in order.
  std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    for (size_t i = 0; i < Panel().Rows().size(); ++i)
      titles.push_back(Panel().Cell(static_cast<int>(i), "제목"));
    return titles;
  }
  int RowTitled(const std::string& Title) {
    const std::vector<std::string> titles = Titles();
    const auto at = std::find(titles.begin(), titles.end(), Title);
    return at == titles.end() ? -1 : static_cast<int>(at - titles.begin());
  }
};

TEST_F(Library, EveryBookOpenedIsKeptWithItsProgress) {
  const std::string first = CopyOfSample("books/first.txt");
  const std::string second = CopyOfSample("books/second.txt");
  Start();
  ASSERT_NE(Form->Library(), nullptr);
  Form->OpenBook(first);
  Form->GoToPage(Form->PageCount() / 2);
  ASSERT_TRUE(Form->SaveReadingPosition());
  const int percent = Form->ReadPercent();
  const int pages = Form->PageCount();
  Form->OpenBook(second);

  const std::vector<TLibraryBook> books = Form->Library()->Books();
  ASSERT_EQ(books.size(), 2u);
  EXPECT_EQ(books[0].Path, second) << "the last one read first";
  EXPECT_EQ(books[1].Path, first);
  EXPECT_EQ(books[1].Title, "first");
  EXPECT_EQ(books[1].Folder(), Dir + "/books");
  EXPECT_EQ(books[1].Pages, pages);
  EXPECT_EQ(books[1].Progress, percent);
  EXPECT_GT(percent, 40);
  EXPECT_EQ(books[1].Fingerprint.Size, static_cast<int64_t>(fs::file_size(first)));
  EXPECT_TRUE(fs::exists(LibraryFile()));

  // A snapshot writes nothing, the library neither.
  Form.reset();
  fs::remove_all(Dir + "/data");
  TCommandLine options;
  options.SnapshotFile = Dir + "/shot.png";
  options.Books = {first};
  Start(options);
  EXPECT_EQ(Form->Library(), nullptr);
  EXPECT_FALSE(fs::exists(LibraryFile()));
}

TEST_F(Library, ABrokenLibraryIsSaidInOneSentenceAndReadingGoesOn) {
  fs::create_directories(Dir + "/data/Tavinel");
  WriteFile("data/Tavinel/library.sqlite3", std::string(3000, 'x'));
  TCommandLine options;
  options.Books = {Sample()};
  Start(options);
  const std::vector<std::string> messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(
      messages[0].rfind(AppTitle + ": 서재 파일이 망가져서 \"" + LibraryFile() + ".broken-", 0), 0u)
      << messages[0];
  // One sentence: the one full stop past the dots of the file's name.
  const std::string file = LibraryFile();
  EXPECT_EQ(std::count(messages[0].begin(), messages[0].end(), '.'),
            std::count(file.begin(), file.end(), '.') + 2)
      << messages[0];
  EXPECT_EQ(Form->ViewState(), 1);
  EXPECT_EQ(Form->FileName(), Sample());
  ASSERT_NE(Form->Library(), nullptr);
  EXPECT_EQ(Form->Library()->Books().size(), 1u);
  EXPECT_TRUE(fs::exists(Form->Library()->BrokenPath()));
}

TEST_F(Library, NoPlaceForTheLibraryStopsNothing) {
  // The data folder's name is taken by a file: no library, no message, the book opens, the panel
  // says why it is empty.
  WriteFile("data", "a file");
  TCommandLine options;
  options.Books = {Sample()};
  Start(options);
  EXPECT_EQ(Form->Library(), nullptr);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Form->ViewState(), 1);
  ClickOn(Form->dibBookList);
  EXPECT_TRUE(Panel().Visible());
  EXPECT_TRUE(Panel().Rows().empty());
  EXPECT_NE(Panel().Status().find("서재를 쓸 수 없습니다"), std::string::npos);
}

TEST_F(Library, ThePanelFiltersOpensAtThePlaceAndRemoves) {
  const std::string sky = CopyOfSample("books/하늘.txt");
  const std::string wind = CopyOfSample("books/Wind.txt");
  Start();
  Form->OpenBook(sky);
  Form->GoToPage(8);
  const int32_t place = Form->CurrentPage();
  ASSERT_TRUE(Form->SaveReadingPosition());
  Form->OpenBook(wind);

  ClickOn(Form->dibBookList);
  ASSERT_TRUE(Panel().Visible());
  EXPECT_EQ(Panel().Columns(), TLibraryList::ColumnTitles());
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Wind", "하늘"}));
  EXPECT_EQ(Panel().CurrentRow(), 0) << "the open book is selected";
  EXPECT_EQ(Panel().Style().Page, Form->DIBForm->Color());
  const TRect area = Panel().Bounds();
  EXPECT_GE(area.Left, Form->dibBookSheet->Left());
  EXPECT_LE(area.Right, Form->dibBookSheet->Left() + Form->dibBookSheet->Width());

  // Korean typed into the filter; Enter opens the book at the place it was left.
  Panel().TypeFilter("하늘");
  EXPECT_EQ(Titles(), std::vector<std::string>{"하늘"});
  Panel().Select(0);
  Panel().PressEnter();
  EXPECT_FALSE(Panel().Visible());
  EXPECT_EQ(Form->FileName(), sky);
  EXPECT_EQ(Form->CurrentPage(), place);
  EXPECT_GT(place, 0);

  // Delete removes the entry, never the file; a double click opens.
  ClickOn(Form->dibBookList);
  Panel().TypeFilter("");
  ASSERT_EQ(Titles().size(), 2u);
  Panel().Select(RowTitled("Wind"));
  Panel().PressDelete();
  EXPECT_EQ(Titles(), std::vector<std::string>{"하늘"});
  EXPECT_TRUE(fs::exists(wind));
  EXPECT_FALSE(Form->Library()->FindByPath(wind));
  Panel().DoubleClick(0);
  EXPECT_EQ(Form->FileName(), sky);
  // Esc (or the 서재 button again) closes it.
  ClickOn(Form->dibBookList);
  Panel().PressEscape();
  EXPECT_FALSE(Panel().Visible());
}

TEST_F(Library, AMissingBookIsGreyedAndCanBeFoundElsewhere) {
  const std::string book = CopyOfSample("old/place/책.txt");
  Start();
  Form->OpenBook(book);
  Form->GoToPage(3);
  ASSERT_TRUE(Form->SaveReadingPosition());
  const int64_t id = Form->Library()->FindByPath(book)->Id;
  fs::create_directories(Dir + "/new place");
  fs::rename(book, Dir + "/new place/책 (2).txt");

  ClickOn(Form->dibBookList);
  ASSERT_EQ(Panel().Rows().size(), 1u);
  EXPECT_TRUE(Panel().Rows()[0].Missing);
  EXPECT_EQ(Panel().Cell(0, "폴더").rfind("파일을 찾을 수 없음", 0), 0u);
  // Enter on it opens nothing and says what to do.
  Panel().Select(0);
  Panel().PressEnter();
  EXPECT_TRUE(Panel().Visible());
  EXPECT_NE(Panel().Status().find("다른 위치에서 찾기"), std::string::npos);

  Platform.NextOpenDialogFile = Dir + "/new place/책 (2).txt";
  Panel().PressLocate();
  EXPECT_FALSE(Panel().Rows()[0].Missing);
  EXPECT_EQ(Panel().Cell(0, "제목"), "책 (2)");
  const auto entry = Form->Library()->Find(id);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->Path, fs::canonical(Dir + "/new place/책 (2).txt").string());
  EXPECT_GT(entry->Progress, 0) << "the entry keeps what it knew";
}

TEST_F(Library, AddingAFolderRunsInStepsAndCanBeCancelled) {
  // More books than one step looks at.
  for (int i = 0; i < TMainForm::ScanStepEntries + 10; ++i)
    CopyOfSample("shelf/" + std::string(i % 2 ? "a/" : "b/") + std::to_string(i) + ".txt");
  WriteFile("shelf/notes.md", "not a book");
  Start();
  ClickOn(Form->dibBookList);
  ASSERT_TRUE(Panel().Visible());

  // Cancelled before the first step: nothing added, the bar gone.
  Platform.NextFolder = Dir + "/shelf";
  Panel().PressAddFolder();
  EXPECT_EQ(Panel().ProgressDone(), 0);
  EXPECT_TRUE(Form->LibraryScanning());
  EXPECT_EQ(Win().PendingTimers(), 1u) << "the scan waits for the event loop";
  Panel().PressCancel();
  EXPECT_FALSE(Form->LibraryScanning());
  EXPECT_EQ(Panel().ProgressDone(), -1);
  Win().AdvanceTime(10);
  EXPECT_TRUE(Panel().Rows().empty());
  EXPECT_NE(Panel().Status().find("멈추었습니다"), std::string::npos);

  // Run through: every book in every folder, unread.
  Platform.NextFolder = Dir + "/shelf";
  Panel().PressAddFolder();
  EXPECT_TRUE(Panel().Rows().empty()) << "nothing is added inside the click";
  Win().AdvanceTime(10);
  EXPECT_FALSE(Form->LibraryScanning());
  EXPECT_EQ(Panel().ProgressDone(), -1);
  ASSERT_EQ(Panel().Rows().size(), static_cast<size_t>(TMainForm::ScanStepEntries + 10));
  EXPECT_EQ(Panel().Cell(0, "읽음"), "읽지 않음");
  EXPECT_NE(Panel().Status().find(std::to_string(TMainForm::ScanStepEntries + 10) + "권"),
            std::string::npos)
      << Panel().Status();
  // Cancelled dialog: no scan.
  Panel().PressAddFolder();
  EXPECT_FALSE(Form->LibraryScanning());
}

}  // namespace
