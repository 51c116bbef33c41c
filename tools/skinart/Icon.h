// The reader's application icon: the open book of the logo and the splash on a tile of warm paper,
// framed like the window (a dark outer line with a light line inside it).
#pragma once

#include <string>

#include "ArtCommon.h"

// The sizes of the icon set, in pixels.
inline constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

// The icon at Size x Size pixels, ARGB32 with a transparent surround. 16 is drawn pixel by pixel;
// the larger sizes are drawn from one outline, with line widths and edges snapped to whole pixels.
cairo_surface_t* DrawIcon(int Size);

// A review sheet: every size at 1:1 on a light and on a dark desktop, and 16, 32 and 48 enlarged
// with their pixels kept square.
cairo_surface_t* IconSheet();

// Writes the whole set as OUTDIR/<n>x<n>/apps/tavinel.png (the desktop's icon-theme layout).
// Returns false when a file cannot be written.
bool WriteIconSet(const std::string& OutDir);
