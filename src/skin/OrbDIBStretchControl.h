// TOrbDIBStretchControl: a frame piece of any length built from a short strip of the skin: a fixed
// head (P1 pixels), a middle (P2 pixels in the skin) stretched to fill, and a fixed tail (P3),
// along the chosen direction. The piece is assembled in a buffer of its own and then transferred.
#pragma once

#include <cstdint>

#include "OrbDIBControl.h"
#include "OrbTriangle.h"

enum TStretchDirection : std::uint8_t { sdHorizontal, sdVertical };

class TOrbDIBStretchControl : public TOrbDIBControl {
 public:
  TOrbDIBStretchControl();
  ~TOrbDIBStretchControl() override;

  TOrbTriangle& DIBOffset() { return FDIBOffset; }
  TStretchDirection Direction() const { return FDirection; }
  // No repaint: the new direction shows at the next repaint of the area.
  void SetDirection(TStretchDirection Value);
  void Loaded() { FBuffer.SetSize(Width(), Height()); }
  // The piece as last assembled (valid in OnPaint): an owner drawing over it may put back the
  // whole background under what it draws, whatever the paint's clip.
  const TOrbDIB32& Assembled() const { return FBuffer; }

 protected:
  void DrawDIB() override;
  void Resize() override;
  virtual void DIBOffsetChanged() { ResetDrawn(); }

 private:
  TOrbDIB32 FBuffer;  // the assembled piece, the control's size
  TOrbTriangle FDIBOffset;
  TStretchDirection FDirection = sdHorizontal;
  bool FResized = false;  // from a size change until the next transfer
};
