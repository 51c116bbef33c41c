// Opening books and coming back to them: OpenBook's outcomes, the title, the three roads in, and
// the reading history as the reader uses it (including the faults it must survive).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "BookPreload.h"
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
  const std::string copy = WriteFile("novel.txt", ReadFile(Sample()));
  Start();
  ReadUpTo(copy, 6);
  const std::string record = History();
  EXPECT_EQ(record.substr(0, copy.size() + 2), copy + "\r\n");

  // Another run of the reader opens the book at the same view.
  Form.reset();
  TCommandLine options;
  options.Books = {copy};
  Start(options);
  EXPECT_EQ(Form->CurrentPage(), 6);
  EXPECT_EQ(Form->Title(), "- novel");

  // Opening the open book again saves its place and comes back to it.
  Form->NextPage();
  Form->OpenBook(copy);
  EXPECT_EQ(Form->CurrentPage(), 8);
}

TEST_F(Books, ChangedFileStartsOverAndGetsItsOwnRecord) {
  const std::string path = WriteFile("grow.txt", ReadFile(Sample()));
  Start();
  ReadUpTo(path, 4);
  // The file grows: the old record no longer matches it.
  WriteFile("grow.txt", ReadFile(Sample()) + "\r\n\xB0\xA1\r\n");
  Form->OpenBook(path);
  EXPECT_EQ(Form->CurrentPage(), 0);
  Form->GoToPage(2);
  Form->SaveReadingPosition();
  std::vector<std::string> lines;
  ASSERT_TRUE(TReadingHistory::ReadLines(Form->HistoryPath(), lines));
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], path);
  EXPECT_EQ(lines[4], path);
  EXPECT_NE(lines[1], lines[5]);
}

TEST_F(Books, OneRecordHoweverTheBookIsNamed) {
  // One file reached through a symbolic link to its folder, through a relative path and through
  // a path with "." and ".." in it: the history knows it by its canonical path only.
  std::filesystem::create_directories(Dir + "/A");
  std::filesystem::create_directory_symlink(Dir + "/A", Dir + "/a");
  const std::string real = Dir + "/A/book.txt";
  std::ofstream(real, std::ios::binary) << ReadFile(Sample());
  Start();
  ReadUpTo(real, 2);
  ReadUpTo(Dir + "/a/book.txt", 4);
  const std::filesystem::path was = std::filesystem::current_path();
  std::filesystem::current_path(Dir + "/a");
  ReadUpTo("book.txt", 6);
  ReadUpTo("./../A/./book.txt", 8);
  std::filesystem::current_path(was);
  std::vector<std::string> lines;
  ASSERT_TRUE(TReadingHistory::ReadLines(Form->HistoryPath(), lines));
  ASSERT_EQ(lines.size(), 4u) << "one record";
  EXPECT_EQ(lines[0], std::filesystem::canonical(real).string());
  EXPECT_EQ(Form->FileName(), lines[0]);
  EXPECT_EQ(Form->Title(), "- book");
  // Reopened by yet another name, the book comes back at its place.
  Form->OpenBook(Dir + "/a/../a/book.txt");
  EXPECT_EQ(Form->CurrentPage(), 8);
}

