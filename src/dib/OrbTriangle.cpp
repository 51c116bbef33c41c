/*
 * Stores the three triangle fields, calling Notify() only when a write actually changes a value.
 */
#include "OrbTriangle.h"

void TOrbTriangle::Set(int& Field, int Value) {
  if (Field == Value) return;
  Field = Value;
  Notify();
}

void TOrbTriangle::SetP1(int Value) {
  Set(FP1, Value);
}
void TOrbTriangle::SetP2(int Value) {
  Set(FP2, Value);
}
void TOrbTriangle::SetP3(int Value) {
  Set(FP3, Value);
}

void TOrbTriangle::SetValues(int P1, int P2, int P3) {
  // A batch set notifies once at most.
  if (FP1 == P1 && FP2 == P2 && FP3 == P3) return;
  FP1 = P1;
  FP2 = P2;
  FP3 = P3;
  Notify();
}
