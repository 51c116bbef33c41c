/*
 * Fits binary jamo pieces so that ORing one initial, one vowel and, when there is one, one final
 * piece approximates each syllable's ink mask. FitJamoPieces factors each vowel's syllables into
 * combined initial-and-vowel masks and final masks, then splits vowel ink from initial ink by a
 * weighted consensus. It either shares pieces within each jamo from those masks alone, or gives
 * each entry its own piece and shares by the true error in the syllables. TRefiner then alternates
 * pixel refinement and entry reassignment, ending with a pixel pass. Every cost is weighted by the
 * syllable weights, so a weight of zero drops a syllable from every sum.
 */
#include "JamoFit.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

// Piece numbers of initial, vowel and final for syllable s, with -1 for the final when the
// syllable has none.
std::array<int, 3> TJamoFit::PiecesOf(int s) const {
  int fe = FinalEntry(s);
  return {Map[jrInitial][InitialEntry(s)], Map[jrVowel][VowelEntry(s)],
          fe < 0 ? -1 : int(Map[jrFinal][fe])};
}

namespace {

// Entries are laid out so that the jamo is the entry number modulo the role's jamo count. Initial
// entry (h * 21 + v) * 19 + i gives i, vowel entry (h * 19 + i) * 21 + v gives v, and final entry
// v * 27 + f gives f.
int JamoOfEntry(int role, int e) {
  switch (role) {
    case jrInitial:
      return e % kInitials;
    case jrVowel:
      return e % kVowels;
    default:
      return e % kFinals;
  }
}

// Syllables drawn with each entry of a role.
std::array<std::vector<std::vector<int>>, 3> EntryUsers() {
  std::array<std::vector<std::vector<int>>, 3> users;
  for (int r = 0; r < 3; ++r) users[r].resize(kEntryCount[r]);
  for (int s = 0; s < kSyllables; ++s) {
    users[jrInitial][InitialEntry(s)].push_back(s);
    users[jrVowel][VowelEntry(s)].push_back(s);
    // Syllables without a final use no final entry.
    if (FinalEntry(s) >= 0) users[jrFinal][FinalEntry(s)].push_back(s);
  }
  return users;
}

// Per pixel, the best binary a (19 initials) and b (27 finals) with m[i][f] ~ a[i] | b[f].
void FactorVowel(int v, const std::vector<TInkMask>& masks, const std::vector<int>& weights,
                 std::array<TInkMask, kInitials>& a, std::array<TInkMask, kFinals>& b) {
  // Only pixels inked in some syllable of this vowel are factored. Other pixels are never set here
  // and keep the caller's value, which is blank for the fresh arrays FitJamoPieces passes.
  TInkMask all;
  int w[kInitials][kFinals];
  for (int i = 0; i < kInitials; ++i)
    for (int f = 0; f < kFinals; ++f) {
      int s = SyllableIndex(i, v, f);
      all |= masks[s];
      w[i][f] = weights[s];
    }
  ForEachBit(all, [&](int p) {
    // m[i][f] is whether the syllable of initial i, this vowel and final f inks pixel p.
    bool m[kInitials][kFinals];
    for (int i = 0; i < kInitials; ++i)
      for (int f = 0; f < kFinals; ++f) m[i][f] = masks[SyllableIndex(i, v, f)].GetBit(p);
    bool bestA[kInitials] = {}, bestB[kFinals] = {};
    long bestCost = LONG_MAX;
    // Alternating best responses from two starts, a updated first or b updated first; the start
    // with the lower weighted mismatch wins.
    for (int start = 0; start < 2; ++start) {
      bool ca[kInitials] = {}, cb[kFinals] = {};
      auto updateA = [&] {
        bool changed = false;
        for (int i = 0; i < kInitials; ++i) {
          // On is the cost of inking a[i]: the whole row is inked, so each final where the
          // syllable is blank becomes extra ink. Off is the row's mismatch with cb alone. a[i]
          // turns on only when strictly cheaper, so a tie leaves it off. With weights 1, 20 inked
          // finals of 27 and cb all off, on = 7 and off = 20, so a[i] is inked.
          long on = 0, off = 0;
          for (int f = 0; f < kFinals; ++f) {
            if (!m[i][f]) on += w[i][f];
            if (cb[f] != m[i][f]) off += w[i][f];
          }
          bool nv = on < off;
          changed |= nv != ca[i];
          ca[i] = nv;
        }
        return changed;
      };
      auto updateB = [&] {
        bool changed = false;
        for (int f = 0; f < kFinals; ++f) {
          long on = 0, off = 0;
          for (int i = 0; i < kInitials; ++i) {
            if (!m[i][f]) on += w[i][f];
            if (ca[i] != m[i][f]) off += w[i][f];
          }
          bool nv = on < off;
          changed |= nv != cb[f];
          cb[f] = nv;
        }
        return changed;
      };
      if (start == 0)
        updateA();
      else
        updateB();
      // At most 12 more alternations; it stops early once neither side changes.
      for (int it = 0; it < 12; ++it) {
        bool c1 = start == 0 ? updateB() : updateA();
        bool c2 = start == 0 ? updateA() : updateB();
        if (!c1 && !c2) break;
      }
      long cost = 0;
      for (int i = 0; i < kInitials; ++i)
        for (int f = 0; f < kFinals; ++f)
          if ((ca[i] || cb[f]) != m[i][f]) cost += w[i][f];
      // A strict comparison lets the first start keep a tie.
      if (cost < bestCost) {
        bestCost = cost;
        std::copy(ca, ca + kInitials, bestA);
        std::copy(cb, cb + kFinals, bestB);
      }
    }
    for (int i = 0; i < kInitials; ++i) a[i].SetBit(p, bestA[i]);
    for (int f = 0; f < kFinals; ++f) b[f].SetBit(p, bestB[f]);
  });
}

// A 3 x 3 dilation, clipped at the surface's edges; working from x and y keeps a pixel on the
// right edge from spreading into the next row.
TInkMask Dilate(const TInkMask& m) {
  TInkMask out;
  ForEachBit(m, [&](int p) {
    int x = p % kSurfaceSize, y = p / kSurfaceSize;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        int nx = x + dx, ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < kSurfaceSize && ny < kSurfaceSize) out.Set(nx, ny, true);
      }
  });
  return out;
}

