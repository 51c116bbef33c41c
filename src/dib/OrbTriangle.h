// Three published integers with a change event: the head, middle and tail lengths of a skin strip.
#pragma once

#include "OrbRecord.h"

class TOrbTriangle;
using TOrbTriangleChangeEvent = std::function<void(TOrbTriangle* Sender)>;

class TOrbTriangle : public TOrbRecord<TOrbTriangle, 3> {
 public:
  int P1() const { return Get(0); }
  int P2() const { return Get(1); }
  int P3() const { return Get(2); }

  // Each setter stores the value and fires OnChange only when the value changes.
  void SetP1(int Value) { Set(0, Value); }
  void SetP2(int Value) { Set(1, Value); }
  void SetP3(int Value) { Set(2, Value); }
  // Sets all three at once and fires OnChange once when any of them changed.
  void SetValues(int P1, int P2, int P3) { SetAll({P1, P2, P3}); }
};
