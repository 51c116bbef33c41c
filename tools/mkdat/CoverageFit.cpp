/*
 * Fits shared jamo pieces to reference coverage maps by greedy hill-climbing on weighted Jaccard
 * similarity. The constructor resolves each syllable's three pieces from the fit's maps and caches
 * its per-syllable sums of minima and maxima against its reference (FMin, FMax). Refine alternates
 * two steps: RefinePiece edits single cells of each piece, and Reassign switches map entries to
 * another piece the same jamo already uses. Both score a change as a delta on the cached sums and
 * then update those sums in place. SetWeights before Refine selects which syllables count, and a
 * zero weight drops a syllable from every gain.
 */
#include "CoverageFit.h"

#include <algorithm>

TCoverageFitter::TCoverageFitter(TCoverageFit Start, const std::vector<TCoverageMap>& Refs,
                                 const std::array<uint32_t, 256>& Palette)
    : FFit(std::move(Start)), FRefs(Refs), FPalette(Palette) {
  FPiecesOf.resize(kSyllables);
  for (int s = 0; s < kSyllables; ++s) {
    int fe = FinalEntry(s);
    // A negative final entry means the syllable has no final; it is stored as -1 and skipped when
    // composing.
    FPiecesOf[s] = {FFit.Map[jrInitial][InitialEntry(s)], FFit.Map[jrVowel][VowelEntry(s)],
                    fe < 0 ? -1 : int(FFit.Map[jrFinal][fe])};
  }
  FWeights.assign(kSyllables, 1.0);
  Recount();
}

void TCoverageFitter::SetWeights(const std::vector<double>& Weights) {
  FWeights = Weights;
}

// Pieces combine by bitwise OR of their triples in each cell, so overlapping ink takes the larger
// bits of each subpixel byte.
TCoverageMap TCoverageFitter::Compose(int s) const {
  TCoverageMap out;
  const auto& p = FPiecesOf[s];
  for (int c = 0; c < kCells; ++c) {
    uint32_t t = Triple(jrInitial, p[0], c) | Triple(jrVowel, p[1], c);
    if (p[2] >= 0) t |= Triple(jrFinal, p[2], c);
    out[c] = t;
  }
  return out;
}

// Full recomputation of the cached sums; later steps only adjust them incrementally.
void TCoverageFitter::Recount() {
  FMin.assign(kSyllables, 0);
  FMax.assign(kSyllables, 0);
  for (int s = 0; s < kSyllables; ++s) {
    TCoverageMap m = Compose(s);
    for (int c = 0; c < kCells; ++c) {
      int mn, mx;
      TripleMinMax(m[c], FRefs[s][c], mn, mx);
      FMin[s] += mn;
      FMax[s] += mx;
    }
  }
}

void TCoverageFitter::Refine(int Rounds) {
  for (int round = 0; round < Rounds; ++round) {
    for (int role = 0; role < 3; ++role) {
      // Only pieces with at least one weighted user are refined. Reassignment runs after every
      // piece of the round has been refined.
      std::vector<std::vector<int>> users(FFit.Pieces[role].size());
      for (int s = 0; s < kSyllables; ++s)
        if (FWeights[s] > 0 && FPiecesOf[s][role] >= 0) users[FPiecesOf[s][role]].push_back(s);
      for (size_t p = 0; p < users.size(); ++p)
        if (!users[p].empty()) RefinePiece(role, int(p), users[p]);
    }
    for (int role = 0; role < 3; ++role) Reassign(role);
  }
}

