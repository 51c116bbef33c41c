#include "OrbDIBButton.h"

void TOrbDIBButton::SetIndex(int& Field, int Value) {
  if (Field == Value) return;
  Field = Value;
  Invalidate();
}

void TOrbDIBButton::SetDisabledIndex(int Value) {
  SetIndex(FDisabledIndex, Value);
}
void TOrbDIBButton::SetEnabledIndex(int Value) {
  SetIndex(FEnabledIndex, Value);
}
void TOrbDIBButton::SetPressedIndex(int Value) {
  SetIndex(FPressedIndex, Value);
}
void TOrbDIBButton::SetScanedIndex(int Value) {
  SetIndex(FScanedIndex, Value);
}

// Every event handler of a press or a release has run before the button asks for its new frame.
void TOrbDIBButton::WMLButtonDown(const TOrbMouseMessage& Message) {
  TOrbDIBControl::WMLButtonDown(Message);
  FMouseDown = true;
  Invalidate();
}

void TOrbDIBButton::WMLButtonUp(const TOrbMouseMessage& Message) {
  TOrbDIBControl::WMLButtonUp(Message);
  FMouseDown = false;
  Invalidate();
}

void TOrbDIBButton::CMMouseEnter() {
  TOrbDIBControl::CMMouseEnter();
  FMouseInside = true;
  Invalidate();
}

void TOrbDIBButton::CMMouseLeave() {
  TOrbDIBControl::CMMouseLeave();
  FMouseInside = false;
  Invalidate();
}

void TOrbDIBButton::DrawDIB() {
  int index;
  if (!Enabled())
    index = FDisabledIndex;
  else if (FMouseDown && FMouseInside)
    index = FPressedIndex;
  else if (FMouseInside)
    index = FScanedIndex;
  else
    index = FEnabledIndex;
  // A new index asks for one more repaint of the button; the frame below is already the new one.
  SetFrameIndex(index);
  TOrbDIBControl::DrawDIB();
}
