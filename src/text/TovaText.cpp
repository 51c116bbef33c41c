#include "TovaText.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "InputFile.h"
#include "TovaBookLoader.h"

namespace {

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
  // Give the list's memory back as well: a large book leaves a large list.
  std::vector<TTovaParagraph>().swap(FParagraphs);
  FBlock.reset();
  FEncoding = TTextEncoding::CP949;
  FUnmappable = 0;
}

TTovaParagraph& TTovaText::Paragraphs(int I) {
  if (I < 0 || I >= ParagraphCount())
    throw std::out_of_range("List index out of bounds (" + std::to_string(I) + ")");
  return FParagraphs[static_cast<size_t>(I)];
}

const TTovaParagraph& TTovaText::Paragraphs(int I) const {
  return const_cast<TTovaText*>(this)->Paragraphs(I);
}

int64_t TTovaText::LoadFromFile(const std::string& FileName) {
  static_assert(MaxFileSize == TBookLoader::MaxSize);
  TInputFile file;
  // A pipe is read as a book too, so its open waits for the writer.
  const int openError = file.Open(FileName, TInputFile::TWait::ForWriter);
  if (openError == EISDIR) ThrowFileError(FileName, "Cannot read file", EISDIR);
  if (openError) ThrowFileError(FileName, "Cannot open file", openError);
  const bool regular = file.IsRegular();
  if (regular && file.Size() > MaxFileSize)
    ThrowFileError(FileName, "File too large to open as a book", 0);

  // Read piece by piece so each piece is normalised while it is still in the cache. A regular
  // file is read up to the size it had when opened; anything else (a pipe) to its end.
  const size_t expected = regular ? static_cast<size_t>(file.Size()) : TBookLoader::ChunkSize;
  const size_t limit = regular ? expected : SIZE_MAX;
  const TBookLoader::TReader read = [&file](uint8_t* To, size_t Count) {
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
  if (!Book.Lines.IsText) return;
  // The block belongs to the document before any paragraph points into it.
  FBlock = std::move(Book.Block);
  uint8_t* const buffer = FBlock.get();

  FParagraphs.reserve(Book.Paragraphs.size());
  for (const TParagraphSpan& p : Book.Paragraphs)
    FParagraphs.push_back(TTovaParagraph(buffer + p.Start, static_cast<int32_t>(p.Length),
                                         TTovaParagraph::TBorrow{}));
}
