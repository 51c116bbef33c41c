// Specimen sheets: a line of the item's single-byte glyphs, then the most frequent syllables a
// family composes (those its item does not draw from the font), as the reader draws them, line by
// line above the same syllables rasterised straight from the font, at 25 and 19 pixels, in black on
// a page-coloured image. Per family <Prefix>-<family>.png, and <Prefix>-<family>-zoom.png with the
// first lines enlarged three times.
#pragma once

#include <string>

// TextPath: a CP949 book whose most frequent syllables are shown (empty: a built-in list).
void WriteSpecimenSheet(const std::string& Prefix, const std::string& DatPath,
                        const std::string& ConfPath, const std::string& TextPath = "");
