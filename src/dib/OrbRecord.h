// A fixed number of integers kept together. TOrbValues stores them and says whether a store
// changed anything; TOrbRecord adds the change event of the skin's small published records, fired
// once per store that changed something. The named accessors belong to each record.
#pragma once

#include <array>
#include <functional>

#include "Changed.h"
template <int N>
class TOrbValues {
 public:
  int operator[](int I) const { return FValues[I]; }
  // Each returns false, storing nothing, when the values are already there.
  bool Store(int I, int Value) { return Changed(FValues[I], Value); }
  bool StoreAll(const std::array<int, N>& Values) { return Changed(FValues, Values); }

 private:
  std::array<int, N> FValues{};
};

template <class TSelf, int N>
class TOrbRecord {
 public:
  std::function<void(TSelf* Sender)> OnChange;

 protected:
  int Get(int I) const { return FValues[I]; }
  void Set(int I, int Value) {
    if (FValues.Store(I, Value)) Notify();
  }
  void SetAll(const std::array<int, N>& Values) {
    if (FValues.StoreAll(Values)) Notify();
  }

 private:
  // Only a setter of a whole record notifies, so the record is a TSelf by then.
  void Notify() {
    if (OnChange) OnChange(static_cast<TSelf*>(this));
  }

  TOrbValues<N> FValues;
};
