// Pagination of the book shapes that cost the layout the most, each beside memcpy of the same
// bytes in the same run:
//
//   tav_layout_bench --benchmark_counters_tabular=true
//
// Each benchmark lays its book out on two facing pages of a 1920 x 1080 page area with a width
// table (no font needed: the cost is in the fitter's steps, not in the font). Its counter
// x_memcpy is memcpy's time for the book's bytes divided by one layout's time; the floor is 0.01.
//
// HangulProse/even and HangulProse/uneven lay out the same 4 MB of Hangul words, spaces and full
// stops: with every syllable one advance (as a book font has them: runs of syllables are charged at
// once) and with one syllable the text never uses a pixel wider (each syllable looked up).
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

void LayOut(benchmark::State& State, const std::string& Book, TLineWidths& Font) {
  TTovaText Text;
  Text.LoadFromMemory(Book.data(), Book.size());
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

void LayOut(benchmark::State& State, const std::string& Book) {
  TTableWidths Font(25);
  LayOut(State, Book, Font);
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

// The widths of TTableWidths, but every Hangul syllable 25 pixels (Odd, when given, one more).
class TSyllableWidths final : public TLineWidths {
 public:
  explicit TSyllableWidths(uint16_t Odd) : FOdd(Odd) {}
  int PixelSize() const override { return FTable.PixelSize(); }
  const int32_t* CharWidths() const override { return FTable.CharWidths(); }
  int WideCharWidth(uint16_t Code) override {
    const int Trail = Code & 0xFF;
    if (Code >= 0xB0A1 && Code <= 0xC8FE && Trail >= 0xA1 && Trail <= 0xFE)
      return 25 + (Code == FOdd ? 1 : 0);
    return FTable.WideCharWidth(Code);
  }
  int WidthKey() const override { return FOdd; }

 private:
  uint16_t FOdd;
  TTableWidths FTable{25};
};

const std::string& Prose() {
  static const std::string Book = [] {
    std::string B;
    uint32_t Seed = 1;
    auto next = [&](uint32_t N) {
      Seed = Seed * 1103515245u + 12345u;
      return (Seed >> 8) % N;
    };
    while (B.size() < (size_t(4) << 20)) {
      for (int Word = 20 + int(next(200)); Word > 0; --Word) {
        for (int S = 1 + int(next(4)); S > 0; --S) {
          const uint32_t K = next(2350 - 1);  // never C8FE, the odd one
          B += char(0xB0 + K / 94);
          B += char(0xA1 + K % 94);
        }
        B += next(8) == 0 ? ". " : " ";
      }
      B += "\n\n";
    }
    return B;
  }();
  return Book;
}

void HangulProse(benchmark::State& State, uint16_t Odd) {
  TSyllableWidths Font(Odd);
  LayOut(State, Prose(), Font);
}
BENCHMARK_CAPTURE(HangulProse, even, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HangulProse, uneven, 0xC8FE)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
