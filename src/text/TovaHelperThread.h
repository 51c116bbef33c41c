#pragma once
// A second thread that runs one job at a time for the book loader: the conversion of one piece of
// a book while the loader splits and joins the piece before.
//
// A load hands over a job every hundred microseconds or so, and waking a sleeping thread costs
// about as much, so a waiting side (either one) spins for up to 200 microseconds before it sleeps,
// and gives its core away now and then while it spins: on a busy machine another program may need
// it more. The thread belongs to the object and ends with it.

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
  // Returns when the job has ended; rethrows what it threw. A job the thread has not started yet
  // is taken back and run by the caller.
  void Wait();

private:
  enum TState : int { Idle, Posted, Running, Done, Quit };
  void Loop();

  std::atomic<int> FState{Idle};
  std::function<void()> FJob;
  std::exception_ptr FError;
  std::thread FThread;  // last: starts once the rest is ready
};
