// TOrbDIBControl: a skin control that copies a rectangle of the shared skin image straight into
// the surface's buffer. The rectangle may be one of a row of equally sized frames (the buttons'
// states). The control remembers that it has drawn itself, so a repaint with nothing changed costs
// nothing, and it can hold back its repaint requests (BatchUpdate).
//
// DIBRect: Left, Top = where frame 0 starts in the skin image; Right = the width of one frame
// (frame i starts at Left + i * Right); Bottom = the piece's height, stored but not read: the block
// drawn is always the control's own Width x Height. A frame index outside 0 .. FrameCount - 1 draws
// no skin; a frame reaching outside the skin image draws only its part inside (the block copy
// clips).
#pragma once

#include <vector>

#include "OrbControl.h"
#include "OrbDIBCapsule.h"
#include "OrbRect.h"

class TOrbCustomDIBPaintBox;

class TOrbDIBControl : public TOrbControl {
 public:
  TOrbDIBControl();
  ~TOrbDIBControl() override;

  bool BatchUpdate() const { return FBatchUpdate; }
  void SetBatchUpdate(bool Value);
  TOrbRect& DIBRect() { return FDIBRect; }
  TOrbDIBCapsule* DIBCapsule() const { return FDIBCapsule; }
  void SetDIBCapsule(TOrbDIBCapsule* Value);
  int FrameCount() const { return FFrameCount; }
  // No repaint: the new frames show at the next repaint of the area.
  void SetFrameCount(int Value);
  int FrameIndex() const { return FFrameIndex; }
  void SetFrameIndex(int Index);
  bool Drawn() const { return FDrawn; }

  // Clears the drawn flag and the surface's buffer-ready flag, then (unless BatchUpdate) asks for
  // the control's rectangle to be repainted.
  void Invalidate() override;
  virtual void ResetDrawn() { FDrawn = false; }

 protected:
  void DoPaint() override;
  // The control's picture into the surface's buffer, then OnPaint.
  virtual void DrawDIB();
  void VisibleChanging() override;
  virtual void DIBRectChanged();
  void UpdateFrames();
  // The surface this control draws into (its parent), or nullptr.
  TOrbCustomDIBPaintBox* Surface() const;

  struct TFrame {
    int X = 0, Y = 0;
  };
  std::vector<TFrame> FFrames;  // source position of each frame in the skin image
  int FFrameIndex = 0;

 private:
  bool FBatchUpdate = false;
  TOrbRect FDIBRect;
  TOrbDIBCapsule* FDIBCapsule = nullptr;
  int FFrameCount = 1;
  bool FDrawn = false;
};
