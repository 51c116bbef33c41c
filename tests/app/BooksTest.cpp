// Opening books and coming back to them: OpenBook's outcomes, the title, the three roads in, and
// the reading history as the reader uses it (including the faults it must survive).
#include "OrbDIBButton.h"
#include "OrbDIBControl.h"
#include "ReadingHistory.h"
#include "ReaderFixture.h"

namespace {

class Books : public ReaderTest {
 protected:
  std::string History() { return ReadFile(Form->HistoryPath()); }
  // Opens Path, moves to Page and stores the position (as the close buttons do).
  void ReadUpTo(const std::string& Path, int32_t Page) {
    Form->OpenBook(Path);
    Form->GoToPage(Page);
    Form->SaveReadingPosition();
  }
};

TEST_F(Books, HistoryLivesBesideTheReader) {
  Start();
  EXPECT_EQ(Form->HistoryPath(), Dir + "/History.dat");
  EXPECT_TRUE(std::filesystem::exists(Dir + "/History.dat")) << "made empty at start-up";
  EXPECT_EQ(History(), "");
}

TEST_F(Books, ComingBackToTheSamePage) {
  const std::string Copy = WriteFile("novel.txt", ReadFile(Sample()));
  Start();
  ReadUpTo(Copy, 6);
  const std::string Record = History();
  EXPECT_EQ(Record.substr(0, Copy.size() + 2), Copy + "\r\n");

  // Another run of the reader opens the book at the same view.
  Form.reset();
  TCommandLine Options;
  Options.Books = {Copy};
  Start(Options);
  EXPECT_EQ(Form->CurrentPage(), 6);
  EXPECT_EQ(Form->Title(), "- novel");

  // Opening the open book again saves its place and comes back to it.
  Form->NextPage();
  Form->OpenBook(Copy);
  EXPECT_EQ(Form->CurrentPage(), 8);
}

TEST_F(Books, ChangedFileStartsOverAndGetsItsOwnRecord) {
  const std::string Path = WriteFile("grow.txt", ReadFile(Sample()));
  Start();
  ReadUpTo(Path, 4);
  // The file grows: the old record no longer matches it.
  WriteFile("grow.txt", ReadFile(Sample()) + "\r\n\xB0\xA1\r\n");
  Form->OpenBook(Path);
  EXPECT_EQ(Form->CurrentPage(), 0);
  Form->GoToPage(2);
  Form->SaveReadingPosition();
  std::vector<std::string> Lines;
  ASSERT_TRUE(TReadingHistory::ReadLines(Form->HistoryPath(), Lines));
  ASSERT_EQ(Lines.size(), 8u);
  EXPECT_EQ(Lines[0], Path);
  EXPECT_EQ(Lines[4], Path);
  EXPECT_NE(Lines[1], Lines[5]);
}

TEST_F(Books, PathsAreComparedExactly) {
  std::filesystem::create_directories(Dir + "/A");
  std::filesystem::create_directory_symlink(Dir + "/A", Dir + "/a");
  const std::string Upper = Dir + "/A/book.txt";
  std::ofstream(Upper, std::ios::binary) << ReadFile(Sample());
  Start();
  ReadUpTo(Upper, 2);
  ReadUpTo(Dir + "/a/book.txt", 4);
  std::vector<std::string> Lines;
  ASSERT_TRUE(TReadingHistory::ReadLines(Form->HistoryPath(), Lines));
  EXPECT_EQ(Lines.size(), 8u) << "the same file reached by two paths has two records";
}

TEST_F(Books, StoredPlaceOutsideTheBookOpensAtTheStart) {
  const std::string Path = WriteFile("b.txt", ReadFile(Sample()));
  const std::string Size = std::to_string(std::filesystem::file_size(Path));
  const char* Records[] = {"999999\r\n0", "0\r\n999999", "x\r\n0", "0\r\n-1"};
  for (const char* R : Records) {
    Start();
    std::ofstream(Form->HistoryPath(), std::ios::binary) << Path << "\r\n" << Size << "\r\n" << R << "\r\n";
    Form->OpenBook(Path);
    EXPECT_EQ(Form->CurrentPage(), 0) << R;
    Form.reset();
  }
}

TEST_F(Books, MissingFileChangesNothing) {
  StartWithSample();
  Form->GoToPage(4);
  Form->OpenBook(Dir + "/no-such-book.txt");
  EXPECT_EQ(Messages(), std::vector<std::string>{AppTitle + ": " + MsgNoSuchFile});
  EXPECT_EQ(Form->FileName(), Sample());
  EXPECT_EQ(Form->CurrentPage(), 4);
  EXPECT_EQ(History(), "") << "nothing was saved";
}

TEST_F(Books, NotATextFile) {
  StartWithSample();
  Form->OpenBook(WriteFile("picture.txt", std::string(98, 'a') + "\x07"));
  EXPECT_EQ(Messages(), std::vector<std::string>{AppTitle + ": " + MsgNotText});
  EXPECT_EQ(Form->FileName(), "");
  EXPECT_EQ(Form->ViewState(), 0);
  EXPECT_LT(Form->CurrentPage(), 0);
  EXPECT_EQ(Form->Title(), "- picture") << "the caption names the rejected file";
  EXPECT_FALSE(Form->dibProgress->Visible());
  // The book that was open had its place stored on the way.
  EXPECT_NE(History().find(Sample()), std::string::npos);
}

TEST_F(Books, UnreadableHistoryKeepsTheOpenBook) {
  StartWithSample();
  // The history's name now belongs to a folder: it can be neither read nor replaced.
  std::filesystem::remove(Form->HistoryPath());
  std::filesystem::create_directory(Form->HistoryPath());
  Form->GoToPage(2);
  const std::string Other = WriteFile("other.txt", ReadFile(Sample()));
  Win().Events().FilesDropped({Other});
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("History.dat"), std::string::npos) << Messages()[0];
  EXPECT_EQ(Form->FileName(), Sample()) << "the new book is not opened";
  EXPECT_EQ(Form->CurrentPage(), 2);
}

