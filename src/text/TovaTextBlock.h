#pragma once
// A malloc'd byte block with single ownership: the loader's buffers and the document's text block.

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

struct TTovaFreeDeleter {
  void operator()(uint8_t* p) const { std::free(p); }
};
using TTovaTextBlock = std::unique_ptr<uint8_t, TTovaFreeDeleter>;

// A book's block is written once from end to end as it is read: on 4 KiB pages that is a fault
// per page (2,560 for a 10 MB book), each costing more than the copy it serves. The whole 2 MiB
// stretches inside a large block are offered to the kernel for huge pages instead; the block's
// size, and so its memory, stays the same.
inline void AdviseHugePages(uint8_t* Block, size_t Bytes) {
#if defined(MADV_HUGEPAGE)
  constexpr uintptr_t Huge = uintptr_t(2) << 20;
  const uintptr_t first = (reinterpret_cast<uintptr_t>(Block) + Huge - 1) & ~(Huge - 1);
  const uintptr_t last = (reinterpret_cast<uintptr_t>(Block) + Bytes) & ~(Huge - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)Block;
  (void)Bytes;
#endif
}

inline TTovaTextBlock AllocTextBlock(size_t Bytes) {
  auto* p = static_cast<uint8_t*>(std::malloc(Bytes ? Bytes : 1));
  if (!p) throw std::bad_alloc();
  AdviseHugePages(p, Bytes);
  return TTovaTextBlock(p);
}

// Grows (or shrinks) a block, keeping its contents; the block may move.
inline void ReallocTextBlock(TTovaTextBlock& Block, size_t Bytes) {
  auto* p = static_cast<uint8_t*>(std::realloc(Block.get(), Bytes ? Bytes : 1));
  if (!p) throw std::bad_alloc();
  (void)Block.release();
  Block.reset(p);
}
