// Everything the container needs from one font family: its glyph item, fitted to the family's
// own rendered syllables.
#pragma once

#include <string>
#include <vector>

#include "GlyphItem.h"

#include "JamoFit.h"

struct TFamilyOptions {
  TFitOptions Fit;         // the binary fit
  int CoverageRounds = 2;  // palette refinement rounds, before and after choosing the list
  int ListSize = 1000;     // syllables drawn from the font at most
  int FitKSWeight = 2;     // how much a KS X 1001 syllable counts against another one in the fit
  int ListKSWeight = 2;    // the same when choosing the syllables drawn from the font
  int FrequentWeight = 8;  // and a syllable of the commonest few hundred, on top
  bool ListOpenSyllables = true;  // draw every syllable without a final from the font
  bool Verbose = false;           // print the figures of each stage
};

struct TFamilyBuild {
  int Family = 0;
  std::vector<uint8_t> Item;
  std::vector<std::string> FontFiles;  // what the family resolved to
  // Per syllable: the similarity of the composed syllable as the fit saw it, and whether it is
  // drawn from the font.
  std::vector<double> Composed;
  std::vector<bool> Listed;
  int CutSyllables = 0;  // syllables that lose ink beyond the rasteriser's surface
  double Seconds = 0;
};

// ConfPath: the fontconfig file of the families. A fit with more pieces than the item holds
// (Options.Fit.MaxPieces) leaves Item empty.
TFamilyBuild BuildFamily(int Family, const std::string& ConfPath, const TFamilyOptions& Options);

// The syllables drawn from the font: those marked Always (as many as Count allows), then the ones
// that gain most when drawn from the font, up to Count in all. Gain = Weights[s] x
// (FontSimilarity[s] - Composed[s]); nothing without gain is listed.
std::vector<bool> ChooseFontDrawn(const std::vector<double>& Composed,
                                  const std::vector<double>& FontSimilarity, int Count,
                                  const std::vector<double>& Weights,
                                  const std::vector<bool>& Always = {});
