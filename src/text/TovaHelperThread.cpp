#include "TovaHelperThread.h"

#include <chrono>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Longer than the usual wait between two jobs of a load; not so long that a thread spins away a
// core another program needs.
constexpr auto kSpinTime = std::chrono::microseconds(200);

inline void Relax() {
#if defined(__SSE2__)
  _mm_pause();
#else
  std::this_thread::yield();
#endif
}

// Waits until State leaves the values Keep accepts, spinning first; returns the new value.
template <class TKeep>
int WaitWhile(std::atomic<int>& State, TKeep&& Keep) {
  int s = State.load(std::memory_order_acquire);
  if (!Keep(s)) return s;
  const auto until = std::chrono::steady_clock::now() + kSpinTime;
  bool spin = true;
  for (unsigned n = 1; Keep(s); s = State.load(std::memory_order_acquire), ++n) {
    if (spin) {
      Relax();
      if (n % 64 == 0) {
        // Another program may want this core more than a spinning thread does.
        std::this_thread::yield();
        spin = std::chrono::steady_clock::now() < until;
      }
    } else {
      State.wait(s, std::memory_order_acquire);
    }
  }
  return s;
}

}  // namespace

TTovaHelperThread::TTovaHelperThread() : FThread([this] { Loop(); }) {}

TTovaHelperThread::~TTovaHelperThread() {
  // A job not started is dropped; one running uses its caller's data: let it end first.
  int posted = Posted;
  FState.compare_exchange_strong(posted, Idle, std::memory_order_acq_rel);
  WaitWhile(FState, [](int s) { return s == Running; });
  FState.store(Quit, std::memory_order_release);
  FState.notify_one();
  FThread.join();
}

void TTovaHelperThread::Run(std::function<void()> Job) {
  FJob = std::move(Job);
  FError = nullptr;
  FState.store(Posted, std::memory_order_release);
  FState.notify_one();
}

void TTovaHelperThread::Wait() {
  int posted = Posted;
  if (FState.compare_exchange_strong(posted, Idle, std::memory_order_acq_rel)) {
    // Not started yet (another program has the other core): waiting could take longer than the
    // job, so it runs here.
    FJob();
    return;
  }
  WaitWhile(FState, [](int s) { return s == Running; });
  FState.store(Idle, std::memory_order_relaxed);
  if (FError) std::rethrow_exception(std::exchange(FError, nullptr));
}

void TTovaHelperThread::Loop() {
  for (;;) {
    const int s = WaitWhile(FState, [](int v) { return v == Idle || v == Done; });
    if (s == Quit) return;
    int posted = Posted;
    if (!FState.compare_exchange_strong(posted, Running, std::memory_order_acq_rel)) continue;  // taken back
    try {
      FJob();
    } catch (...) {
      FError = std::current_exception();
    }
    FState.store(Done, std::memory_order_release);
    FState.notify_one();
  }
}
