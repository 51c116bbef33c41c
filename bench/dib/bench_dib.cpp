// StretchBlock and CopyBlock on a 1920 x 1080 image beside a memcpy of the same bytes: the floor
// any pixel copy stands on. Bytes processed = bytes written to the destination.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "OrbDIB32.h"

namespace {

constexpr int W = 1920, H = 1080;
constexpr int64_t FrameBytes = int64_t{W} * H * 4;

void Noise(TOrbDIB32& D, int Width, int Height) {
  D.SetSize(Width, Height);
  std::mt19937 rng(3);
  for (int i = 0; i < Width * Height; ++i) D.Bits()[i] = rng();
}

void Memcpy(benchmark::State& State) {
  std::vector<uint32_t> a(static_cast<size_t>(W) * H, 1), b(static_cast<size_t>(W) * H);
  for (auto _ : State) {
    std::memcpy(b.data(), a.data(), static_cast<size_t>(FrameBytes));
    benchmark::ClobberMemory();
  }
  State.SetBytesProcessed(State.iterations() * FrameBytes);
}
BENCHMARK(Memcpy)->Unit(benchmark::kMicrosecond);

void CopyBlock(benchmark::State& State) {
  TOrbDIB32 src, dst;
  Noise(src, W, H);
  dst.SetSize(W, H);
  for (auto _ : State) {
    dst.CopyBlock(Rect(0, 0, W, H), &src, 0, 0);
    benchmark::ClobberMemory();
  }
  State.SetBytesProcessed(State.iterations() * FrameBytes);
}
BENCHMARK(CopyBlock)->Unit(benchmark::kMicrosecond);

// The frame pieces' cases: a one-pixel column spread over each row, and one row repeated.
void StretchBlockOneColumn(benchmark::State& State) {
  TOrbDIB32 src, dst;
  Noise(src, 8, H);
  dst.SetSize(W, H);
  for (auto _ : State) {
    dst.StretchBlock(Rect(0, 0, W, H), &src, Rect(3, 0, 1, H));
    benchmark::ClobberMemory();
  }
  State.SetBytesProcessed(State.iterations() * FrameBytes);
}
BENCHMARK(StretchBlockOneColumn)->Unit(benchmark::kMicrosecond);

void StretchBlockOneRow(benchmark::State& State) {
  TOrbDIB32 src, dst;
  Noise(src, W, 8);
  dst.SetSize(W, H);
  for (auto _ : State) {
    dst.StretchBlock(Rect(0, 0, W, H), &src, Rect(0, 3, W, 1));
    benchmark::ClobberMemory();
  }
  State.SetBytesProcessed(State.iterations() * FrameBytes);
}
BENCHMARK(StretchBlockOneRow)->Unit(benchmark::kMicrosecond);

// Bilinear: a 960 x 540 picture to the whole frame (the case writes W x H pixels for a block
// of W - 1 x H - 1). Arg 0: the SSE2 rows StretchBlock uses; arg 1: the plain rows, for comparison.
void StretchBlockBilinear(benchmark::State& State) {
  TOrbDIB32 src, dst;
  Noise(src, W / 2, H / 2);
  dst.SetSize(W, H);
  for (auto _ : State) {
    dst.StretchBlock(Rect(0, 0, W - 1, H - 1), &src, Rect(0, 0, W / 2, H / 2));
    benchmark::ClobberMemory();
  }
  State.SetBytesProcessed(State.iterations() * FrameBytes);
}
BENCHMARK(StretchBlockBilinear)->Unit(benchmark::kMicrosecond);

// One frame of bilinear rows through each row routine directly, to show what the vector row buys.
template <bool Vector>
void StretchRows(benchmark::State& State) {
  TOrbDIB32 src, dst;
  Noise(src, W / 2, H / 2);
  dst.SetSize(W, H);
  const uint32_t xstep = static_cast<uint32_t>(int64_t{W / 2} * 65536 / W);
  for (auto _ : State) {
    for (int y = 0; y < H; ++y) {
      const int sy = y / 2, ny = sy + 1 < H / 2 ? sy + 1 : sy;
      auto row = Vector ? StretchRowSSE2 : StretchRowScalar;
      row(dst.ScanLine(y), src.ScanLine(sy), src.ScanLine(ny), 0, xstep, W, W / 2 - 1,
          (y & 1) ? 127 : 255);
    }
    benchmark::ClobberMemory();
  }
  State.SetBytesProcessed(State.iterations() * FrameBytes);
}
BENCHMARK_TEMPLATE(StretchRows, false)->Name("StretchRowScalar")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(StretchRows, true)->Name("StretchRowSSE2")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