// Shared pieces: clusters of entries of one jamo. Each cluster keeps, per pixel, the weighted
// error its piece makes with that pixel on and with it off; the piece takes the cheaper, so the
// error of a cluster and the cost of merging two are sums over pixels.
struct TCluster {
  int Jamo = 0;
  std::vector<int> On, Off;  // per pixel: weighted error with the pixel inked / blank
  long Cost = 0;
  std::vector<int> Members;
  bool Alive = true;
};

// Each pixel takes the cheaper of inked and blank.
long ClusterCost(const TCluster& c) {
  long cost = 0;
  for (int p = 0; p < kMaskBits; ++p) cost += std::min(c.On[p], c.Off[p]);
  return cost;
}

// The extra error a merge adds; the minimum of sums is never below the sum of minima, so the
// result is never negative.
long MergeCost(const TCluster& a, const TCluster& b) {
  long c = 0;
  for (int p = 0; p < kMaskBits; ++p) c += std::min(a.On[p] + b.On[p], a.Off[p] + b.Off[p]);
  return c - a.Cost - b.Cost;
}

// Merges the entries' clusters within each jamo, cheapest merge first, until at most MaxPieces
// remain; the role's pieces and map are replaced by the result.
void ShareRole(int role, std::vector<TCluster> cl, TJamoFit& fit, int MaxPieces) {
  const int n = int(cl.size());
  for (TCluster& c : cl) c.Cost = ClusterCost(c);
  // Only pairs of the same jamo get a cost; all other pairs stay at LONG_MAX.
  std::vector<std::vector<long>> cost(n, std::vector<long>(n, LONG_MAX));
  for (int a = 0; a < n; ++a)
    for (int b = a + 1; b < n; ++b)
      if (cl[a].Jamo == cl[b].Jamo) cost[a][b] = MergeCost(cl[a], cl[b]);
  int alive = n;
  while (alive > MaxPieces) {
    long best = LONG_MAX;
    int ba = -1, bb = -1;
    // Greedy: the cheapest pair of live clusters merges first, and a tie goes to the earlier pair
    // in scan order.
    for (int a = 0; a < n; ++a) {
      if (!cl[a].Alive) continue;
      for (int b = a + 1; b < n; ++b)
        if (cl[b].Alive && cost[a][b] < best) best = cost[a][b], ba = a, bb = b;
    }
    TCluster& A = cl[ba];
    TCluster& B = cl[bb];
    // Per-pixel errors add, so the merged cluster's cost is recomputed exactly from the sums.
    for (int p = 0; p < kMaskBits; ++p) A.On[p] += B.On[p], A.Off[p] += B.Off[p];
    A.Cost = ClusterCost(A);
    A.Members.insert(A.Members.end(), B.Members.begin(), B.Members.end());
    B.Alive = false;
    B.On.clear();
    B.Off.clear();
    --alive;
    // Only costs involving A change. Pairs with B drop out because B is dead, and the matrix is
    // kept in its upper triangle, indexed [lower][higher].
    for (int c = 0; c < n; ++c) {
      if (c == ba || !cl[c].Alive || cl[c].Jamo != A.Jamo) continue;
      long m = MergeCost(A, cl[c]);
      if (c < ba)
        cost[c][ba] = m;
      else
        cost[ba][c] = m;
    }
  }
  // Pieces are numbered in order of surviving clusters, and each member entry maps to its
  // cluster's piece; a pixel is inked only when inking it costs strictly less.
  fit.Pieces[role].clear();
  fit.Map[role].assign(n, 0);
  for (int a = 0; a < n; ++a) {
    if (!cl[a].Alive) continue;
    TInkMask piece;
    for (int p = 0; p < kMaskBits; ++p)
      if (cl[a].On[p] < cl[a].Off[p]) piece.SetBit(p, true);
    int id = int(fit.Pieces[role].size());
    fit.Pieces[role].push_back(piece);
    for (int e : cl[a].Members) fit.Map[role][e] = id;
  }
}

