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
// or a full disk leaves either the old file or the new one, never half of each. The new file and
// its folder are synced before the rename counts as done. Several readers may share the file: a
// store holds an exclusive lock on it while it reads, merges and writes, so no reader's record is
// lost to another's write. A history that is a symbolic link is written through to its target;
// one the user made read-only stays read-only and is not written.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The history could not be read or written. Path is the file meant (a symbolic link's target),
// Err the system's error number (0 when the kind says it all).
class EHistoryError : public std::runtime_error {
 public:
  enum class TKind {
    ReadOnly,  // the file is not writable for us, and we leave it so
    NotAFile,  // a folder, a pipe or a device has the history's name
    Failed,    // the system refused a read or a write: see Err
  };
  EHistoryError(TKind Kind, std::string Path, int Err, const std::string& What)
      : std::runtime_error(What), FKind(Kind), FPath(std::move(Path)), FErr(Err) {}
  TKind Kind() const { return FKind; }
  const std::string& Path() const { return FPath; }
  int Err() const { return FErr; }

 private:
  TKind FKind;
  std::string FPath;
  int FErr;
};

struct THistoryPosition {
  int32_t ParagraphIndex = 0;
  int64_t Offset = 0;  // bytes from the start of the paragraph's text
};

class TReadingHistory {
 public:
  // Reads the lines of Path. Returns false (and no lines) when the file cannot be opened or read,
  // or is not a regular file (a pipe is never waited on); no more than the size the file had when
  // opened is read.
  static bool ReadLines(const std::string& Path, std::vector<std::string>& Lines);
  // Writes Lines, each followed by CR LF, to a new file beside Path and renames it over Path. The
  // new file takes the old one's permissions. Throws EHistoryError naming the file when that
  // fails; Path is then left as it was.
  static void WriteLines(const std::string& Path, const std::vector<std::string>& Lines);
  // The file a write to Path lands in: Path with every symbolic link along its last part followed.
  static std::string ResolveTarget(const std::string& Path);
  // Removes what a write cut short left beside the history (Path.XXXXXX files of this user), under
  // the history's lock so that no write in progress loses its file. Returns how many went.
  static int RemoveStaleTemporaries(const std::string& Path);
  // Index of the first complete record matching the book, or -1.
  static int FindRecord(const std::vector<std::string>& Lines, const std::string& FileName,
                        int64_t FileSize);
  // A strict decimal: optional '-', then 1 to 18 digits, nothing else.
  static std::optional<int64_t> ParseDecimal(const std::string& Text);

  // The stored position of the book, if a record matches and its numbers are decimal. Whether the
  // position lies inside the book is the caller's test. An unreadable file counts as empty.
  static std::optional<THistoryPosition> Lookup(const std::string& Path,
                                                const std::string& FileName, int64_t FileSize);
  // Stores the position of the book: updates its record or appends one, holding the history's
  // lock from the read to the rename. A path holding CR or LF cannot be kept in a line of its own,
  // so such a book is not stored (returns false). Throws EHistoryError when the file cannot be
  // read or written, is read-only, or is not a regular file.
  static bool Store(const std::string& Path, const std::string& FileName, int64_t FileSize,
                    const THistoryPosition& Position);
};
