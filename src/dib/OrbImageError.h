// The error a picture loader raises for a file it cannot read: missing, truncated, corrupt, of
// a kind we do not read, or too large. The image it was loading into is left as it was.
#pragma once

#include <stdexcept>
#include <string>

class EOrbImageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
