#include "OrbRect.h"
#include "OrbTriangle.h"

void TOrbRect::Set(int& Field, int Value) {
  if (Field == Value) return;
  Field = Value;
  Notify();
}

void TOrbRect::SetLeft(int Value) { Set(FLeft, Value); }
void TOrbRect::SetTop(int Value) { Set(FTop, Value); }
void TOrbRect::SetRight(int Value) { Set(FRight, Value); }
void TOrbRect::SetBottom(int Value) { Set(FBottom, Value); }

void TOrbRect::SetValues(int Left, int Top, int Right, int Bottom) {
  if (FLeft == Left && FTop == Top && FRight == Right && FBottom == Bottom) return;
  FLeft = Left;
  FTop = Top;
  FRight = Right;
  FBottom = Bottom;
  Notify();
}

void TOrbTriangle::Set(int& Field, int Value) {
  if (Field == Value) return;
  Field = Value;
  Notify();
}

void TOrbTriangle::SetP1(int Value) { Set(FP1, Value); }
void TOrbTriangle::SetP2(int Value) { Set(FP2, Value); }
void TOrbTriangle::SetP3(int Value) { Set(FP3, Value); }

void TOrbTriangle::SetValues(int P1, int P2, int P3) {
  if (FP1 == P1 && FP2 == P2 && FP3 == P3) return;
  FP1 = P1;
  FP2 = P2;
  FP3 = P3;
  Notify();
}
