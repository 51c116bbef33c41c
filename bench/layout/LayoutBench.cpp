// Pagination of the book shapes that cost the layout the most, each beside memcpy of the same
// bytes in the same run:
//
//   tav_layout_bench --benchmark_counters_tabular=true
//
// Each benchmark lays its book out on two facing pages of a 1920 x 1080 page area with a width
// table (no font needed: the cost is in the fitter's steps, not in the font). Its counter
// x_memcpy is memcpy's time for the book's bytes divided by one layout's time; the floor is 0.01.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "MemcpyFloor.h"
#include "PageLayout.h"
#include "TableWidths.h"
#include "TovaText.h"

namespace {

void LayOut(benchmark::State& State, const std::string& Book) {
  TTovaText Text;
  Text.LoadFromMemory(Book.data(), Book.size());
  TTableWidths Font(25);
  TPageLayout Layout;
  Layout.PlacePages(1920, 1000, 2);
  double Best = 1e9;
  for (auto _ : State) {
    const auto T0 = std::chrono::steady_clock::now();
    Layout.Paginate(Text, Font);
    benchmark::DoNotOptimize(Layout.PageCount());
    Best = std::min(Best,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - T0).count());
  }
  State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(Book.size()));
  State.counters["pages"] = Layout.PageCount();
  State.counters["x_memcpy"] = MemcpySeconds(Book.size()) / Best;
}

constexpr size_t RunBytes = 1600000;

void RunWithNoSpace(benchmark::State& State) {
  LayOut(State, std::string(RunBytes, 'a'));
}
BENCHMARK(RunWithNoSpace)->Unit(benchmark::kMillisecond);

void RunOfOneTwoByteCharacter(benchmark::State& State) {
  std::string Book;
  for (size_t I = 0; I < RunBytes / 2; ++I) Book += "\xB0\xA1";  // 가
  LayOut(State, Book);
}
BENCHMARK(RunOfOneTwoByteCharacter)->Unit(benchmark::kMillisecond);

void OneByteLines(benchmark::State& State) {
  std::string Book;
  for (int I = 0; I < 1000000; ++I) Book += "a\n";
  LayOut(State, Book);
}
BENCHMARK(OneByteLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
