// Loading a 10 MB book against the physical floor, a memcpy of the same number of bytes.
//
//   tav_text_bench --benchmark_counters_tabular=true
//
// LoadFromFile/CP949 reads a hard-wrapped CP949 book from the page cache, splits, tests, joins and
// makes the paragraphs between empty lines; LoadFromFile/CP949/auto does the same with the
// paragraph finder's guess (the reader's default). Their x_memcpy counter is the throughput as a
// fraction of a memcpy of the same bytes, both timed (best of several) in the same process right
// after the run. Goal: 0.15. LoadFromFile/UTF8 (and /auto) loads the same book written in UTF-8
// (detected and transcoded; bytes_per_second counts the UTF-8 file's bytes); its x_cp949 counter
// is its time over the CP949 load's in the same paragraph mode, timed the same way. Goal: 2.5 at
// most. LoadFromFile/UTF8/paths/N is the UTF-8 load on each vector path of
// the converter (0 none, 1 SSE2, 2 also 64-byte vectors); x_sse2 is its time over the load on
// path 1, the two timed in turn. Transcode/UTF8/paths/N times the conversion alone on each path.
// Every load runs on one thread.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "BenchBooks.h"
#include "TovaBookLoader.h"
#include "TovaEncoding.h"
#include "TovaText.h"

namespace {

constexpr int kBookMB = 10;

std::vector<char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Seconds per byte of a memcpy of n bytes between two buffers that are already mapped.
double MemcpySecondsPerByte(size_t n) {
  std::vector<char> src(n, 'a'), dst(n, 0);
  std::memcpy(dst.data(), src.data(), n);
  double best = 1e9;
  for (int i = 0; i < 20; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    std::memcpy(dst.data(), src.data(), n);
    benchmark::ClobberMemory();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    best = std::min(best, s);
  }
  return best / static_cast<double>(n);
}

double LoadSeconds(const std::string& path, int rounds,
                   TParagraphMode mode = TParagraphMode::BlankLines) {
  TTovaText text;
  text.SetParagraphMode(mode);
  double best = 1e9;
  for (int i = 0; i < rounds; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    text.LoadFromFile(path);
    best = std::min(best,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

void Memcpy(benchmark::State& state) {
  const size_t n = std::filesystem::file_size(BenchBook(kBookMB, false));
  std::vector<char> src(n, 'a'), dst(n, 0);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), n);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
}
BENCHMARK(Memcpy)->Unit(benchmark::kMillisecond);

void LoadFromFileCP949(benchmark::State& state, TParagraphMode mode) {
  const std::string path = BenchBook(kBookMB, false);
  const size_t n = std::filesystem::file_size(path);
  (void)ReadAll(path);  // into the page cache
  TTovaText text;
  text.SetParagraphMode(mode);
  int64_t paragraphs = 0;
  for (auto _ : state) {
    text.LoadFromFile(path);
    paragraphs = text.ParagraphCount();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
  // The floor, measured here as well so the ratio comes from one process and one moment.
  const double load = LoadSeconds(path, 5, mode) / static_cast<double>(n);
  state.counters["x_memcpy"] = MemcpySecondsPerByte(n) / load;
  state.counters["paragraphs"] = static_cast<double>(paragraphs);
}
BENCHMARK_CAPTURE(LoadFromFileCP949, blank, TParagraphMode::BlankLines)
    ->Name("LoadFromFile/CP949")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadFromFileCP949, auto, TParagraphMode::Auto) -> Name("LoadFromFile/CP949/auto")
    -> Unit(benchmark::kMillisecond);

// The same book in UTF-8: found valid to its last byte, transcoded, then loaded as CP949.
void LoadFromFileUTF8(benchmark::State& state, TParagraphMode mode) {
  const std::string cp949 = BenchBook(kBookMB, false);
  const std::string path = BenchBook(kBookMB, true);
  const size_t n = std::filesystem::file_size(path);
  (void)ReadAll(path);
  (void)ReadAll(cp949);
  TTovaText text;
  text.SetParagraphMode(mode);
  text.LoadFromFile(path);  // the code point table fills on first use
  int64_t paragraphs = 0;
  for (auto _ : state) {
    text.LoadFromFile(path);
    paragraphs = text.ParagraphCount();
  }
  if (text.Encoding() != TTextEncoding::UTF8) state.SkipWithError("book not taken as UTF-8");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
  state.counters["x_cp949"] = LoadSeconds(path, 5, mode) / LoadSeconds(cp949, 5, mode);
  state.counters["paragraphs"] = static_cast<double>(paragraphs);
  state.counters["unmappable"] = static_cast<double>(text.UnmappableCount());
}
BENCHMARK_CAPTURE(LoadFromFileUTF8, blank, TParagraphMode::BlankLines)
    ->Name("LoadFromFile/UTF8")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadFromFileUTF8, auto, TParagraphMode::Auto) -> Name("LoadFromFile/UTF8/auto")
    -> Unit(benchmark::kMillisecond);

// The whole UTF-8 load on each vector path of the converter.
void LoadFromFileUTF8Paths(benchmark::State& state) {
  const int paths = static_cast<int>(state.range(0));
  const std::string path = BenchBook(kBookMB, true);
  const size_t n = std::filesystem::file_size(path);
  (void)ReadAll(path);
  TTovaText text;
  text.LoadFromFile(path);
  {
    const TLimitUtf8VectorPaths limit(paths);
    for (auto _ : state) text.LoadFromFile(path);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
  double mine = 1e9, sse2 = 1e9;
  for (int i = 0; i < 5; ++i) {
    {
      const TLimitUtf8VectorPaths limit(paths);
      mine = std::min(mine, LoadSeconds(path, 2));
    }
    const TLimitUtf8VectorPaths limit(1);
    sse2 = std::min(sse2, LoadSeconds(path, 2));
  }
  state.counters["x_sse2"] = mine / sse2;
}
BENCHMARK(LoadFromFileUTF8Paths)
    ->Name("LoadFromFile/UTF8/paths")
    ->DenseRange(0, TLimitUtf8VectorPaths::All)
    ->Unit(benchmark::kMillisecond);

// The UTF-8 to CP949 conversion alone, the book already in memory, for each vector path the
// converter may take (0: none; 2: all the processor has); x_memcpy as above.
void TranscodeUTF8(benchmark::State& state) {
  const std::string path = BenchBook(kBookMB, true);
  std::vector<char> file = ReadAll(path);
  const auto* in = reinterpret_cast<const uint8_t*>(file.data());
  std::vector<uint8_t> out(file.size() + 1);
  const TLimitUtf8VectorPaths limit(static_cast<int>(state.range(0)));
  auto convert = [&] {
    TUtf8ToCp949 conv(true);
    size_t outSize = 0;
    conv.Convert(in, file.size(), out.data(), outSize, true);
    return outSize;
  };
  size_t outSize = convert();
  for (auto _ : state) {
    outSize = convert();
    benchmark::DoNotOptimize(out.data());
  }
  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    convert();
    best = std::min(best,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(file.size()));
  state.counters["x_memcpy"] =
      MemcpySecondsPerByte(file.size()) * static_cast<double>(file.size()) / best;
  state.counters["out_MB"] = static_cast<double>(outSize) / 1e6;
}
BENCHMARK(TranscodeUTF8)
    ->Name("Transcode/UTF8/paths")
    ->DenseRange(0, TLimitUtf8VectorPaths::All)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
