#include "BookPlace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A book of hard-wrapped paragraphs between empty lines, with an ideographic space, tabs, ASCII
// and a line of its own: the three ways of finding paragraphs cut it differently.
const std::string kBook =
    "첫째 문단은 줄이 짧게\n"
    "끊겨 있어서 이어 붙여야\n"
    "하나가 됩니다.\n"
    "\n"
    "\u3000둘째 문단: ASCII text, tabs\there\n"
    "and a second line.\n"
    "\n"
    "\n"
    "셋째.\n"
    "넷째 줄은 혼자\n";

std::unique_ptr<TTovaText> Load(const std::string& Utf8, TParagraphMode Mode) {
  auto text = std::make_unique<TTovaText>();
  text->SetParagraphMode(Mode);
  text->LoadFromMemory(Utf8.data(), Utf8.size());
  return text;
}

std::string WithoutSpaces(std::string S) {
  S.erase(std::remove(S.begin(), S.end(), ' '), S.end());
  return S;
}

TEST(BookPlaceTest, APlaceNamesTheSameCharacterWhicheverWayParagraphsAreFound) {
  const auto blank = Load(kBook, TParagraphMode::BlankLines);
  const TBookPlace total = CharactersInBook(*blank);
  ASSERT_GT(total, 60);
  std::vector<int> paragraphCounts;
  for (const TParagraphMode mode :
       {TParagraphMode::BlankLines, TParagraphMode::EveryLine, TParagraphMode::Auto}) {
    const auto text = Load(kBook, mode);
    paragraphCounts.push_back(text->ParagraphCount());
    EXPECT_EQ(CharactersInBook(*text), total);
    for (TBookPlace place = 0; place < total; ++place) {
      const auto at = AnchorOf(*text, place);
      ASSERT_TRUE(at) << place;
      EXPECT_EQ(PlaceOf(*text, *at), place) << "mode " << int(mode) << ", place " << place;
      // The same characters follow, whatever the blanks between them.
      EXPECT_EQ(WithoutSpaces(ExcerptAt(*text, place, 12)),
                WithoutSpaces(ExcerptAt(*blank, place, 12)))
          << "mode " << int(mode) << ", place " << place;
      // An excerpt taken under one mode still fits under the others.
      EXPECT_TRUE(ExcerptFits(*text, place, ExcerptAt(*blank, place)))
          << "mode " << int(mode) << ", place " << place;
    }
    EXPECT_FALSE(AnchorOf(*text, total)) << "past the last character";
    EXPECT_FALSE(AnchorOf(*text, -1));
  }
  // The fixture does what it is for: the paragraph indexes differ between the modes.
  EXPECT_NE(paragraphCounts[0], paragraphCounts[1]);
}

TEST(BookPlaceTest, ExcerptsShowTheTextWithOneSpaceForEachRunOfBlanks) {
  const auto text = Load(kBook, TParagraphMode::BlankLines);
  struct TCase {
    TBookPlace Place;
    int Characters;
    const char* Expected;
  };
  const TCase cases[] = {
      {0, 7, "첫째 문단은 줄이"},
      {2, 3, "문단은"},            // starts at a character, never at the blank before it
      {19, 7, "하나가 됩니다."},   // the line end is a space
      {22, 7, "됩니다. 둘째 문"},  // across paragraphs and the ideographic space
      {41, 8, "tabs here"},        // a tab is a blank
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ExcerptAt(*text, c.Place, c.Characters), c.Expected) << c.Place;
  const TBookPlace total = CharactersInBook(*text);
  EXPECT_EQ(ExcerptAt(*text, total - 1, 40), "자");
  EXPECT_EQ(ExcerptAt(*text, total, 40), "");
  EXPECT_EQ(TextBetween(*text, 2, 5), "문단은");
  EXPECT_EQ(TextBetween(*text, 5, 5), "");
  // The end of a stretch is just past its last character, not at the next one.
  const auto end = EndAnchorOf(*text, 5);
  const auto next = AnchorOf(*text, 5);
  ASSERT_TRUE(end && next);
  EXPECT_EQ(next->Text - end->Text, 1) << "the space after 문단은 lies between them";
}

