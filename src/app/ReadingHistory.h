// The reading history: History.dat, a text file of four-line records, one record per book.
//
//   line 1  the book's path, exactly as it was opened (bytes, no conversion)
//   line 2  the book file's size in bytes, decimal
//   line 3  the paragraph index of the first page shown, decimal
//   line 4  the byte offset of that page's start in the paragraph, decimal
//
// Lines are written with CR LF; on reading CR, LF and CR LF all end a line. Records keep the order
// in which books were first stored, a record is updated in place, new ones go at the end, and lines
// after the last complete record are kept as they are. A record belongs to a book when both its
// path and its size match byte for byte, so a changed file starts a new record.
//
// The file is always rewritten whole into a new file that is then renamed over the old one: a crash
// or a full disk leaves either the old file or the new one, never half of each.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct THistoryPosition {
  int32_t ParagraphIndex = 0;
  int64_t Offset = 0;  // bytes from the start of the paragraph's text
};

class TReadingHistory {
 public:
  // Reads the lines of Path. Returns false (and no lines) when the file cannot be opened or read.
  static bool ReadLines(const std::string& Path, std::vector<std::string>& Lines);
  // Writes Lines, each followed by CR LF, to a new file beside Path and renames it over Path.
  // Throws std::runtime_error naming the file when that fails; Path is then left as it was.
  static void WriteLines(const std::string& Path, const std::vector<std::string>& Lines);
  // Index of the first complete record matching the book, or -1.
  static int FindRecord(const std::vector<std::string>& Lines, const std::string& FileName,
                        int64_t FileSize);
  // A strict decimal: optional '-', then 1 to 18 digits, nothing else.
  static std::optional<int64_t> ParseDecimal(const std::string& Text);

  // The stored position of the book, if a record matches and its numbers are decimal. Whether the
  // position lies inside the book is the caller's test. An unreadable file counts as empty.
  static std::optional<THistoryPosition> Lookup(const std::string& Path, const std::string& FileName,
                                                int64_t FileSize);
  // Stores the position of the book: updates its record or appends one. A path holding CR or LF
  // cannot be kept in a line of its own, so such a book is not stored (returns false). Throws
  // std::runtime_error when the file cannot be read or written.
  static bool Store(const std::string& Path, const std::string& FileName, int64_t FileSize,
                    const THistoryPosition& Position);
};
