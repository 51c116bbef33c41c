#include "TovaParagraph.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

TTovaParagraph::TTovaParagraph(const uint8_t* Source, int32_t Count) {
  if (Count < 0) throw std::invalid_argument("TTovaParagraph: negative length");
  // Allocate the exact size first so the insert below never has to grow.
  SetCapacity(Count + 1);
  FText[0] = 0;
  FLength = 1;
  InsertText(0, Source, Count);
}

TTovaParagraph& TTovaParagraph::operator=(TTovaParagraph&& Other) noexcept {
  if (this != &Other) {
    if (FOwned) std::free(FText);
    FText = std::exchange(Other.FText, nullptr);
    FCapacity = std::exchange(Other.FCapacity, 0);
    FLength = std::exchange(Other.FLength, 0);
    FOwned = std::exchange(Other.FOwned, true);
  }
  return *this;
}

void TTovaParagraph::SetCapacity(int32_t N) {
  if (N < 0) throw std::invalid_argument("TTovaParagraph: negative capacity");
  // realloc(p, 0) may free and return null; keep one byte so Text() is never null.
  const size_t bytes = N > 0 ? static_cast<size_t>(N) : 1;
  if (FOwned) {
    void* p = std::realloc(FText, bytes);
    if (!p) throw std::bad_alloc();
    FText = static_cast<uint8_t*>(p);
  } else {
    // Leave the document's block; it is never resized.
    auto* p = static_cast<uint8_t*>(std::malloc(bytes));
    if (!p) throw std::bad_alloc();
    std::memcpy(p, FText, static_cast<size_t>(std::min(FCapacity, N)));
    FText = p;
    FOwned = true;
  }
  FCapacity = N;
  if (FLength > N) FLength = N;
}

void TTovaParagraph::SetLength(int32_t N) {
  if (N < 0) throw std::invalid_argument("TTovaParagraph: negative length");
  if (FCapacity < N) SetCapacity(N);
  FLength = N;
}

void TTovaParagraph::InsertChar(int32_t Pos, uint8_t B) {
  InsertText(Pos, &B, 1);
}

void TTovaParagraph::InsertText(int32_t Pos, const uint8_t* Source, int32_t Count) {
  if (Count < 0 || Pos < 0 || Pos > FLength - (FLength > 0 ? 1 : 0))
    throw std::out_of_range("TTovaParagraph: insert position out of range");
  if (Count == 0) return;
  if (FLength > INT32_MAX - Count) throw std::length_error("TTovaParagraph: paragraph too long");
  // Source may point into our own bytes; growing can move them, so keep a copy in that case.
  const bool aliased = Source >= FText && Source < FText + FCapacity;
  uint8_t* copy = nullptr;
  if (aliased) {
    copy = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(Count)));
    if (!copy) throw std::bad_alloc();
    std::memcpy(copy, Source, static_cast<size_t>(Count));
    Source = copy;
  }
  const int32_t oldLength = FLength;
  try {
    SetLength(oldLength + Count);
  } catch (...) {
    std::free(copy);
    throw;
  }
  std::memmove(FText + Pos + Count, FText + Pos, static_cast<size_t>(oldLength - Pos));
  std::memcpy(FText + Pos, Source, static_cast<size_t>(Count));
  std::free(copy);
}