void TCoverageFitter::Reassign(int Role) {
  const int jamoCount = Role == jrInitial ? kInitials : Role == jrVowel ? kVowels : kFinals;
  const int entries = int(FFit.Map[Role].size());
  // The pieces each jamo uses now, and the syllables of each entry that count.
  std::vector<std::vector<int>> jamoPieces(jamoCount);
  for (int e = 0; e < entries; ++e) {
    // Entries whose indices share the same remainder modulo jamoCount belong to one jamo, so
    // entries e and e + jamoCount share one candidate list. The candidates are the distinct pieces
    // that jamo's entries already map to.
    auto& list = jamoPieces[e % jamoCount];
    if (std::find(list.begin(), list.end(), FFit.Map[Role][e]) == list.end())
      list.push_back(FFit.Map[Role][e]);
  }
  std::vector<std::vector<int>> users(entries), all(entries);
  for (int s = 0; s < kSyllables; ++s) {
    const int e = Role == jrInitial ? InitialEntry(s)
                  : Role == jrVowel ? VowelEntry(s)
                                    : FinalEntry(s);
    if (e < 0) continue;
    all[e].push_back(s);
    if (FWeights[s] > 0) users[e].push_back(s);
  }
  std::vector<int> cellsOf;
  for (int e = 0; e < entries; ++e) {
    if (users[e].empty()) continue;
    const int current = FFit.Map[Role][e];
    // Starting from a tiny positive threshold means only a strict improvement replaces the current
    // piece; ties keep it.
    double bestGain = 1e-12;
    int best = current;
    for (int cand : jamoPieces[e % jamoCount]) {
      if (cand == current) continue;
      // Only cells where either piece has ink change.
      cellsOf.clear();
      // Cells where both pieces are empty give identical triples, so they add nothing to the
      // delta.
      for (int c = 0; c < kCells; ++c)
        if (FFit.Pieces[Role][cand][c] != 0 || FFit.Pieces[Role][current][c] != 0)
          cellsOf.push_back(c);
      double gain = 0;
      for (int s : users[e]) {
        const auto& p = FPiecesOf[s];
        long dmin = 0, dmax = 0;
        for (int c : cellsOf) {
          uint32_t o = 0;
          for (int r = 0; r < 3; ++r)
            if (r != Role && p[r] >= 0) o |= Triple(r, p[r], c);
          int mn0, mx0, mn1, mx1;
          TripleMinMax(Triple(Role, current, c) | o, FRefs[s][c], mn0, mx0);
          TripleMinMax(Triple(Role, cand, c) | o, FRefs[s][c], mn1, mx1);
          dmin += mn1 - mn0;
          dmax += mx1 - mx0;
        }
        // Each user's Jaccard is rebuilt from the cached sums plus the cell deltas, and the gain
        // is the weighted sum of the changes.
        const double before = FMax[s] == 0 ? 1.0 : double(FMin[s]) / double(FMax[s]);
        const double after =
            FMax[s] + dmax == 0 ? 1.0 : double(FMin[s] + dmin) / double(FMax[s] + dmax);
        gain += FWeights[s] * (after - before);
      }
      if (gain > bestGain) bestGain = gain, best = cand;
    }
    if (best == current) continue;
    FFit.Map[Role][e] = best;
    // Every syllable of the entry is updated, including zero-weight ones, so the cached sums stay
    // consistent with the new map.
    for (int s : all[e]) {
      FPiecesOf[s][Role] = best;
      TCoverageMap m = Compose(s);
      FMin[s] = FMax[s] = 0;
      for (int c = 0; c < kCells; ++c) {
        int mn, mx;
        TripleMinMax(m[c], FRefs[s][c], mn, mx);
        FMin[s] += mn;
        FMax[s] += mx;
      }
    }
  }
}

