#include "FolderScan.h"
#include "LibraryList.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

TLibraryBook Book(int64_t Id, const std::string& Path, int32_t Progress, int64_t LastRead,
                  int64_t Size = 2048, int32_t Pages = 0) {
  TLibraryBook book;
  book.Id = Id;
  book.Path = Path;
  book.Title = LibraryTitleOf(Path);
  book.Progress = Progress;
  book.LastRead = LastRead;
  book.Fingerprint.Size = Size;
  book.Pages = Pages;
  return book;
}

std::vector<int64_t> Ids(const TLibraryList& List) {
  std::vector<int64_t> ids;
  for (const TLibraryRow& row : List.Rows()) ids.push_back(row.Id);
  return ids;
}

TEST(LibraryList, RowsSayWhatThePanelShowsAndTheFilterKeepsTheOrder) {
  std::set<std::string> gone = {"/책/시/Lost Poems.txt"};
  TLibraryList list([&](const std::string& Path) { return !gone.count(Path); });
  list.SetBooks({Book(3, "/책/소설/하늘과 바람과 별.txt", 42, 1765792800, 1258291, 311),
                 Book(1, "/책/시/Lost Poems.txt", 100, 1765000000, 800, 12),
                 Book(7, "/home/u/Books/README.TXT", 0, 0, 12000)});
  ASSERT_EQ(TLibraryList::ColumnTitles().size(), 6u);
  ASSERT_EQ(Ids(list), (std::vector<int64_t>{3, 1, 7}));
  const std::vector<TLibraryRow>& rows = list.Rows();
  EXPECT_EQ(rows[0].Cells,
            (std::vector<std::string>{"하늘과 바람과 별", "/책/소설", "42%", "311",
                                      TLibraryList::TimeText(1765792800), "1.2 MB"}));
  EXPECT_FALSE(rows[0].Missing);
  EXPECT_TRUE(rows[1].Missing);
  EXPECT_EQ(rows[1].Cells[1], "파일을 찾을 수 없음 (/책/시)");
  EXPECT_EQ(rows[2].Cells[2], "읽지 않음");
  EXPECT_EQ(rows[2].Cells[3], "");
  EXPECT_EQ(rows[2].Cells[4], "");

  struct TCase {
    const char* Filter;
    std::vector<int64_t> Ids;
  };
  const TCase cases[] = {
      {"", {3, 1, 7}},     {"바람", {3}},     // Korean, inside the title
      {"책", {3, 1}},                         // the folder counts too
      {"lost poems", {1}},                    // ASCII letters of either case
      {"readme", {7}},     {"시 lost", {1}},  // every word must be there
      {"시 하늘", {}},     {"  별  ", {3}},   // blanks around are nothing
      {"txt", {}},                            // the extension is not part of the title
  };
  for (const TCase& c : cases) {
    list.SetFilter(c.Filter);
    EXPECT_EQ(Ids(list), c.Ids) << c.Filter;
  }
  list.SetFilter("");
  EXPECT_EQ(list.RowOf(7), 2);
  EXPECT_EQ(list.RowOf(99), -1);
}

TEST(LibraryList, CellFormats) {
  const std::pair<int64_t, const char*> sizes[] = {
      {0, "0 B"},           {1023, "1023 B"},    {1024, "1.0 KB"},    {10 * 1024, "10 KB"},
      {1048575, "1024 KB"}, {1048576, "1.0 MB"}, {15728640, "15 MB"}, {2147483647, "2048 MB"},
  };
  for (const auto& [bytes, text] : sizes) EXPECT_EQ(TLibraryList::SizeText(bytes), text) << bytes;
  EXPECT_EQ(TLibraryList::TimeText(0), "");
  EXPECT_EQ(TLibraryList::TimeText(1765792800).size(), std::string("2025-12-15 10:00").size());
  // A name that is not UTF-8 (an old CP949 name) shows its strange bytes as '?'.
  TLibraryList list([](const std::string&) { return true; });
  list.SetBooks({Book(1, "/old/\xB0\xA1\xB3\xAA book.txt", 5, 10)});
  EXPECT_EQ(list.Rows()[0].Cells[0], "???? book");
}

TEST(FolderScan, FindsBooksInEveryFolderStepByStep) {
  TTempDir dir("tav_scan");
  const fs::path root = dir.Path();
  for (const char* name : {"a.txt", "b.CAP", "c.html", "sub/d.Txt", "sub/deeper/e.txt",
                           "sub/deeper/notes.md", "other/.txt"}) {
    fs::create_directories((root / name).parent_path());
    dir.Write(name, std::string("book ") + name);
  }
  fs::create_directories(root / "folder.txt");  // a folder, not a book
  // A link back up would make the walk endless if it were followed.
  fs::create_directory_symlink(root, root / "sub/loop");
  TFolderScan scan(root.string());
  std::vector<TLibraryStore::TFoundBook> found;
  int steps = 0;
  while (scan.Step(2, found)) ++steps;
  EXPECT_TRUE(scan.Done());
  EXPECT_GT(steps, 3) << "two entries a step";
  std::vector<std::string> names;
  for (const auto& book : found) {
    names.push_back(fs::path(book.Path).lexically_relative(fs::canonical(root)).string());
    TBookFingerprint print;
    ASSERT_EQ(TBookFingerprint::OfFile(book.Path, print), 0);
    EXPECT_EQ(book.Fingerprint, print);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.CAP", "sub/d.Txt", "sub/deeper/e.txt"}));
  EXPECT_EQ(scan.Books(), 4);
  EXPECT_EQ(scan.Folders(), 5);  // the root, other, sub, sub/deeper, folder.txt

  // What the scan found goes into a library in one step; a second scan adds nothing new.
  TLibraryStore store;
  ASSERT_NE(store.Open(dir.File("library.sqlite3")), TLibraryStore::TOpenResult::Failed);
  EXPECT_EQ(store.AddUnread(found, 100), 4);
  EXPECT_EQ(store.AddUnread(found, 200), 0);
  EXPECT_EQ(store.Books().size(), 4u);

  // A folder that is not there is walked at once, with nothing found.
  TFolderScan none(dir.File("none"));
  std::vector<TLibraryStore::TFoundBook> nothing;
  EXPECT_FALSE(none.Step(10, nothing));
  EXPECT_TRUE(nothing.empty());
}

}  // namespace
