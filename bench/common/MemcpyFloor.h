#pragma once
// The floor the whole-book benchmarks are measured against: a memcpy of the same bytes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

// Seconds memcpy takes for Size bytes between two mapped buffers, the best of a few rounds.
inline double MemcpySeconds(size_t Size) {
  std::vector<char> src(Size, 'a'), dst(Size, 0);
  double best = 1e9;
  for (int round = 0; round < 30; ++round) {
    const auto t0 = std::chrono::steady_clock::now();
    std::memcpy(dst.data(), src.data(), Size);
    benchmark::ClobberMemory();
    best = std::min(best,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}
