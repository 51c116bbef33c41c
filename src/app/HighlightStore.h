// Where the reader keeps a book's highlights between the moments it draws them.
//
// Design note. The reader asks for a book's highlights when the book opens and tells the store
// of every change at once (each one whole). It names highlights by places in the text it has
// loaded (paragraph and byte offset); a store that keeps them apart from the text (the library's
// database keeps counts of characters) turns them into its own form and back with that text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TextHit.h"

class TTovaText;

// A highlighted stretch of the open book, [From, To), in one of the highlighter's colours.
struct THighlight {
  int64_t Id = 0;
  TTextPos From, To;
  int Colour = 0;    // 0 .. HighlightColourCount - 1
  std::string Memo;  // UTF-8; empty: none
  bool operator==(const THighlight&) const = default;
};

inline constexpr int HighlightColourCount = 4;

// The book the highlights belong to: its canonical path, its entry in the library (0: none) and
// its text as loaded.
struct THighlightBook {
  std::string Path;
  int64_t LibraryId = 0;
  const TTovaText* Text = nullptr;
};

class THighlightStore {
 public:
  virtual ~THighlightStore() = default;
  // The book's highlights, in any order.
  virtual std::vector<THighlight> Load(const THighlightBook& Book) = 0;
  // Keeps a new highlight; returns its id (never 0).
  virtual int64_t Add(const THighlightBook& Book, const THighlight& Mark) = 0;
  // A highlight's colour or memo changed.
  virtual void Change(const THighlightBook& Book, const THighlight& Mark) = 0;
  virtual void Remove(const THighlightBook& Book, int64_t Id) = 0;
};

// Highlights kept in memory for as long as the reader runs, book by book.
std::unique_ptr<THighlightStore> MakeMemoryHighlightStore();
