// Four published integers with a change event. What they mean belongs to the user: the skin
// controls read (Left, Top) as a position and (Right, Bottom) as a size; the window frame reads
// them as four border thicknesses.
#pragma once

#include "OrbRecord.h"

class TOrbRect;
using TOrbRectChangeEvent = std::function<void(TOrbRect* Sender)>;

class TOrbRect : public TOrbRecord<TOrbRect, 4> {
 public:
  int Left() const { return Get(kLeft); }
  int Top() const { return Get(kTop); }
  int Right() const { return Get(kRight); }
  int Bottom() const { return Get(kBottom); }

  // Each setter stores the value and fires OnChange only when the value changes.
  void SetLeft(int Value) { Set(kLeft, Value); }
  void SetTop(int Value) { Set(kTop, Value); }
  void SetRight(int Value) { Set(kRight, Value); }
  void SetBottom(int Value) { Set(kBottom, Value); }
  // Sets all four at once and fires OnChange once when any of them changed.
  void SetValues(int Left, int Top, int Right, int Bottom) { SetAll({Left, Top, Right, Bottom}); }

 private:
  enum { kLeft, kTop, kRight, kBottom };
};
