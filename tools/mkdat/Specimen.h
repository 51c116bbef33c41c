// Specimen sheets: frequent syllables as the reader draws them (composed from the container's
// pieces, or from the font when listed) line by line above the same syllables rasterised straight
// from the font, at 25 and 19 pixels, in black on a page-coloured image. One PNG per family:
// <Prefix>-<family>.png.
#pragma once

#include <string>

// TextPath: a CP949 book whose most frequent syllables are shown (empty: a built-in list).
void WriteSpecimenSheet(const std::string& Prefix, const std::string& DatPath, const std::string& ConfPath,
                        const std::string& TextPath = "");
