// The 484 x 304 splash picture shown before a book is opened.
#pragma once

#include "ArtCommon.h"

cairo_surface_t* DrawSplash();
