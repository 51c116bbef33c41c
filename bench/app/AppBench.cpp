// The reader's layout and painting against their physical floors, in one run:
//
//   tav_app_bench --benchmark_counters_tabular=true
//
// Paginate      lays the 10 MB book out at 19 points, two facing pages, window 1920 x 1080 (its
//               bytes/s counter is the book's bytes per second).
// Memcpy        copies the same number of bytes: the floor of anything that reads the whole book.
// PaintView     paints one two-page view of that book into the window's back buffer: the page
//               area refilled, every line refitted and drawn, the shadow of the fold.
// FillPageArea  fills the page area with the page colour: the floor of any repaint of it.
//
// The reader runs on the fake platform, as in the tests, with the build's Tavinel.dat; the books
// come from tav_bookgen (made once, in the temp folder).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "AppPaths.h"
#include "MainForm.h"
#include "OrbDIB32.h"
#include "OrbDIBFormSkin.h"
#include "OrbDIBPaintControl.h"
#include "TovaFont.h"
#include "platform/FakePlatform.h"

namespace {

constexpr int BookMB = 10;

std::string Book() {
  namespace fs = std::filesystem;
  const fs::path Path =
      fs::temp_directory_path() / ("tavinel_bench_" + std::to_string(BookMB) + "mb.txt");
  std::error_code Ec;
  if (fs::exists(Path, Ec) && fs::file_size(Path, Ec) > 0) return Path.string();
  const std::string Tmp = Path.string() + ".part";
  const std::string Cmd = "'" + std::string(TAV_BIN_DIR) + "/tav_bookgen' '" + Tmp + "' " +
                          std::to_string(BookMB) + " > /dev/null";
  if (std::system(Cmd.c_str()) != 0) throw std::runtime_error("tav_bookgen failed: " + Cmd);
  fs::rename(Tmp, Path);
  return Path.string();
}

// One reader with the book open, shared by the benchmarks.
struct TReader {
  TFakePlatform Platform;
  std::unique_ptr<TMainForm> Form;
  TReader() {
    AppDir = std::string(TAV_BIN_DIR) + "/";
    TCommandLine Options;
    // As a snapshot run: nothing is written beside the reader.
    Options.SnapshotFile = "/dev/null";
    Options.Width = 1920;
    Options.Height = 1080;
    Options.Books = {Book()};
    Form = std::make_unique<TMainForm>(Platform, Options);
    if (!Form->RenderSnapshot() || Form->ViewState() != 1)
      throw std::runtime_error("the book did not open");
  }
};

TReader& Reader() {
  static TReader R;
  return R;
}

void Paginate(benchmark::State& State) {
  TMainForm& Form = *Reader().Form;
  Form.TextFont()->SetSize(19);
  for (auto _ : State) {
    Form.Paginate();
    benchmark::DoNotOptimize(Form.PageCount());
  }
  State.SetBytesProcessed(State.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(Book())));
  State.counters["pages"] = Form.PageCount();
}
BENCHMARK(Paginate)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void Memcpy(benchmark::State& State) {
  const size_t N = std::filesystem::file_size(Book());
  std::vector<char> Src(N, 'a'), Dst(N, 0);
  for (auto _ : State) {
    std::memcpy(Dst.data(), Src.data(), N);
    benchmark::ClobberMemory();
  }
  State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(N));
}
BENCHMARK(Memcpy)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void PaintView(benchmark::State& State) {
  TMainForm& Form = *Reader().Form;
  Form.GoToPage(Form.PageCount() / 2);  // a view in the middle of the book
  TOrbDIBPaintControl& Sheet = *Form.dibBookSheet;
  for (auto _ : State) {
    // What a repaint of the page area does: the control fills itself, then its paint event
    // draws both pages and the fold.
    Form.Buffer().FillBlock(Sheet.Left(), Sheet.Top(), Sheet.Width(), Sheet.Height(),
                            ColorToPixel(Form.DIBForm->Color()));
    Form.dibBookSheetPaint();
    benchmark::ClobberMemory();
  }
  State.counters["sheet_px"] = double(Sheet.Width()) * Sheet.Height();
}
BENCHMARK(PaintView)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void FillPageArea(benchmark::State& State) {
  TMainForm& Form = *Reader().Form;
  TOrbDIBPaintControl& Sheet = *Form.dibBookSheet;
  const uint32_t Pixel = ColorToPixel(Form.DIBForm->Color());
  for (auto _ : State) {
    Form.Buffer().FillBlock(Sheet.Left(), Sheet.Top(), Sheet.Width(), Sheet.Height(), Pixel);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(FillPageArea)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
