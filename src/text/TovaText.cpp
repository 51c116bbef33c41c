/*
 * Loads a book through TBookLoader, from a file or from bytes in memory, and serves its paragraphs
 * by index. A look-up starts at the mark kept for every kStride paragraphs and walks forward with
 * ParagraphAfter. Find remembers the last paragraph found, so reading forward goes on from there.
 * Edited copies in FEdited take precedence over the block. A load's errors are thrown before
 * TakeBook clears anything, so the old document remains.
 */
#include "TovaText.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "InputFile.h"
#include "TovaBookLoader.h"

namespace {

// The message reads What "FileName", followed by ": " and strerror(Err) when Err is not 0.
[[noreturn]] void ThrowFileError(const std::string& FileName, const char* What, int Err) {
  std::string msg = What;
  msg += " \"";
  msg += FileName;
  msg += "\"";
  if (Err) {
    msg += ": ";
    msg += std::strerror(Err);
  }
  throw ETovaFileError(msg);
}

}  // namespace

void TTovaText::Clear() {
  FEdited.clear();
  // Give the index's memory back as well: a large book leaves a large index.
  std::vector<uint32_t>().swap(FMarks);
  FCount = 0;
  // SIZE_MAX means nothing has been found, so Find cannot take its shortcut into the new book.
  FFoundIndex = SIZE_MAX;
  FBlock.reset();
  FEncoding = TTextEncoding::CP949;
  FUnmappable = 0;
}

void TTovaText::CheckIndex(int I) const {
  if (I < 0 || I >= ParagraphCount())
    throw std::out_of_range("List index out of bounds (" + std::to_string(I) + ")");
}

void TTovaText::Find(size_t I) const {
  if (I == FFoundIndex) return;
  // With a stride of 16, I = 37 starts at mark 2 (paragraph 32) and walks 5 steps.
  size_t at = I / TParagraphIndex::kStride * TParagraphIndex::kStride;
  size_t start = FMarks[I / TParagraphIndex::kStride];
  const uint8_t* const block = FBlock.get();
  // This applies only when the last paragraph found lies in I's stride group and before I;
  // otherwise walking from the mark is no longer.
  if (FFoundIndex < I && FFoundIndex >= at) {
    // Reading on from the last one found (the usual way: page by page, paragraph by paragraph).
    at = FFoundIndex + 1;
    start = ParagraphAfter(block, FFoundStart, FFoundLength);
  }
  // Each step passes the paragraph's bytes and its terminating 0.
  for (; at < I; ++at) start = ParagraphAfter(block, start, LineLength(block + start) + 1u);
  FFoundIndex = I;
  FFoundStart = start;
  FFoundLength = LineLength(block + start) + 1u;
}

TTovaParagraph TTovaText::Paragraphs(int I) const {
  CheckIndex(I);
  if (!FEdited.empty()) {
    const auto edited = FEdited.find(I);
    if (edited != FEdited.end()) {
      const TTovaParagraph& p = edited->second;
      return TTovaParagraph(const_cast<uint8_t*>(p.Text()), p.Length(), TTovaParagraph::TBorrow{});
    }
  }
  Find(static_cast<size_t>(I));
  return TTovaParagraph(FBlock.get() + FFoundStart, static_cast<int32_t>(FFoundLength),
                        TTovaParagraph::TBorrow{});
}

TTovaParagraph& TTovaText::EditParagraph(int I) {
  CheckIndex(I);
  const auto edited = FEdited.find(I);
  if (edited != FEdited.end()) return edited->second;
  // The map has no entry yet, so Paragraphs(I) gives the block's view, which becomes the stored
  // copy.
  return FEdited.emplace(I, Paragraphs(I)).first->second;
}

int64_t TTovaText::LoadFromFile(const std::string& FileName, const std::atomic<bool>* Stop) {
  static_assert(MaxFileSize == TBookLoader::MaxSize);
  TInputFile file;
  // A pipe is read as a book too, so its open waits for the writer.
  const int openError = file.Open(FileName, TInputFile::TWait::ForWriter);
  // A directory is reported as unreadable, not as unopenable.
  if (openError == EISDIR) ThrowFileError(FileName, "Cannot read file", EISDIR);
  if (openError) ThrowFileError(FileName, "Cannot open file", openError);
  const bool regular = file.IsRegular();
  if (regular && file.Size() > MaxFileSize)
    ThrowFileError(FileName, "File too large to open as a book", 0);

  // Read piece by piece so each piece is normalised while it is still in the cache. A regular
  // file is read up to the size it had when opened; anything else (a pipe) to its end.
  const size_t expected = regular ? static_cast<size_t>(file.Size()) : TBookLoader::ChunkSize;
  const size_t limit = regular ? expected : SIZE_MAX;
  const TBookLoader::TReader read = [&file, Stop](uint8_t* To, size_t Count) {
    // A cancel looks like a failed read, so it ends as "Cannot read file".
    if (Stop && Stop->load(std::memory_order_relaxed)) return -std::ptrdiff_t{ECANCELED};
    return file.Read(To, Count);
  };
  TBookLoader loader(expected, FParagraphMode);
  int err = 0;
  try {
    err = loader.ReadAll(read, limit);
  } catch (const std::length_error&) {
    ThrowFileError(FileName, "File too large to open as a book", 0);
  }
  if (err) ThrowFileError(FileName, "Cannot read file", err);
  TLoadedBook book = loader.Finish();
  TakeBook(book);
  return static_cast<int64_t>(loader.FileSize());
}

int64_t TTovaText::LoadFromMemory(const void* Data, size_t Size) {
  if (Size > MaxFileSize) throw std::length_error("Book too large");
  TBookLoader loader(Size, FParagraphMode);
  const auto* src = static_cast<const uint8_t*>(Data);
  for (size_t done = 0; done < Size;) {
    const size_t n = std::min(TBookLoader::ChunkSize, Size - done);
    std::memcpy(loader.Room(n), src + done, n);
    loader.Commit(n);
    done += n;
  }
  TLoadedBook book = loader.Finish();
  TakeBook(book);
  return static_cast<int64_t>(Size);
}

void TTovaText::TakeBook(TLoadedBook& Book) {
  Clear();
  FEncoding = Book.Encoding;
  FUnmappable = static_cast<int64_t>(Book.Unmappable);
  // A file that is not text, or has no paragraphs, leaves the document empty but still reports its
  // encoding.
  if (!Book.Lines.IsText || Book.Paragraphs.Count == 0) return;
  FBlock = std::move(Book.Block);
  FMarks = std::move(Book.Paragraphs.Marks);
  FCount = Book.Paragraphs.Count;
}
