// The reading history file on its own: line ends, records, matching, and the safe rewrite.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "AppPaths.h"
#include "ReadingHistory.h"
#include "ScopedEnv.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

class HistoryFile : public ::testing::Test {
 protected:
  void Put(const std::string& Bytes) { std::ofstream(Path, std::ios::binary) << Bytes; }
  std::string Get() const {
    std::ifstream in(Path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  TTempDir Folder{"tav_history"};
  std::string Dir = Folder.Path().string();
  std::string Path = Dir + "/History.dat";
};

TEST_F(HistoryFile, ReadsEveryKindOfLineEnd) {
  struct Case {
    std::string Bytes;
    std::vector<std::string> Lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
      {"\r\n\r\n", {"", ""}},
      {"a\r\rb", {"a", "", "b"}},
      {"a\n\r", {"a", ""}},  // LF then a lone CR: two line ends
  };
  for (const Case& c : cases) {
    Put(c.Bytes);
    std::vector<std::string> lines;
    ASSERT_TRUE(TReadingHistory::ReadLines(Path, lines));
    EXPECT_EQ(lines, c.Lines) << "bytes: " << testing::PrintToString(c.Bytes);
  }
  std::vector<std::string> lines{"stale"};
  EXPECT_FALSE(TReadingHistory::ReadLines(Dir + "/missing", lines));
  EXPECT_TRUE(lines.empty());
}

TEST_F(HistoryFile, MatchesPathAndSizeExactly) {
  const std::vector<std::string> lines = {
      "/books/A.txt", "100",  "1", "2",  //
      "/books/a.txt", "100",  "3", "4",  //
      "/books/a.txt", "0100", "5", "6",  // a size with a leading zero is another size
      "/books/b.txt", "7",               // an incomplete record is never read
  };
  EXPECT_EQ(TReadingHistory::FindRecord(lines, "/books/A.txt", 100), 0);
  EXPECT_EQ(TReadingHistory::FindRecord(lines, "/books/a.txt", 100), 1);
  EXPECT_EQ(TReadingHistory::FindRecord(lines, "/books/a.txt", 101), -1);
  EXPECT_EQ(TReadingHistory::FindRecord(lines, "/books/b.txt", 7), -1);
}

TEST_F(HistoryFile, LookupRejectsRecordsThatAreNotNumbers) {
  struct Case {
    std::string Paragraph, Offset;
    bool Usable;
  };
  const Case cases[] = {
      {"12", "34", true},
      {"0", "0", true},
      {"x", "0", false},
      {"1", "", false},
      {"-1", "0", false},
      {"1", "-5", false},
      {"1 ", "0", false},
      {"+1", "0", false},
      {"99999999999", "0", false},  // beyond a paragraph index
      {"1", "1234567890123456789", false},
  };
  for (const Case& c : cases) {
    Put("/b.txt\r\n10\r\n" + c.Paragraph + "\r\n" + c.Offset + "\r\n");
    const auto p = TReadingHistory::Lookup(Path, "/b.txt", 10);
    EXPECT_EQ(p.has_value(), c.Usable) << c.Paragraph << " / " << c.Offset;
  }
  Put("/b.txt\r\n10\r\n12\r\n34\r\n");
  const auto p = TReadingHistory::Lookup(Path, "/b.txt", 10);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->ParagraphIndex, 12);
  EXPECT_EQ(p->Offset, 34);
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
  const auto p = TReadingHistory::Lookup(Path, "/b.txt", 2);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->ParagraphIndex, 3);
}

TEST_F(HistoryFile, PathWithLineBreakIsNotStored) {
  Put("/a.txt\r\n1\r\n0\r\n0\r\n");
  EXPECT_FALSE(TReadingHistory::Store(Path, "/odd\nname.txt", 2, {3, 4}));
  EXPECT_FALSE(TReadingHistory::Store(Path, "/odd\rname.txt", 2, {3, 4}));
  EXPECT_EQ(Get(), "/a.txt\r\n1\r\n0\r\n0\r\n");
}

TEST_F(HistoryFile, RewriteReplacesTheFileWhole) {
  Put("/a.txt\r\n1\r\n0\r\n0\r\n");
  struct stat before, after;
  ASSERT_EQ(stat(Path.c_str(), &before), 0);
  ASSERT_TRUE(TReadingHistory::Store(Path, "/a.txt", 1, {5, 6}));
  ASSERT_EQ(stat(Path.c_str(), &after), 0);
  // A new file was renamed over the old one rather than the old one rewritten in place.
  EXPECT_NE(before.st_ino, after.st_ino);
  int files = 0;
  for (const auto& e : fs::directory_iterator(Dir)) files += e.is_regular_file();
  EXPECT_EQ(files, 1) << "no temporary file is left behind";
}

TEST_F(HistoryFile, FailedRewriteKeepsTheOldRecords) {
  // The history's name is taken by a folder: nothing can be renamed over it. The error names
  // the file, and the folder and its content stay untouched.
  fs::create_directory(Path);
  std::ofstream(Path + "/keep") << "x";
  try {
    TReadingHistory::WriteLines(Path, {"a"});
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("History.dat"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(fs::exists(Path + "/keep"));
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(Dir)) ++entries;
  EXPECT_EQ(entries, 1) << "the new file was removed again";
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
  const TScopedEnv dataHome("XDG_DATA_HOME", Dir + "/data");
  EXPECT_EQ(ChooseHistoryPath("/nonexistent-folder/tavinel/"), Dir + "/data/Tavinel/History.dat");
  EXPECT_TRUE(fs::is_directory(Dir + "/data/Tavinel"));
  // A relative XDG_DATA_HOME is ignored, as the desktop's rules say; HOME decides then.
  setenv("XDG_DATA_HOME", "relative", 1);
  const char* home = getenv("HOME");
  if (home) {
    EXPECT_EQ(UserDataDir(), std::string(home) + "/.local/share/Tavinel/");
  }
}

}  // namespace

