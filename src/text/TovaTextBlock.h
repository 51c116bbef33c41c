#pragma once
// A malloc'd byte block with single ownership: the loader's buffers and the document's text block.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

struct TTovaFreeDeleter {
  void operator()(uint8_t* p) const { std::free(p); }
};
using TTovaTextBlock = std::unique_ptr<uint8_t, TTovaFreeDeleter>;

inline TTovaTextBlock AllocTextBlock(size_t Bytes) {
  auto* p = static_cast<uint8_t*>(std::malloc(Bytes ? Bytes : 1));
  if (!p) throw std::bad_alloc();
  return TTovaTextBlock(p);
}

// Grows (or shrinks) a block, keeping its contents; the block may move.
inline void ReallocTextBlock(TTovaTextBlock& Block, size_t Bytes) {
  auto* p = static_cast<uint8_t*>(std::realloc(Block.get(), Bytes ? Bytes : 1));
  if (!p) throw std::bad_alloc();
  (void)Block.release();
  Block.reset(p);
}
