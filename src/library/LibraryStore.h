// The library: every book the reader has opened or was given by a folder, kept in an SQLite
// database (library.sqlite3 in the user's data folder).
//
// Design note. The reading place of a book stays in History.dat; the library keeps what the
// history lacks: the title, the size and pages, the share read, when it was last read and when it
// came into the library. A book is known by its canonical path and by its fingerprint (size and a
// hash of its head), so a book that was moved or renamed keeps its entry. Entries are rows of the
// table `books`; whatever else is kept about a book belongs in tables that refer to books(id) with
// ON DELETE CASCADE (foreign keys are on), so removing a book removes its data with it: its
// bookmarks, memos and highlights (tables bookmarks and highlights). Their places are counts of
// the book's characters (TBookPlace), which no layout or paragraph choice changes; the text they
// were set on is kept beside them, so a place that no longer fits a changed file can be told.
//
// The database runs in WAL mode with full syncs; every change is one transaction, so a process
// killed at any moment leaves every earlier change whole. The schema has a version (PRAGMA
// user_version) and a list of migrations from the first version on; a database of a newer program
// is left untouched. A database that fails its integrity check when opened is renamed aside
// (library.sqlite3.broken-<date>, with its journal files) and a new one is started.
//
// Several readers may share the file (SQLite's locking; a busy database is waited on for a few
// seconds). Nothing here knows the desktop: no Qt, no messages; failures are ELibraryError with
// SQLite's text, which callers send to standard error beside a sentence of their own.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "BookFingerprint.h"

struct sqlite3;

// A failure of the database: SQLite's text and its (extended) result code.
class ELibraryError : public std::runtime_error {
 public:
  ELibraryError(const std::string& What, int Code) : std::runtime_error(What), FCode(Code) {}
  int Code() const { return FCode; }

 private:
  int FCode;
};

struct TLibraryBook {
  int64_t Id = 0;
  std::string Path;  // canonical path, the desktop's file-name bytes
  TBookFingerprint Fingerprint;
  std::string Title;     // the file name without its extension
  int32_t Pages = 0;     // pages the last time it was read (0: never laid out)
  int32_t Progress = 0;  // percent read, 0..100
  int64_t LastRead = 0;  // seconds since 1970 (UTC); 0: never read
  int64_t Added = 0;     // seconds since 1970 (UTC)
  // How paragraphs are found in this book when chosen for it (the reader's TParagraphMode
  // values); none: the reader's own choice.
  std::optional<int> ParagraphMode;

  // The folder part of Path, without the final '/' ("/" for a book at the root).
  std::string Folder() const;
  bool operator==(const TLibraryBook&) const = default;
};

// A place in a book: the number of characters before it, blanks (spaces, tabs, line ends) not
// counted. Layout, text size, family, page mode and the way paragraphs are found never change it;
// only a change of the file itself can.
using TBookPlace = int64_t;

// A bookmark (with the ribbon on its page) or a memo on a page without one.
struct TLibraryBookmark {
  int64_t Id = 0;
  int64_t BookId = 0;
  bool Ribbon = true;    // false: a memo alone ("메모"), no ribbon drawn
  TBookPlace Place = 0;  // the first character of the page it was set on
  std::string Excerpt;   // the text from Place on, UTF-8 (about 40 characters)
  std::string Memo;      // UTF-8, any length, any characters; empty: no memo
  int64_t Created = 0;   // seconds since 1970 (UTC)
  int64_t Modified = 0;
  bool operator==(const TLibraryBookmark&) const = default;
};

// A highlighted stretch of text, from Start up to (not including) End.
struct TLibraryHighlight {
  int64_t Id = 0;
  int64_t BookId = 0;
  TBookPlace Start = 0;
  TBookPlace End = 0;
  int32_t Colour = 0;  // 0..3, one of the highlighter's colours
  std::string Text;    // the text highlighted, UTF-8
  std::string Memo;    // UTF-8; empty: none
  int64_t Created = 0;
  int64_t Modified = 0;
  bool operator==(const TLibraryHighlight&) const = default;
};

// The title the library gives a book: its file name without folder and extension.
std::string LibraryTitleOf(const std::string& Path);

class TLibraryStore {
 public:
  // The schema this program writes; migrations bring every older one up to it.
  static constexpr int SchemaVersion = 2;
  // The time now as the store keeps times: seconds since 1970 (UTC).
  static int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

  enum class TOpenResult {
    Opened,     // an existing library
    Created,    // none was there: a new one
    Recovered,  // the one there failed its check: renamed aside (BrokenPath) and a new one made
    TooNew,     // made by a newer program: left untouched, not open
    Failed,     // could not be opened or made (Error says why): not open
  };

  TLibraryStore() = default;
  ~TLibraryStore();
  TLibraryStore(const TLibraryStore&) = delete;
  TLibraryStore& operator=(const TLibraryStore&) = delete;

  // Opens (or makes) the database Path; its folder must exist. Never throws: Error holds SQLite's
  // or the system's text for TooNew and Failed, and BrokenPath where a broken database went.
  TOpenResult Open(const std::string& Path);
  void Close();
  bool IsOpen() const { return FDb != nullptr; }
  const std::string& Path() const { return FPath; }
  const std::string& Error() const { return FError; }
  const std::string& BrokenPath() const { return FBrokenPath; }