TEST_F(Books, StoredPlaceOutsideTheBookOpensAtTheStart) {
  const std::string path = WriteFile("b.txt", ReadFile(Sample()));
  const std::string size = std::to_string(std::filesystem::file_size(path));
  const char* records[] = {"999999\r\n0", "0\r\n999999", "x\r\n0", "0\r\n-1"};
  for (const char* r : records) {
    Start();
    std::ofstream(Form->HistoryPath(), std::ios::binary) << path << "\r\n"
                                                         << size << "\r\n"
                                                         << r << "\r\n";
    Form->OpenBook(path);
    EXPECT_EQ(Form->CurrentPage(), 0) << r;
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
  const Case cases[] = {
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
  const std::string before = History();
  ASSERT_NE(before, "");
  const std::string title = Form->Title();
  const int32_t count = Form->PageCount();
  const TTovaText* text = Form->Text();
  const int markerLeft = Form->dibProgress->Left();
  for (const Case& c : cases) {
    Platform.Calls.clear();
    Form->OpenBook(c.Name);
    EXPECT_EQ(Messages(), std::vector<std::string>{AppTitle + ": " + MsgOpenFailed(c.Why, c.Name)})
        << c.Name;
    EXPECT_EQ(Form->FileName(), Sample()) << c.Name;
    EXPECT_EQ(Form->Text(), text) << c.Name;
    EXPECT_EQ(Form->ViewState(), 1) << c.Name;
    EXPECT_EQ(Form->CurrentPage(), 4) << c.Name;
    EXPECT_EQ(Form->PageCount(), count) << c.Name;
    EXPECT_EQ(Form->Title(), title) << c.Name;
    EXPECT_TRUE(Form->dibProgress->Visible()) << c.Name;
    EXPECT_EQ(Form->dibProgress->Left(), markerLeft) << c.Name;
    EXPECT_EQ(History(), before) << c.Name;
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

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define TAV_SANITIZED_MEMORY 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TAV_SANITIZED_MEMORY 1
#endif

TEST_F(Books, RunningOutOfMemorySaysSoAndKeepsTheOpenBook) {
#ifdef TAV_SANITIZED_MEMORY
  GTEST_SKIP() << "the sanitizer reserves more address space than the limit below leaves";
#else
  // A book larger than the memory left: the reader names it in a Korean sentence (never the
  // allocator's English) and keeps the open book where it was. Run in a child process whose
  // address space is capped just above what it already uses.
  const std::string big = Dir + "/big.txt";
  std::ofstream(big).close();
  std::filesystem::resize_file(big, std::uintmax_t{1536} << 20);  // sparse: nothing is written
  StartWithSample();
  Form->GoToPage(4);
  const TTovaText* const text = Form->Text();
  const std::vector<std::string> want = {AppTitle + ": " +
                                         MsgOpenFailed(TOpenFailure::OutOfMemory, big)};
  EXPECT_EXIT(
      {
        unsigned long pages = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
          if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
          std::fclose(f);
        }
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max =
            pages * static_cast<unsigned long>(::sysconf(_SC_PAGESIZE)) + (256ul << 20);
        ::setrlimit(RLIMIT_AS, &limit);
        Platform.Calls.clear();
        Form->OpenBook(big);
        const bool said = Messages() == want;
        const bool kept =
            Form->FileName() == Sample() && Form->Text() == text && Form->CurrentPage() == 4;
        std::fprintf(stderr, "said %d, kept %d\n", said, kept);
        for (const std::string& m : Messages()) std::fprintf(stderr, "%s\n", m.c_str());
        std::_Exit(said && kept ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "said 1, kept 1");
#endif
}

TEST_F(Books, FailingFileAtStartShowsTheSplash) {
  TCommandLine options;
  options.Books = {Dir + "/missing.txt"};
  Start(options);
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
  for (const bool readOnly : {false, true}) {
    StartWithSample();
    if (readOnly) {
      std::ofstream(Form->HistoryPath(), std::ios::binary) << "/x.txt\r\n1\r\n0\r\n0\r\n";
      std::filesystem::permissions(Form->HistoryPath(), std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::group_read);
    } else {
      std::filesystem::remove(Form->HistoryPath());
      std::filesystem::create_directory(Form->HistoryPath());
    }
    Form->GoToPage(2);
    const std::string other = WriteFile("other.txt", ReadFile(Sample()));
    Win().Events().FilesDropped({other});
    ASSERT_EQ(Messages().size(), 1u) << readOnly;
    EXPECT_NE(Messages()[0].find("History.dat\" 파일에 남길 수 없습니다."), std::string::npos)
        << Messages()[0];
    EXPECT_NE(Messages()[0].find(readOnly ? "읽기 전용" : "폴더"), std::string::npos)
        << Messages()[0];
    EXPECT_EQ(Form->FileName(), other) << "the new book is open";
    EXPECT_EQ(Form->ViewState(), 1);
    // Said once: neither the next book, nor the timer, nor the close say it again.
    Form->OpenBook(Sample());
    Form->NextPage();
    Win().AdvanceTime(SaveDelayMs());
    Win().Close();
    EXPECT_EQ(Messages().size(), 1u);
    if (readOnly) {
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
  const std::string odd = WriteFile("two\nlines.txt", ReadFile(Sample()));
  Start();
  ReadUpTo(odd, 2);
  EXPECT_EQ(Form->ViewState(), 1);
  EXPECT_EQ(History(), "");
}

TEST_F(Books, OnlyTheFirstDroppedFileOpens) {
  Start();
  const std::string a = WriteFile("a.txt", ReadFile(Sample()));
  const std::string b = WriteFile("b.txt", ReadFile(Sample()));
  Win().Events().FilesDropped({a, b, Dir + "/missing.txt"});
  EXPECT_EQ(Form->FileName(), a);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(Books, OnlyTheFirstCommandLineBookOpens) {
  TCommandLine options;
  options.Books = {Sample(), Dir + "/missing.txt"};
  Start(options);
  EXPECT_EQ(Form->FileName(), Sample());
  EXPECT_TRUE(Messages().empty());
}

TEST_F(Books, OpenDialog) {
  Start();
  const auto& c = Platform.Calls;
  EXPECT_NE(
      std::find(c.begin(), c.end(),
                "OpenDialog.SetFilter 텍스트 문서(*.txt, *.cap)|*.txt;*.cap|모든 파일(*.*)|*.*"),
      c.end());
  Form->dibViewClick();  // cancelled: nothing happens
  EXPECT_EQ(Form->ViewState(), 0);
  Platform.NextOpenDialogFile = Sample();
  // Through the desktop: the open button fires when released over it.
  TOrbBaseControl* v = Form->dibView;
  Win().Press(v->Left() + 5, v->Top() + 5, 100);
  Win().Release(v->Left() + 5, v->Top() + 5, 150);
  EXPECT_EQ(Form->FileName(), Sample());
}

TEST_F(Books, SnapshotWritesNoHistory) {
  TCommandLine options;
  options.SnapshotFile = Dir + "/s.png";
  options.Books = {Sample()};
  Form = std::make_unique<TMainForm>(Platform, options);
  ASSERT_TRUE(Form->RenderSnapshot());
  Form->NextPage();
  Form->OpenBook(Sample());
  Form.reset();
  EXPECT_FALSE(std::filesystem::exists(Dir + "/History.dat"));
}

// The book named on the command line is read while the window is made; that read stands for the
// book only while the file is still the one read, unchanged.
TEST_F(Books, ReadAheadStandsOnlyForTheFileAsItWasRead) {
  const std::string first = "\xB0\xA1\xB0\xA2\r\n";
  const std::string path = Dir + "/ahead.txt";
  struct TCase {
    const char* Change;
    std::function<void()> Make;
    bool Stands;
  };
  const TCase cases[] = {
      {"none", [] {}, true},
      {"same size, written later",
       [&] {
         WriteFile("ahead.txt", "\xB0\xA3\xB0\xA4\r\n");
         const timespec times[2] = {{0, UTIME_OMIT}, {1, 0}};
         ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
       },
       false},
      {"grown", [&] { WriteFile("ahead.txt", first + first); }, false},
      {"replaced",
       [&] { ASSERT_EQ(std::rename(WriteFile("new.txt", first).c_str(), path.c_str()), 0); },
       false},
      {"removed", [&] { ASSERT_EQ(std::remove(path.c_str()), 0); }, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Change);
    WriteFile("ahead.txt", first);
    const timespec times[2] = {{0, UTIME_OMIT}, {1000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    const TBookFile book =
        ReadBookFile(path, [](const std::string&) { return TParagraphMode::BlankLines; });
    ASSERT_TRUE(book.Text);
    EXPECT_EQ(book.Canonical, std::filesystem::canonical(path).string());
    EXPECT_EQ(book.Size, static_cast<int64_t>(first.size()));
    c.Make();
    EXPECT_EQ(StillTheFileRead(book), c.Stands);
  }
}

}  // namespace