void TCoverageFitter::RefinePiece(int Role, int Piece, const std::vector<int>& Users) {
  TPieceCells& cells = FFit.Pieces[Role][Piece];
  // Cells worth trying: where the piece has ink, and their neighbours.
  std::array<bool, kCells> open{};
  for (int c = 0; c < kCells; ++c) {
    if (cells[c] == 0) continue;
    int x = c % kGrid, y = c / kGrid;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        int nx = x + dx, ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < kGrid && ny < kGrid) open[ny * kGrid + nx] = true;
      }
  }
  const size_t n = Users.size();
  std::vector<uint32_t> other(n), ref(n);
  std::vector<double> baseMin(n), baseMax(n), weight(n), now(n);
  constexpr int kCandidates = 48;
  for (int c = 0; c < kCells; ++c) {
    if (!open[c]) continue;
    const uint32_t cur = FPalette[cells[c]];
    // The target: the mean reference where the other pieces leave the cell empty.
    double tsum[3] = {}, wsum = 0;
    for (size_t k = 0; k < n; ++k) {
      int s = Users[k];
      const auto& p = FPiecesOf[s];
      uint32_t o = 0;
      for (int r = 0; r < 3; ++r)
        if (r != Role && p[r] >= 0) o |= Triple(r, p[r], c);
      other[k] = o;
      ref[k] = FRefs[s][c];
      int mn, mx;
      TripleMinMax(cur | o, ref[k], mn, mx);
      // Base sums remove this cell's current contribution, so each candidate only adds back its
      // own term for this cell.
      baseMin[k] = double(FMin[s] - mn);
      baseMax[k] = double(FMax[s] - mx);
      weight[k] = FWeights[s];
      now[k] = FMax[s] == 0 ? 1.0 : double(FMin[s]) / double(FMax[s]);
      // The target averages only syllables where the other pieces leave this cell empty. If there
      // are none, the target is zero coverage.
      if (o == 0) {
        for (int b = 0; b < 3; ++b) tsum[b] += weight[k] * ((ref[k] >> (8 * b)) & 255);
        wsum += weight[k];
      }
    }
    // Candidates: the palette entries nearest the target, the current one and empty.
    std::array<std::pair<int, int>, 256> dist;
    for (int e = 0; e < 256; ++e) {
      int d = 0;
      for (int b = 0; b < 3; ++b) {
        double t = wsum > 0 ? tsum[b] / wsum : 0;
        int diff = int(t) - int((FPalette[e] >> (8 * b)) & 255);
        d += diff * diff;
      }
      dist[e] = {d, e};
    }
    // Pairs sort by distance and then by palette index, which gives a deterministic choice of the
    // 48 nearest entries.
    std::partial_sort(dist.begin(), dist.begin() + kCandidates, dist.end());
    int cand[kCandidates + 2];
    int nc = 0;
    // cand[0] is the current entry, kept as the baseline and skipped in the scoring loop. The
    // empty entry is tried next unless it is already current, and duplicates are filtered out.
    cand[nc++] = cells[c];
    if (cells[c] != 0) cand[nc++] = 0;
    for (int k = 0; k < kCandidates; ++k)
      if (dist[k].second != cells[c] && dist[k].second != 0) cand[nc++] = dist[k].second;
    double bestGain = 1e-12;
    int best = cells[c];
    for (int ci = 1; ci < nc; ++ci) {
      const uint32_t t = FPalette[cand[ci]];
      double gain = 0;
      for (size_t k = 0; k < n; ++k) {
        int mn, mx;
        TripleMinMax(t | other[k], ref[k], mn, mx);
        double mxs = baseMax[k] + mx;
        double j = mxs == 0 ? 1.0 : (baseMin[k] + mn) / mxs;
        gain += weight[k] * (j - now[k]);
      }
      if (gain > bestGain) bestGain = gain, best = cand[ci];
    }
    if (best != cells[c]) {
      // Cells hold palette indices, and FPalette turns an index into a coverage triple.
      cells[c] = uint8_t(best);
      const uint32_t t = FPalette[best];
      for (size_t k = 0; k < n; ++k) {
        int mn, mx;
        TripleMinMax(t | other[k], ref[k], mn, mx);
        // The sums are committed from the base sums plus the winner's cell term, and only for the
        // weighted users scored here.
        FMin[Users[k]] = long(baseMin[k]) + mn;
        FMax[Users[k]] = long(baseMax[k]) + mx;
      }
    }
  }
}
