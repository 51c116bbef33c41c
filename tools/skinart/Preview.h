// Review aids for the skin: the whole window put together from the skin pieces the way the reader
// lays them out, a check that every piece sits seamlessly on what lies under it, and a contact
// sheet.
#pragma once

#include <string>
#include <vector>

#include "ArtCommon.h"

struct TWindowMock {
  int W = 600, H = 450;
  bool Maximized = false;
  TRgb Page{255, 253, 233};
  TRgb Text{0, 0, 0};
  std::string Title = "봄날의 기록";
  int PageCount = 120;     // pages laid out
  int CurrentPage = 12;    // index of the left page (two pages shown)
  int FontSize = 19;       // points; the larger-text button is disabled at 19
  bool SampleText = true;  // draw a few lines of text on the pages
};

// The window as the reader composes it (frame ring, pieces, overdraws), RGB24, W x H. Pixels
// outside the rounded outline show a desktop colour.
cairo_surface_t* AssembleWindow(cairo_surface_t* skin, const TWindowMock& mock);

// Lays the pieces out in several window sizes and states and compares each button, the logo, the
// marker and the digits with the pixels they cover, along their edges (where no icon is drawn).
// Returns a line per mismatch; empty when everything sits seamlessly.
std::vector<std::string> CheckSeams(cairo_surface_t* skin);

// The skin at 3x with every piece outlined, numbered and listed.
cairo_surface_t* ContactSheet(cairo_surface_t* skin);
