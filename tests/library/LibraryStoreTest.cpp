#include "LibraryStore.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs one statement on a connection of its own and returns the first column of its first row.
std::string Query(const std::string& Db, const std::string& Sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(Db.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "<cannot open>";
  }
  sqlite3_stmt* stmt = nullptr;
  std::string result = "<error>";
  if (sqlite3_prepare_v2(db, Sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(stmt, 0);
      result = text ? reinterpret_cast<const char*>(text) : "";
    } else if (rc == SQLITE_DONE) {
      result = "";
    }
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return result;
}

void ExecRaw(const std::string& Db, const std::string& Sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(Db.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, Sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
      << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
}

// Runs Check as a user who may not write where root may: as root, in a child that gives up root
// (uid and gid 65534); otherwise here. Returns Check's result (0..255).
int AsUnprivileged(const std::function<int()>& Check) {
  if (::geteuid() != 0) return Check();
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(254);
    ::_exit(Check());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

class LibraryStoreTest : public ::testing::Test {
 protected:
  // A book file of its own, with Text in it; its fingerprint in Print.
  std::string Book(const std::string& Name, const std::string& Text,
                   TBookFingerprint* Print = nullptr) {
    const std::string path = FDir.File(Name);
    fs::create_directories(fs::path(path).parent_path());
    FDir.Write(Name, Text);
    if (Print) {
      EXPECT_EQ(TBookFingerprint::OfFile(path, *Print), 0);
    }
    return path;
  }
  TBookFingerprint PrintOf(const std::string& Path) {
    TBookFingerprint print;
    EXPECT_EQ(TBookFingerprint::OfFile(Path, print), 0) << Path;
    return print;
  }
  std::string DbPath() const { return FDir.File("library.sqlite3"); }
  std::vector<std::string> Paths(const TLibraryStore& Store) {
    std::vector<std::string> paths;
    for (const TLibraryBook& book : Store.Books()) paths.push_back(book.Path);
    return paths;
  }

  TTempDir FDir{"tav_library"};
};

TEST_F(LibraryStoreTest, KeepsWhatItIsToldAndListsTheLastReadFirst) {
  TLibraryStore store;
  ASSERT_EQ(store.Open(DbPath()), TLibraryStore::TOpenResult::Created) << store.Error();
  const std::string a = Book("shelf/하늘과 바람.txt", "첫 책");
  const std::string b = Book("shelf/two.cap", "second book");
  const std::string c = Book("other/three.txt", "third book, never opened");
  const int64_t idA = store.RecordOpened(a, PrintOf(a), 120, 33, 1000);
  const int64_t idB = store.RecordOpened(b, PrintOf(b), 10, 100, 2000);
  EXPECT_TRUE(store.AddUnread(c, PrintOf(c), 3000));
  EXPECT_FALSE(store.AddUnread(a, PrintOf(a), 3500)) << "a known book is not added twice";
  // Opened again later: the same entry, moved to the top; its added time stays.
  EXPECT_EQ(store.RecordOpened(a, PrintOf(a), 130, 40, 4000), idA);

  const std::vector<TLibraryBook> books = store.Books();
  ASSERT_EQ(books.size(), 3u);
  EXPECT_EQ(books[0].Id, idA);
  EXPECT_EQ(books[0].Title, "하늘과 바람");
  EXPECT_EQ(books[0].Folder(), FDir.File("shelf"));
  EXPECT_EQ(books[0].Fingerprint.Size, static_cast<int64_t>(std::string("첫 책").size()));
  EXPECT_EQ(books[0].Pages, 130);
  EXPECT_EQ(books[0].Progress, 40);
  EXPECT_EQ(books[0].LastRead, 4000);
  EXPECT_EQ(books[0].Added, 1000);
  EXPECT_EQ(books[1].Id, idB);
  EXPECT_EQ(books[1].Title, "two");
  EXPECT_EQ(books[2].Title, "three");
  EXPECT_EQ(books[2].LastRead, 0) << "a book from a folder is unread";
  EXPECT_EQ(books[2].Progress, 0);

  store.RecordProgress(idB, 11, 250, 5000);  // a share beyond the book is held at 100 %
  EXPECT_EQ(store.Find(idB)->Progress, 100);
  EXPECT_EQ(store.Find(idB)->Pages, 11);

  // Everything is on disk: a second connection (another reader) sees the same.
  TLibraryStore again;
  ASSERT_EQ(again.Open(DbPath()), TLibraryStore::TOpenResult::Opened) << again.Error();
  EXPECT_EQ(Paths(again), (std::vector<std::string>{b, a, c}));
  EXPECT_EQ(again.Books(), store.Books());
  EXPECT_EQ(Query(DbPath(), "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(Query(DbPath(), "PRAGMA user_version"), std::to_string(TLibraryStore::SchemaVersion));
}

TEST_F(LibraryStoreTest, AMovedOrRenamedBookKeepsItsEntry) {
  struct TCase {
    const char* What;
    std::function<std::string(const std::string&)> Change;  // returns the book's new path
    bool SameEntry;
  };
  const std::string text = "같은 책의 내용입니다. " + std::string(70000, 'x');
  const std::vector<TCase> cases = {
      {"moved to another folder",
       [&](const std::string& P) {
         fs::create_directories(FDir.File("moved"));
         fs::rename(P, FDir.File("moved/book.txt"));
         return FDir.File("moved/book.txt");
       },
       true},
      {"renamed",
       [&](const std::string& P) {
         fs::rename(P, FDir.File("새 이름.txt"));
         return FDir.File("새 이름.txt");
       },
       true},
      {"copied (the first copy is still there)",
       [&](const std::string& P) { return Book("copy.txt", text); }, false},
      {"moved and changed past its head",
       [&](const std::string& P) {
         fs::remove(P);
         return Book("changed.txt", text + "more");
       },
       false},
      {"changed in place",
       [&](const std::string& P) {
         Book("book.txt", "다른 내용");
         return P;
       },
       true},
  };
  for (const TCase& c : cases) {
    fs::remove(DbPath());
    for (const auto& entry : fs::directory_iterator(FDir.Path())) fs::remove_all(entry.path());
    TLibraryStore store;
    ASSERT_EQ(store.Open(DbPath()), TLibraryStore::TOpenResult::Created) << c.What;
    const std::string first = Book("book.txt", text);
    const int64_t id = store.RecordOpened(first, PrintOf(first), 50, 20, 100);
    const std::string now = c.Change(first);
    const int64_t after = store.RecordOpened(now, PrintOf(now), 51, 21, 200);
    EXPECT_EQ(after == id, c.SameEntry) << c.What;
    const auto entry = store.Find(after);
    ASSERT_TRUE(entry) << c.What;
    EXPECT_EQ(entry->Path, now) << c.What;
    EXPECT_EQ(entry->Title, LibraryTitleOf(now)) << c.What;
    EXPECT_EQ(entry->Fingerprint, PrintOf(now)) << c.What;
    EXPECT_EQ(store.Books().size(), c.SameEntry ? 1u : 2u) << c.What;
    if (c.SameEntry) {
      EXPECT_EQ(entry->Added, 100) << c.What;
    }
  }
}

TEST_F(LibraryStoreTest, AFolderScanFindsAMovedBookAndRelocateAndRemoveKeepTheFiles) {
  TLibraryStore store;
  ASSERT_EQ(store.Open(DbPath()), TLibraryStore::TOpenResult::Created);
  const std::string a = Book("a.txt", "book a");
  const std::string b = Book("b.txt", "book b");
  const int64_t idA = store.RecordOpened(a, PrintOf(a), 5, 50, 100);
  const int64_t idB = store.RecordOpened(b, PrintOf(b), 6, 60, 200);

  // a is moved; a scan of its new folder finds it: the entry follows, still read.
  fs::create_directories(FDir.File("new"));
  fs::rename(a, FDir.File("new/a.txt"));
  EXPECT_TRUE(store.AddUnread(FDir.File("new/a.txt"), PrintOf(FDir.File("new/a.txt")), 300));
  EXPECT_EQ(store.Find(idA)->Path, FDir.File("new/a.txt"));
  EXPECT_EQ(store.Find(idA)->Progress, 50);
  EXPECT_EQ(store.Books().size(), 2u);

  // Located by hand at a path another entry has: refused, nothing changes.
  EXPECT_FALSE(store.Relocate(idB, FDir.File("new/a.txt"), PrintOf(FDir.File("new/a.txt"))));
  EXPECT_EQ(store.Find(idB)->Path, b);
  const std::string c = Book("found/b again.txt", "book b, edited");
  EXPECT_TRUE(store.Relocate(idB, c, PrintOf(c)));
  EXPECT_EQ(store.Find(idB)->Path, c);
  EXPECT_EQ(store.Find(idB)->Title, "b again");
  EXPECT_EQ(store.Find(idB)->Progress, 60);

  // What is kept about a book goes with it (tables built on the books refer to them).
  ExecRaw(DbPath(),
          "CREATE TABLE notes(book INTEGER NOT NULL REFERENCES books(id) ON DELETE CASCADE, "
          "text TEXT); INSERT INTO notes VALUES (" +
              std::to_string(idB) + ", 'memo');");
  store.Remove(idB);
  EXPECT_FALSE(store.Find(idB));
  EXPECT_TRUE(fs::exists(c)) << "removing an entry never removes the file";
  EXPECT_EQ(Query(DbPath(), "SELECT count(*) FROM notes"), "0");
}

TEST_F(LibraryStoreTest, MigratesFromTheFirstVersionAndLeavesANewerOneAlone) {
  // A library as the first version wrote it, with a book in it.
  ExecRaw(DbPath(),
          "PRAGMA journal_mode=WAL;"
          "CREATE TABLE books(id INTEGER PRIMARY KEY, path BLOB NOT NULL UNIQUE, "
          "size INTEGER NOT NULL, head_hash INTEGER NOT NULL, title TEXT NOT NULL, "
          "pages INTEGER NOT NULL DEFAULT 0, progress INTEGER NOT NULL DEFAULT 0 "
          "CHECK (progress BETWEEN 0 AND 100), last_read INTEGER, added INTEGER NOT NULL);"
          "CREATE INDEX books_fingerprint ON books(size, head_hash);"
          "INSERT INTO books VALUES (7, CAST('/books/old.txt' AS BLOB), 12, 34, 'old', 3, 9, "
          "500, 400);"
          "PRAGMA user_version=1;");
  {
    TLibraryStore store;
    ASSERT_EQ(store.Open(DbPath()), TLibraryStore::TOpenResult::Opened) << store.Error();
    const auto old = store.Find(7);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->Path, "/books/old.txt");
    EXPECT_EQ(old->Progress, 9);
    EXPECT_EQ(old->LastRead, 500);
    EXPECT_FALSE(old->ParagraphMode);
    TLibraryBookmark mark;
    mark.BookId = 7;
    EXPECT_GT(store.AddBookmark(mark), 0) << "the new tables are there";
  }
  EXPECT_EQ(Query(DbPath(), "PRAGMA user_version"), std::to_string(TLibraryStore::SchemaVersion));

  // A newer program's library: not opened, not changed, not taken for a broken one.
  ExecRaw(DbPath(), "PRAGMA user_version=" + std::to_string(TLibraryStore::SchemaVersion + 1));
  const std::string before = ReadAll(DbPath());
  TLibraryStore store;
  EXPECT_EQ(store.Open(DbPath()), TLibraryStore::TOpenResult::TooNew);
  EXPECT_FALSE(store.IsOpen());
  EXPECT_TRUE(store.BrokenPath().empty());
  EXPECT_EQ(ReadAll(DbPath()), before);
}

TEST_F(LibraryStoreTest, ABrokenLibraryIsMovedAsideAndANewOneStarts) {
  // A library of a few pages, each case damaging it its own way.
  const auto makeLibrary = [&] {
    TLibraryStore store;
    ASSERT_EQ(store.Open(DbPath()), TLibraryStore::TOpenResult::Created);
    for (int i = 0; i < 200; ++i) {
      const std::string path = "/books/" + std::string(100, 'n') + std::to_string(i) + ".txt";
      store.RecordOpened(path, TBookFingerprint{i, static_cast<uint64_t>(i)}, i, i % 100, i);
    }
  };
  struct TCase {
    const char* What;
    std::function<void()> Damage;
  };
  const std::vector<TCase> cases = {
      {"not a database", [&] { FDir.Write("library.sqlite3", std::string(5000, 'z')); }},
      {"cut short", [&] { fs::resize_file(DbPath(), fs::file_size(DbPath()) / 3); }},
      {"a page overwritten",
       [&] {
         std::fstream f(DbPath(), std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(4096);
         const std::string junk(3 * 4096, '\x5a');
         f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
       }},
  };
  for (const TCase& c : cases) {
    for (const auto& entry : fs::directory_iterator(FDir.Path())) fs::remove_all(entry.path());
    makeLibrary();
    c.Damage();
    const std::string damaged = ReadAll(DbPath());
    FDir.Write("library.sqlite3-wal", "");  // a journal of the damaged file goes with it

    TLibraryStore store;
    ASSERT_EQ(store.Open(DbPath()), TLibraryStore::TOpenResult::Recovered)
        << c.What << ": " << store.Error();
    const std::string aside = store.BrokenPath();
    EXPECT_EQ(aside.rfind(DbPath() + ".broken-", 0), 0u) << c.What << ": " << aside;
    EXPECT_EQ(ReadAll(aside), damaged) << c.What << ": kept as it was";
    EXPECT_TRUE(fs::exists(aside + "-wal")) << c.What;
    // The new library works and is empty.
    EXPECT_TRUE(store.Books().empty()) << c.What;
    store.RecordOpened("/books/new.txt", TBookFingerprint{1, 2}, 1, 1, 1);
    EXPECT_EQ(store.Books().size(), 1u) << c.What;
    store.Close();
    EXPECT_EQ(Query(DbPath(), "PRAGMA integrity_check"), "ok") << c.What;
  }
}

// Runs WriteOne(0), WriteOne(1), ... in a child as fast as it can, each reported through a pipe
// once it has returned (its change committed), and kills the child with SIGKILL after Reports
// reports while it goes on writing. Returns the last index reported (-1 when the child failed).
int KillWriterAfter(int Reports, const std::function<void(int)>& WriteOne) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return -1;
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    ::close(pipeFds[0]);
    try {
      for (int i = 0;; ++i) {
        WriteOne(i);
        if (::write(pipeFds[1], &i, sizeof i) != sizeof i) ::_exit(3);
      }
    } catch (...) {
      ::_exit(4);
    }
  }
  ::close(pipeFds[1]);
  int committed = -1;
  for (int got = 0; got < Reports; ++got) {
    if (::read(pipeFds[0], &committed, sizeof committed) != static_cast<ssize_t>(sizeof committed))
      committed = -1;
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(pipeFds[0]);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? committed : -1;
}

TEST_F(LibraryStoreTest, AWriterKilledMidWriteLosesNothingItHadCommitted) {
  // The child records books as fast as it can and reports each commit through a pipe; it is
  // killed while it goes on writing.
  std::unique_ptr<TLibraryStore> writer;
  const int committed = KillWriterAfter(40, [&](int i) {
    if (!writer) {
      writer = std::make_unique<TLibraryStore>();
      if (writer->Open(DbPath()) != TLibraryStore::TOpenResult::Created) ::_exit(2);
    }
    const std::string path = "/books/" + std::to_string(i) + ".txt";
    writer->RecordOpened(path, TBookFingerprint{i, static_cast<uint64_t>(i) * 7919}, i, i % 101, i);
  });
  ASSERT_GE(committed, 39);

  TLibraryStore store;
  ASSERT_EQ(store.Open(DbPath()), TLibraryStore::TOpenResult::Opened) << store.Error();
  for (int i = 0; i <= committed; ++i) {
    const auto book = store.FindByPath("/books/" + std::to_string(i) + ".txt");
    ASSERT_TRUE(book) << "book " << i << " of " << committed << " was committed";
    EXPECT_EQ(book->Pages, i);
  }
  EXPECT_EQ(Query(DbPath(), "PRAGMA integrity_check"), "ok");
}

TEST_F(LibraryStoreTest, BookmarksMemosAndHighlightsAreKeptWithTheirBook) {
  TLibraryStore store;
  ASSERT_EQ(store.Open(DbPath()), TLibraryStore::TOpenResult::Created) << store.Error();
  const int64_t book = store.RecordOpened("/books/a.txt", TBookFingerprint{10, 1}, 5, 0, 100);
  const int64_t other = store.RecordOpened("/books/b.txt", TBookFingerprint{20, 2}, 5, 0, 100);

  // Memo texts of every kind come back byte for byte: several lines, characters CP949 lacks, a
  // NUL inside, quotes and SQL-looking text, bytes that are not UTF-8, a long one.
  const std::vector<std::string> memos = {
      "",
      "첫 줄\n둘째 줄\r\n\n넷째 줄",
      "emoji 😀, Devanagari नमस्ते, 𝄞, ſ, 丂",
      std::string("before\0after", 12),
      "'); DROP TABLE bookmarks; --",
      "\xff\xfe not UTF-8 \x80",
      std::string(200000, 'm') + "끝",
  };
  std::vector<int64_t> ids;
  for (size_t i = 0; i < memos.size(); ++i) {
    TLibraryBookmark mark;
    mark.BookId = book;
    mark.Ribbon = i % 2 == 0;
    mark.Place = 1000 - static_cast<TBookPlace>(i) * 100;  // added last to first
    mark.Excerpt = "발췌 " + std::to_string(i);
    mark.Memo = memos[i];
    mark.Created = mark.Modified = 200 + static_cast<int64_t>(i);
    ids.push_back(store.AddBookmark(mark));
  }
  TLibraryBookmark elsewhere;
  elsewhere.BookId = other;
  elsewhere.Excerpt = "other book";
  const int64_t otherMark = store.AddBookmark(elsewhere);

  std::vector<TLibraryBookmark> marks = store.Bookmarks(book);
  ASSERT_EQ(marks.size(), memos.size()) << "only the book's own";
  for (size_t i = 0; i < marks.size(); ++i) {
    const size_t added = memos.size() - 1 - i;  // listed by place
    EXPECT_EQ(marks[i].Id, ids[added]);
    EXPECT_EQ(marks[i].Memo, memos[added]) << "memo " << added;
    EXPECT_EQ(marks[i].Ribbon, added % 2 == 0);
    EXPECT_EQ(marks[i].Place, 1000 - static_cast<TBookPlace>(added) * 100);
    EXPECT_EQ(marks[i].Excerpt, "발췌 " + std::to_string(added));
    EXPECT_EQ(marks[i].Created, 200 + static_cast<int64_t>(added));
  }

  // Changes: memo, ribbon; an id that is gone changes nothing.
  EXPECT_TRUE(store.SetBookmarkMemo(ids[0], "고친 메모\n두 줄", 900));
  EXPECT_TRUE(store.SetBookmarkRibbon(ids[0], false, 901));
  EXPECT_FALSE(store.SetBookmarkMemo(999999, "x", 1));
  EXPECT_FALSE(store.RemoveBookmark(999999));
  const auto changed = store.FindBookmark(ids[0]);
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->Memo, "고친 메모\n두 줄");
  EXPECT_FALSE(changed->Ribbon);
  EXPECT_EQ(changed->Modified, 901);
  EXPECT_EQ(changed->Created, 200);
  EXPECT_TRUE(store.RemoveBookmark(ids[1]));
  EXPECT_FALSE(store.FindBookmark(ids[1]));

  // Highlights: listed by start, colour held to the four there are.
  TLibraryHighlight light;
  light.BookId = book;
  light.Start = 50;
  light.End = 70;
  light.Colour = 2;
  light.Text = "빛나는 구절";
  light.Memo = "밑줄\n메모";
  light.Created = light.Modified = 300;
  const int64_t late = store.AddHighlight(light);
  light.Start = 10;
  light.End = 12;
  light.Colour = 9;
  const int64_t early = store.AddHighlight(light);
  std::vector<TLibraryHighlight> lights = store.Highlights(book);
  ASSERT_EQ(lights.size(), 2u);
  EXPECT_EQ(lights[0].Id, early);
  EXPECT_EQ(lights[0].Colour, 3);
  EXPECT_EQ(lights[1].Id, late);
  EXPECT_EQ(lights[1].End, 70);
  EXPECT_EQ(lights[1].Text, "빛나는 구절");
  EXPECT_EQ(lights[1].Memo, "밑줄\n메모");
  EXPECT_TRUE(store.SetHighlightColour(late, 1, 400));
  EXPECT_TRUE(store.SetHighlightMemo(late, "", 401));
  EXPECT_EQ(store.FindHighlight(late)->Colour, 1);
  EXPECT_EQ(store.FindHighlight(late)->Memo, "");
  EXPECT_EQ(store.FindHighlight(late)->Modified, 401);
  EXPECT_TRUE(store.RemoveHighlight(early));
  EXPECT_FALSE(store.SetHighlightColour(early, 0, 1));

  // A book's own way of finding paragraphs: none until chosen, then kept, then none again.
  EXPECT_FALSE(store.Find(book)->ParagraphMode);
  store.SetParagraphMode(book, 1);
  EXPECT_EQ(store.Find(book)->ParagraphMode, 1);
  EXPECT_FALSE(store.Find(other)->ParagraphMode);

  // Another reader sees all of it.
  TLibraryStore again;
  ASSERT_EQ(again.Open(DbPath()), TLibraryStore::TOpenResult::Opened) << again.Error();
  EXPECT_EQ(again.Bookmarks(book), store.Bookmarks(book));
  EXPECT_EQ(again.Highlights(book), store.Highlights(book));
  EXPECT_EQ(again.Find(book)->ParagraphMode, 1);
  store.SetParagraphMode(book, std::nullopt);
  EXPECT_FALSE(again.Find(book)->ParagraphMode);

  // Nothing is kept for a book that is not there; removing a book takes its marks with it and
  // leaves the other book's alone.
  TLibraryBookmark orphan;
  orphan.BookId = 424242;
  EXPECT_THROW(store.AddBookmark(orphan), ELibraryError);
  TLibraryHighlight orphanLight;
  orphanLight.BookId = 424242;
  EXPECT_THROW(store.AddHighlight(orphanLight), ELibraryError);
  store.Remove(book);
  EXPECT_TRUE(store.Bookmarks(book).empty());
  EXPECT_TRUE(store.Highlights(book).empty());
  EXPECT_EQ(Query(DbPath(), "SELECT count(*) FROM bookmarks"), "1");
  EXPECT_TRUE(store.FindBookmark(otherMark));
}

TEST_F(LibraryStoreTest, AMarkWriterKilledAtAnyMomentLosesOnlyTheChangeBeingMade) {
  // The child adds a bookmark, writes its memo and adds a highlight for each i; each of the three
  // is a transaction of its own, reported once it returns. The last change may be cut short, no
  // earlier one.
  {
    TLibraryStore store;
    ASSERT_EQ(store.Open(DbPath()), TLibraryStore::TOpenResult::Created) << store.Error();
    store.RecordOpened("/books/kept.txt", TBookFingerprint{1, 1}, 1, 0, 1);
  }
  std::unique_ptr<TLibraryStore> writer;
  int64_t bookId = 0;
  const int committed = KillWriterAfter(60, [&](int Step) {
    if (!writer) {
      writer = std::make_unique<TLibraryStore>();
      if (writer->Open(DbPath()) != TLibraryStore::TOpenResult::Opened) ::_exit(2);
      bookId = writer->FindByPath("/books/kept.txt")->Id;
    }
    const int i = Step / 3;
    switch (Step % 3) {
      case 0: {
        TLibraryBookmark mark;
        mark.BookId = bookId;
        mark.Place = i;
        mark.Excerpt = "쪽 " + std::to_string(i);
        writer->AddBookmark(mark);
        break;
      }
      case 1:
        writer->SetBookmarkMemo(writer->Bookmarks(bookId).back().Id,
                                "메모 " + std::to_string(i) + "\n" + std::string(i * 50, 'x'), i);
        break;
      default: {
        TLibraryHighlight light;
        light.BookId = bookId;
        light.Start = i;
        light.End = i + 5;
        light.Text = "형광 " + std::to_string(i);
        writer->AddHighlight(light);
      }
    }
  });
  ASSERT_GE(committed, 59);

  TLibraryStore store;
  ASSERT_EQ(store.Open(DbPath()), TLibraryStore::TOpenResult::Opened) << store.Error();
  const int64_t book = store.FindByPath("/books/kept.txt")->Id;
  const std::vector<TLibraryBookmark> marks = store.Bookmarks(book);
  const std::vector<TLibraryHighlight> lights = store.Highlights(book);
  ASSERT_GE(marks.size(), static_cast<size_t>(committed / 3 + 1));
  ASSERT_GE(lights.size(), static_cast<size_t>((committed + 1) / 3));
  for (int step = 0; step <= committed; ++step) {
    const int i = step / 3;
    if (step % 3 == 0) {
      EXPECT_EQ(marks[i].Excerpt, "쪽 " + std::to_string(i));
    } else if (step % 3 == 1) {
      EXPECT_EQ(marks[i].Memo, "메모 " + std::to_string(i) + "\n" + std::string(i * 50, 'x'));
    } else {
      EXPECT_EQ(lights[i].Text, "형광 " + std::to_string(i));
    }
  }
  // At most the one change after the last report is there besides them.
  size_t added = 0;
  for (int step = 0; step <= committed; ++step) added += step % 3 != 1;
  EXPECT_LE(marks.size() + lights.size(), added + 1);
  EXPECT_EQ(Query(DbPath(), "PRAGMA integrity_check"), "ok");
}

TEST_F(LibraryStoreTest, TwoReadersWritingTheSameLibraryAtOnceLoseNothing) {
  // Two processes (two readers open on one library) add and change marks of the same book at the
  // same moment, each through its own connection; SQLite's locking makes one wait for the other.
  {
    TLibraryStore store;
    ASSERT_EQ(store.Open(DbPath()), TLibraryStore::TOpenResult::Created) << store.Error();
    store.RecordOpened("/books/shared.txt", TBookFingerprint{1, 1}, 1, 0, 1);
  }
  constexpr int kEach = 150;
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  std::vector<pid_t> children;
  for (int who = 0; who < 2; ++who) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(gate[1]);
      char go = 0;
      if (::read(gate[0], &go, 1) != 0) ::_exit(5);  // both start when the gate closes
      try {
        TLibraryStore store;
        if (store.Open(DbPath()) != TLibraryStore::TOpenResult::Opened) ::_exit(2);
        const int64_t book = store.FindByPath("/books/shared.txt")->Id;
        for (int i = 0; i < kEach; ++i) {
          TLibraryBookmark mark;
          mark.BookId = book;
          mark.Place = who * 100000 + i;
          mark.Excerpt = std::to_string(who) + ":" + std::to_string(i);
          const int64_t id = store.AddBookmark(mark);
          if (!store.SetBookmarkMemo(id, "memo " + mark.Excerpt, i)) ::_exit(6);
          TLibraryHighlight light;
          light.BookId = book;
          light.Start = mark.Place;
          light.End = mark.Place + 1;
          light.Text = mark.Excerpt;
          store.AddHighlight(light);
          store.RecordProgress(book, i, i % 100, i);
        }
      } catch (const std::exception& error) {
        std::fprintf(stderr, "writer %d: %s\n", who, error.what());
        ::_exit(3);
      }
      ::_exit(0);
    }
    children.push_back(child);
  }
  ::close(gate[0]);
  ::close(gate[1]);
  for (const pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }

  TLibraryStore store;
  ASSERT_EQ(store.Open(DbPath()), TLibraryStore::TOpenResult::Opened) << store.Error();
  const int64_t book = store.FindByPath("/books/shared.txt")->Id;
  const std::vector<TLibraryBookmark> marks = store.Bookmarks(book);
  ASSERT_EQ(marks.size(), 2u * kEach);
  for (const TLibraryBookmark& mark : marks) EXPECT_EQ(mark.Memo, "memo " + mark.Excerpt);
  EXPECT_EQ(store.Highlights(book).size(), 2u * kEach);
  EXPECT_EQ(Query(DbPath(), "PRAGMA integrity_check"), "ok");
}

TEST_F(LibraryStoreTest, AFolderThatCannotBeWrittenLeavesNoLibraryAndTouchesNothing) {
  // Nowhere to make a library, and a library in a folder (and file) that may not be written:
  // neither is opened, neither is taken for broken, nothing is made or moved.
  const std::string empty = FDir.File("empty");
  const std::string full = FDir.File("full");
  fs::create_directories(empty);
  fs::create_directories(full);
  {
    TLibraryStore store;
    ASSERT_EQ(store.Open(full + "/library.sqlite3"), TLibraryStore::TOpenResult::Created);
    store.RecordOpened("/books/a.txt", TBookFingerprint{1, 1}, 1, 1, 1);
  }
  const std::string before = ReadAll(full + "/library.sqlite3");
  for (const std::string& dir : {FDir.Path().string(), empty, full}) ::chmod(dir.c_str(), 0555);
  const int result = AsUnprivileged([&] {
    if (::access(empty.c_str(), W_OK) == 0) return 9;  // permissions are not enforced here
    TLibraryStore store;
    if (store.Open(empty + "/library.sqlite3") != TLibraryStore::TOpenResult::Failed) return 1;
    if (store.Error().empty() || store.IsOpen()) return 2;
    const auto again = store.Open(full + "/library.sqlite3");
    if (again != TLibraryStore::TOpenResult::Failed && again != TLibraryStore::TOpenResult::Opened)
      return 3;
    if (!store.BrokenPath().empty()) return 4;
    return 0;
  });
  for (const std::string& dir : {FDir.Path().string(), empty, full}) ::chmod(dir.c_str(), 0755);
  if (result == 9) GTEST_SKIP() << "folder permissions are not enforced for this user";
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(fs::is_empty(empty));
  EXPECT_EQ(ReadAll(full + "/library.sqlite3"), before);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(full)) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"library.sqlite3"});
}