// Clusters of single entries that want their own mask, weighted.
std::vector<TCluster> MaskClusters(int role, const std::vector<TInkMask>& masks,
                                   const std::vector<long>& weights) {
  // A single entry with weight w costs w for each of its inked pixels left blank and w for each
  // blank pixel inked; with w = 3, every wrong pixel costs 3.
  std::vector<TCluster> cl(masks.size());
  for (size_t e = 0; e < masks.size(); ++e) {
    cl[e].Jamo = JamoOfEntry(role, int(e));
    cl[e].On.assign(kMaskBits, int(weights[e]));
    cl[e].Off.assign(kMaskBits, 0);
    ForEachBit(masks[e], [&](int p) { cl[e].On[p] = 0, cl[e].Off[p] = int(weights[e]); });
    cl[e].Members = {int(e)};
  }
  return cl;
}

// Works on references to the syllable masks, weights and the fit it edits; PieceJamo must be
// filled before Reassign runs.
struct TRefiner {
  const std::vector<TInkMask>& M;
  const std::vector<int>& W;
  TJamoFit& Fit;
  std::array<std::vector<std::vector<int>>, 3> Users;
  std::array<std::vector<int>, 3> PieceJamo;
  int Ghost = 100;  // cost of a pixel of extra ink, in hundredths of that of a missing one

