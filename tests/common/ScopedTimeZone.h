#pragma once
// The time zone (TZ) set for as long as the object lives, the one before it put back after (unset
// when there was none): a test's fixture member, so a failed test leaves no zone behind.

#include <stdlib.h>

#include <ctime>
#include <optional>
#include <string>

class TScopedTimeZone {
 public:
  explicit TScopedTimeZone(const char* Zone) {
    if (const char* old = ::getenv("TZ")) FOld = old;
    ::setenv("TZ", Zone, 1);
    ::tzset();
  }
  ~TScopedTimeZone() {
    if (FOld)
      ::setenv("TZ", FOld->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }
  TScopedTimeZone(const TScopedTimeZone&) = delete;
  TScopedTimeZone& operator=(const TScopedTimeZone&) = delete;

 private:
  std::optional<std::string> FOld;
};
