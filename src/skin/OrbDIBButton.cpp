#include "OrbDIBButton.h"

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
    index = DisabledIndex();
  else if (FMouseDown && FMouseInside)
    index = PressedIndex();
  else if (FMouseInside)
    index = ScanedIndex();
  else
    index = EnabledIndex();
  // A new index asks for one more repaint of the button; the frame below is already the new one.
  SetFrameIndex(index);
  TOrbDIBControl::DrawDIB();
}
