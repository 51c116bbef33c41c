#include "TempDir.h"
#include "TovaText.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Paras = std::vector<std::string>;

Paras ParagraphsOf(const TTovaText& t) {
  Paras out;
  for (int i = 0; i < t.ParagraphCount(); ++i) {
    const TTovaParagraph& p = t.Paragraphs(i);
    EXPECT_GE(p.Length(), 1);
    EXPECT_EQ(p.Text()[p.Length() - 1], 0) << "paragraph " << i << " is not terminated";
    EXPECT_EQ(p.Capacity(), p.Length()) << "paragraph " << i << " is not exact-size";
    out.emplace_back(reinterpret_cast<const char*>(p.Text()), static_cast<size_t>(p.Length() - 1));
  }
  return out;
}

// The joining these cases describe is the blank-line one (빈 줄로 문단); the finder's own cases are
// in TovaParagraphFinderTest.cpp.
Paras Load(const std::string& bytes, TParagraphMode Mode = TParagraphMode::BlankLines) {
  TTovaText t;
  t.SetParagraphMode(Mode);
  EXPECT_EQ(t.LoadFromMemory(bytes.data(), bytes.size()), static_cast<int64_t>(bytes.size()));
  return ParagraphsOf(t);
}

std::string Bytes(const char* s, size_t n) {
  return std::string(s, n);
}
#define B(lit) Bytes(lit, sizeof(lit) - 1)

// CP949: 가 B0A1, 나 B3AA, 다 B4D9; 0x81 0x41 has a second byte below 128.
struct LoadCase {
  const char* name;
  std::string input;
  Paras expected;
};

std::string Repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

std::vector<LoadCase> LoadCases() {
  const std::string full(20, 'a');
  std::vector<LoadCase> c = {
      {"empty file", "", {}},
      {"three syllables, blank line, two syllables",
       B("\xB0\xA1\xB3\xAA\xB4\xD9\r\n\r\n\xB0\xA1\xB3\xAA"),
       {"\xB0\xA1\xB3\xAA\xB4\xD9", "", "\xB0\xA1\xB3\xAA"}},
      {"last line without line end", "abcd\r\nefgh", {"abcd", "efgh"}},
      {"CR LF at the end gives no trailing empty paragraph", "abcd\r\nefgh\r\n", {"abcd", "efgh"}},
      {"lone CR is dropped, LF and 0 both end lines", B("ab\rcd\nef\0gh"), {"abcd", "ef", "gh"}},
      {"tabs become spaces, tab indentation is trimmed", "\tab\tcd\t\n", {"ab cd"}},
      {"leading and trailing spaces trimmed, a line of spaces is empty",
       "  ab  \n    \ncd",
       {"ab", "", "cd"}},
      {"nothing but 0 bytes: empty lines", B("\0\0\0"), {"", "", ""}},
      {"byte 31 and other control bytes become spaces",
       Repeat("x", 300) + B("a\x1F"
                            "b\x01"
                            "c\x1B"
                            "d"),
       {Repeat("x", 300) + "a b c d"}},
      {"99 bytes with one control byte is not text",
       Repeat("a", 49) + "\x07" + Repeat("a", 49),
       {}},
      {"200 bytes with two control bytes is text",
       Repeat("a", 99) + "\x07" + Repeat("a", 99) + "\x07",
       {Repeat("a", 99) + " " + Repeat("a", 99)}},
      {"0, 9, 10 and 13 are not control bytes",
       B("a\0b\tc\rd\n") + Repeat("a", 10),
       {"a", "b cd", Repeat("a", 10)}},
      {"second bytes below 128 pass through",
       B("\x81\x41\x81\x61 \xC8\xFE\n"),
       {B("\x81\x41\x81\x61 \xC8\xFE")}},
      {"lone lead byte at a paragraph's end becomes a stand-in",
       B("ab\xB0\ncd\xB0\xA1\xB0  \nx\x81\x41\xB0"),
       {"ab?", B("cd\xB0\xA1?"), B("x\x81\x41?")}},
      // Hard-wrapped text: few lines longer than 150 bytes, so lines are joined up to blank lines.
      {"blocks separated by empty lines",
       "Title\n\naaaa aaaa aaaa aaaa \nbbbb bbbb bbbb bb\n\ncccc cccc cccc cccc\ndd\n",
       {"Title", "", "aaaa aaaa aaaa aaaa bbbb bbbb bbbb bb", "", "cccc cccc cccc ccccdd"}},
      {"blocks separated only by indentation are joined",
       "  Once upon a time th\nere was a small cat. \n  The cat slept all d\nay.\n",
       {"Once upon a time there was a small cat.   The cat slept all day."}},
      {"the common indentation of joined lines is dropped",
       "    xxxxxxxxxxxxxxxx\n    yyyy\n",
       {"xxxxxxxxxxxxxxxxyyyy"}},
      {"title lines stay separate until the first full line",
       "Book Title\nby Someone\n" + Repeat("w", 30) + "\n" + Repeat("v", 30) + "\nshort\n",
       {"Book Title", "by Someone", Repeat("w", 30) + Repeat("v", 30) + "short"}},
      {"a character split across two wrapped lines is joined back",
       Repeat("x", 19) + B("\xB0\n\xA1"
                           "cd"),
       {Repeat("x", 19) + B("\xB0\xA1"
                            "cd")}},
      {"10 % of the lines longer than 150 bytes: no joining",
       Repeat("z", 151) + "\n" + Repeat(full + "\n", 9),
       [&] {
         Paras p{Repeat("z", 151)};
         for (int i = 0; i < 9; ++i) p.push_back(full);
         return p;
       }()},
      {"fewer than 10 % longer than 150 bytes: joined",
       Repeat("z", 151) + "\n" + Repeat(full + "\n", 10),
       {Repeat("z", 151) + Repeat(full, 10)}},
      // No line longer than 3 bytes: loaded line by line; joining could not change anything.
      {"short lines only", "ab\ncd\n\nxyz\n\xB0\xA1\n", {"ab", "cd", "", "xyz", "\xB0\xA1"}},
  };
  return c;
}

