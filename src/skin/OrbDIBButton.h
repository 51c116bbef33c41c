// TOrbDIBButton: the push button of the skinned window. Its skin piece is a row of frames, and it
// shows the frame of its state, the first rule that applies winning:
//   disabled -> DisabledIndex; pressed with the mouse over it -> PressedIndex;
//   mouse over it -> ScanedIndex; otherwise -> EnabledIndex.
// "Pressed" means the left button went down on it and has not come up; the button keeps the mouse
// capture meanwhile, so it sees the mouse leave and come back. The flags follow the mouse whatever
// the enabled state, so a button enabled again under the mouse shows its hover frame.
#pragma once

#include "OrbDIBControl.h"

class TOrbDIBButton : public TOrbDIBControl {
 public:
  int DisabledIndex() const { return FDisabledIndex; }
  int EnabledIndex() const { return FEnabledIndex; }
  int PressedIndex() const { return FPressedIndex; }
  int ScanedIndex() const { return FScanedIndex; }
  // Each stores a new value and repaints; an unchanged value does nothing.
  void SetDisabledIndex(int Value);
  void SetEnabledIndex(int Value);
  void SetPressedIndex(int Value);
  void SetScanedIndex(int Value);

  bool MouseDown() const { return FMouseDown; }
  bool MouseInside() const { return FMouseInside; }

  void WMLButtonDown(const TOrbMouseMessage& Message) override;
  void WMLButtonUp(const TOrbMouseMessage& Message) override;
  void CMMouseEnter() override;
  void CMMouseLeave() override;

 protected:
  void DrawDIB() override;

 private:
  void SetIndex(int& Field, int Value);

  int FDisabledIndex = 0;
  int FEnabledIndex = 0;
  int FPressedIndex = 0;
  int FScanedIndex = 0;
  bool FMouseDown = false;
  bool FMouseInside = false;
};
