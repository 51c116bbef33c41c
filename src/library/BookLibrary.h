// The library: every book the reader has opened or been shown, kept in an SQLite database.
//
// Design note. The library keeps what the reading history (History.dat) lacks: when a book was
// added and last read, how far into it the reader was (as a share of its pages) and how many pages
// it had. The reading position itself stays in History.dat alone; nothing here is read to restore a
// page.
//
// A book is known by its canonical path and by a fingerprint (its size and a hash of its first
// 64 KiB). A book opened under a path the library does not know, whose fingerprint matches an
// entry whose file is gone, is that entry moved or renamed: the entry follows it and keeps its
// data.
//
// The database is opened in WAL mode and every change runs in one transaction, so a reader killed
// in the middle of a write leaves the last committed state. The schema carries its version
// (PRAGMA user_version) and is brought up to date step by step from version 1 when opened. Tables
// added later (bookmarks, notes, highlights, a book's own paragraph mode) refer to books.id, which
// never changes for an entry, and are removed with it (ON DELETE CASCADE).
//
// A database that fails its integrity check when opened is renamed aside
// (library.sqlite3.broken-<date>) and a new one is started; Open() says so in SetAsideNote().
// Nothing here knows a window or a toolkit; errors are thrown as ELibraryError.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

class ELibraryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Size and a hash of the first 64 KiB: enough to know a book again after a move, cheap to read.
struct TBookFingerprint {
  int64_t Size = 0;
  uint64_t Hash = 0;
  friend bool operator==(const TBookFingerprint&, const TBookFingerprint&) = default;
};

struct TLibraryBook {
  int64_t Id = 0;
  std::string Path;        // canonical, the desktop's file-name bytes
  TBookFingerprint Print;  // as last read from the file
  int64_t Added = 0;       // seconds since 1970
  int64_t LastRead = 0;    // seconds since 1970; 0: never opened (added from a folder)
  int32_t Progress = 0;    // how far in, in hundredths of a percent (0 .. 10000)
  int32_t Pages = 0;       // page count when last read; 0: not known
};

class TBookLibrary {
 public:
  static constexpr int SchemaVersion = 1;
  static constexpr int64_t FingerprintBytes = 64 * 1024;

  // Opens or creates the database at Path (its folder must exist). A database that fails its
  // integrity check is renamed aside and a new one made; one written by a newer reader (a schema
  // version above ours) is left alone and ELibraryError thrown, as for a file that cannot be
  // opened.
  explicit TBookLibrary(const std::string& Path);
  ~TBookLibrary();
  TBookLibrary(const TBookLibrary&) = delete;
  TBookLibrary& operator=(const TBookLibrary&) = delete;

  const std::string& Path() const { return FPath; }
  // Where a broken database was put aside at opening; empty when none was.
  const std::string& SetAsideTo() const { return FSetAsideTo; }

  // The fingerprint of a file; nullopt when it cannot be read.
  static std::optional<TBookFingerprint> Fingerprint(const std::string& File);
  // The canonical form of a path (symbolic links and "." / ".." resolved); the path itself when the
  // file does not exist.
  static std::string Canonical(const std::string& File);

  // The book was opened for reading at Now: finds its entry (by path, else by the fingerprint of an
  // entry whose file is gone) or makes one, and stamps it as read. Returns its id.
  int64_t BookOpened(const std::string& File, int64_t Now);
  // The reader's place in an open book: Progress in hundredths of a percent, Pages its page count.
  void SetProgress(int64_t Id, int32_t Progress, int32_t Pages);
  // Adds books found elsewhere (a folder scan) as unread; known books are left as they are.
  // Returns how many were added.
  int AddUnread(const std::vector<std::string>& Files, int64_t Now);
  // The entry now lives at File (found again by the reader); its fingerprint is read anew.
  // False when File is already another entry's path or cannot be read.
  bool Relocate(int64_t Id, const std::string& File);
  // Removes the entry (and everything kept with it), never the file.
  void Remove(int64_t Id);

  // Every entry, the most recently read first, then those never read by the time added.
  std::vector<TLibraryBook> Books() const;
  std::optional<TLibraryBook> Book(int64_t Id) const;

  // Walks Folder and everything under it for books (.txt and .cap, in any case), in path order.
  // Progress(files seen so far) runs now and then; scanning stops when Cancel becomes true.
  // Unreadable folders are skipped.
  static std::vector<std::string> ScanFolder(const std::string& Folder,
                                             const std::atomic<bool>* Cancel = nullptr,
                                             const std::function<void(int)>& Progress = {});

 private:
  void OpenDatabase();
  void CloseDatabase();
  bool PassesIntegrityCheck();
  void Migrate();
  void Exec(const char* Sql);
  // Runs Work inside one transaction: committed when it returns, rolled back when it throws.
  void Transaction(const std::function<void()>& Work);
  std::optional<int64_t> FindByPath(const std::string& Path) const;
  void Fail(const std::string& What) const;

  std::string FPath;
  std::string FSetAsideTo;
  sqlite3* FDb = nullptr;
};
