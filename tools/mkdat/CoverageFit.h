// The second stage of the jamo fit: the pieces as the reader stores them, a palette index per
// cell, tuned directly for the similarity the reader's composition reaches.
//
// The reader ORs the palette triples of the pieces bitwise, so a piece reduced on its own is not
// the best piece for the composed syllable (where two pieces meet, the OR of their edges is not
// the reduction of the joined ink). Each cell of each piece is therefore set, one at a time, to
// the palette entry that most raises the weighted mean of the syllables' weighted Jaccard
// similarity (sum of minima over sum of maxima against the syllable the font draws itself).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Coverage.h"
#include "JamoFit.h"

#include "RunRecords.h"

using TPieceCells = TPaletteCells;

struct TCoverageFit {
  std::array<std::vector<TPieceCells>, 3> Pieces;  // per role
  std::array<std::vector<int>, 3> Map;             // per role, entry -> piece (as TJamoFit)
};

class TCoverageFitter {
 public:
  // Refs: the reader's reduction of each syllable as the font draws it. Weights: how much each
  // syllable counts (0 leaves it out).
  TCoverageFitter(TCoverageFit Start, const std::vector<TCoverageMap>& Refs,
                  const std::array<uint32_t, 256>& Palette);

  void SetWeights(const std::vector<double>& Weights);
  // Rounds of: every cell of every piece, then every entry's choice among its jamo's pieces.
  void Refine(int Rounds);

  const TCoverageFit& Fit() const { return FFit; }
  // What the reader composes for syllable s.
  TCoverageMap Compose(int s) const;
  double Similarity(int s) const { return FMax[s] == 0 ? 1.0 : double(FMin[s]) / double(FMax[s]); }

 private:
  void Recount();
  void RefinePiece(int Role, int Piece, const std::vector<int>& Users);
  void Reassign(int Role);
  uint32_t Triple(int Role, int Piece, int Cell) const {
    return FPalette[FFit.Pieces[Role][Piece][Cell]];
  }

  TCoverageFit FFit;
  const std::vector<TCoverageMap>& FRefs;
  std::array<uint32_t, 256> FPalette;
  std::vector<double> FWeights;
  std::vector<std::array<int, 3>> FPiecesOf;  // per syllable (final -1)
  std::vector<long> FMin, FMax;               // per syllable: sums of minima and maxima
};
