// The paragraph finder on small books, one per layout it tells apart, through the loader. The
// corpus test scores it on whole books; these show each rule at the place it matters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ParagraphTexts.h"
#include "TovaLineSplitter.h"
#include "TovaParagraphFinder.h"
#include "TovaText.h"

namespace {

using Paras = std::vector<std::string>;

Paras Load(const std::string& Bytes, TParagraphMode Mode = TParagraphMode::Auto) {
  TTovaText t;
  t.SetParagraphMode(Mode);
  t.LoadFromMemory(Bytes.data(), Bytes.size());
  return ParagraphsOf(t);
}

TBookLayout LayoutOf(std::string Bytes) {
  std::vector<uint8_t> buffer(Bytes.begin(), Bytes.end());
  buffer.push_back(0);
  const TLineTable lines = SplitLines(buffer.data(), Bytes.size());
  return TParagraphFinder(buffer.data(), lines).Layout();
}

// Greedy word wrap at Width bytes, the way editors wrap: the space at a break stays at the end of
// the line (Keep) or goes; a word longer than a line is cut.
std::string Wrap(const std::string& Text, size_t Width, bool Keep, const std::string& Indent = "") {
  std::string out, line = Indent;
  size_t pos = 0;
  bool empty = true;
  while (pos <= Text.size()) {
    size_t end = Text.find(' ', pos);
    if (end == std::string::npos) end = Text.size();
    std::string word = Text.substr(pos, end - pos);
    pos = end + 1;
    if (!empty && line.size() + 1 + word.size() <= Width) {
      line += " " + word;
      continue;
    }
    if (!empty) {
      out += line + (Keep ? " \n" : "\n");
      line.clear();
    }
    while (line.size() + word.size() > Width) {
      out += line + word.substr(0, Width - line.size()) + "\n";
      word.erase(0, Width - line.size());
      line.clear();
    }
    line += word;
    empty = false;
  }
  return out + line + "\n";
}

// An indented line of Text broken after the word After: the rest goes on the next line, flush.
std::string Cut(const std::string& Text, const std::string& After) {
  const size_t at = Text.find(After + " ") + After.size();
  return " " + Text.substr(0, at) + "\n" + Text.substr(at + 1) + "\n";
}

const std::string kClock = "The old clock on the wall struck nine and the shop fell silent again.";
const std::string kRain =
    "Nobody came in that morning, and the rain kept falling on the old tin roof until noon.";
const std::string kWeek = "It rained uninterruptedly for the whole week and nobody left the house.";
const std::string kLink = "Write to " + std::string(30, 'w') + " at once, she said.";

TEST(ParagraphFinder, FindsTheParagraphsOfEachLayout) {
  using K = TBookLayout::TKind;
  struct TCase {
    const char* Name;
    std::string Book;
    Paras Expected;
    K Kind;
  } cases[] = {
      {"wrapped, the break spaces dropped, empty lines between: each space comes back; a word cut "
       "at "
       "the width joins with nothing",
       Wrap(kClock, 24, false) + "\n" + Wrap(kRain, 24, false) + "\n" + Wrap(kLink, 24, false),
       {kClock, "", kRain, "", kLink},
       K::Wrapped},
      {"wrapped, the break spaces kept: a first line short of the width joins when the next word "
       "would not have fitted",
       Wrap(kWeek, 24, true) + "\n" + Wrap(kRain, 24, true) + "\n" + Wrap(kClock, 24, true),
       {kWeek, "", kRain, "", kClock},
       K::Wrapped},
      {"wrapped, paragraphs marked by indentation only; a chapter heading stays alone",
       "\xC1\xA6"
       "3 \xC0\xE5\n" +
           Wrap(kClock, 26, false, "  ") + Wrap(kRain, 26, false, "  ") +
           Wrap(kWeek, 26, false, "  "),
       {"\xC1\xA6"
        "3 \xC0\xE5",
        kClock, kRain, kWeek},
       K::Wrapped},
      {"one paragraph a line, short lines, no empty lines: never joined",
       "\"Are you open?\"\nThe man at the door\nwaited.\n\"Come in.\"\nShe put the kettle on and\n"
       "looked at the clock on the wall.\n\"Tea?\"\n",
       {"\"Are you open?\"", "The man at the door", "waited.", "\"Come in.\"",
        "She put the kettle on and", "looked at the clock on the wall.", "\"Tea?\""},
       K::Lines},
      {"verse: lines of a stanza stay apart",
       "Rain on the roof\nrain on the road\nand the old clock\nkeeps the time\n\nwind in the door\n"
       "wind in the hall\n",
       {"Rain on the roof", "rain on the road", "and the old clock", "keeps the time", "",
        "wind in the door", "wind in the hall"},
       K::Lines},
      {"one paragraph a line, indented: a stray break joins, with a space, unless a sentence ended",
       " " + kClock + "\n " + kRain.substr(0, 41) + "\n" + kRain.substr(42) + "\n " + kWeek +
           "\n " + kLink + "\nUnindented after a full stop.\n " + kClock + " " + kWeek + " " +
           kRain + "\n \"Yes.\"\n",
       {kClock, kRain, kWeek, kLink, "Unindented after a full stop.",
        kClock + " " + kWeek + " " + kRain, "\"Yes.\""},
       K::IndentedLines},
      {"indented, where most unindented lines are stray breaks: a break between two sentences "
       "joins too, a title that ends no sentence stays alone",
       " " + kClock + "\n" + Cut(kRain, "rain") + Cut(kWeek, "whole") + Cut(kClock, "struck") +
           " " + kClock + "\n" + kWeek + "\nPart two\n " + kRain + "\n",
       {kClock, kRain, kWeek, kClock, kClock + " " + kWeek, "Part two", kRain},
       K::IndentedLines},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Load(c.Book), c.Expected);
    EXPECT_EQ(LayoutOf(c.Book).Kind, c.Kind);
  }
}

