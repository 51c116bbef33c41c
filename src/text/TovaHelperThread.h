#pragma once
// A second thread that runs one job at a time for the book loader, which waits for it before it
// goes on: the loader hands it one part of a piece of the book and converts the other itself.
//
// A load hands over a job every few hundred microseconds, so between jobs the thread spins for a
// short while (2 ms) before it sleeps; a sleeping thread would take about as long to wake as the
// job takes.
// The thread belongs to the object and ends with it.

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

class TTovaHelperThread {
public:
  TTovaHelperThread();
  ~TTovaHelperThread();
  TTovaHelperThread(const TTovaHelperThread&) = delete;
  TTovaHelperThread& operator=(const TTovaHelperThread&) = delete;

  // Starts Job on the thread. One job at a time: Wait for it before the next Run.
  void Run(std::function<void()> Job);
  // Returns when the job has ended; rethrows what it threw.
  void Wait();

private:
  enum TState : int { Idle, Posted, Done, Quit };
  void Loop();

  std::atomic<int> FState{Idle};
  std::function<void()> FJob;
  std::exception_ptr FError;
  std::thread FThread;  // last: starts once the rest is ready
};
