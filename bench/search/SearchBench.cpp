// Finding every match of a two-syllable word in the 10 MB benchmark book, beside a memcpy of the
// book's text bytes timed in the same run:
//
//   tav_search_bench --benchmark_counters_tabular=true
//
// Find/<word> runs the whole search (every paragraph, every match with its paragraph and offset).
// Its counter x_memcpy is memcpy's time for the text's bytes over one search's time, both the best
// of several rounds in this process; the floor is 0.1. matches counts what it found.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "BenchBooks.h"
#include "BookSearch.h"
#include "MemcpyFloor.h"
#include "SearchQuery.h"
#include "TovaText.h"

namespace {

constexpr int kBookMB = 10;

size_t TextBytes(const TTovaText& Text) {
  size_t N = 0;
  for (int I = 0; I < Text.ParagraphCount(); ++I)
    N += static_cast<size_t>(Text.Paragraphs(I).Length());
  return N;
}

void Find(benchmark::State& State, const char* Word) {
  TTovaText Text;
  Text.LoadFromFile(BenchBook(kBookMB, false));
  TSearchQuery Query;
  std::string Message;
  if (!Query.Assign(Word, Message)) State.SkipWithError(Message.c_str());
  const size_t Bytes = TextBytes(Text);
  size_t Matches = 0;
  double Best = 1e9;
  for (auto _ : State) {
    const auto T0 = std::chrono::steady_clock::now();
    TBookSearch Search(Text, Query);
    Search.Run();
    Matches = Search.Matches().size();
    benchmark::DoNotOptimize(Search.Matches().data());
    Best = std::min(Best,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - T0).count());
  }
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Bytes));
  State.counters["x_memcpy"] = MemcpySeconds(Bytes) / Best;
  State.counters["matches"] = static_cast<double>(Matches);
}

}  // namespace

BENCHMARK_CAPTURE(Find, saram, "사람")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Find, maeum, "마음")->Unit(benchmark::kMillisecond);
// ASCII letters, matched without regard to case (the book holds none of them: the scan alone).
BENCHMARK_CAPTURE(Find, the, "The")->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
