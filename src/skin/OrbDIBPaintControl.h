// TOrbDIBPaintControl: an area the owner paints (the page area). It fills itself with the
// surface's colour and leaves the rest to OnPaint. Every click counts: a fast second press is a
// press, not a double click.
#pragma once

#include "OrbDIBControl.h"

class TOrbDIBPaintControl : public TOrbDIBControl {
 public:
  TOrbDIBPaintControl();

 protected:
  void DrawDIB() override;
};