TEST_F(Books, HistoryDeletedWhileRunning) {
  StartWithSample();
  std::filesystem::remove(Form->HistoryPath());
  Form->GoToPage(2);
  Form->OpenBook(WriteFile("other.txt", ReadFile(Sample())));
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Form->ViewState(), 1);
  EXPECT_NE(History().find(Sample()), std::string::npos) << "made anew with the first book's place";
}

TEST_F(Books, PathWithALineBreakOpensButIsNotRemembered) {
  const std::string Odd = WriteFile("two\nlines.txt", ReadFile(Sample()));
  Start();
  ReadUpTo(Odd, 2);
  EXPECT_EQ(Form->ViewState(), 1);
  EXPECT_EQ(History(), "");
}

TEST_F(Books, OnlyTheFirstDroppedFileOpens) {
  Start();
  const std::string A = WriteFile("a.txt", ReadFile(Sample()));
  const std::string B = WriteFile("b.txt", ReadFile(Sample()));
  Win().Events().FilesDropped({A, B, Dir + "/missing.txt"});
  EXPECT_EQ(Form->FileName(), A);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(Books, OnlyTheFirstCommandLineBookOpens) {
  TCommandLine Options;
  Options.Books = {Sample(), Dir + "/missing.txt"};
  Start(Options);
  EXPECT_EQ(Form->FileName(), Sample());
  EXPECT_TRUE(Messages().empty());
}

TEST_F(Books, OpenDialog) {
  Start();
  const auto& C = Platform.Calls;
  EXPECT_NE(std::find(C.begin(), C.end(),
                      "OpenDialog.SetFilter 텍스트 문서(*.txt, *.cap)|*.txt;*.cap|모든 파일(*.*)|*.*"),
            C.end());
  Form->dibViewClick();  // cancelled: nothing happens
  EXPECT_EQ(Form->ViewState(), 0);
  Platform.NextOpenDialogFile = Sample();
  // Through the desktop: the open button fires when released over it.
  TOrbBaseControl* V = Form->dibView;
  Win().Press(V->Left() + 5, V->Top() + 5, 100);
  Win().Release(V->Left() + 5, V->Top() + 5, 150);
  EXPECT_EQ(Form->FileName(), Sample());
}

TEST_F(Books, SnapshotWritesNoHistory) {
  TCommandLine Options;
  Options.SnapshotFile = Dir + "/s.png";
  Options.Books = {Sample()};
  Form = std::make_unique<TMainForm>(Platform, Options);
  ASSERT_TRUE(Form->RenderSnapshot());
  Form->NextPage();
  Form->OpenBook(Sample());
  Form.reset();
  EXPECT_FALSE(std::filesystem::exists(Dir + "/History.dat"));
}

}  // namespace
