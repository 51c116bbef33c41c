// The first step of a setter that acts only on a change.
#pragma once

#include <utility>

// Stores Value in Field and returns true, or returns false, storing nothing, when Field already
// holds it.
template <class T, class V>
constexpr bool Changed(T& Field, V&& Value) {
  if (Field == Value) return false;
  Field = std::forward<V>(Value);
  return true;
}
