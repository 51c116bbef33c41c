#pragma once
// The book as a list of paragraphs, and the loader that makes them.
//
// A book file is read whole, its line ends, tabs and control bytes are normalised in place, files
// that do not look like text are rejected (the document is then empty), and hard-wrapped text
// (lines broken at a fixed width) is joined back into paragraphs. The file's own buffer, normalised
// and joined in place, becomes the document's text block: the loader's paragraphs point into it, so
// a 10 MB book costs one allocation, not one per paragraph. Raw pointers into paragraph text stay
// valid until the next Clear or load. The loader never reads or writes outside its buffers,
// whatever the file holds, and it never touches a window or a font.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "TovaEncoding.h"
#include "TovaParagraph.h"
#include "TovaParagraphFinder.h"
#include "TovaTextBlock.h"

struct TLoadedBook;

// A book file that cannot be opened or read, or is too large. The document keeps what it held
// before.
class ETovaFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TTovaText {
 public:
  TTovaText() = default;
  ~TTovaText() { Clear(); }
  TTovaText(const TTovaText&) = delete;
  TTovaText& operator=(const TTovaText&) = delete;

  // Frees every paragraph, first to last.
  void Clear();

  // Throws std::out_of_range for an index outside 0 .. ParagraphCount() - 1.
  TTovaParagraph& Paragraphs(int I);
  const TTovaParagraph& Paragraphs(int I) const;
  int ParagraphCount() const { return static_cast<int>(FParagraphs.size()); }

  // Replaces the paragraphs by those of the file and returns the file's size on disk in bytes,
  // also when the file is not text and the document is left empty. UTF-8 and UTF-16 books are
  // turned into CP949 first. Throws ETovaFileError (and leaves the document as it was) when the
  // file cannot be opened or read, or is too large.
  int64_t LoadFromFile(const std::string& FileName);
  // The same load from bytes already in memory; returns Size.
  int64_t LoadFromMemory(const void* Data, size_t Size);

  // Of the last load: the encoding the book was found in, and how many of its characters CP949
  // could not hold (each became '?').
  TTextEncoding Encoding() const { return FEncoding; }
  int64_t UnmappableCount() const { return FUnmappable; }

  // How later loads find paragraphs (the blank-line joining unless set).
  void SetParagraphMode(TParagraphMode Mode) { FParagraphMode = Mode; }
  TParagraphMode ParagraphMode() const { return FParagraphMode; }

  // Largest book accepted, in bytes: a paragraph's length is a 32-bit count.
  static constexpr size_t MaxFileSize = 0x7FFFFFF0;

 private:
  void TakeBook(TLoadedBook& Book);

  TTovaTextBlock FBlock;  // the loader's paragraphs point into this; freed by Clear
  std::vector<TTovaParagraph> FParagraphs;  // declared after FBlock, so destroyed before it
  TTextEncoding FEncoding = TTextEncoding::CP949;
  int64_t FUnmappable = 0;
  TParagraphMode FParagraphMode = TParagraphMode::BlankLines;
};
