#pragma once
// The book as a list of paragraphs, and the loader that makes them.
//
// A book file is read whole, its line ends, tabs and control bytes are normalised in place, files
// that do not look like text are rejected (the document is then empty), and hard-wrapped text
// (lines broken at a fixed width) is joined back into paragraphs. The file's own buffer, normalised
// and joined in place, becomes the document's text block: the paragraphs lie in it, so a 10 MB
// book costs one allocation, not one per paragraph, and no table entry per paragraph either. Raw
// pointers into paragraph text stay valid until the next Clear or load. The loader never reads or
// writes outside its buffers, whatever the file holds, and it never touches a window or a font.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "TovaEncoding.h"
#include "TovaLineJoiner.h"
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

  // Throws std::out_of_range for an index outside 0 .. ParagraphCount() - 1. The paragraph is a
  // view of the document's bytes (or of the paragraph's own, once changed through
  // EditParagraph): its Text() stays valid until the next Clear or load.
  TTovaParagraph Paragraphs(int I) const;
  int ParagraphCount() const { return static_cast<int>(FCount); }
  // The paragraphs in order from one on, as Paragraphs(I) gives them, for whoever reads the whole
  // book (the layout): each step walks to the next paragraph in the text block instead of looking
  // it up, so a book of a million one-byte lines costs its bytes and not a million look-ups.
  class TWalk;
  // The paragraph to change in place (the first change gives it bytes of its own); later
  // Paragraphs(I) show the change.
  TTovaParagraph& EditParagraph(int I);

  // Replaces the paragraphs by those of the file and returns the file's size on disk in bytes,
  // also when the file is not text and the document is left empty. UTF-8 and UTF-16 books are
  // turned into CP949 first. Throws ETovaFileError (and leaves the document as it was) when the
  // file cannot be opened or read, or is too large. A load whose Stop turns true ends there, as a
  // read that failed.
  int64_t LoadFromFile(const std::string& FileName, const std::atomic<bool>* Stop = nullptr);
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
  void CheckIndex(int I) const;
  // Makes paragraph I the one found.
  void Find(size_t I) const;

  friend class TWalk;

  // Paragraph I starts at FMarks[I / 16] or, past it, where walking from it leads (see
  // TParagraphIndex); so a book of many tiny paragraphs costs little more than its bytes.
  TTovaTextBlock FBlock;
  std::vector<uint32_t> FMarks;
  size_t FCount = 0;
  // The last paragraph found (its length with the 0), where a look-up of one after it may start
  // walking.
  mutable size_t FFoundIndex = SIZE_MAX;
  mutable size_t FFoundStart = 0;
  mutable size_t FFoundLength = 0;
  std::map<int, TTovaParagraph> FEdited;  // paragraphs handed out by EditParagraph
  TTextEncoding FEncoding = TTextEncoding::CP949;
  int64_t FUnmappable = 0;
  TParagraphMode FParagraphMode = TParagraphMode::BlankLines;
};

class TTovaText::TWalk {
 public:
  TWalk(const TTovaText& Text, int From) : FText(Text), FNext(From) {}
  // The next paragraph's text and its length with the 0; false past the last one. Throws as
  // Paragraphs does for a first index outside the book.
  bool Next(const uint8_t*& Text, int32_t& Length) {
    if (FNext >= FText.ParagraphCount()) return false;
    if (FStart == SIZE_MAX || !FText.FEdited.empty()) {
      // The first step, and every step once a paragraph has bytes of its own: a look-up.
      const TTovaParagraph P = FText.Paragraphs(FNext);
      FStart =
          FText.FEdited.empty() ? static_cast<size_t>(P.Text() - FText.FBlock.get()) : SIZE_MAX;
      FLength = static_cast<size_t>(P.Length());
      Text = P.Text();
    } else {
      const uint8_t* const Block = FText.FBlock.get();
      FStart = ParagraphAfter(Block, FStart, FLength);
      const uint8_t* const T = Block + FStart;
      // Most lines of a hostile book are a few bytes: those are counted here, without a call.
      size_t N = 0;
      while (N < 8 && T[N] != 0) ++N;
      if (N == 8) N += LineLength(T + 8);
      FLength = N + 1;
      Text = T;
    }
    Length = static_cast<int32_t>(FLength);
    ++FNext;
    return true;
  }

 private:
  const TTovaText& FText;
  int FNext;
  size_t FStart = SIZE_MAX;  // in the block, of the paragraph given last
  size_t FLength = 0;
};
