// Three published integers with a change event: the head, middle and tail lengths of a skin strip.
#pragma once

#include <functional>

class TOrbTriangle;
using TOrbTriangleChangeEvent = std::function<void(TOrbTriangle* Sender)>;

class TOrbTriangle {
 public:
  int P1() const { return FP1; }
  int P2() const { return FP2; }
  int P3() const { return FP3; }

  // Each setter stores the value and fires OnChange only when the value changes.
  void SetP1(int Value);
  void SetP2(int Value);
  void SetP3(int Value);
  // Sets all three at once and fires OnChange once when any of them changed.
  void SetValues(int P1, int P2, int P3);

  TOrbTriangleChangeEvent OnChange;

 private:
  void Set(int& Field, int Value);
  void Notify() {
    if (OnChange) OnChange(this);
  }

  int FP1 = 0;
  int FP2 = 0;
  int FP3 = 0;
};
