// Four published integers with a change event. What they mean belongs to the user: the skin
// controls read (Left, Top) as a position and (Right, Bottom) as a size; the window frame reads
// them as four border thicknesses.
#pragma once

#include <functional>

class TOrbRect;
using TOrbRectChangeEvent = std::function<void(TOrbRect* Sender)>;

class TOrbRect {
 public:
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Right() const { return FRight; }
  int Bottom() const { return FBottom; }

  // Each setter stores the value and fires OnChange only when the value changes.
  void SetLeft(int Value);
  void SetTop(int Value);
  void SetRight(int Value);
  void SetBottom(int Value);
  // Sets all four at once and fires OnChange once when any of them changed.
  void SetValues(int Left, int Top, int Right, int Bottom);

  TOrbRectChangeEvent OnChange;

 private:
  void Set(int& Field, int Value);
  void Notify() {
    if (OnChange) OnChange(this);
  }

  int FBottom = 0;
  int FLeft = 0;
  int FRight = 0;
  int FTop = 0;
};