TEST(ParagraphFinder, TheSpaceAtABreakIsPutBackOnlyWhereTheWrapperDropsThem) {
  const std::string dropped = Wrap(kClock, 24, false) + "\n" + Wrap(kRain, 24, false);
  EXPECT_TRUE(LayoutOf(dropped).SpaceDropped);
  EXPECT_TRUE(LayoutOf(dropped).BlankSeparated);
  EXPECT_EQ(LayoutOf(dropped).Width, 24u);
  // A wrapper that breaks anywhere, inside words too, keeps every byte: nothing is added.
  const std::string text = kClock + " " + kRain + " " + kWeek;
  std::string anywhere;
  for (size_t i = 0; i < text.size(); i += 24) anywhere += text.substr(i, 24) + "\n";
  EXPECT_FALSE(LayoutOf(anywhere).SpaceDropped);
  EXPECT_EQ(Load(anywhere), Paras{text});
}

TEST(ParagraphFinder, TheMenuChoicesOverrideTheGuess) {
  const std::string book = Wrap(kClock, 24, false) + "\n" + Wrap(kRain, 24, false);
  Paras lines;
  for (size_t pos = 0; pos < book.size();) {
    const size_t end = book.find('\n', pos);
    lines.push_back(book.substr(pos, end - pos));
    pos = end + 1;
  }
  EXPECT_EQ(Load(book, TParagraphMode::EveryLine), lines);
  // The blank-line joining keeps lines apart until a full one, then glues the words at each break.
  const Paras joined = Load(book, TParagraphMode::BlankLines);
  ASSERT_GE(joined.size(), 2u);
  EXPECT_EQ(joined[0], "The old clock on the");
  EXPECT_EQ(joined[1], "wall struck nine and theshop fell silent again.");
  EXPECT_EQ(Load(book, TParagraphMode::Auto), (Paras{kClock, "", kRain}));
}

}  // namespace