TEST(TovaText, LoadsTheTableOfCases) {
  for (const LoadCase& c : LoadCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Load(c.input), c.expected);
  }
}

// A plain transcription of the loader's rules, with separate buffers and a full sort, to check
// the in-place splitting and joining against.
Paras ReferenceLoad(const std::string& file, bool* joined = nullptr) {
  std::vector<std::string> lines;
  std::string cur;
  bool any = false;
  size_t controls = 0;
  for (unsigned char b : file) {
    any = true;
    if (b == 0 || b == 10) {
      lines.push_back(cur);
      cur.clear();
      any = false;
    } else if (b == 13) {
    } else if (b == 9) {
      cur += ' ';
    } else if (b < 32) {
      cur += ' ';
      ++controls;
    } else {
      cur += static_cast<char>(b);
    }
  }
  if (any && !cur.empty()) lines.push_back(cur);
  if (controls > file.size() / 100) return {};
  size_t long3 = 0, long150 = 0;
  for (auto& l : lines) long3 += l.size() > 3, long150 += l.size() > 150;
  std::vector<std::string> pieces;
  if (long3 > 0 && long150 * 100 / long3 < 10) {
    if (joined) *joined = true;
    std::vector<size_t> lens;
    for (auto& l : lines) lens.push_back(l.size());
    std::sort(lens.rbegin(), lens.rend());
    const size_t k = long3 * 20 / 100 + 1;
    size_t sum = 0;
    for (size_t i = 0; i < k; ++i) sum += lens[i];
    const size_t W = sum / k, T = W - W * 10 / 100;
    bool np = true;
    size_t prevIndent = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& l = lines[i];
      size_t indent = 0;
      while (indent < l.size() && l[indent] == ' ') ++indent;
      if (np)
        pieces.push_back(l);
      else
        pieces.back() += l.substr(std::min(indent, prevIndent));
      prevIndent = indent;
      if (i + 1 < lines.size()) {
        if (l.size() > T) np = false;
        if (lines[i + 1].empty()) np = true;
      }
    }
  } else {
    pieces = lines;
  }
  Paras out;
  for (const std::string& p : pieces) {
    size_t a = 0, e = p.size();
    while (a < e && p[a] == ' ') ++a;
    while (e > a && p[e - 1] == ' ') --e;
    std::string s = p.substr(a, e - a);
    // Pair bytes from the start: a lead byte with nothing after it is broken.
    for (size_t i = 0; i < s.size();) {
      if (static_cast<unsigned char>(s[i]) >= 128) {
        if (i + 1 == s.size()) s[i] = '?';
        i += 2;
      } else {
        ++i;
      }
    }
    out.push_back(s);
  }
  return out;
}

