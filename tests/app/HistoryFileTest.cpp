// The reading history file on its own: line ends, records, matching, and the safe rewrite.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "AppPaths.h"
#include "ReadingHistory.h"

namespace fs = std::filesystem;

namespace {

class HistoryFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char Tmpl[] = "/tmp/tav_history_XXXXXX";
    Dir = mkdtemp(Tmpl);
    Path = Dir + "/History.dat";
  }
  void TearDown() override { fs::remove_all(Dir); }

  void Put(const std::string& Bytes) { std::ofstream(Path, std::ios::binary) << Bytes; }
  std::string Get() const {
    std::ifstream In(Path, std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
  }

  std::string Dir;
  std::string Path;
};

TEST_F(HistoryFile, ReadsEveryKindOfLineEnd) {
  struct Case {
    std::string Bytes;
    std::vector<std::string> Lines;
  };
  const Case Cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
      {"\r\n\r\n", {"", ""}},
      {"a\r\rb", {"a", "", "b"}},
      {"a\n\r", {"a", ""}},  // LF then a lone CR: two line ends
  };
  for (const Case& C : Cases) {
    Put(C.Bytes);
    std::vector<std::string> Lines;
    ASSERT_TRUE(TReadingHistory::ReadLines(Path, Lines));
    EXPECT_EQ(Lines, C.Lines) << "bytes: " << testing::PrintToString(C.Bytes);
  }
  std::vector<std::string> Lines{"stale"};
  EXPECT_FALSE(TReadingHistory::ReadLines(Dir + "/missing", Lines));
  EXPECT_TRUE(Lines.empty());
}

TEST_F(HistoryFile, MatchesPathAndSizeExactly) {
  const std::vector<std::string> Lines = {
      "/books/A.txt", "100", "1", "2",  //
      "/books/a.txt", "100", "3", "4",  //
      "/books/a.txt", "0100", "5", "6",  // a size with a leading zero is another size
      "/books/b.txt", "7",              // an incomplete record is never read
  };
  EXPECT_EQ(TReadingHistory::FindRecord(Lines, "/books/A.txt", 100), 0);
  EXPECT_EQ(TReadingHistory::FindRecord(Lines, "/books/a.txt", 100), 1);
  EXPECT_EQ(TReadingHistory::FindRecord(Lines, "/books/a.txt", 101), -1);
  EXPECT_EQ(TReadingHistory::FindRecord(Lines, "/books/b.txt", 7), -1);
}

TEST_F(HistoryFile, LookupRejectsRecordsThatAreNotNumbers) {
  struct Case {
    std::string Paragraph, Offset;
    bool Usable;
  };
  const Case Cases[] = {
      {"12", "34", true},   {"0", "0", true},     {"x", "0", false},  {"1", "", false},
      {"-1", "0", false},   {"1", "-5", false},   {"1 ", "0", false}, {"+1", "0", false},
      {"99999999999", "0", false},  // beyond a paragraph index
      {"1", "1234567890123456789", false},
  };
  for (const Case& C : Cases) {
    Put("/b.txt\r\n10\r\n" + C.Paragraph + "\r\n" + C.Offset + "\r\n");
    const auto P = TReadingHistory::Lookup(Path, "/b.txt", 10);
    EXPECT_EQ(P.has_value(), C.Usable) << C.Paragraph << " / " << C.Offset;
  }
  Put("/b.txt\r\n10\r\n12\r\n34\r\n");
  const auto P = TReadingHistory::Lookup(Path, "/b.txt", 10);
  ASSERT_TRUE(P);
  EXPECT_EQ(P->ParagraphIndex, 12);
  EXPECT_EQ(P->Offset, 34);
  EXPECT_FALSE(TReadingHistory::Lookup(Dir + "/none", "/b.txt", 10));
}

TEST_F(HistoryFile, StoreUpdatesInPlaceAndAppendsNewBooks) {
  Put("/one.txt\n5\n0\n0\n/two.txt\n6\n1\n1\n");
  ASSERT_TRUE(TReadingHistory::Store(Path, "/two.txt", 6, {7, 8}));
  EXPECT_EQ(Get(), "/one.txt\r\n5\r\n0\r\n0\r\n/two.txt\r\n6\r\n7\r\n8\r\n");
  // A changed size is another book as far as the history goes.
  ASSERT_TRUE(TReadingHistory::Store(Path, "/one.txt", 9, {2, 3}));
  EXPECT_EQ(Get(),
            "/one.txt\r\n5\r\n0\r\n0\r\n/two.txt\r\n6\r\n7\r\n8\r\n/one.txt\r\n9\r\n2\r\n3\r\n");
}

