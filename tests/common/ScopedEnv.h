#pragma once
// An environment variable set for as long as the object lives, the value before it put back after
// (unset when there was none): a test's fixture member, so a failed test leaves nothing behind.
// Reread, when given, runs after each change (for TZ, which the C library reads once).

#include <stdlib.h>

#include <ctime>
#include <optional>
#include <string>

class TScopedEnv {
 public:
  TScopedEnv(const char* Name, const std::string& Value, void (*Reread)() = nullptr)
      : FName(Name), FReread(Reread) {
    if (const char* old = ::getenv(Name)) FOld = old;
    ::setenv(Name, Value.c_str(), 1);
    if (FReread) FReread();
  }
  ~TScopedEnv() {
    if (FOld)
      ::setenv(FName.c_str(), FOld->c_str(), 1);
    else
      ::unsetenv(FName.c_str());
    if (FReread) FReread();
  }
  TScopedEnv(const TScopedEnv&) = delete;
  TScopedEnv& operator=(const TScopedEnv&) = delete;

 private:
  std::string FName;
  void (*FReread)();
  std::optional<std::string> FOld;
};

// The time zone (TZ) set while the object lives.
class TScopedTimeZone : public TScopedEnv {
 public:
  explicit TScopedTimeZone(const char* Zone) : TScopedEnv("TZ", Zone, ::tzset) {}
};