namespace {

class HistoryKeeping : public HistoryFile {};

TEST_F(HistoryKeeping, WhatIsNotAFileIsNeverWaitedOn) {
  // A pipe in the history's place would block an open or a read until a writer came; a device
  // would never end. Neither is read, and a store refuses them.
  ASSERT_EQ(::mkfifo(Path.c_str(), 0600), 0);
  std::vector<std::string> lines;
  EXPECT_FALSE(TReadingHistory::ReadLines(Path, lines));
  EXPECT_FALSE(TReadingHistory::Lookup(Path, "/a.txt", 1));
  try {
    TReadingHistory::Store(Path, "/a.txt", 1, {0, 0});
    FAIL() << "stored into a pipe";
  } catch (const EHistoryError& e) {
    EXPECT_EQ(e.Kind(), EHistoryError::TKind::NotAFile);
    EXPECT_EQ(e.Path(), Path);
  }
  fs::remove(Path);
  fs::create_symlink("/dev/zero", Path);
  EXPECT_FALSE(TReadingHistory::ReadLines(Path, lines));
  EXPECT_THROW(TReadingHistory::Store(Path, "/a.txt", 1, {0, 0}), EHistoryError);
  EXPECT_TRUE(fs::is_symlink(Path));
}

TEST_F(HistoryKeeping, TheFileStaysAsTheUserHasIt) {
  // Its permissions are kept through the rewrite.
  Put("/a.txt\r\n1\r\n0\r\n0\r\n");
  fs::permissions(Path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(TReadingHistory::Store(Path, "/a.txt", 1, {5, 6}));
  EXPECT_EQ(fs::status(Path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  // A read-only history is not written, and not made writable.
  fs::permissions(Path, fs::perms::owner_read | fs::perms::group_read);
  try {
    TReadingHistory::Store(Path, "/a.txt", 1, {7, 8});
    FAIL() << "wrote a read-only history";
  } catch (const EHistoryError& e) {
    EXPECT_EQ(e.Kind(), EHistoryError::TKind::ReadOnly);
  }
  EXPECT_EQ(Get(), "/a.txt\r\n1\r\n5\r\n6\r\n");
  EXPECT_EQ(fs::status(Path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read);

  // A history that is a symbolic link (kept in a synced folder, say) is written through to its
  // target, also through a relative link and a chain of two; the links stay links.
  fs::create_directory(Dir + "/synced");
  const std::string target = Dir + "/synced/History.dat";
  std::ofstream(target, std::ios::binary) << "/b.txt\r\n2\r\n0\r\n0\r\n";
  fs::remove(Path);
  fs::create_symlink("synced/History.dat", Dir + "/link1");
  fs::create_symlink(Dir + "/link1", Path);
  EXPECT_EQ(TReadingHistory::ResolveTarget(Path), Dir + "/synced/History.dat");
  ASSERT_TRUE(TReadingHistory::Store(Path, "/b.txt", 2, {3, 4}));
  EXPECT_TRUE(fs::is_symlink(Path));
  EXPECT_TRUE(fs::is_symlink(Dir + "/link1"));
  std::ifstream in(target, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), "/b.txt\r\n2\r\n3\r\n4\r\n");
  EXPECT_TRUE(fs::is_empty(Dir + "/synced") == false);
  int inSynced = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(Dir + "/synced")) ++inSynced;
  EXPECT_EQ(inSynced, 1);
}

TEST_F(HistoryKeeping, StaleTemporariesOfOursGo) {
  Put("/a.txt\r\n1\r\n0\r\n0\r\n");
  for (const char* name : {"History.dat.a1B2c3", "History.dat.ZZZZZZ"})
    std::ofstream(Dir + "/" + name) << "half a history";
  // Not ours: other names, other lengths, folders.
  for (const char* name :
       {"History.dat.bak", "History.dat.abcdefg", "History.datXabcdef", "Other.dat.abcdef"})
    std::ofstream(Dir + "/" + name) << "keep";
  fs::create_directory(Dir + "/History.dat.folder");
  EXPECT_EQ(TReadingHistory::RemoveStaleTemporaries(Path), 2);
  std::set<std::string> left;
  for (const auto& e : fs::directory_iterator(Dir)) left.insert(e.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"History.dat", "History.dat.bak", "History.dat.abcdefg",
                                         "History.datXabcdef", "Other.dat.abcdef",
                                         "History.dat.folder"}));
}

TEST_F(HistoryKeeping, ReadersStoringAtOnceLoseNoRecord) {
  // Several readers store their books at the same moments: each store reads what the others
  // wrote, under the lock, so every record arrives.
  constexpr int readers = 4, books = 40;
  Put("");
  std::vector<pid_t> children;
  for (int r = 0; r < readers; ++r) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int code = 0;
      for (int b = 0; b < books; ++b) {
        try {
          TReadingHistory::Store(Path, "/reader" + std::to_string(r) + "/book" + std::to_string(b),
                                 b, {r, b});
        } catch (const std::exception& e) {
          std::fprintf(stderr, "reader %d: %s\n", r, e.what());
          code = 1;
        }
      }
      ::_exit(code);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::vector<std::string> lines;
  ASSERT_TRUE(TReadingHistory::ReadLines(Path, lines));
  EXPECT_EQ(lines.size(), 4u * readers * books);
  for (int r = 0; r < readers; ++r)
    for (int b = 0; b < books; ++b)
      EXPECT_TRUE(TReadingHistory::Lookup(
          Path, "/reader" + std::to_string(r) + "/book" + std::to_string(b), b))
          << r << " " << b;
}

}  // namespace
