// The library panel's list: the store's books as rows of text, filtered and in the store's order
// (last read first, then the unread ones, last added first). Plain C++: the panel shows the rows,
// this decides what they say.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "LibraryStore.h"

// The columns, in order.
enum class TLibraryColumn { Title, Folder, Progress, Pages, LastRead, Size };

struct TLibraryRow {
  int64_t Id = 0;
  std::string Path;
  std::vector<std::string> Cells;  // UTF-8, one per column
  bool Missing = false;            // the file is gone
};

class TLibraryList {
 public:
  static const std::vector<std::string>& ColumnTitles();
  // What the folder cell says of a book whose file is gone.
  static inline const std::string MissingText = "파일을 찾을 수 없음";

  // Whether a path names a file; the default looks at the file system.
  using TExists = std::function<bool(const std::string&)>;
  explicit TLibraryList(TExists Exists = {});

  // Takes the books (in the store's order) and works out which files are missing.
  void SetBooks(std::vector<TLibraryBook> Books);
  // The filter: every word of it (split at spaces) must be in the title or the folder; ASCII
  // letters match either case.
  void SetFilter(const std::string& Filter);
  const std::string& Filter() const { return FFilter; }

  const std::vector<TLibraryRow>& Rows() const { return FRows; }
  // The row of the book Id among the rows shown, or -1.
  int RowOf(int64_t Id) const;
  size_t BookCount() const { return FBooks.size(); }

  // The cells' formats.
  static std::string SizeText(int64_t Bytes);    // "512 B", "3.4 KB", "12 MB"
  static std::string TimeText(int64_t Seconds);  // "2026-12-15 10:00", local time; "" for 0
  static std::string ProgressText(const TLibraryBook& Book);  // "40%"; "읽지 않음" before a read

 private:
  void Rebuild();

  TExists FExists;
  std::vector<TLibraryBook> FBooks;
  std::vector<bool> FMissing;
  std::string FFilter;
  std::vector<TLibraryRow> FRows;
};