TEST_F(HistoryFile, NewRecordStaysInStepAfterStrayLines) {
  // Six lines: one record and two stray lines. The new record must still be found afterwards.
  Put("/a.txt\r\n1\r\n0\r\n0\r\nstray\r\n42\r\n");
  ASSERT_TRUE(TReadingHistory::Store(Path, "/b.txt", 2, {3, 4}));
  EXPECT_EQ(Get(), "/a.txt\r\n1\r\n0\r\n0\r\n/b.txt\r\n2\r\n3\r\n4\r\nstray\r\n42\r\n");
  const auto P = TReadingHistory::Lookup(Path, "/b.txt", 2);
  ASSERT_TRUE(P);
  EXPECT_EQ(P->ParagraphIndex, 3);
}

TEST_F(HistoryFile, PathWithLineBreakIsNotStored) {
  Put("/a.txt\r\n1\r\n0\r\n0\r\n");
  EXPECT_FALSE(TReadingHistory::Store(Path, "/odd\nname.txt", 2, {3, 4}));
  EXPECT_FALSE(TReadingHistory::Store(Path, "/odd\rname.txt", 2, {3, 4}));
  EXPECT_EQ(Get(), "/a.txt\r\n1\r\n0\r\n0\r\n");
}

TEST_F(HistoryFile, RewriteReplacesTheFileWhole) {
  Put("/a.txt\r\n1\r\n0\r\n0\r\n");
  struct stat Before, After;
  ASSERT_EQ(stat(Path.c_str(), &Before), 0);
  ASSERT_TRUE(TReadingHistory::Store(Path, "/a.txt", 1, {5, 6}));
  ASSERT_EQ(stat(Path.c_str(), &After), 0);
  // A new file was renamed over the old one rather than the old one rewritten in place.
  EXPECT_NE(Before.st_ino, After.st_ino);
  int Files = 0;
  for (const auto& E : fs::directory_iterator(Dir)) Files += E.is_regular_file();
  EXPECT_EQ(Files, 1) << "no temporary file is left behind";
}

TEST_F(HistoryFile, FailedRewriteKeepsTheOldRecords) {
  // The history's name is taken by a folder: nothing can be renamed over it. The error names
  // the file, and the folder and its content stay untouched.
  fs::create_directory(Path);
  std::ofstream(Path + "/keep") << "x";
  try {
    TReadingHistory::WriteLines(Path, {"a"});
    FAIL() << "no error";
  } catch (const std::runtime_error& E) {
    EXPECT_NE(std::string(E.what()).find("History.dat"), std::string::npos) << E.what();
  }
  EXPECT_TRUE(fs::exists(Path + "/keep"));
  int Entries = 0;
  for ([[maybe_unused]] const auto& E : fs::directory_iterator(Dir)) ++Entries;
  EXPECT_EQ(Entries, 1) << "the new file was removed again";
  // A history that cannot be read is not replaced by a new one.
  EXPECT_THROW(TReadingHistory::Store(Path, "/a.txt", 1, {0, 0}), std::runtime_error);
}

TEST_F(HistoryFile, HistoryGoneWhileRunningStartsAgain) {
  ASSERT_FALSE(fs::exists(Path));
  ASSERT_TRUE(TReadingHistory::Store(Path, "/a.txt", 1, {2, 3}));
  EXPECT_EQ(Get(), "/a.txt\r\n1\r\n2\r\n3\r\n");
}

TEST_F(HistoryFile, FolderOfTheHistory) {
  // A folder the reader may write in keeps the history itself.
  EXPECT_EQ(ChooseHistoryPath(Dir + "/"), Dir + "/History.dat");
  // One it cannot use (here: one that does not exist) sends it to the user's data folder.
  const char* Old = getenv("XDG_DATA_HOME");
  const std::string Saved = Old ? Old : "";
  setenv("XDG_DATA_HOME", (Dir + "/data").c_str(), 1);
  EXPECT_EQ(ChooseHistoryPath("/nonexistent-folder/tavinel/"), Dir + "/data/Tavinel/History.dat");
  EXPECT_TRUE(fs::is_directory(Dir + "/data/Tavinel"));
  // A relative XDG_DATA_HOME is ignored, as the desktop's rules say; HOME decides then.
  setenv("XDG_DATA_HOME", "relative", 1);
  const char* Home = getenv("HOME");
  if (Home) EXPECT_EQ(UserDataDir(), std::string(Home) + "/.local/share/Tavinel/");
  if (Old)
    setenv("XDG_DATA_HOME", Saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
