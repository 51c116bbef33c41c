/*
 * Tests that a paragraph holds its bytes plus a terminating 0, so Length and Capacity count that
 * 0. Inserts shift the tail and grow the buffer to exactly the new length, even when the inserted
 * bytes come from the paragraph itself. The tests also cover resizing and the rejection of
 * positions outside the text.
 */
#include "TovaParagraph.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Copies all Length bytes, terminator included, so each expected string ends in "\0".
std::string Str(const TTovaParagraph& p) {
  return std::string(reinterpret_cast<const char*>(p.Text()), static_cast<size_t>(p.Length()));
}
const uint8_t* U(const char* s) {
  return reinterpret_cast<const uint8_t*>(s);
}

TEST(TovaParagraph, CreateCopiesExactlyAndTerminates) {
  TTovaParagraph p(U("\xB0\xA1 b"), 4);
  EXPECT_EQ(Str(p), std::string("\xB0\xA1 b\0", 5));
  EXPECT_EQ(p.Length(), 5);
  EXPECT_EQ(p.Capacity(), 5);

  TTovaParagraph empty(nullptr, 0);
  EXPECT_EQ(empty.Length(), 1);
  EXPECT_EQ(empty.Capacity(), 1);
  EXPECT_EQ(empty.Text()[0], 0);
}

TEST(TovaParagraph, InsertsMoveTheTailAndGrowExactly) {
  struct Case {
    const char* start;
    int pos;
    const char* insert;
    const char* expected;
  } cases[] = {
      {"bcd", 0, "a", "abcd"},
      {"abd", 2, "c", "abcd"},
      {"abc", 3, "d", "abcd"},  // before the terminating 0
      {"ad", 1, "bc", "abcd"},
      {"", 0, "\x1F\x05", "\x1F\x05"},  // an in-text marker enters only this way
  };
  for (const Case& c : cases) {
    // One-byte inserts go through InsertChar and longer ones through InsertText, so the table
    // covers both paths.
    const int n = static_cast<int>(std::char_traits<char>::length(c.insert));
    TTovaParagraph p(U(c.start), static_cast<int32_t>(std::char_traits<char>::length(c.start)));
    if (n == 1)
      p.InsertChar(c.pos, static_cast<uint8_t>(c.insert[0]));
    else
      p.InsertText(c.pos, U(c.insert), n);
    // For example, "abcd" is expected as 5 bytes with its terminator.
    const std::string want = std::string(c.expected) + '\0';
    EXPECT_EQ(Str(p), want) << c.start << " + " << c.insert;
    EXPECT_EQ(p.Capacity(), p.Length()) << "growth is exact";
  }
}

TEST(TovaParagraph, InsertOfItsOwnBytesSurvivesTheReallocation) {
  TTovaParagraph p(U("abcdef"), 6);
  // The source is the paragraph's own buffer; the result is "abc", then "abcdef", then "def", plus
  // the 0, for 13 bytes.
  p.InsertText(3, p.Text(), 6);
  EXPECT_EQ(Str(p), std::string("abcabcdefdef\0", 13));
}

TEST(TovaParagraph, CapacityAndLength) {
  TTovaParagraph p(U("abc"), 3);
  p.SetCapacity(10);
  EXPECT_EQ(p.Capacity(), 10);
  EXPECT_EQ(p.Length(), 4);
  EXPECT_EQ(Str(p), std::string("abc\0", 4));
  p.SetLength(6);  // within capacity: no reallocation
  EXPECT_EQ(p.Capacity(), 10);
  p.SetLength(12);
  EXPECT_EQ(p.Capacity(), 12);
  // Shrinking to 2 also drops the terminator, so only two bytes are compared.
  p.SetCapacity(2);  // keeps the contents up to N
  EXPECT_EQ(p.Length(), 2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p.Text()), 2), "ab");
}

TEST(TovaParagraph, RejectsPositionsOutsideTheText) {
  TTovaParagraph p(U("ab"), 2);
  EXPECT_THROW(p.InsertChar(-1, 'x'), std::out_of_range);
  // In "ab" the 0 sits at index 2, so 0 to 2 are the valid positions.
  EXPECT_THROW(p.InsertChar(3, 'x'), std::out_of_range);  // after the terminating 0
  EXPECT_EQ(Str(p), std::string("ab\0", 3));
}

}  // namespace
