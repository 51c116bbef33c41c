// Base of the image type: update brackets and change notification.
#pragma once

#include <functional>
#include <stdexcept>

// Raised when a bracket or another invariant of the image types is broken by the calling code.
// It is a programming error, so it is checked in every build type rather than only in debug ones;
// an exception (not abort) lets the application's error report show it and lets tests see it.
class EOrbAssertionFailed : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class TThreadPersistent;
using TOrbChangeEvent = std::function<void(TThreadPersistent* Sender)>;

// Changed() fires OnChange only while no BeginUpdate/EndUpdate bracket is open. Closing the last
// bracket does not fire it: whoever opened the bracket calls Changed() when listeners should hear.
class TThreadPersistent {
 public:
  TThreadPersistent() = default;
  virtual ~TThreadPersistent() = default;
  TThreadPersistent(const TThreadPersistent&) = delete;
  TThreadPersistent& operator=(const TThreadPersistent&) = delete;

  void BeginUpdate() { ++FUpdateCount; }
  // Throws EOrbAssertionFailed("Unpaired TThreadPersistent.EndUpdate") when no bracket is open,
  // and leaves the count as it is.
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  virtual void Changed();

  // Not published; unassigned after construction.
  TOrbChangeEvent OnChange;

 private:
  int FUpdateCount = 0;
};