std::string RandomBook(std::mt19937& rng) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const int width = 4 + pick(90);
  const bool crlf = pick(2);
  const int longEvery = pick(3) ? 50 : 4;         // some books are not hard-wrapped
  const int controlsPerMille = pick(8) ? 6 : 40;  // and some are not text
  std::string s;
  const int lines = pick(200);
  for (int i = 0; i < lines; ++i) {
    const int kind = pick(20);
    if (kind == 0) {
      // blank line
    } else {
      int len = kind < 15 ? width - pick(4) : pick(width + 1);
      if (pick(longEvery) == 0) len = 151 + pick(100);
      if (pick(400) == 0) len = 4000 + pick(3000);  // lengths past the width histogram
      if (pick(6) == 0) s += std::string(static_cast<size_t>(1 + pick(4)), pick(5) ? ' ' : '\t');
      for (int j = 0; j < len; ++j) {
        const int r = pick(1000);
        if (r < 450)
          s += static_cast<char>('a' + pick(26));
        else if (r < 600)
          s += ' ';
        else if (r < 950)
          s += static_cast<char>(0xA1 + pick(94));
        else if (r < 1000 - controlsPerMille)
          s += static_cast<char>(0x41 + pick(26));
        else
          s += static_cast<char>(pick(32));  // tabs, CRs, controls, 0s and LFs inside lines
      }
    }
    s += crlf ? "\r\n" : "\n";
  }
  if (pick(3) == 0 && !s.empty())
    s.resize(s.size() -
             static_cast<size_t>(1 + pick(static_cast<int>(std::min<size_t>(s.size(), 5)))));
  return s;
}

TEST(TovaText, AgreesWithAPlainTranscriptionOnRandomBooks) {
  std::mt19937 rng(20261215);
  int joined = 0, rejected = 0;
  for (int n = 0; n < 400; ++n) {
    const std::string book = RandomBook(rng);
    bool wasJoined = false;
    const Paras want = ReferenceLoad(book, &wasJoined);
    const Paras got = Load(book);
    ASSERT_EQ(got, want) << "random book " << n << " (" << book.size() << " bytes)";
    joined += wasJoined;
    rejected += want.empty() && !book.empty();
  }
  // The generator does reach every path: joined, line by line, rejected.
  EXPECT_GT(joined, 100);
  EXPECT_GT(400 - joined - rejected, 20);
  EXPECT_GT(rejected, 5);
}

// A book of several read pieces whose first part says something else than the whole: the loader
// starts joining with what the first lines say and must come to the same paragraphs as the plain
// transcription when the rest of the book proves it wrong. Each part has its own line width, rate
// of lines longer than 150 bytes, indentation and dangling lead bytes at line ends.
struct TBookPart {
  int Width;
  int LongEvery;  // one line in this many is longer than 150 bytes (0: none)
  int Lines;
};

std::string RandomBookOfParts(std::mt19937& rng, const std::vector<TBookPart>& Parts, bool Crlf) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  std::string s;
  for (const TBookPart& part : Parts) {
    for (int i = 0; i < part.Lines; ++i) {
      if (pick(8) == 0) {
        s += Crlf ? "\r\n" : "\n";  // blank line: the next line may start a joined run
        continue;
      }
      int len = pick(4) ? part.Width - pick(3) : 1 + pick(part.Width);
      if (part.LongEvery && pick(part.LongEvery) == 0) len = 151 + pick(60);
      if (pick(5) == 0) s += std::string(static_cast<size_t>(1 + pick(3)), pick(4) ? ' ' : '\t');
      for (int j = 0; j < len; ++j) {
        const int r = pick(100);
        s += r < 50   ? static_cast<char>('a' + pick(26))
             : r < 65 ? ' '
                      : static_cast<char>(0xA1 + pick(94));
      }
      s += Crlf ? "\r\n" : "\n";
    }
  }
  return s;
}

