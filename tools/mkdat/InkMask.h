// A 76 x 76 one-bit ink mask: the rasteriser's surface with ink = 1, as a flat bitset.
// Bit y * 76 + x of the words (low bit first) is the surface pixel (x, y). The fitting works on
// these so that comparing, ORing and counting whole glyphs costs 91 word operations.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

constexpr int kSurfaceSize = 76;
constexpr int kMaskBits = kSurfaceSize * kSurfaceSize;  // 5776
constexpr int kMaskWords = (kMaskBits + 63) / 64;       // 91

struct TInkMask {
  std::array<uint64_t, kMaskWords> W{};

  bool Get(int x, int y) const {
    int b = y * kSurfaceSize + x;
    return (W[b >> 6] >> (b & 63)) & 1;
  }
  void Set(int x, int y, bool on) {
    int b = y * kSurfaceSize + x;
    uint64_t bit = uint64_t(1) << (b & 63);
    if (on)
      W[b >> 6] |= bit;
    else
      W[b >> 6] &= ~bit;
  }
  bool GetBit(int b) const { return (W[b >> 6] >> (b & 63)) & 1; }
  void SetBit(int b, bool on) {
    uint64_t bit = uint64_t(1) << (b & 63);
    if (on)
      W[b >> 6] |= bit;
    else
      W[b >> 6] &= ~bit;
  }
  int Count() const {
    int n = 0;
    for (uint64_t w : W) n += std::popcount(w);
    return n;
  }
  bool Empty() const {
    for (uint64_t w : W)
      if (w) return false;
    return true;
  }
  TInkMask& operator|=(const TInkMask& o) {
    for (int i = 0; i < kMaskWords; ++i) W[i] |= o.W[i];
    return *this;
  }
  friend TInkMask operator|(TInkMask a, const TInkMask& b) { return a |= b; }
  friend bool operator==(const TInkMask&, const TInkMask&) = default;
};

inline int Mismatch(const TInkMask& a, const TInkMask& b) {
  int n = 0;
  for (int i = 0; i < kMaskWords; ++i) n += std::popcount(a.W[i] ^ b.W[i]);
  return n;
}

// Calls f(bit) for every set bit of the mask, in increasing order.
template <class F>
inline void ForEachBit(const TInkMask& m, F&& f) {
  for (int i = 0; i < kMaskWords; ++i) {
    uint64_t w = m.W[i];
    while (w) {
      int b = std::countr_zero(w);
      f(i * 64 + b);
      w &= w - 1;
    }
  }
}
