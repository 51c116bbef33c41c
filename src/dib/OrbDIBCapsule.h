// The holder of the window's one skin image. The frame and every skin control cut their pieces
// from Image(); they keep a plain pointer to the holder, which must outlive them. The holder
// raises no event: whoever replaces the skin makes the readers repaint.
#pragma once

#include <string>

#include "OrbDIB32.h"

class TOrbDIBCapsule {
 public:
  TOrbDIBCapsule() = default;
  TOrbDIBCapsule(const TOrbDIBCapsule&) = delete;
  TOrbDIBCapsule& operator=(const TOrbDIBCapsule&) = delete;

  const std::string& FileName() const { return FFileName; }
  // Same name (exact comparison): nothing. A name of no existing file: nothing, silently.
  // Otherwise the name is stored and the image loaded from it; a load error propagates with the
  // name already stored and the image unchanged.
  void SetFileName(const std::string& Value);

  TOrbDIB32& Image() { return FImage; }
  const TOrbDIB32& Image() const { return FImage; }

 private:
  TOrbDIB32 FImage;
  std::string FFileName;
};