  // The book has been opened: its entry (found by path, else by fingerprint where the entry's own
  // file is gone) takes the new path, fingerprint, title, pages and share read, and LastRead =
  // Now; a book not yet known is added. Returns the entry's id. Throws ELibraryError.
  int64_t RecordOpened(const std::string& Path, const TBookFingerprint& Fingerprint, int32_t Pages,
                       int32_t Progress, int64_t Now);
  // The place in an open book moved: its pages and share read. Nothing when Id is gone.
  void RecordProgress(int64_t Id, int32_t Pages, int32_t Progress, int64_t Now);
  // A book found in a folder: added unread unless the library knows it already (by path, or by
  // fingerprint where the known entry's file is gone, which then takes the new path). True when
  // it was added or moved.
  bool AddUnread(const std::string& Path, const TBookFingerprint& Fingerprint, int64_t Now);
  // The same for many books at once, in one transaction; returns how many were added or moved.
  struct TFoundBook {
    std::string Path;
    TBookFingerprint Fingerprint;
  };
  int AddUnread(const std::vector<TFoundBook>& Books, int64_t Now);
  // The entry's book has been found at NewPath ("다른 위치에서 찾기"). False when another entry
  // already has that path (nothing changes then).
  bool Relocate(int64_t Id, const std::string& NewPath, const TBookFingerprint& Fingerprint);
  // Removes the entry and everything kept with it (never the file).
  void Remove(int64_t Id);

  // Every book, last read first; books never read after them, the last added first.
  std::vector<TLibraryBook> Books() const;
  std::optional<TLibraryBook> Find(int64_t Id) const;
  std::optional<TLibraryBook> FindByPath(const std::string& Path) const;

  // How paragraphs are found in the book, kept with it (none: the reader's choice). Nothing when
  // Id is gone.
  void SetParagraphMode(int64_t Id, std::optional<int> Mode);

  // Bookmarks and memos of a book. Add keeps what Mark holds but its Id (the new one, returned)
  // and throws ELibraryError when the book is gone. Every change is one transaction; changes of
  // an id that is gone do nothing and return false.
  int64_t AddBookmark(const TLibraryBookmark& Mark);
  bool SetBookmarkMemo(int64_t Id, const std::string& Memo, int64_t Now);
  bool SetBookmarkRibbon(int64_t Id, bool Ribbon, int64_t Now);
  bool RemoveBookmark(int64_t Id);
  // The book's bookmarks and memos in the order of their places (the oldest first at one place).
  std::vector<TLibraryBookmark> Bookmarks(int64_t BookId) const;
  std::optional<TLibraryBookmark> FindBookmark(int64_t Id) const;

  // Highlights, alike.
  int64_t AddHighlight(const TLibraryHighlight& Mark);
  bool SetHighlightColour(int64_t Id, int32_t Colour, int64_t Now);
  bool SetHighlightMemo(int64_t Id, const std::string& Memo, int64_t Now);
  bool RemoveHighlight(int64_t Id);
  std::vector<TLibraryHighlight> Highlights(int64_t BookId) const;
  std::optional<TLibraryHighlight> FindHighlight(int64_t Id) const;

  // The connection, for the tables built on the books. Null when not open.
  sqlite3* Handle() const { return FDb; }

  // Runs Work in one write transaction (BEGIN IMMEDIATE .. COMMIT; rolled back when Work throws).
  template <typename F>
  auto InTransaction(F&& Work) -> decltype(Work());

 private:
  // One attempt at opening FPath: the connection, the check, the pragmas, the migrations. False
  // when the database is too new. Throws ELibraryError; Corrupt tells whether the file itself is
  // at fault (not a database, or its check found damage).
  bool OpenChecked(bool& Corrupt);
  // Brings the schema up to SchemaVersion; false (nothing changed) when it is newer.
  bool Migrate();
  // Renames FPath and its journal files aside; false when the main file could not be moved.
  bool MoveAside();
  void Exec(const char* Sql);
  void Begin();
  void Commit();
  void Rollback() noexcept;
  // The entry whose file is gone and whose fingerprint is Fingerprint, if any.
  std::optional<int64_t> FindMoved(const TBookFingerprint& Fingerprint) const;
  // AddUnread's work inside a transaction that is already open.
  bool AddUnreadInside(const std::string& Path, const TBookFingerprint& Fingerprint, int64_t Now);
  void RequireOpen() const;

  sqlite3* FDb = nullptr;
  std::string FPath;
  std::string FError;
  std::string FBrokenPath;
};

template <typename F>
auto TLibraryStore::InTransaction(F&& Work) -> decltype(Work()) {
  RequireOpen();
  Begin();
  try {
    if constexpr (std::is_void_v<decltype(Work())>) {
      Work();
      Commit();
    } else {
      auto result = Work();
      Commit();
      return result;
    }
  } catch (...) {
    Rollback();
    throw;
  }
}