  // Extra ink costs Ghost and missing ink costs 100 per pixel: with Ghost 50, 4 extra and 2
  // missing pixels cost 200 + 200 = 400.
  long ErrorCost(const TInkMask& drawn, const TInkMask& want) const {
    long extra = 0, missing = 0;
    for (int k = 0; k < kMaskWords; ++k) {
      extra += std::popcount(drawn.W[k] & ~want.W[k]);
      missing += std::popcount(want.W[k] & ~drawn.W[k]);
    }
    return Ghost * extra + 100 * missing;
  }

  // The OR of the current pieces of the other two roles for syllable s.
  TInkMask Others(int s, int role) const {
    TInkMask o;
    if (role != jrInitial) o |= Fit.Pieces[jrInitial][Fit.Map[jrInitial][InitialEntry(s)]];
    if (role != jrVowel) o |= Fit.Pieces[jrVowel][Fit.Map[jrVowel][VowelEntry(s)]];
    int fe = FinalEntry(s);
    if (role != jrFinal && fe >= 0) o |= Fit.Pieces[jrFinal][Fit.Map[jrFinal][fe]];
    return o;
  }

  void RefinePixels(int role) {
    int np = int(Fit.Pieces[role].size());
    // Gathers, per piece, the syllables of every entry mapped to it.
    std::vector<std::vector<int>> users(np);
    for (int e = 0; e < kEntryCount[role]; ++e)
      for (int s : Users[role][e]) users[Fit.Map[role][e]].push_back(s);
    std::vector<int> a(kMaskBits), b(kMaskBits);
    for (int p = 0; p < np; ++p) {
      // A piece no entry uses keeps its pixels.
      if (users[p].empty()) continue;
      std::fill(a.begin(), a.end(), 0);
      std::fill(b.begin(), b.end(), 0);
      long total = 0;
      for (int s : users[p]) {
        TInkMask o = Others(s, role);
        int w = W[s];
        total += w;
        // a[x] is the weight of users whose other pieces already ink x, and b[x] the weight of
        // users that need x but whose other pieces do not ink it.
        ForEachBit(o, [&](int x) { a[x] += w; });
        TInkMask need;
        for (int k = 0; k < kMaskWords; ++k) need.W[k] = M[s].W[k] & ~o.W[k];
        ForEachBit(need, [&](int x) { b[x] += w; });
      }
      TInkMask piece;
      // total - a[x] - b[x] is the weight of users where inking x would add extra ink. With Ghost
      // 100, b = 5 and that rest = 4, the pixel is inked. Users whose other pieces ink x count on
      // neither side.
      for (int x = 0; x < kMaskBits; ++x)
        if (b[x] > 0 && 100L * b[x] > long(Ghost) * (total - a[x] - b[x])) piece.SetBit(x, true);
      Fit.Pieces[role][p] = piece;
    }
  }

  // Clusters of single entries with their true errors in the syllables, the other roles fixed.
  std::vector<TCluster> ErrorClusters(int role) const {
    // Per entry and pixel, On and Off hold the weighted error of its syllables with the piece
    // inking or leaving that pixel, the other roles fixed. Where others already ink a blank pixel
    // both sides carry the same charge, so only pixels that the others leave wrong sway the
    // choice.
    std::vector<TCluster> cl(kEntryCount[role]);
    for (int e = 0; e < kEntryCount[role]; ++e) {
      TCluster& c = cl[e];
      c.Jamo = JamoOfEntry(role, e);
      c.On.assign(kMaskBits, 0);
      c.Off.assign(kMaskBits, 0);
      c.Members = {e};
      long total = 0;
      for (int s : Users[role][e]) {
        const int w = W[s];
        total += w;
        const TInkMask o = Others(s, role);
        // On: extra ink where the syllable is blank. Off: whatever the others get wrong, extra ink
        // or missing ink.
        ForEachBit(M[s], [&](int x) { c.On[x] -= Ghost * w; });
        TInkMask extra, missing;
        for (int k = 0; k < kMaskWords; ++k) {
          extra.W[k] = o.W[k] & ~M[s].W[k];
          missing.W[k] = M[s].W[k] & ~o.W[k];
        }
        ForEachBit(extra, [&](int x) { c.Off[x] += Ghost * w; });
        ForEachBit(missing, [&](int x) { c.Off[x] += 100 * w; });
      }
      // On starts at minus Ghost times the weight of syllables inked at x, and Ghost times the
      // total is added, leaving Ghost times the weight of those blank there. With Ghost 100 and
      // users of weight 2 and 3 where only the second is inked at x, On[x] = 200.
      for (int x = 0; x < kMaskBits; ++x) c.On[x] += int(Ghost * total);
    }
    return cl;
  }

