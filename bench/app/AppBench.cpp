// The reader's layout and painting against their physical floors, in one run:
//
//   tav_app_bench --benchmark_counters_tabular=true
//
// Paginate      lays the 10 MB book out at 19 points, two facing pages, window 1920 x 1080 (its
//               bytes/s counter is the book's bytes per second).
// Memcpy        copies the same number of bytes: the floor of anything that reads the whole book.
// PaintView     paints one two-page view of that book into the window's back buffer: the page
//               area refilled, every line refitted and drawn, the shadow of the fold.
// PaintViewHighlighted  the same view with 100 highlights on it (up to five a line, from the
//               top): against PaintView, the cost of drawing highlights (goal: at most 1.2 x).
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
#include "FontWidths.h"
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

// The timed loop of the paint benchmarks: what a repaint of the page area does, the control
// filling itself and then its paint event drawing both pages and the fold.
void RepaintSheet(benchmark::State& State, TMainForm& Form) {
  TOrbDIBPaintControl& Sheet = *Form.dibBookSheet;
  for (auto _ : State) {
    Form.Buffer().FillBlock(Sheet.Left(), Sheet.Top(), Sheet.Width(), Sheet.Height(),
                            ColorToPixel(Form.DIBForm->Color()));
    Form.dibBookSheetPaint();
    benchmark::ClobberMemory();
  }
}

void PaintView(benchmark::State& State) {
  TMainForm& Form = *Reader().Form;
  Form.GoToPage(Form.PageCount() / 2);  // a view in the middle of the book
  RepaintSheet(State, Form);
  State.counters["sheet_px"] = double(Form.dibBookSheet->Width()) * Form.dibBookSheet->Height();
}
BENCHMARK(PaintView)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// A book's highlights handed to the reader as a store would.
class TFixedHighlights final : public THighlightStore {
 public:
  explicit TFixedHighlights(std::vector<THighlight> Marks) : FMarks(std::move(Marks)) {}
  std::vector<THighlight> Load(const THighlightBook&) override { return FMarks; }
  int64_t Add(const THighlightBook&, const THighlight&) override { return 0; }
  void Change(const THighlightBook&, const THighlight&) override {}
  void Remove(const THighlightBook&, int64_t) override {}

 private:
  std::vector<THighlight> FMarks;
};

void PaintViewHighlighted(benchmark::State& State) {
  TMainForm& Form = *Reader().Form;
  Form.GoToPage(Form.PageCount() / 2);
  // Up to five highlights on each line of the view, each an eighth of the line long, in the four
  // colours, until there are 100.
  std::vector<THighlight> marks;
  TFontWidths widths(*Form.TextFont());
  const TViewLines view = Form.ViewLines();
  for (const TViewLine& L : view.Lines())
    for (double at : {0.02, 0.22, 0.42, 0.62, 0.82}) {
      if (marks.size() == 100) break;
      const int y = L.Y + Form.TextFont()->PixelSize() / 2;
      const TTextPos from = view.PositionAt(widths, L.X + int(L.Width * at), y);
      const TTextPos to = view.PositionAt(widths, L.X + int(L.Width * (at + 0.125)), y);
      if (from < to) marks.push_back({0, from, to, int(marks.size() % 4), {}});
    }
  if (marks.size() < 100) State.SkipWithError("fewer than 100 highlights fit the view");
  Form.SetHighlightStore(std::make_unique<TFixedHighlights>(marks));
  RepaintSheet(State, Form);
  State.counters["highlights"] = double(Form.Highlights().size());
  Form.SetHighlightStore(MakeMemoryHighlightStore());
}
BENCHMARK(PaintViewHighlighted)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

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
