// How close the reader's Hangul comes to the fonts: every syllable as the reader draws it (composed
// from the container's jamo pieces through the glyph store, or from the font when the item lists
// it) against the syllable rasterised straight from the font through the same reduction.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct TQualityStats {
  double Mean = 0, P5 = 0;
  int Count = 0;
};

struct TQualityRow {
  int Family = 0;
  int Listed = 0;             // syllables the item draws from the font
  int Cut = 0;                // syllables that lose ink beyond the rasteriser's surface
  TQualityStats Drawn[2];     // all 11,172 syllables, the 2,350 of KS X 1001
  TQualityStats Composed[2];  // the same, composed syllables only
};

// Per family (1 .. 4) for the glyph items of a container file. Throws std::runtime_error when the
// container cannot be read.
std::vector<TQualityRow> MeasureContainer(const std::string& DatPath, const std::string& ConfPath);
void PrintQualityTable(const std::vector<TQualityRow>& Rows, FILE* Out);

// Mean and 5th percentile (the value below which 5 % lie) of a list of similarities.
TQualityStats Summarise(std::vector<double> Values);

// Container item of each family's glyph item (families 1 .. 4).
constexpr int kFamilyItem[5] = {-1, 3, 2, 0, 1};
extern const char* const kFamilyNames[5];
