// Finding a query in a book: CP949 boundaries (second bytes that equal first bytes or ASCII
// letters), case, paragraph ends, the vector path against a plain search, pages, context and the
// order F3 and Shift+F3 go in.
#include <gtest/gtest.h>

#include <iconv.h>

#include <random>
#include <string>
#include <vector>

#include "BookSearch.h"
#include "PageLayout.h"
#include "SearchQuery.h"
#include "TableWidths.h"
#include "TovaText.h"

namespace {

std::string Cp949(const std::string& Utf8) {
  iconv_t Cd = iconv_open("CP949", "UTF-8");
  std::string Out(Utf8.size() * 2 + 4, '\0');
  char* In = const_cast<char*>(Utf8.data());
  char* O = Out.data();
  size_t InLeft = Utf8.size(), OutLeft = Out.size();
  const size_t R = iconv(Cd, &In, &InLeft, &O, &OutLeft);
  iconv_close(Cd);
  EXPECT_NE(R, static_cast<size_t>(-1)) << Utf8;
  Out.resize(Out.size() - OutLeft);
  return Out;
}

// A book of the given CP949 paragraphs, one per line.
void LoadBook(TTovaText& Text, const std::vector<std::string>& Paragraphs) {
  std::string Bytes;
  for (const std::string& P : Paragraphs) Bytes += P + "\n";
  Text.SetParagraphMode(TParagraphMode::EveryLine);
  Text.LoadFromMemory(Bytes.data(), Bytes.size());
  ASSERT_EQ(Text.ParagraphCount(), static_cast<int>(Paragraphs.size()));
  for (size_t I = 0; I < Paragraphs.size(); ++I)
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(Text.Paragraphs(I).Text())), Paragraphs[I]);
}

std::vector<TSearchMatch> FindAll(const TTovaText& Text, const std::string& Utf8) {
  TSearchQuery Query;
  std::string Message;
  EXPECT_TRUE(Query.Assign(Utf8, Message)) << Message;
  TBookSearch Search(Text, Query);
  Search.Run();
  return Search.Matches();
}

// The plain search the vector path is held against: walk each paragraph character by character
// as the drawing does and compare at every character's start.
std::vector<TSearchMatch> PlainFind(const TTovaText& Text, const TSearchQuery& Query) {
  std::vector<TSearchMatch> Out;
  for (int I = 0; I < Text.ParagraphCount(); ++I) {
    const uint8_t* B = Text.Paragraphs(I).Text();
    const int32_t Len = Text.Paragraphs(I).Length() - 1;
    for (int32_t O = 0; O + static_cast<int32_t>(Query.Size()) <= Len;) {
      if (Query.MatchesAt(B + O)) {
        Out.push_back({I, O, static_cast<int32_t>(Query.Size())});
        O += static_cast<int32_t>(Query.Size());
      } else {
        O += (B[O] >= 128 || B[O] == 31) && B[O + 1] != 0 ? 2 : 1;
      }
    }
  }
  return Out;
}

TEST(SearchQuery, TurnsTheFieldIntoCp949) {
  struct TCase {
    const char* Utf8;
    bool Ok;
    std::string Bytes;    // CP949, letters lowered
    std::string Folds;    // '1' for a byte matched in either case
    const char* Message;  // a part of it, when not Ok
  } Cases[] = {
      {"사람", true, Cp949("사람"), "0000", ""},
      {"Seoul 역", true, "seoul " + Cp949("역"), "11111000", ""},
      {"갂A", true, Cp949("갂") + "a", "001", ""},  // the second byte of 갂 is 'A': kept exactly
      {"a\tb\nc\x01", true, "a b c", "10101", ""},
      {"", true, "", "", ""},
      {"한😀글", false, "", "", "'😀' 글자는"},
      {"x\xC3(", false, "", "", "읽을 수 없습니다"},
  };
  for (const TCase& C : Cases) {
    TSearchQuery Q;
    std::string Message;
    EXPECT_EQ(Q.Assign(C.Utf8, Message), C.Ok) << C.Utf8;
    if (!C.Ok) {
      EXPECT_NE(Message.find(C.Message), std::string::npos) << Message;
      continue;
    }
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Q.Bytes()), Q.Size()), C.Bytes) << C.Utf8;
    std::string Folds;
    for (size_t I = 0; I < Q.Size(); ++I) Folds += Q.Folds(I) ? '1' : '0';
    EXPECT_EQ(Folds, C.Folds) << C.Utf8;
  }
}