  // Each entry tries every piece of its own jamo and moves only to a strictly cheaper one. Pieces
  // whose PieceJamo is -1 are never candidates.
  void Reassign(int role) {
    int np = int(Fit.Pieces[role].size());
    for (int e = 0; e < kEntryCount[role]; ++e) {
      int jamo = JamoOfEntry(role, e);
      std::vector<TInkMask> others;
      // Other roles stay fixed while a role is reassigned, so each user's other ink is computed
      // once per entry.
      for (int s : Users[role][e]) others.push_back(Others(s, role));
      long best = LONG_MAX;
      int bestPiece = Fit.Map[role][e];
      auto costOf = [&](int c) {
        long cost = 0;
        for (size_t k = 0; k < others.size(); ++k) {
          int s = Users[role][e][k];
          cost += long(W[s]) * ErrorCost(Fit.Pieces[role][c] | others[k], M[s]);
        }
        return cost;
      };
      best = costOf(bestPiece);
      for (int c = 0; c < np; ++c) {
        if (PieceJamo[role][c] != jamo || c == Fit.Map[role][e]) continue;
        long cost = costOf(c);
        if (cost < best) best = cost, bestPiece = c;
      }
      Fit.Map[role][e] = bestPiece;
    }
  }
};

}  // namespace

TJamoFit FitJamoPieces(const std::vector<TInkMask>& masks, const std::vector<int>& weights,
                       const TFitOptions& options) {
  // 1. Factor: combined (initial + vowel) masks per context, final masks per vowel.
  std::array<std::array<TInkMask, kInitials>, 2 * kVowels> combined;  // [hasFinal * 21 + v][i]
  std::array<std::array<TInkMask, kFinals>, kVowels> finals;
  for (int v = 0; v < kVowels; ++v) {
    // Syllables without a final are already initial plus vowel, so their masks are taken whole;
    // FactorVowel fills the with-final half and the finals.
    for (int i = 0; i < kInitials; ++i) combined[v][i] = masks[SyllableIndex(i, v, -1)];
    FactorVowel(v, masks, weights, combined[kVowels + v], finals[v]);
  }
  // The weight of an entry: its one syllable without a final, or the sum over the 27 finals with
  // one.
  auto entryWeight = [&](int h, int v, int i) {
    if (h == 0) return long(weights[SyllableIndex(i, v, -1)]);
    long w = 0;
    for (int f = 0; f < kFinals; ++f) w += weights[SyllableIndex(i, v, f)];
    return w;
  };

  // 2. Split initial from vowel ink: the vowel keeps only what nearly all initials share, so that
  //    the vowel pieces stay alike across initials and the variation goes to the initial pieces
  //    (whose sharing costs far less).
  std::vector<TInkMask> initialMasks(kEntryCount[jrInitial]), vowelMasks(kEntryCount[jrVowel]);
  std::vector<long> initialWeights(kEntryCount[jrInitial]), vowelWeights(kEntryCount[jrVowel]);
  for (int h = 0; h < 2; ++h)
    for (int v = 0; v < kVowels; ++v) {
      const auto& comb = combined[h * kVowels + v];
      // A pixel goes to the vowel when at least ConsensusPercent of the entries' weight inks it.
      // Requiring count > 0 matters when every weight is zero: 0 >= 0 would otherwise put every
      // pixel in the consensus.
      std::vector<long> count(kMaskBits, 0);
      long total = 0;
      for (int i = 0; i < kInitials; ++i) {
        long w = entryWeight(h, v, i);
        total += w;
        ForEachBit(comb[i], [&](int p) { count[p] += w; });
      }
      TInkMask consensus;
      for (int p = 0; p < kMaskBits; ++p)
        if (100 * count[p] >= options.ConsensusPercent * total && count[p] > 0)
          consensus.SetBit(p, true);
      // The optional dilation gives the vowel ink within one pixel of the consensus as well.
      TInkMask grown = options.GrowVowel ? Dilate(consensus) : consensus;
      for (int i = 0; i < kInitials; ++i) {
        TInkMask vow, ini;
        for (int k = 0; k < kMaskWords; ++k) {
          vow.W[k] = comb[i].W[k] & grown.W[k];
          ini.W[k] = comb[i].W[k] & ~grown.W[k];
        }
        // Entry numbers follow the layouts JamoOfEntry reads.
        int ie = (h * kVowels + v) * kInitials + i;
        int ve = (h * kInitials + i) * kVowels + v;
        initialMasks[ie] = ini;
        vowelMasks[ve] = vow;
        initialWeights[ie] = vowelWeights[ve] = entryWeight(h, v, i);
      }
    }
  std::vector<TInkMask> finalMasks(kEntryCount[jrFinal]);
  std::vector<long> finalWeights(kEntryCount[jrFinal]);
  for (int v = 0; v < kVowels; ++v)
    for (int f = 0; f < kFinals; ++f) {
      finalMasks[v * kFinals + f] = finals[v][f];
      long w = 0;
      for (int i = 0; i < kInitials; ++i) w += weights[SyllableIndex(i, v, f)];
      finalWeights[v * kFinals + f] = w;
    }

  TJamoFit fit;
  // Ghost comes from GhostPercent; PieceJamo stays empty until step 4.
  TRefiner refiner{masks, weights, fit, EntryUsers(), {}, options.GhostPercent};
  const std::vector<TInkMask>* entryMasks[3] = {&initialMasks, &vowelMasks, &finalMasks};
  const std::vector<long>* entryWeights[3] = {&initialWeights, &vowelWeights, &finalWeights};
  if (options.ShareAfterUnlimited) {
    // 3. One piece per entry, refined together, then each role shares its pieces by the true
    //    error in the syllables (a pixel the other pieces ink anyway costs nothing).
    for (int r = 0; r < 3; ++r) {
      fit.Pieces[r] = *entryMasks[r];
      fit.Map[r].resize(kEntryCount[r]);
      for (int e = 0; e < kEntryCount[r]; ++e) fit.Map[r][e] = e;
    }
    for (int r = 0; r < 3; ++r) refiner.RefinePixels(r);
    for (int r : {jrFinal, jrVowel, jrInitial}) {
      ShareRole(r, refiner.ErrorClusters(r), fit, options.MaxPieces);
      refiner.RefinePixels(r);
    }
  } else {
    // 3. Share pieces within each jamo by their masks alone.
    for (int r = 0; r < 3; ++r)
      ShareRole(r, MaskClusters(r, *entryMasks[r], *entryWeights[r]), fit, options.MaxPieces);
  }

  // 4. Refine pixels and choices against the OR model.
  for (int r = 0; r < 3; ++r) {
    // A piece that no entry maps to keeps -1 and is never offered to Reassign.
    refiner.PieceJamo[r].assign(fit.Pieces[r].size(), -1);
    for (int e = 0; e < kEntryCount[r]; ++e)
      refiner.PieceJamo[r][fit.Map[r][e]] = JamoOfEntry(r, e);
  }
  for (int round = 0; round < options.Rounds; ++round) {
    for (int r = 0; r < 3; ++r) refiner.RefinePixels(r);
    for (int r = 0; r < 3; ++r) refiner.Reassign(r);
  }
  // A last pixel pass matches the pieces to the final reassignment.
  for (int r = 0; r < 3; ++r) refiner.RefinePixels(r);
  return fit;
}
