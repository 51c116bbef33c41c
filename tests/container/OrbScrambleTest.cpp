#include "OrbScramble.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

TEST(OrbScramble, ChecksumRotatesBeforeAdding) {
  const uint8_t abc[] = {'a', 'b', 'c'};
  EXPECT_EQ(ContainerChecksum(abc, 3), 683u);
  EXPECT_EQ(ContainerChecksum(nullptr, 0), 0u);
  // 128 followed by 23 zeros and a 1 leaves the running sum at 0x80000001; one more byte rotates
  // its top bit round to bit 0.
  std::vector<uint8_t> bytes(25, 0);
  bytes[0] = 128;
  bytes[24] = 1;
  EXPECT_EQ(ContainerChecksum(bytes.data(), bytes.size()), 0x80000001u);
  bytes.push_back(0);
  EXPECT_EQ(ContainerChecksum(bytes.data(), bytes.size()), 0x00000003u);
  bytes.back() = 0xFF;
  EXPECT_EQ(ContainerChecksum(bytes.data(), bytes.size()), 0x00000102u);
}

TEST(OrbScramble, TablesArePermutationsAndInverses) {
  std::mt19937 rng(7);
  for (int n = 0; n < 200; ++n) {
    const uint32_t key = rng();
    TDescrambleTable t;
    ASSERT_TRUE(BuildDescrambleTable(key, t)) << std::hex << key;
    std::vector<int> seen(256, 0);
    for (int b = 0; b < 256; ++b) {
      ++seen[t.Forward[b]];
      EXPECT_EQ(t.Inverse[t.Forward[b]], b);
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 256);
  }
  TDescrambleTable a, b;
  ASSERT_TRUE(BuildDescrambleTable(0x12345678u, a));
  ASSERT_TRUE(BuildDescrambleTable(0x12345678u, b));
  EXPECT_EQ(a.Forward, b.Forward);
  ASSERT_TRUE(BuildDescrambleTable(0x12345679u, b));
  EXPECT_NE(a.Forward, b.Forward);
}

TEST(OrbScramble, GeneratorThatNeverMeetsEveryTopByteIsBounded) {
  // With MixMask 0x5A3C96E1 this key runs into a cycle that misses some top bytes.
  TDescrambleTable t;
  EXPECT_FALSE(BuildDescrambleTable(0x10002349u, t));
}

TEST(OrbScramble, DescrambleChainsOnTheStoredBytes) {
  TDescrambleTable t;
  ASSERT_TRUE(BuildDescrambleTable(0xCAFEF00Du, t));
  const std::vector<uint8_t> plain = {0, 0, 0, 'a', 'b', 255, 'a'};
  std::vector<uint8_t> stored = plain;
  Scramble(stored.data(), stored.size(), t);
  uint8_t prev = 0;
  for (size_t i = 0; i < plain.size(); ++i) {
    EXPECT_EQ(stored[i], t.Forward[plain[i]] ^ prev) << i;
    prev = stored[i];
  }
  // Equal plain bytes do not give equal stored bytes once the chain moves on.
  EXPECT_NE(stored[1], stored[2]);
  Descramble(stored.data(), stored.size(), t);
  EXPECT_EQ(stored, plain);
}

}  // namespace