// Each case: the book's paragraphs (UTF-8, stored as CP949), the query, and the matches as
// paragraph:offset in CP949 bytes.
TEST(BookSearch, MatchesStartOnCharacterBoundaries) {
  const std::string Long(40, 'x');
  struct TCase {
    const char* What;
    std::vector<std::string> Book;
    const char* Query;
    std::vector<std::pair<int, int>> Expected;
  } Cases[] = {
      // 가가 is B0 A1 B0 A1: its middle bytes A1 B0 are “.
      {"second byte then first byte read as a character", {"가가"}, "“", {}},
      {"the same character where it really is", {"가“가"}, "“", {{0, 2}}},
      {"a long run of syllables, on the vector path",
       {std::string(60, 'x') + "가가가가가가가가가가가가가가가가가가가가“"},
       "“",
       {{0, 100}}},
      {"odd places in a long run never match",
       {"가가가가가가가가가가가가가가가가가가가가가가가가가가가"},
       "“",
       {}},
      // 갂 is 81 41: its second byte is 'A'.
      {"an extended syllable's second byte is no letter", {"갂갂 갂"}, "a", {}},
      {"the letter after it is", {"갂a갂A"}, "A", {{0, 2}, {0, 5}}},
      {"case is never folded inside a character", {"갵"}, "갂", {}},  // 갵 is 81 61
      {"ASCII letters in either case", {"Seoul SEOUL seOUL"}, "seoul", {{0, 0}, {0, 6}, {0, 12}}},
      {"at a paragraph's start and end", {"사람과 사람", "사람"}, "사람", {{0, 0}, {0, 7}, {1, 0}}},
      {"never across two paragraphs", {"그 사", "람이"}, "사람", {}},
      {"matches do not overlap", {"aaaaa"}, "aa", {{0, 0}, {0, 2}}},
      {"query longer than the paragraph", {"사"}, "사람", {}},
      {"ASCII after a long run, past the vector blocks",
       {Long + "가" + Long + "xy"},
       "XY",
       {{0, 82}}},
  };
  for (const TCase& C : Cases) {
    std::vector<std::string> Book;
    for (const std::string& P : C.Book) Book.push_back(Cp949(P));
    TTovaText Text;
    LoadBook(Text, Book);
    std::vector<std::pair<int, int>> Got;
    for (const TSearchMatch& M : FindAll(Text, C.Query))
      Got.push_back({M.ParagraphIndex, M.Offset});
    EXPECT_EQ(Got, C.Expected) << C.What;
  }
}

// Random paragraphs of characters chosen to trip a byte-wise search, searched by the vector path
// and by the plain walk.
TEST(BookSearch, VectorPathAgreesWithPlainWalk) {
  const std::string Pieces[] = {Cp949("가"), Cp949("“"), Cp949("갂"), Cp949("갵"),  "a",
                                "A",         " ",        "x",         Cp949("사람")};
  const char* Queries[] = {"가", "“", "a", "갂a", "가“", "x a", "사람", "a가"};
  std::mt19937 Rng(11);
  for (int Round = 0; Round < 30; ++Round) {
    std::vector<std::string> Book;
    for (int P = 0; P < 5; ++P) {
      std::string S;
      const size_t Len = Rng() % 300;
      while (S.size() < Len) S += Pieces[Rng() % std::size(Pieces)];
      // The loader trims a line's blanks.
      while (!S.empty() && S.back() == ' ') S.pop_back();
      Book.push_back(S.empty() || S[0] == ' ' ? "x" + S : S);
    }
    TTovaText Text;
    LoadBook(Text, Book);
    for (const char* Q : Queries) {
      TSearchQuery Query;
      std::string Message;
      ASSERT_TRUE(Query.Assign(Q, Message));
      TBookSearch Search(Text, Query);
      // Steps of a few bytes give the same matches as one run.
      while (!Search.Step(7)) {}
      EXPECT_EQ(Search.Matches(), PlainFind(Text, Query)) << "round " << Round << ", " << Q;
    }
  }
}