TEST(BookFingerprintTest, TheHeadAndTheSizeTellBooksApart) {
  TTempDir dir("tav_fingerprint");
  const std::string head(TBookFingerprint::HeadBytes, 'h');
  TBookFingerprint base;
  ASSERT_EQ(TBookFingerprint::OfFile(dir.Write("a", head + "tail"), base), 0);
  EXPECT_EQ(base.Size, static_cast<int64_t>(head.size() + 4));
  struct TCase {
    std::string Bytes;
    bool SameHead, SameSize;
  };
  const std::vector<TCase> cases = {
      {head + "TAIL", true, true},  // past the head: only the size can tell
      {head + "tails", true, false},
      {"H" + head.substr(1) + "tail", false, true},
      {head.substr(0, head.size() - 1) + "Xtail", false, true},
  };
  for (const TCase& c : cases) {
    TBookFingerprint print;
    ASSERT_EQ(TBookFingerprint::OfFile(dir.Write("b", c.Bytes), print), 0);
    EXPECT_EQ(print.Head == base.Head, c.SameHead) << c.Bytes.substr(c.Bytes.size() - 6);
    EXPECT_EQ(print.Size == base.Size, c.SameSize);
    EXPECT_EQ(print, TBookFingerprint::Of(std::span<const uint8_t>(
                         reinterpret_cast<const uint8_t*>(c.Bytes.data()), c.Bytes.size())));
  }
  // Only regular files: a FIFO nobody writes to is refused without waiting, a folder too.
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  TBookFingerprint print;
  EXPECT_EQ(TBookFingerprint::OfFile(fifo, print), ENODEV);
  EXPECT_EQ(TBookFingerprint::OfFile(dir.Path().string(), print), EISDIR);
  EXPECT_EQ(TBookFingerprint::OfFile(dir.File("none"), print), ENOENT);
}

}  // namespace
