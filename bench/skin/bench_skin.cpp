// Repainting the skinned window: a full repaint of a 1920 x 1080 surface with the reader's 29
// skin pieces, against a plain fill of the same buffer (the floor), and the repaint after one
// button's invalidation.
#include <benchmark/benchmark.h>

#include "DemoWindow.h"
#include "platform/FakePlatform.h"

namespace {

constexpr int W = 1920, H = 1080;

struct TBenchWindow {
  TFakePlatform Platform;
  TOrbDIBCapsule Capsule;
  std::unique_ptr<TDemoWindow> Demo;
  std::unique_ptr<TOrbFormHost> Host;
  std::unique_ptr<TPlatformWindow> Window;

  TBenchWindow() {
    DrawDemoSkin(Capsule.Image());
    Demo = std::make_unique<TDemoWindow>(Capsule);
    Host = std::make_unique<TOrbFormHost>(Demo->Surface);
    Window = Platform.CreateMainWindow(*Host);
    Demo->Surface.SetWindow(Window.get());
    Platform.Window()->DesktopResize(0, 0, W, H);
    Demo->Layout(W, H, false);
    Platform.Window()->PaintPending();
  }
};

// The floor: one pass of stores over the whole buffer.
void BM_PlainFill(benchmark::State& state) {
  TOrbDIB32 buffer;
  buffer.SetSize(W, H);
  uint32_t pixel = 0xFF102030;
  for (auto _ : state) {
    buffer.FillBlock(0, 0, W, H, pixel++);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(W) * H * 4);
}
BENCHMARK(BM_PlainFill)->Unit(benchmark::kMicrosecond);

// Everything again: background and frame where no piece lies, every piece from the skin, the page
// area filled with the page colour.
void BM_FullRepaint(benchmark::State& state) {
  TBenchWindow w;
  TOrbDIBFormSkin& s = w.Demo->Surface;
  for (auto _ : state) {
    s.DiscardBuffer();
    benchmark::DoNotOptimize(s.WMPaint({0, 0, W, H}).Bits);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(W) * H * 4);
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

// One button changed: its invalidation, then the paint of its rectangle (plus the extra paint a
// button asks for when its frame changes).
void BM_RepaintOneButton(benchmark::State& state) {
  TBenchWindow w;
  TFakeWindow& win = *w.Platform.Window();
  TOrbDIBButton& b = w.Demo->dibView;
  for (auto _ : state) {
    b.SetEnabledIndex(b.EnabledIndex() ^ 1);  // a new frame: Invalidate
    while (!win.PendingRepaints().empty()) win.PaintPending();
    w.Platform.Calls.clear();
  }
}
BENCHMARK(BM_RepaintOneButton)->Unit(benchmark::kMicrosecond);

// An exposed window with a valid buffer: nothing is drawn, the buffer only goes to the screen.
void BM_ExposeValidBuffer(benchmark::State& state) {
  TBenchWindow w;
  TOrbDIBFormSkin& s = w.Demo->Surface;
  for (auto _ : state) benchmark::DoNotOptimize(s.WMPaint({0, 0, W, H}).Bits);
}
BENCHMARK(BM_ExposeValidBuffer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
