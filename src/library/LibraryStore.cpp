/*
 * Keeps the library in an SQLite database. Open brings the file up through an integrity check, WAL
 * mode and schema migration, and a damaged file is put aside so a new one can start in its place.
 * The other methods read and change books, bookmarks and highlights. Every query goes through
 * TStatement, which throws ELibraryError on any failure, and each change is wrapped in
 * InTransaction. Bookmarks and highlights share one set of helpers, each given a TMarkTable that
 * names the table, its columns and its order.
 */
#include "LibraryStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <type_traits>

namespace {

// The schema, one step per version: kMigrations[N] brings a database of version N to N + 1.
// Released steps are never edited; a change of the schema is a new step at the end.
constexpr const char* kMigrations[] = {
    // 1: the books.
    "CREATE TABLE books("
    "  id INTEGER PRIMARY KEY,"
    "  path BLOB NOT NULL UNIQUE,"
    "  size INTEGER NOT NULL,"
    "  head_hash INTEGER NOT NULL,"
    "  title TEXT NOT NULL,"
    "  pages INTEGER NOT NULL DEFAULT 0,"
    "  progress INTEGER NOT NULL DEFAULT 0 CHECK (progress BETWEEN 0 AND 100),"
    "  last_read INTEGER,"
    "  added INTEGER NOT NULL);"
    "CREATE INDEX books_fingerprint ON books(size, head_hash);",
    // 2: bookmarks, memos and highlights; a book's own way of finding paragraphs.
    "ALTER TABLE books ADD COLUMN paragraph_mode INTEGER "
    "  CHECK (paragraph_mode IS NULL OR paragraph_mode BETWEEN 0 AND 2);"
    "CREATE TABLE bookmarks("
    "  id INTEGER PRIMARY KEY,"
    "  book_id INTEGER NOT NULL REFERENCES books(id) ON DELETE CASCADE,"
    "  ribbon INTEGER NOT NULL CHECK (ribbon IN (0, 1)),"
    "  place INTEGER NOT NULL CHECK (place >= 0),"
    "  excerpt TEXT NOT NULL,"
    "  memo TEXT NOT NULL DEFAULT '',"
    "  created INTEGER NOT NULL,"
    "  modified INTEGER NOT NULL);"
    "CREATE INDEX bookmarks_book ON bookmarks(book_id, place);"
    "CREATE TABLE highlights("
    "  id INTEGER PRIMARY KEY,"
    "  book_id INTEGER NOT NULL REFERENCES books(id) ON DELETE CASCADE,"
    "  start_place INTEGER NOT NULL CHECK (start_place >= 0),"
    "  end_place INTEGER NOT NULL CHECK (end_place >= start_place),"
    "  colour INTEGER NOT NULL CHECK (colour BETWEEN 0 AND 3),"
    "  text TEXT NOT NULL,"
    "  memo TEXT NOT NULL DEFAULT '',"
    "  created INTEGER NOT NULL,"
    "  modified INTEGER NOT NULL);"
    "CREATE INDEX highlights_book ON highlights(book_id, start_place);",
};
// SchemaVersion must equal the number of steps, so adding a step without raising it, or the
// reverse, fails to compile.
static_assert(std::size(kMigrations) == TLibraryStore::SchemaVersion);

// Another connection holding the lock is waited on for up to this long before a statement fails as
// busy.
constexpr int kBusyTimeoutMs = 5000;

bool IsCorruption(int Code) {
  // Extended result codes are turned on in OpenChecked, so the low byte is masked off to get the
  // primary code compared here.
  const int primary = Code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

[[noreturn]] void Fail(sqlite3* Db, int Code) {
  // With a connection, its latest error message is used; without one, the generic text for Code is
  // used. The code travels with the exception so that Open can test it for corruption.
  throw ELibraryError(Db ? sqlite3_errmsg(Db) : sqlite3_errstr(Code), Code);
}

// One prepared statement, finalized when it goes.
class TStatement {
 public:
  TStatement(sqlite3* Db, const char* Sql) : FDb(Db) {
    const int rc = sqlite3_prepare_v2(Db, Sql, -1, &FStmt, nullptr);
    if (rc != SQLITE_OK) Fail(Db, rc);
  }
  ~TStatement() { sqlite3_finalize(FStmt); }
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;

  TStatement& Bind(int Index, int64_t Value) {
    Check(sqlite3_bind_int64(FStmt, Index, Value));
    return *this;
  }
  TStatement& BindText(int Index, const std::string& Value) {
    Check(sqlite3_bind_text(FStmt, Index, Value.data(), static_cast<int>(Value.size()),
                            SQLITE_TRANSIENT));
    return *this;
  }
  // Paths are the desktop's bytes, which need not be UTF-8: kept as they are.
  TStatement& BindBytes(int Index, const std::string& Value) {
    Check(sqlite3_bind_blob(FStmt, Index, Value.data(), static_cast<int>(Value.size()),
                            SQLITE_TRANSIENT));
    return *this;
  }
  // Binds the values to the parameters from the first on: numbers as integers, strings as text.
  template <class... TValues>
  TStatement& BindRow(const TValues&... Values) {
    int index = 0;
    (BindValue(++index, Values), ...);
    return *this;
  }
  // True while there is a row; false when done.
  bool Step() {
    const int rc = sqlite3_step(FStmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Fail never returns, so no value is needed after it. The extended code is passed so that
    // corruption can be recognised.
    Fail(FDb, sqlite3_extended_errcode(FDb));
  }
  int64_t Int(int Column) const { return sqlite3_column_int64(FStmt, Column); }
  bool IsNull(int Column) const { return sqlite3_column_type(FStmt, Column) == SQLITE_NULL; }
  std::string Bytes(int Column) const {
    const void* data = sqlite3_column_blob(FStmt, Column);
    const int size = sqlite3_column_bytes(FStmt, Column);
    // A NULL column or an empty blob gives a null pointer, which is read as an empty string.
    return data ? std::string(static_cast<const char*>(data), static_cast<size_t>(size))
                : std::string();
  }

 private:
  template <class TValue>
  void BindValue(int Index, const TValue& Value) {
    // Only std::string is bound as text. Every other value, bools and 32-bit integers included, is
    // cast to int64.
    if constexpr (std::is_same_v<TValue, std::string>)
      BindText(Index, Value);
    else
      Bind(Index, static_cast<int64_t>(Value));
  }
  void Check(int Code) {
    if (Code != SQLITE_OK) Fail(FDb, Code);
  }
  sqlite3* FDb;
  sqlite3_stmt* FStmt = nullptr;
};

// BookOf reads these columns by position, so their order here and its indices must stay in step.
constexpr const char* kBookColumns =
    "id, path, size, head_hash, title, pages, progress, last_read, added, paragraph_mode";

TLibraryBook BookOf(const TStatement& Row) {
  TLibraryBook book;
  book.Id = Row.Int(0);
  book.Path = Row.Bytes(1);
  book.Fingerprint.Size = Row.Int(2);
  // SQLite integers are signed, so the hash is stored through int64 and cast back. This keeps all
  // 64 bits: a hash above 2^63 is stored as a negative number and read back unchanged.
  book.Fingerprint.Head = static_cast<uint64_t>(Row.Int(3));
  book.Title = Row.Bytes(4);
  book.Pages = static_cast<int32_t>(Row.Int(5));
  book.Progress = static_cast<int32_t>(Row.Int(6));
  // A NULL last_read, as left by adding a book unread, becomes 0, the value the list treats as
  // never read.
  book.LastRead = Row.IsNull(7) ? 0 : Row.Int(7);
  book.Added = Row.Int(8);
  // A NULL paragraph_mode leaves ParagraphMode as TLibraryBook sets it by default.
  if (!Row.IsNull(9)) book.ParagraphMode = static_cast<int>(Row.Int(9));
  return book;
}

constexpr const char* kBookmarkColumns =
    "id, book_id, ribbon, place, excerpt, memo, created, modified";

TLibraryBookmark BookmarkOf(const TStatement& Row) {
  TLibraryBookmark mark;
  mark.Id = Row.Int(0);
  mark.BookId = Row.Int(1);
  mark.Ribbon = Row.Int(2) != 0;
  mark.Place = Row.Int(3);
  mark.Excerpt = Row.Bytes(4);
  mark.Memo = Row.Bytes(5);
  mark.Created = Row.Int(6);
  mark.Modified = Row.Int(7);
  return mark;
}

constexpr const char* kHighlightColumns =
    "id, book_id, start_place, end_place, colour, text, memo, created, modified";

TLibraryHighlight HighlightOf(const TStatement& Row) {
  TLibraryHighlight mark;
  mark.Id = Row.Int(0);
  mark.BookId = Row.Int(1);
  mark.Start = Row.Int(2);
  mark.End = Row.Int(3);
  mark.Colour = static_cast<int32_t>(Row.Int(4));
  mark.Text = Row.Bytes(5);
  mark.Memo = Row.Bytes(6);
  mark.Created = Row.Int(7);
  mark.Modified = Row.Int(8);
  return mark;
}

// Where a kind of mark is kept: its table, the columns its reader takes (in that order), the
// order of a book's list.
template <class TMark>
struct TMarkTable {
  const char* Name;
  const char* Columns;
  const char* Order;
  TMark (*Of)(const TStatement&);
};
// Each order ends in id, so marks at the same place keep a stable order.
const TMarkTable<TLibraryBookmark> kBookmarks{"bookmarks", kBookmarkColumns, "place, id",
                                              BookmarkOf};
const TMarkTable<TLibraryHighlight> kHighlights{"highlights", kHighlightColumns, "start_place, id",
                                                HighlightOf};

// Sets Column of the mark Id and the time it was modified; false when there is no such mark.
template <class TMark, class TValue>
bool SetMarkColumn(sqlite3* Db, const TMarkTable<TMark>& Table, const char* Column, int64_t Id,
                   const TValue& Value, int64_t Now) {
  // Table and Column come only from literals in this file; the values go through parameters.
  TStatement(Db, (std::string("UPDATE ") + Table.Name + " SET " + Column +
                  " = ?, modified = ? WHERE id = ?")
                     .c_str())
      .BindRow(Value, Now, Id)
      .Step();
  // sqlite3_changes counts the rows changed by the last statement, so 0 means no mark has that id.
  return sqlite3_changes(Db) > 0;
}

template <class TMark>
bool RemoveMark(sqlite3* Db, const TMarkTable<TMark>& Table, int64_t Id) {
  TStatement(Db, (std::string("DELETE FROM ") + Table.Name + " WHERE id = ?").c_str())
      .Bind(1, Id)
      .Step();
  return sqlite3_changes(Db) > 0;
}

template <class TMark>
std::vector<TMark> MarksOfBook(sqlite3* Db, const TMarkTable<TMark>& Table, int64_t BookId) {
  TStatement list(Db, (std::string("SELECT ") + Table.Columns + " FROM " + Table.Name +
                       " WHERE book_id = ? ORDER BY " + Table.Order)
                          .c_str());
  list.Bind(1, BookId);
  std::vector<TMark> marks;
  while (list.Step()) marks.push_back(Table.Of(list));
  return marks;
}

template <class TMark>
std::optional<TMark> FindMark(sqlite3* Db, const TMarkTable<TMark>& Table, int64_t Id) {
  TStatement find(
      Db,
      (std::string("SELECT ") + Table.Columns + " FROM " + Table.Name + " WHERE id = ?").c_str());
  find.Bind(1, Id);
  if (!find.Step()) return std::nullopt;
  return Table.Of(find);
}

bool Exists(const std::string& Path) {
  struct stat st;
  return ::stat(Path.c_str(), &st) == 0;
}

// Whether the file of an entry is gone for certain (not merely unreadable just now).
bool IsGone(const std::string& Path) {
  struct stat st;
  // A path that fails for another reason, such as permission denied, is not taken as gone. An
  // entry whose file is merely unreadable is therefore never handed to another file.
  return ::stat(Path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

}  // namespace

std::string TLibraryBook::Folder() const {
  // For example, "/a/b.txt" gives "/a", "/b.txt" gives "/" and "b.txt" gives an empty folder.
  const size_t slash = Path.find_last_of('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : Path.substr(0, slash);
}

std::string LibraryTitleOf(const std::string& Path) {
  const size_t slash = Path.find_last_of('/');
  std::string name = slash == std::string::npos ? Path : Path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  // Only the last extension is removed, and a name whose only dot comes first is kept:
  // "/x/Book.v2.txt" gives "Book.v2", and ".hidden" stays as it is.
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

TLibraryStore::~TLibraryStore() {
  Close();
}

void TLibraryStore::Close() {
  // sqlite3_close_v2 closes even while statements are still open, finishing once they are
  // finalized. Clearing FDb lets Close be called again harmlessly.
  if (FDb) sqlite3_close_v2(FDb);
  FDb = nullptr;
}

void TLibraryStore::RequireOpen() const {
  if (!FDb) throw ELibraryError("the library is not open", SQLITE_MISUSE);
}

void TLibraryStore::Exec(const char* Sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(FDb, Sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    // SQLite's own message is preferred, and it must be released with sqlite3_free. The extended
    // code is read from the connection for the exception.
    const std::string what = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    throw ELibraryError(what, sqlite3_extended_errcode(FDb));
  }
}

void TLibraryStore::Begin() {
  // IMMEDIATE takes the write lock at once, so a busy library is waited on or refused at the
  // start, not partway through the changes.
  Exec("BEGIN IMMEDIATE");
}

void TLibraryStore::Commit() {
  Exec("COMMIT");
}

void TLibraryStore::Rollback() noexcept {
  // Rolls back only when a transaction is open, and never throws, so it can run while another
  // exception is in flight.
  if (FDb && !sqlite3_get_autocommit(FDb)) sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
}

TLibraryStore::TOpenResult TLibraryStore::Open(const std::string& Path) {
  Close();
  FPath = Path;
  FError.clear();
  FBrokenPath.clear();
  struct stat st;
  // An empty file counts as new, since SQLite starts a database in it just as in a missing one.
  const bool existed = ::stat(Path.c_str(), &st) == 0 && st.st_size > 0;
  bool corrupt = false;
  try {
    // False means the schema is newer than SchemaVersion; the file is closed without being
    // changed.
    if (!OpenChecked(corrupt)) {
      Close();
      FError = "the library was made by a newer version (schema " + std::to_string(SchemaVersion) +
               " is the newest known)";
      return TOpenResult::TooNew;
    }
    return existed ? TOpenResult::Opened : TOpenResult::Created;
  } catch (const ELibraryError& error) {
    Close();
    FError = error.what();
    // Only corruption leads on to recovery. Any other failure leaves the file where it is.
    if (!corrupt) return TOpenResult::Failed;
  }
  // The file is damaged: it goes aside as it is, for whoever wants to look at it, and a new
  // library starts in its place.
  if (!MoveAside()) return TOpenResult::Failed;
  try {
    bool again = false;
    // The second open is of a fresh file, so its corruption flag is not looked at.
    OpenChecked(again);
    return TOpenResult::Recovered;
  } catch (const ELibraryError& error) {
    Close();
    FError = error.what();
    return TOpenResult::Failed;
  }
}

bool TLibraryStore::OpenChecked(bool& Corrupt) {
  Corrupt = false;
  const int rc =
      sqlite3_open_v2(FPath.c_str(), &FDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    // On failure sqlite3_open_v2 may still set the handle, which carries the message. It stays in
    // FDb until Open's catch closes it.
    const std::string what = FDb ? sqlite3_errmsg(FDb) : sqlite3_errstr(rc);
    throw ELibraryError(what, rc);
  }
  // Extended codes are needed by IsCorruption and by the code kept in each ELibraryError.
  sqlite3_extended_result_codes(FDb, 1);
  sqlite3_busy_timeout(FDb, kBusyTimeoutMs);
  // Until the check has passed, closing must not play the journal into the file (a broken file
  // goes aside as it was found) nor delete the journal.
  sqlite3_db_config(FDb, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  try {
    // The check reads every page (the WAL's too): a file that is not a database fails here.
    TStatement check(FDb, "PRAGMA integrity_check");
    std::string verdict;
    while (check.Step()) {
      // A healthy database returns the single row "ok". Otherwise each row names one problem, and
      // only the first is kept for the message.
      if (verdict.empty()) verdict = check.Bytes(0);
    }
    if (verdict != "ok") {
      Corrupt = true;
      throw ELibraryError("integrity check: " + verdict, SQLITE_CORRUPT);
    }
  } catch (const ELibraryError& error) {
    // Errors raised while preparing or stepping the check itself are also taken as corruption when
    // their code says so.
    if (IsCorruption(error.Code())) Corrupt = true;
    throw;
  }
  sqlite3_db_config(FDb, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  {
    TStatement mode(FDb, "PRAGMA journal_mode=WAL");
    if (!mode.Step() || mode.Bytes(0) != "wal")
      throw ELibraryError("the library cannot be kept in WAL mode", SQLITE_CANTOPEN);
  }
  // FULL syncs on every commit, so a committed change survives a power loss.
  Exec("PRAGMA synchronous=FULL");
  // Foreign keys are off by default in SQLite. Without this, the ON DELETE CASCADE clauses would
  // leave a removed book's marks behind.
  Exec("PRAGMA foreign_keys=ON");
  return Migrate();
}

bool TLibraryStore::Migrate() {
  Begin();
  try {
    TStatement read(FDb, "PRAGMA user_version");
    // A new database reads 0, so every step runs.
    const int version = read.Step() ? static_cast<int>(read.Int(0)) : 0;
    if (version > SchemaVersion) {
      Rollback();
      return false;
    }
    // kMigrations[step] takes a database from version step to step + 1, so a version-1 database
    // runs only kMigrations[1]. All steps and the new user_version commit together, or are rolled
    // back together.
    for (int step = version; step < SchemaVersion; ++step) Exec(kMigrations[step]);
    if (version != SchemaVersion)
      Exec(("PRAGMA user_version=" + std::to_string(SchemaVersion)).c_str());
    Commit();
    return true;
  } catch (...) {
    Rollback();
    throw;
  }
}

bool TLibraryStore::MoveAside() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[32];
  std::strftime(date, sizeof date, "%Y%m%d-%H%M%S", &local);
  std::string aside = FPath + ".broken-" + date;
  // If a name is already taken, -2, -3 and so on are added until a free one is found.
  for (int n = 2; Exists(aside); ++n) aside = FPath + ".broken-" + date + "-" + std::to_string(n);
  if (std::rename(FPath.c_str(), aside.c_str()) != 0) {
    FError = "cannot move the broken library aside: " + std::string(std::strerror(errno));
    return false;
  }
  // A journal left beside the new library would be played into it: the journals go with the
  // file they belong to, under the names SQLite looks for beside it.
  for (const char* journal : {"-wal", "-shm", "-journal"}) {
    const std::string from = FPath + journal;
    if (Exists(from)) std::rename(from.c_str(), (aside + journal).c_str());
  }
  FBrokenPath = aside;
  return true;
}

std::optional<int64_t> TLibraryStore::FindMoved(const TBookFingerprint& Fingerprint) const {
  TStatement find(FDb,
                  "SELECT id, path FROM books WHERE size = ? AND head_hash = ? "
                  "ORDER BY last_read IS NULL, last_read DESC, id DESC");
  find.Bind(1, Fingerprint.Size).Bind(2, static_cast<int64_t>(Fingerprint.Head));
  while (find.Step()) {
    if (IsGone(find.Bytes(1))) return find.Int(0);
  }
  return std::nullopt;
}

int64_t TLibraryStore::RecordOpened(const std::string& Path, const TBookFingerprint& Fingerprint,
                                    int32_t Pages, int32_t Progress, int64_t Now) {
  // Progress is kept as a whole percentage to match the column's CHECK, and negative Pages become
  // 0.
  Progress = std::clamp(Progress, 0, 100);
  Pages = std::max(Pages, 0);
  return InTransaction([&]() -> int64_t {
    std::optional<int64_t> id;
    // An entry at this path comes first. Only when there is none is a moved entry looked for, and
    // that entry then takes the new path.
    if (auto known = FindByPath(Path)) id = known->Id;
    if (!id) id = FindMoved(Fingerprint);
    if (id) {
      // A known or moved entry gets the file's current fingerprint, title and reading state, while
      // added keeps its first value.
      TStatement update(FDb,
                        "UPDATE books SET path = ?, size = ?, head_hash = ?, title = ?, pages = ?, "
                        "progress = ?, last_read = ? WHERE id = ?");
      update.BindBytes(1, Path)
          .Bind(2, Fingerprint.Size)
          .Bind(3, static_cast<int64_t>(Fingerprint.Head))
          .BindBytes(4, LibraryTitleOf(Path))
          .Bind(5, Pages)
          .Bind(6, Progress)
          .Bind(7, Now)
          .Bind(8, *id)
          .Step();
      return *id;
    }
    // A new entry counts as read now, so added and last_read both get Now.
    TStatement insert(FDb,
                      "INSERT INTO books (path, size, head_hash, title, pages, progress, "
                      "last_read, added) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    insert.BindBytes(1, Path)
        .Bind(2, Fingerprint.Size)
        .Bind(3, static_cast<int64_t>(Fingerprint.Head))
        .BindBytes(4, LibraryTitleOf(Path))
        .Bind(5, Pages)
        .Bind(6, Progress)
        .Bind(7, Now)
        .Bind(8, Now)
        .Step();
    // Because books.id is INTEGER PRIMARY KEY, the rowid is the new entry's id.
    return sqlite3_last_insert_rowid(FDb);
  });
}

void TLibraryStore::RecordProgress(int64_t Id, int32_t Pages, int32_t Progress, int64_t Now) {
  InTransaction([&] {
    // Only the reading state changes; path and fingerprint stay as they are.
    TStatement update(FDb, "UPDATE books SET pages = ?, progress = ?, last_read = ? WHERE id = ?");
    update.Bind(1, std::max(Pages, 0))
        .Bind(2, std::clamp(Progress, 0, 100))
        .Bind(3, Now)
        .Bind(4, Id)
        .Step();
  });
}

bool TLibraryStore::AddUnread(const std::string& Path, const TBookFingerprint& Fingerprint,
                              int64_t Now) {
  return InTransaction([&] { return AddUnreadInside(Path, Fingerprint, Now); });
}

int TLibraryStore::AddUnread(const std::vector<TFoundBook>& Books, int64_t Now) {
  return InTransaction([&] {
    int added = 0;
    // Each book counts 1 when it was inserted or a moved entry took its path, and 0 when its path
    // was already known. All of Books go through one InTransaction call.
    for (const TFoundBook& book : Books) added += AddUnreadInside(book.Path, book.Fingerprint, Now);
    return added;
  });
}

bool TLibraryStore::AddUnreadInside(const std::string& Path, const TBookFingerprint& Fingerprint,
                                    int64_t Now) {
  // A known path changes nothing, not even the stored fingerprint.
  if (FindByPath(Path)) return false;
  if (const auto moved = FindMoved(Fingerprint)) {
    // A moved entry takes the new path and title but keeps last_read, progress and pages; its size
    // and hash already match.
    TStatement update(FDb, "UPDATE books SET path = ?, title = ? WHERE id = ?");
    update.BindBytes(1, Path).BindBytes(2, LibraryTitleOf(Path)).Bind(3, *moved).Step();
    return true;
  }
  // pages and progress take their defaults of 0 and last_read stays NULL, so the book is listed as
  // unread.
  TStatement insert(FDb,
                    "INSERT INTO books (path, size, head_hash, title, added) "
                    "VALUES (?, ?, ?, ?, ?)");
  insert.BindBytes(1, Path)
      .Bind(2, Fingerprint.Size)
      .Bind(3, static_cast<int64_t>(Fingerprint.Head))
      .BindBytes(4, LibraryTitleOf(Path))
      .Bind(5, Now)
      .Step();
  return true;
}

bool TLibraryStore::Relocate(int64_t Id, const std::string& NewPath,
                             const TBookFingerprint& Fingerprint) {
  return InTransaction([&] {
    // If NewPath already belongs to this same entry, the call succeeds without changing anything.
    // If it belongs to another entry, the result is false and nothing changes.
    if (const auto other = FindByPath(NewPath)) return other->Id == Id;
    TStatement update(FDb,
                      "UPDATE books SET path = ?, size = ?, head_hash = ?, title = ? WHERE id = ?");
    update.BindBytes(1, NewPath)
        .Bind(2, Fingerprint.Size)
        .Bind(3, static_cast<int64_t>(Fingerprint.Head))
        .BindBytes(4, LibraryTitleOf(NewPath))
        .Bind(5, Id)
        .Step();
    return sqlite3_changes(FDb) > 0;
  });
}

void TLibraryStore::Remove(int64_t Id) {
  // With foreign keys on, the entry's bookmarks and highlights are removed with it.
  InTransaction([&] { TStatement(FDb, "DELETE FROM books WHERE id = ?").Bind(1, Id).Step(); });
}

std::vector<TLibraryBook> TLibraryStore::Books() const {
  RequireOpen();
  TStatement list(FDb, (std::string("SELECT ") + kBookColumns +
                        " FROM books ORDER BY last_read IS NULL, last_read DESC, added DESC, "
                        "id DESC")
                           .c_str());
  std::vector<TLibraryBook> books;
  while (list.Step()) books.push_back(BookOf(list));
  return books;
}

std::optional<TLibraryBook> TLibraryStore::Find(int64_t Id) const {
  RequireOpen();
  TStatement find(FDb,
                  (std::string("SELECT ") + kBookColumns + " FROM books WHERE id = ?").c_str());
  find.Bind(1, Id);
  if (!find.Step()) return std::nullopt;
  return BookOf(find);
}

std::optional<TLibraryBook> TLibraryStore::FindByPath(const std::string& Path) const {
  RequireOpen();
  TStatement find(FDb,
                  (std::string("SELECT ") + kBookColumns + " FROM books WHERE path = ?").c_str());
  find.BindBytes(1, Path);
  if (!find.Step()) return std::nullopt;
  return BookOf(find);
}

void TLibraryStore::SetParagraphMode(int64_t Id, std::optional<int> Mode) {
  InTransaction([&] {
    TStatement update(FDb, "UPDATE books SET paragraph_mode = ? WHERE id = ?");
    // With no Mode, parameter 1 is left unbound, which SQLite reads as NULL, so the book's own
    // mode is cleared.
    if (Mode) update.Bind(1, *Mode);
    update.Bind(2, Id).Step();
  });
}

int64_t TLibraryStore::AddBookmark(const TLibraryBookmark& Mark) {
  return InTransaction([&]() -> int64_t {
    TStatement(FDb,
               "INSERT INTO bookmarks (book_id, ribbon, place, excerpt, memo, created, "
               "modified) VALUES (?, ?, ?, ?, ?, ?, ?)")
        .BindRow(Mark.BookId, Mark.Ribbon ? 1 : 0, std::max<TBookPlace>(Mark.Place, 0),
                 Mark.Excerpt, Mark.Memo, Mark.Created, Mark.Modified)
        .Step();
    return sqlite3_last_insert_rowid(FDb);
  });
}

bool TLibraryStore::SetBookmarkMemo(int64_t Id, const std::string& Memo, int64_t Now) {
  return InTransaction([&] { return SetMarkColumn(FDb, kBookmarks, "memo", Id, Memo, Now); });
}

bool TLibraryStore::SetBookmarkRibbon(int64_t Id, bool Ribbon, int64_t Now) {
  return InTransaction(
      [&] { return SetMarkColumn(FDb, kBookmarks, "ribbon", Id, Ribbon ? 1 : 0, Now); });
}

bool TLibraryStore::RemoveBookmark(int64_t Id) {
  return InTransaction([&] { return RemoveMark(FDb, kBookmarks, Id); });
}

std::vector<TLibraryBookmark> TLibraryStore::Bookmarks(int64_t BookId) const {
  RequireOpen();
  return MarksOfBook(FDb, kBookmarks, BookId);
}

std::optional<TLibraryBookmark> TLibraryStore::FindBookmark(int64_t Id) const {
  RequireOpen();
  return FindMark(FDb, kBookmarks, Id);
}

int64_t TLibraryStore::AddHighlight(const TLibraryHighlight& Mark) {
  return InTransaction([&]() -> int64_t {
    // Start, End and Colour are brought within the CHECKs: a Start of -5 and an End of -2 both
    // become 0, and a Colour of 7 becomes 3.
    const TBookPlace start = std::max<TBookPlace>(Mark.Start, 0);
    TStatement(FDb,
               "INSERT INTO highlights (book_id, start_place, end_place, colour, text, memo, "
               "created, modified) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
        .BindRow(Mark.BookId, start, std::max(Mark.End, start), std::clamp(Mark.Colour, 0, 3),
                 Mark.Text, Mark.Memo, Mark.Created, Mark.Modified)
        .Step();
    return sqlite3_last_insert_rowid(FDb);
  });
}

bool TLibraryStore::SetHighlightColour(int64_t Id, int32_t Colour, int64_t Now) {
  // The colour is clamped as in AddHighlight, so an update also stays within the column's CHECK.
  return InTransaction(
      [&] { return SetMarkColumn(FDb, kHighlights, "colour", Id, std::clamp(Colour, 0, 3), Now); });
}

bool TLibraryStore::SetHighlightMemo(int64_t Id, const std::string& Memo, int64_t Now) {
  return InTransaction([&] { return SetMarkColumn(FDb, kHighlights, "memo", Id, Memo, Now); });
}

bool TLibraryStore::RemoveHighlight(int64_t Id) {
  return InTransaction([&] { return RemoveMark(FDb, kHighlights, Id); });
}

std::vector<TLibraryHighlight> TLibraryStore::Highlights(int64_t BookId) const {
  RequireOpen();
  return MarksOfBook(FDb, kHighlights, BookId);
}

std::optional<TLibraryHighlight> TLibraryStore::FindHighlight(int64_t Id) const {
  RequireOpen();
  return FindMark(FDb, kHighlights, Id);
}