TEST(TovaText, BooksWhoseStartMisleadsTheJoiningAgreeWithAPlainTranscription) {
  struct Case {
    const char* name;
    std::vector<TBookPart> parts;
  };
  const std::vector<Case> cases = {
      {"hard-wrapped throughout", {{70, 0, 6000}}},
      // Each first part fills more than the first read piece, which the joiner starts from.
      {"hard-wrapped start, then long lines", {{60, 0, 6000}, {60, 3, 12000}}},
      {"long lines at the start, then hard-wrapped", {{60, 2, 3000}, {60, 0, 30000}}},
      {"narrow start, wide rest: the threshold moves past the first lines",
       {{40, 0, 8000}, {90, 0, 6000}}},
      {"wide start, narrow rest", {{90, 0, 4000}, {40, 0, 30000}}},
      {"not hard-wrapped throughout", {{80, 2, 4000}}},
  };
  std::mt19937 rng(1215);
  for (const Case& c : cases) {
    for (bool crlf : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (crlf ? ", CR LF" : ", LF"));
      const std::string book = RandomBookOfParts(rng, c.parts, crlf);
      ASSERT_GT(book.size(), 300000u);  // several read pieces
      const Paras want = ReferenceLoad(book);
      ASSERT_FALSE(want.empty());
      EXPECT_EQ(Load(book), want);
    }
  }
}

TEST(TovaText, MoreLinesThanTheFixedTablesHeld) {
  // 1,200,000 lines (more than 1,048,575 line ends), hard-wrapped: each full line stays apart
  // because a blank line follows it.
  std::string book;
  const int pairs = 600000;
  book.reserve(static_cast<size_t>(pairs) * 13 + 16);
  for (int i = 0; i < pairs; ++i) {
    char line[16];
    std::snprintf(line, sizeof line, "L%09d\n\n", i);
    book += line;
  }
  book += "end";
  TTovaText t;
  t.LoadFromMemory(book.data(), book.size());
  ASSERT_EQ(t.ParagraphCount(), 2 * pairs + 1);
  auto str = [&](int i) {
    return std::string(reinterpret_cast<const char*>(t.Paragraphs(i).Text()));
  };
  EXPECT_EQ(str(0), "L000000000");
  EXPECT_EQ(str(1), "");
  EXPECT_EQ(str(2 * 524288), "L000524288");
  EXPECT_EQ(str(2 * pairs - 2), "L000599999");
  EXPECT_EQ(str(2 * pairs), "end");

  // Lines of three bytes or less, not hard-wrapped: one paragraph per line.
  std::string shortLines = Repeat("ab\n", 1100000);
  t.LoadFromMemory(shortLines.data(), shortLines.size());
  ASSERT_EQ(t.ParagraphCount(), 1100000);
  EXPECT_EQ(str(1099999), "ab");
}

