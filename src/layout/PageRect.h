#pragma once

#include "base/Geometry.h"

// A page text area as (Left, Top, Width, Height), relative to the page area.
using TPageRect = TBlockRect;
