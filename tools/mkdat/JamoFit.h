// Fitting jamo pieces to a font's own rendered syllables.
//
// The glyph store composes a syllable as initial piece | vowel piece | final piece, each chosen by
// (set, jamo). With one set per context (initial: vowel and whether a final follows, 42 sets;
// vowel: initial and whether a final follows, 38 sets; final: vowel, 21 sets) every (context, jamo)
// entry can point to its own piece, but each role holds at most 255 pieces, so the entries of one
// jamo share pieces. The fit works on 76 x 76 ink masks with the OR model and a weighted pixel
// error in which stray ink costs more than missing ink:
//   1. per vowel, factor the syllables with a final into (initial + vowel) | final, per pixel;
//   2. split initial from vowel ink: the vowel keeps what nearly all initials share;
//   3. refine one piece per entry, then, role by role, merge the entries of each jamo into shared
//      pieces by their true error in the syllables, cheapest merge first, until 255 per role;
//   4. refine: every pixel of every piece, then every entry's choice of piece, a few rounds.
// Pixel sums run over set bits only (91 words per mask), which keeps a family to about two seconds.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "InkMask.h"
#include "Syllables.h"

enum TJamoRole { jrInitial = 0, jrVowel = 1, jrFinal = 2 };

// Entries per role with one set per context (the map sizes of the glyph item).
constexpr int kInitialSets = 42, kVowelSets = 38, kFinalSets = 21;
constexpr std::array<int, 3> kEntryCount = {kInitialSets * kInitials, kVowelSets* kVowels,
                                            kFinalSets* kFinals};
constexpr int kMaxPieces = 255;  // per role; the item stores piece numbers in one byte

// Entry numbers of a syllable's three pieces (final entry -1 when it has none).
inline int InitialEntry(int s) {
  int set = (FinalOf(s) < 0 ? 0 : kVowels) + VowelOf(s);
  return set * kInitials + InitialOf(s);
}
inline int VowelEntry(int s) {
  int set = (FinalOf(s) < 0 ? 0 : kInitials) + InitialOf(s);
  return set * kVowels + VowelOf(s);
}
inline int FinalEntry(int s) {
  return FinalOf(s) < 0 ? -1 : VowelOf(s) * kFinals + FinalOf(s);
}

struct TJamoFit {
  std::array<std::vector<TInkMask>, 3> Pieces;  // per role, at most 255
  std::array<std::vector<int>, 3> Map;          // per role, entry -> piece number
  // The pieces a syllable is composed of (final -1 when none).
  std::array<int, 3> PiecesOf(int s) const;
};

struct TFitOptions {
  int Rounds = 3;
  // A pixel belongs to the vowel when at least this share (percent, by weight) of the initials
  // ink it in the context; the rest of the initial + vowel ink goes to the initial piece.
  int ConsensusPercent = 85;
  bool GrowVowel = false;  // widen the vowel's share by one pixel
  // Fit one piece per entry first and share pieces by their true error in the syllables, rather
  // than by the entries' masks alone.
  bool ShareAfterUnlimited = true;
  // A pixel of ink where the syllable has none costs this many hundredths of a missing pixel:
  // stray ink reads as a ghost or a speck, a missing pixel only thins a stroke.
  int GhostPercent = 150;
  // Pieces per role. Only a measurement of what sharing costs may go past kMaxPieces: such a fit
  // gives figures but no glyph item.
  int MaxPieces = kMaxPieces;
};

// Masks and weights are indexed by syllable number (Syllables.h).
TJamoFit FitJamoPieces(const std::vector<TInkMask>& masks, const std::vector<int>& weights,
                       const TFitOptions& options);
