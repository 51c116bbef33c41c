// TOrbDIBButton: the push button of the skinned window. Its skin piece is a row of frames, and it
// shows the frame of its state, the first rule that applies winning:
//   disabled -> DisabledIndex; pressed with the mouse over it -> PressedIndex;
//   mouse over it -> ScanedIndex; otherwise -> EnabledIndex.
// "Pressed" means the left button went down on it and has not come up; the button keeps the mouse
// capture meanwhile, so it sees the mouse leave and come back. The flags follow the mouse whatever
// the enabled state, so a button enabled again under the mouse shows its hover frame.
#pragma once

#include "OrbDIBControl.h"
#include "OrbRecord.h"

class TOrbDIBButton : public TOrbDIBControl {
 public:
  int DisabledIndex() const { return FIndexes[kDisabled]; }
  int EnabledIndex() const { return FIndexes[kEnabled]; }
  int PressedIndex() const { return FIndexes[kPressed]; }
  int ScanedIndex() const { return FIndexes[kScaned]; }
  // Each stores a new value and repaints; an unchanged value does nothing.
  void SetDisabledIndex(int Value) { SetIndex(kDisabled, Value); }
  void SetEnabledIndex(int Value) { SetIndex(kEnabled, Value); }
  void SetPressedIndex(int Value) { SetIndex(kPressed, Value); }
  void SetScanedIndex(int Value) { SetIndex(kScaned, Value); }

  bool MouseDown() const { return FMouseDown; }
  bool MouseInside() const { return FMouseInside; }

  void WMLButtonDown(const TOrbMouseMessage& Message) override;
  void WMLButtonUp(const TOrbMouseMessage& Message) override;
  void CMMouseEnter() override;
  void CMMouseLeave() override;

 protected:
  void DrawDIB() override;

 private:
  enum { kDisabled, kEnabled, kPressed, kScaned };
  void SetIndex(int I, int Value) {
    if (FIndexes.Store(I, Value)) Invalidate();
  }

  TOrbValues<4> FIndexes;
  bool FMouseDown = false;
  bool FMouseInside = false;
};
