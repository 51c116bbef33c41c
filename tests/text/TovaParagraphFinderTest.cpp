// The paragraph finder on small books, one per layout it tells apart, through the loader. The
// corpus test scores it on whole books; these show each rule at the place it matters.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "ParagraphTexts.h"
#include "TovaBookLoader.h"
#include "TovaLineEvidence.h"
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
  return TParagraphFinder(lines).Layout();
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

// The loader gathers the finder's evidence line by line as it splits each piece it reads, and
// keeps the boundaries by reach so they can be counted for a width found only at the end. The
// sums must be those of the book's lines taken whole, pair by pair, at any width: whatever the
// pieces, line ends (CR LF, LF, a lone CR), a CP949 book found after a UTF-8 trial, the last
// line without an end.
TEST(ParagraphFinder, EvidenceGatheredWhileReadingIsThatOfTheWholeLines) {
  std::mt19937 rng(4417);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const char* const ends[] = {".",        "?",        "!",        "\"",       "'",
                              "\xA1\xB1", "\xA1\xA6", "\xB4\xD9", "\xBF\xE4", ","};
  for (int n = 0; n < 60; ++n) {
    SCOPED_TRACE("book " + std::to_string(n));
    const int width = 8 + pick(90);
    const std::string eol = pick(2) ? "\r\n" : "\n";
    std::string book;
    // Long books (several pieces) now and then; lines of every shape the evidence looks at.
    const int lines = n % 5 == 0 ? 20000 : pick(400);
    for (int i = 0; i < lines; ++i) {
      const int kind = pick(14);
      if (kind == 0) {
        book += eol;
        continue;
      }
      if (kind == 1) book += std::string(static_cast<size_t>(1 + pick(3)), ' ');  // spaces only
      if (kind == 2) book += "\xA1\xA1";  // full-width indent
      if (kind == 3) book += std::string(static_cast<size_t>(1 + pick(6)), pick(3) ? ' ' : '\t');
      if (kind == 4) book += "\xC1\xA6" + std::to_string(1 + pick(40)) + " \xC0\xE5";  // heading
      int len = kind < 10 ? width - pick(6) : pick(width + 1);
      if (pick(150) == 0) len = 4000 + pick(6000);  // past the histograms' last count
      for (int j = 0; j < len; ++j) {
        const int r = pick(100);
        if (r < 40)
          book += static_cast<char>('a' + pick(26));
        else if (r < 55)
          book += ' ';
        else if (r < 97)
          book +=
              std::string{static_cast<char>(0xB0 + pick(0x19)), static_cast<char>(0xA1 + pick(94))};
        else
          book += ends[pick(10)];
      }
      if (pick(4) == 0) book += ends[pick(10)];
      if (pick(5) == 0) book += std::string(static_cast<size_t>(1 + pick(2)), ' ');
      if (pick(60) == 0) book += "\r";  // dropped inside a line
      book += eol;
    }
    if (pick(3) == 0 && !book.empty()) book.pop_back();

    // The lines as the splitter leaves them, taken whole.
    std::vector<std::string> whole;
    {
      std::string line;
      for (const char c : book) {
        if (c == '\n') {
          whole.push_back(line);
          line.clear();
        } else if (c != '\r') {
          line += c == '\t' ? ' ' : c;
        }
      }
      if (!line.empty()) whole.push_back(line);
    }
    std::vector<TLineInfo> info;
    for (const std::string& l : whole)
      info.push_back(
          LineInfoOf(reinterpret_cast<const uint8_t*>(l.data()), static_cast<uint32_t>(l.size())));
    size_t nonEmpty = 0, indented = 0, blankAfter = 0;
    std::vector<uint32_t> lengths(TLayoutEvidence::kLongest + 1, 0);
    for (size_t i = 0; i < whole.size(); ++i) {
      const std::string& l = whole[i];
      const size_t e = l.find_last_not_of(' ') + 1;  // npos + 1 = 0 for a line of spaces
      if (!e) continue;
      ++nonEmpty;
      ++lengths[std::min<size_t>(e, TLayoutEvidence::kLongest)];
      indented += l[0] == ' ' || l.compare(0, 2, "\xA1\xA1") == 0;
      blankAfter += i + 1 < whole.size() && whole[i + 1].empty();
    }

    // Read in pieces that cut lines and characters anywhere.
    TBookLoader loader(book.size() / 2 + 1, TParagraphMode::Auto);
    for (size_t done = 0; done < book.size();) {
      const size_t piece = std::min(book.size() - done, static_cast<size_t>(1 + pick(70000)));
      std::copy_n(book.data() + done, piece, loader.Room(piece));
      loader.Commit(piece);
      done += piece;
    }
    const TLoadedBook loaded = loader.Finish();
    ASSERT_EQ(loaded.Encoding, TTextEncoding::CP949);
    ASSERT_TRUE(loaded.Lines.Evidence);
    const TLayoutEvidence& got = *loaded.Lines.Evidence;
    ASSERT_EQ(loaded.Lines.Count(), whole.size());
    EXPECT_EQ(got.NonEmpty, nonEmpty);
    EXPECT_EQ(got.Indented, indented);
    EXPECT_EQ(got.BlankAfter, blankAfter);
    EXPECT_EQ(got.Lengths, lengths);

    for (const uint32_t w :
         {1u, 12u, static_cast<uint32_t>(width - 3), static_cast<uint32_t>(width),
          static_cast<uint32_t>(width + 2), 200u, TLayoutEvidence::kLongest - 1}) {
      SCOPED_TRACE("width " + std::to_string(w));
      size_t boundaries = 0, unindented = 0, midSentence = 0, wrap = 0, kept = 0;
      for (size_t i = 0; i + 1 < info.size(); ++i) {
        const TLineInfo& a = info[i];
        const TLineInfo& b = info[i + 1];
        if (!a.Content || !b.Content || ((a.Flags | b.Flags) & TLineInfo::kHeading)) continue;
        ++boundaries;
        if (!b.Indent) {
          ++unindented;
          midSentence += !(a.Flags & TLineInfo::kEndsSentence);
        }
        if (uint64_t{a.Content} + 1 + b.FirstWord <= w) continue;  // the next word fitted
        ++wrap;
        kept += (a.Flags & TLineInfo::kTrailingSpace) ||
                (b.Indent && !(a.Flags & TLineInfo::kEndsSentence));
      }
      EXPECT_EQ(got.Boundaries, boundaries);
      EXPECT_EQ(got.Unindented, unindented);
      EXPECT_EQ(got.UnindentedMidSentence, midSentence);
      EXPECT_EQ(got.WrapBoundaries(w), wrap);
      EXPECT_EQ(got.KeptSpaces(w), kept);
    }
  }
}

}  // namespace
