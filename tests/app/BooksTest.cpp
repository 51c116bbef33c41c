// Opening books and coming back to them: OpenBook's outcomes, the title, the three roads in, and
// the reading history as the reader uses it (including the faults it must survive).
#include <sys/stat.h>

#include "OrbDIBButton.h"
#include "OrbDIBControl.h"
#include "ReaderFixture.h"
#include "ReadingHistory.h"

namespace {

class Books : public ReaderTest {
 protected:
  static int SaveDelayMs() { return TMainForm::SaveDelayMs; }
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

TEST_F(Books, OneRecordHoweverTheBookIsNamed) {
  // One file reached through a symbolic link to its folder, through a relative path and through
  // a path with "." and ".." in it: the history knows it by its canonical path only.
  std::filesystem::create_directories(Dir + "/A");
  std::filesystem::create_directory_symlink(Dir + "/A", Dir + "/a");
  const std::string Real = Dir + "/A/book.txt";
  std::ofstream(Real, std::ios::binary) << ReadFile(Sample());
  Start();
  ReadUpTo(Real, 2);
  ReadUpTo(Dir + "/a/book.txt", 4);
  const std::filesystem::path Was = std::filesystem::current_path();
  std::filesystem::current_path(Dir + "/a");
  ReadUpTo("book.txt", 6);
  ReadUpTo("./../A/./book.txt", 8);
  std::filesystem::current_path(Was);
  std::vector<std::string> Lines;
  ASSERT_TRUE(TReadingHistory::ReadLines(Form->HistoryPath(), Lines));
  ASSERT_EQ(Lines.size(), 4u) << "one record";
  EXPECT_EQ(Lines[0], std::filesystem::canonical(Real).string());
  EXPECT_EQ(Form->FileName(), Lines[0]);
  EXPECT_EQ(Form->Title(), "- book");
  // Reopened by yet another name, the book comes back at its place.
  Form->OpenBook(Dir + "/a/../a/book.txt");
  EXPECT_EQ(Form->CurrentPage(), 8);
}

TEST_F(Books, StoredPlaceOutsideTheBookOpensAtTheStart) {
  const std::string Path = WriteFile("b.txt", ReadFile(Sample()));
  const std::string Size = std::to_string(std::filesystem::file_size(Path));
  const char* Records[] = {"999999\r\n0", "0\r\n999999", "x\r\n0", "0\r\n-1"};
  for (const char* R : Records) {
    Start();
    std::ofstream(Form->HistoryPath(), std::ios::binary) << Path << "\r\n"
                                                         << Size << "\r\n"
                                                         << R << "\r\n";
    Form->OpenBook(Path);
    EXPECT_EQ(Form->CurrentPage(), 0) << R;
    Form.reset();
  }
}

TEST_F(Books, FailingFilesLeaveTheOpenBook) {
  // Every kind of file that cannot be a book: the message names it and says what is wrong, and the
  // open book keeps its text, page, caption, page count, marker and history.
  std::filesystem::create_directory(Dir + "/folder.txt");
  ASSERT_EQ(::mkfifo((Dir + "/pipe.txt").c_str(), 0600), 0);
  std::filesystem::create_symlink(Dir + "/gone.txt", Dir + "/dangling.txt");
  WriteFile("picture.txt", std::string(98, 'a') + "\x07");
  WriteFile("empty.txt", "");
  {
    // Beyond the largest book, without writing 2 GB: a sparse file.
    std::ofstream(Dir + "/huge.txt");
    std::filesystem::resize_file(Dir + "/huge.txt", TTovaText::MaxFileSize + 1);
  }
  struct Case {
    std::string Name;
    TOpenFailure Why;
  };
  const Case Cases[] = {
      {Dir + "/no-such-book.txt", TOpenFailure::Missing},
      {Dir + "/dangling.txt", TOpenFailure::Missing},
      {Dir + "/nowhere/book.txt", TOpenFailure::Missing},
      {"", TOpenFailure::Missing},
      {Dir + "/folder.txt", TOpenFailure::Folder},
      {Dir + "/pipe.txt", TOpenFailure::NotRegular},
      {"/dev/zero", TOpenFailure::NotRegular},
      {Dir + "/picture.txt", TOpenFailure::NotText},
      {Dir + "/empty.txt", TOpenFailure::NotText},
      {Dir + "/huge.txt", TOpenFailure::TooLarge},
  };
  StartWithSample();
  Form->GoToPage(4);
  Win().AdvanceTime(SaveDelayMs());
  const std::string Before = History();
  ASSERT_NE(Before, "");
  const std::string Title = Form->Title();
  const int32_t Count = Form->PageCount();
  const TTovaText* Text = Form->Text();
  const int MarkerLeft = Form->dibProgress->Left();
  for (const Case& C : Cases) {
    Platform.Calls.clear();
    Form->OpenBook(C.Name);
    EXPECT_EQ(Messages(), std::vector<std::string>{AppTitle + ": " + MsgOpenFailed(C.Why, C.Name)})
        << C.Name;
    EXPECT_EQ(Form->FileName(), Sample()) << C.Name;
    EXPECT_EQ(Form->Text(), Text) << C.Name;
    EXPECT_EQ(Form->ViewState(), 1) << C.Name;
    EXPECT_EQ(Form->CurrentPage(), 4) << C.Name;
    EXPECT_EQ(Form->PageCount(), Count) << C.Name;
    EXPECT_EQ(Form->Title(), Title) << C.Name;
    EXPECT_TRUE(Form->dibProgress->Visible()) << C.Name;
    EXPECT_EQ(Form->dibProgress->Left(), MarkerLeft) << C.Name;
    EXPECT_EQ(History(), Before) << C.Name;
  }
  // The same through the desktop's roads in: a drop, the open dialog.
  Platform.Calls.clear();
  Win().Events().FilesDropped({Dir + "/picture.txt"});
  Platform.NextOpenDialogFile = Dir + "/pipe.txt";
  Form->dibViewClick();
  EXPECT_EQ(Messages().size(), 2u);
  EXPECT_EQ(Form->FileName(), Sample());
  EXPECT_EQ(Form->CurrentPage(), 4);
}

TEST_F(Books, FailingFileAtStartShowsTheSplash) {
  TCommandLine Options;
  Options.Books = {Dir + "/missing.txt"};
  Start(Options);
  EXPECT_EQ(Messages(),
            std::vector<std::string>{AppTitle + ": " +
                                     MsgOpenFailed(TOpenFailure::Missing, Dir + "/missing.txt")});
  EXPECT_EQ(Form->ViewState(), 0);
  EXPECT_EQ(Form->Title(), "");
  EXPECT_FALSE(Form->dibProgress->Visible());
}

TEST_F(Books, HistoryThatCannotBeWrittenNeverStopsABook) {
  // The history's name taken by a folder, or the history made read-only: books still open, and the
  // reader says once why their places cannot be kept. A read-only history stays read-only.
  for (const bool ReadOnly : {false, true}) {
    StartWithSample();
    if (ReadOnly) {
      std::ofstream(Form->HistoryPath(), std::ios::binary) << "/x.txt\r\n1\r\n0\r\n0\r\n";
      std::filesystem::permissions(Form->HistoryPath(), std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::group_read);
    } else {
      std::filesystem::remove(Form->HistoryPath());
      std::filesystem::create_directory(Form->HistoryPath());
    }
    Form->GoToPage(2);
    const std::string Other = WriteFile("other.txt", ReadFile(Sample()));
    Win().Events().FilesDropped({Other});
    ASSERT_EQ(Messages().size(), 1u) << ReadOnly;
    EXPECT_NE(Messages()[0].find("History.dat\" 파일에 남길 수 없습니다."), std::string::npos)
        << Messages()[0];
    EXPECT_NE(Messages()[0].find(ReadOnly ? "읽기 전용" : "폴더"), std::string::npos)
        << Messages()[0];
    EXPECT_EQ(Form->FileName(), Other) << "the new book is open";
    EXPECT_EQ(Form->ViewState(), 1);
    // Said once: neither the next book, nor the timer, nor the close say it again.
    Form->OpenBook(Sample());
    Form->NextPage();
    Win().AdvanceTime(SaveDelayMs());
    Win().Close();
    EXPECT_EQ(Messages().size(), 1u);
    if (ReadOnly) {
      EXPECT_EQ(ReadFile(Form->HistoryPath()), "/x.txt\r\n1\r\n0\r\n0\r\n");
      EXPECT_EQ(
          std::filesystem::status(Form->HistoryPath()).permissions() & std::filesystem::perms::all,
          std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    }
    Form.reset();
    std::filesystem::remove_all(Dir + "/History.dat");
    Platform.Calls.clear();
  }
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
  EXPECT_NE(
      std::find(C.begin(), C.end(),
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