TEST(BookPlaceTest, ManyPlacesAreFoundInOneWalkInAnyOrder) {
  const auto text = Load(kBook, TParagraphMode::EveryLine);
  const TBookPlace total = CharactersInBook(*text);
  const std::vector<TBookPlace> places = {40, 3, total, 3, 0, total - 1, -5, 17};
  const auto anchors = AnchorsOf(*text, places);
  ASSERT_EQ(anchors.size(), places.size());
  for (size_t i = 0; i < places.size(); ++i) {
    const auto one = AnchorOf(*text, places[i]);
    ASSERT_EQ(anchors[i].has_value(), one.has_value()) << places[i];
    if (one) {
      EXPECT_EQ(anchors[i]->ParagraphIndex, one->ParagraphIndex);
      EXPECT_EQ(anchors[i]->Text, one->Text);
      EXPECT_EQ(PlaceOf(*text, *one), places[i]);
    }
  }
  EXPECT_FALSE(anchors[2]) << "the book's end is no character";
  EXPECT_FALSE(anchors[6]);
}

TEST(BookPlaceTest, AnExcerptTellsWhetherAChangedFileStillHoldsThePlace) {
  // A bookmark at 둘째 in the book as it was.
  const auto before = Load(kBook, TParagraphMode::BlankLines);
  const TBookPlace place = 26;
  const std::string excerpt = ExcerptAt(*before, place);
  ASSERT_EQ(excerpt.rfind("둘째 문단:", 0), 0u) << excerpt;

  const auto replaced = [](std::string S, const std::string& From, const std::string& To) {
    S.replace(S.find(From), From.size(), To);
    return S;
  };
  struct TCase {
    const char* What;
    std::string File;
    bool Fits;
  };
  const TCase cases[] = {
      {"the same file", kBook, true},
      {"lines wrapped elsewhere", replaced(kBook, "짧게\n끊겨", "짧게 끊겨\n"), true},
      {"CR LF line ends", replaced(replaced(kBook, "\n\n", "\r\n\r\n"), "\n", "\r\n"), true},
      {"a change after the excerpt", replaced(kBook, "혼자", "홀로"), true},
      {"a word put in before", replaced(kBook, "첫째", "맨 첫째"), false},
      {"a word taken out before", replaced(kBook, "하나가 ", ""), false},
      {"the text at the place changed", replaced(kBook, "둘째", "두째"), false},
      {"the file cut before the place", kBook.substr(0, 30), false},
  };
  for (const TCase& c : cases) {
    const auto after = Load(c.File, TParagraphMode::Auto);
    EXPECT_EQ(ExcerptFits(*after, place, excerpt), c.Fits) << c.What;
  }
}

TEST(BookPlaceTest, ThePageOfAPlaceIsTheLastPageBeginningAtOrBeforeIt) {
  const auto text = Load(kBook, TParagraphMode::BlankLines);
  const auto p = [&](TBookPlace Place) { return *AnchorOf(*text, Place); };
  // Three pages beginning at places 0, 10 and 30.
  std::vector<TPageEntry> pages;
  for (const TBookPlace start : {0, 10, 30})
    pages.push_back({p(start).ParagraphIndex, p(start).Text});
  EXPECT_EQ(PageOfAnchor(pages, p(0)), 0);
  EXPECT_EQ(PageOfAnchor(pages, p(9)), 0);
  EXPECT_EQ(PageOfAnchor(pages, p(10)), 1);
  EXPECT_EQ(PageOfAnchor(pages, p(29)), 1);
  EXPECT_EQ(PageOfAnchor(pages, p(60)), 2);
  EXPECT_EQ(PageOfAnchor({}, p(5)), -1);
}

}  // namespace