TEST(BookSearch, PageOfAMatchFollowsThePageTable) {
  std::vector<std::string> Book;
  for (int I = 0; I < 30; ++I)
    Book.push_back(Cp949("가나다라 마바사 아자차카 타파하 가나다 라마바사아 자차"));
  TTovaText Text;
  LoadBook(Text, Book);
  TTableWidths Font(20);
  TPageLayout Layout;
  EXPECT_EQ(PageOfMatch(Text, Layout.Pages(), {0, 0, 2}), -1) << "no layout yet";
  Layout.PlacePages(400, 300, 1);
  Layout.Paginate(Text, Font);
  ASSERT_GT(Layout.PageCount(), 3);
  int InsideParagraph = 0;
  for (int32_t Page = 1; Page < Layout.PageCount(); ++Page) {
    const TPageEntry& E = Layout.Pages()[Page];
    const int32_t Offset = static_cast<int32_t>(E.Text - Text.Paragraphs(E.ParagraphIndex).Text());
    EXPECT_EQ(PageOfMatch(Text, Layout.Pages(), {E.ParagraphIndex, Offset, 2}), Page);
    if (Offset >= 2) {
      ++InsideParagraph;
      EXPECT_EQ(PageOfMatch(Text, Layout.Pages(), {E.ParagraphIndex, Offset - 2, 2}), Page - 1);
    } else {
      EXPECT_EQ(PageOfMatch(Text, Layout.Pages(), {E.ParagraphIndex - 1, 0, 2}), Page - 1);
    }
  }
  EXPECT_GT(InsideParagraph, 0) << "no page began inside a paragraph";
}

TEST(BookSearch, ContextHasTwentyCharactersEachSide) {
  // 30 syllables, a match, 30 ASCII letters; and the same at a paragraph's start and end.
  std::string Before;
  for (int I = 0; I < 30; ++I) Before += I % 2 ? "가" : "“";
  const std::string After = "abcdefghijklmnopqrstuvwxyzABCD";
  TTovaText Text;
  LoadBook(Text, {Cp949(Before + "사람" + After), Cp949("사람 끝"), Cp949("첫 사람")});
  struct TCase {
    TSearchMatch Match;
    std::string Before, Match_, After;
    bool CutBefore, CutAfter;
  } Cases[] = {
      {{0, 60, 4}, Before.substr(10 * 3), "사람", After.substr(0, 20), true, true},
      {{1, 0, 4}, "", "사람", " 끝", false, false},
      {{2, 3, 4}, "첫 ", "사람", "", false, false},
  };
  for (const TCase& C : Cases) {
    const TSearchContext X = MatchContext(Text, C.Match);
    EXPECT_EQ(X.Before, C.Before);
    EXPECT_EQ(X.Match, C.Match_);
    EXPECT_EQ(X.After, C.After);
    EXPECT_EQ(X.CutBefore, C.CutBefore);
    EXPECT_EQ(X.CutAfter, C.CutAfter);
  }
  // A context whose start falls on the second byte of a character starts after it.
  const TSearchContext Odd = MatchContext(Text, {0, 60, 4}, 3);
  EXPECT_EQ(Odd.Before, Before.substr(27 * 3));
}

TEST(BookSearch, NextAndPreviousFromTheView) {
  // One match per page on pages 0, 2, 2, 5 (the page table is made by hand).
  TTovaText Text;
  std::vector<std::string> Book(8, Cp949("사람 사람"));
  LoadBook(Text, Book);
  std::vector<TPageEntry> Pages;
  for (int I = 0; I < 8; ++I) Pages.push_back({I, Text.Paragraphs(I).Text()});
  const std::vector<TSearchMatch> M = {{0, 0, 4}, {2, 0, 4}, {2, 5, 4}, {5, 0, 4}};
  struct TCase {
    int32_t Current, First, Last;
    bool Forward;
    int32_t Expected;
  } Cases[] = {
      {-1, 0, 0, true, 0},  {-1, 1, 1, true, 1},  {-1, 3, 4, true, 3},  {-1, 6, 7, true, 0},
      {1, 2, 3, true, 2},   {2, 2, 3, true, 3},   {3, 5, 5, true, 0},   {0, 4, 5, true, 3},
      {-1, 3, 4, false, 2}, {-1, 2, 2, false, 2}, {-1, 0, 0, false, 0}, {0, 0, 1, false, 3},
      {2, 2, 2, false, 1},  {3, 0, 0, false, 0},
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(NextMatchIndex(Text, Pages, M, C.Current, C.First, C.Last, C.Forward), C.Expected)
        << C.Current << " " << C.First << ".." << C.Last << (C.Forward ? " forward" : " back");
  EXPECT_EQ(NextMatchIndex(Text, Pages, {}, -1, 0, 0, true), -1);
}

}  // namespace
