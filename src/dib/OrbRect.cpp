/*
 * Stores the four rectangle fields, calling Notify() only when a write actually changes something.
 */
#include "OrbRect.h"

void TOrbRect::Set(int& Field, int Value) {
  if (Field == Value) return;
  Field = Value;
  Notify();
}

void TOrbRect::SetLeft(int Value) {
  Set(FLeft, Value);
}
void TOrbRect::SetTop(int Value) {
  Set(FTop, Value);
}
void TOrbRect::SetRight(int Value) {
  Set(FRight, Value);
}
void TOrbRect::SetBottom(int Value) {
  Set(FBottom, Value);
}

void TOrbRect::SetValues(int Left, int Top, int Right, int Bottom) {
  // One comparison across all four, so a batch update notifies at most once.
  if (FLeft == Left && FTop == Top && FRight == Right && FBottom == Bottom) return;
  FLeft = Left;
  FTop = Top;
  FRight = Right;
  FBottom = Bottom;
  Notify();
}
