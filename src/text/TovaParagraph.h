#pragma once
// One paragraph of a book: a byte string in the Korean double-byte code page, always ending in 0.
//
// Layout keeps raw pointers into Text() (page starts, the reading anchor); those stay valid until
// the document that holds the paragraph is cleared or reloaded, because nothing but the insert
// operations ever reallocates a paragraph's bytes, and the loader never calls them.
//
// The document hands out its paragraphs as views that borrow their bytes from its one text block
// (no allocation per paragraph); their Capacity is still exactly their Length. The first operation
// that changes the allocation moves the bytes into a block of the paragraph's own.

#include <cstdint>
#include <cstdlib>
#include <utility>

class TTovaParagraph {
 public:
  // Copies Count bytes of Source and appends the terminating 0; Capacity is exactly Count + 1.
  TTovaParagraph(const uint8_t* Source, int32_t Count);
  // Inline: a document makes and drops tens of thousands of paragraphs at each load.
  ~TTovaParagraph() {
    if (FOwned) std::free(FText);
  }

  TTovaParagraph(TTovaParagraph&& Other) noexcept
      : FText(std::exchange(Other.FText, nullptr)),
        FCapacity(std::exchange(Other.FCapacity, 0)),
        FLength(std::exchange(Other.FLength, 0)),
        FOwned(std::exchange(Other.FOwned, true)) {}
  TTovaParagraph& operator=(TTovaParagraph&& Other) noexcept;
  TTovaParagraph(const TTovaParagraph&) = delete;
  TTovaParagraph& operator=(const TTovaParagraph&) = delete;

  uint8_t* Text() { return FText; }
  const uint8_t* Text() const { return FText; }
  int32_t Capacity() const { return FCapacity; }  // bytes allocated
  int32_t Length() const { return FLength; }      // bytes in use, the final 0 included

  // Reallocates to exactly N bytes, keeping the contents up to N.
  void SetCapacity(int32_t N);
  // Grows the allocation to exactly N when it is smaller; no reserve is added.
  void SetLength(int32_t N);
  // Inserts B before position Pos (0 <= Pos < Length; the final 0 always stays last).
  void InsertChar(int32_t Pos, uint8_t B);
  // Inserts Count bytes of Source before position Pos (0 <= Pos < Length).
  void InsertText(int32_t Pos, const uint8_t* Source, int32_t Count);

 private:
  friend class TTovaText;
  struct TBorrow {};
  // Text[Length - 1] must be 0; the bytes stay owned by the caller.
  TTovaParagraph(uint8_t* Text, int32_t Length, TBorrow)
      : FText(Text), FCapacity(Length), FLength(Length), FOwned(false) {}

  uint8_t* FText = nullptr;  // malloc'd when FOwned, else borrowed from the document
  int32_t FCapacity = 0;     // bytes
  int32_t FLength = 0;       // bytes, terminator included
  bool FOwned = true;
};