TEST(TovaText, ParagraphsLookedUpInAnyOrderAreTheSame) {
  // The document keeps the start of every 16th paragraph and walks to the others over what the
  // split and the joining left between them: the CR of a CR LF, CRs inside a line, trimmed
  // spaces, the old places of joined lines, lines of spaces, NULs. Looking paragraphs up backwards
  // or at random must give what reading them in order gives, in every paragraph mode.
  std::mt19937 rng(3);
  std::string book;
  const std::vector<std::string> pieces = {"\r\n",
                                           "\n",
                                           std::string(1, '\0'),
                                           "a\rb\r\rc\r\n",
                                           "   \r\n",
                                           "  indented  \n",
                                           Repeat("\xB0\xA1 ", 30) + "\n",
                                           Repeat("word ", 16) + "\r\n",
                                           "\r\r\r\n",
                                           "\t\tx\t\r\n",
                                           "\xA1\xA1\xB0\xA1\xB3\xAA.\n",
                                           "\xC1\xA6"
                                           "1 \xC0\xE5\n"};
  while (book.size() < 200000) book += pieces[rng() % pieces.size()];
  book += "\r\r";
  for (TParagraphMode mode :
       {TParagraphMode::BlankLines, TParagraphMode::Auto, TParagraphMode::EveryLine}) {
    SCOPED_TRACE(static_cast<int>(mode));
    TTovaText t;
    t.SetParagraphMode(mode);
    t.LoadFromMemory(book.data(), book.size());
    const Paras inOrder = ParagraphsOf(t);
    ASSERT_GT(inOrder.size(), 1000u);
    const int count = t.ParagraphCount();
    auto at = [&](int i) {
      const TTovaParagraph p = t.Paragraphs(i);
      return std::string(reinterpret_cast<const char*>(p.Text()), p.Length() - 1u);
    };
    for (int i = count - 1; i >= 0; --i) ASSERT_EQ(at(i), inOrder[i]) << "backwards, " << i;
    for (int k = 0; k < 5000; ++k) {
      const int i = static_cast<int>(rng() % static_cast<uint32_t>(count));
      ASSERT_EQ(at(i), inOrder[i]) << "at random, " << i;
    }
    for (const std::string& p : inOrder) {
      ASSERT_EQ(p.find_first_of(std::string("\0\x01\r\n", 4)), std::string::npos);
      if (!p.empty()) {
        ASSERT_NE(p.front(), ' ');
      }
    }
  }
}

class TovaTextFiles : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    return Dir.Write(name, bytes);
  }
  TTempDir Dir{"tav_text_test"};
};

TEST_F(TovaTextFiles, ReturnsTheFileSizeAlsoWhenTheFileIsNotText) {
  TTovaText t;
  const std::string book = Write("book.txt", "first\r\n\r\nsecond");
  EXPECT_EQ(t.LoadFromFile(book), 15);
  EXPECT_EQ(ParagraphsOf(t), (Paras{"first", "", "second"}));

  const std::string binary = Write("binary.bin", Repeat(B("\x01\x02\x03\x04"), 100));
  EXPECT_EQ(t.LoadFromFile(binary), 400);
  EXPECT_EQ(t.ParagraphCount(), 0);

  const std::string empty = Write("empty.txt", "");
  EXPECT_EQ(t.LoadFromFile(empty), 0);
  EXPECT_EQ(t.ParagraphCount(), 0);
}

TEST_F(TovaTextFiles, FileErrorsNameTheFileAndKeepTheDocument) {
  TTovaText t;
  t.LoadFromFile(Write("book.txt", "kept\nas it was"));
  const std::string missing = Dir.File("no such book.txt");
  for (const std::string& path : {missing, Dir.Path().string()}) {
    try {
      t.LoadFromFile(path);
      ADD_FAILURE() << "no error for " << path;
    } catch (const ETovaFileError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    EXPECT_EQ(ParagraphsOf(t), (Paras{"kept", "as it was"}));
  }
}

TEST(TovaText, InsertIntoALoadedParagraphLeavesTheOthersAlone) {
  TTovaText t;
  const std::string book = "first\nsecond\nthird";
  t.LoadFromMemory(book.data(), book.size());
  TTovaParagraph& p = t.EditParagraph(1);
  const uint8_t* third = t.Paragraphs(2).Text();
  p.InsertChar(0, 0x1F);
  p.InsertText(7, reinterpret_cast<const uint8_t*>("!!"), 2);
  EXPECT_EQ(ParagraphsOf(t), (Paras{"first",
                                    "\x1F"
                                    "second!!",
                                    "third"}));
  EXPECT_EQ(p.Capacity(), p.Length());
  EXPECT_EQ(t.Paragraphs(2).Text(), third) << "other paragraphs keep their place";
}

TEST(TovaText, ParagraphIndexOutsideTheListThrows) {
  TTovaText t;
  t.LoadFromMemory("a\nb", 3);
  EXPECT_NO_THROW(t.Paragraphs(1));
  EXPECT_THROW(t.Paragraphs(-1), std::out_of_range);
  EXPECT_THROW(t.Paragraphs(2), std::out_of_range);
  t.Clear();
  EXPECT_EQ(t.ParagraphCount(), 0);
  EXPECT_THROW(t.Paragraphs(0), std::out_of_range);
}

}  // namespace
