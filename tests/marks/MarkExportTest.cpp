/*
 * Checks the Markdown that MarksToMarkdown builds from mark items and the file name that
 * ExportFileName gives a title. Each item is built by Item with its place found, then the whole
 * document or the part from an item's heading onward is compared byte for byte. The fixture pins
 * the time zone, so the expected clock times hold on any machine.
 */
#include "MarkExport.h"
#include "ScopedEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Defaults are Page 11 and Percent 37, which the document shows as "12쪽, 37%", so the stored page
// counts from zero and the shown one from one.
TMarkItem Item(TMarkKind Kind, std::string Text, std::string Memo, int32_t Page = 11,
               int Percent = 37) {
  TMarkItem item;
  item.Kind = Kind;
  item.Text = std::move(Text);
  item.Memo = std::move(Memo);
  item.Found = true;
  item.Page = Page;
  item.Percent = Percent;
  return item;
}

// Dates are the reader's local time: the tests read them in UTC.
class MarkExportTest : public ::testing::Test {
 protected:
  TScopedTimeZone FUtc{"UTC"};
};

TEST_F(MarkExportTest, TheDocumentHasTheTitleThenEachItemWithPagePlaceDateTextAndMemo) {
  TMarkItem bookmark = Item(TMarkKind::Bookmark, "첫째 문단은 줄이 짧게", "");
  bookmark.Created = 1797292800;  // 2026-12-15 00:00 UTC
  TMarkItem light = Item(TMarkKind::Highlight, "빛나는 구절", "두 줄\n메모", 40, 90);
  light.Colour = 2;
  // 3600 seconds after the bookmark, so it shows one hour later; the export time passed below is
  // 7200 seconds after it and shows as 02:00.
  light.Created = 1797296400;
  TMarkItem lost = Item(TMarkKind::Memo, "사라진 글", "그래도 남는 메모");
  lost.Found = false;
  // The summary counts bookmarks, memos and highlights in that order, whatever the items' order.
  // Colour 2 is named 파랑. A memo line break becomes a backslash hard break. An item whose place
  // was not found shows no page or percent.
  EXPECT_EQ(MarksToMarkdown("하늘과 바람", {bookmark, light, lost}, 1797300000),
            "# 하늘과 바람\n"
            "\n"
            "책갈피 1개, 메모 1개, 형광펜 1개 (2026-12-15 02:00에 내보냄)\n"
            "\n"
            "## 1. 책갈피 — 12쪽, 37%\n"
            "\n"
            "2026-12-15 00:00\n"
            "\n"
            "> 첫째 문단은 줄이 짧게\n"
            "\n"
            "## 2. 형광펜 (파랑) — 41쪽, 90%\n"
            "\n"
            "2026-12-15 01:00\n"
            "\n"
            "> 빛나는 구절\n"
            "\n"
            "메모:\n"
            "\n"
            "두 줄\\\n"
            "메모\n"
            "\n"
            "## 3. 메모 — 위치를 찾을 수 없음\n"
            "\n"
            "> 사라진 글\n"
            "\n"
            "메모:\n"
            "\n"
            "그래도 남는 메모\n");
  // With an export time of 0, the summary has no export-time part.
  EXPECT_EQ(MarksToMarkdown("빈 책", {}, 0), "# 빈 책\n\n책갈피 0개, 메모 0개, 형광펜 0개\n");
}

TEST_F(MarkExportTest, AwkwardTextsAndMemosReadBackAsWrittenNeverAsMarkup) {
  struct TCase {
    const char* What;
    std::string Text, Memo;
    std::string Quote;     // the quotation line expected
    std::string MemoPart;  // what follows "메모:\n\n" ("" when no memo part is expected)
  };
  // Markup characters are escaped with a backslash. List and heading markers are escaped only at a
  // line's start. Leading spaces and a tab become no-break spaces. Bad bytes and the NUL become
  // U+FFFD and the trailing BEL is dropped. CR LF and runs of empty lines fold to one break, and
  // blanks at line ends are cut.
  const std::vector<TCase> cases = {
      {"emphasis, code, links, HTML", "*별* _밑_ `코드` [링크](http://a) <b>굵게</b>", "",
       "> \\*별\\* \\_밑\\_ \\`코드\\` \\[링크\\](http://a) \\<b\\>굵게\\</b\\>", ""},
      {"backslashes, entities, tables, strike", "a\\b &amp; x|y ~~z~~", "",
       "> a\\\\b \\&amp; x\\|y \\~\\~z\\~\\~", ""},
      {"a heading's closing marks", "제목 #", "", "> 제목 \\#", ""},
      {"list markers at a line's start", "- 항목", "1. 첫째\n2) 둘째\n+ 셋\n===", "> \\- 항목",
       "1\\. 첫째\\\n2\\) 둘째\\\n\\+ 셋\\\n\\===\n"},
      {"marks inside a line stay as they are", "3.14 - 2+2 = 4.", "", "> 3.14 - 2+2 = 4.", ""},
      {"a quotation mark in a memo", "글", "> 인용처럼\n# 제목처럼", "> 글",
       "\\> 인용처럼\\\n\\# 제목처럼\n"},
      {"lines and paragraphs of a memo", "글", "\n\n첫 줄\r\n둘째 줄\r\n\r\n\r\n새 문단\n\n",
       "> 글", "첫 줄\\\n둘째 줄\n\n새 문단\n"},
      {"indented lines are no code block", "글", "    code?\n\tand tab", "> 글",
       "\xC2\xA0\xC2\xA0\xC2\xA0\xC2\xA0"
       "code?\\\n\xC2\xA0"
       "and tab\n"},
      {"blank memo: no memo part", "글", " \n\t\n", "> 글", ""},
      {"not UTF-8, NUL, controls", std::string("a\xFF\xC3(b\0c\x07", 8), "",
       "> a\xEF\xBF\xBD\xEF\xBF\xBD(b\xEF\xBF\xBD"
       "c",
       ""},
      {"characters CP949 lacks", "😀 नमस्ते", "𝄞 ſ", "> 😀 नमस्ते", "𝄞 ſ\n"},
      {"trailing blanks would be a hard break", "글  ", "끝  \n다음", "> 글", "끝\\\n다음\n"},
  };
  for (const TCase& c : cases) {
    const std::string doc = MarksToMarkdown("책", {Item(TMarkKind::Bookmark, c.Text, c.Memo)}, 0);
    // This heading relies on Item's default page and percent.
    const std::string head = "## 1. 책갈피 — 12쪽, 37%\n\n";
    const size_t at = doc.find(head);
    ASSERT_NE(at, std::string::npos) << c.What << "\n" << doc;
    std::string expected = head + c.Quote + "\n";
    // A case with an empty MemoPart expects no "메모:" part at all, so a memo of blanks must add
    // nothing.
    if (!c.MemoPart.empty()) expected += "\n메모:\n\n" + c.MemoPart;
    EXPECT_EQ(doc.substr(at), expected) << c.What;
  }
}

TEST_F(MarkExportTest, TheTitleIsEscapedAndGivesTheFileName) {
  const std::string doc = MarksToMarkdown("*제목* #1", {}, 0);
  EXPECT_EQ(doc.substr(0, doc.find('\n')), "# \\*제목\\* \\#1");
  struct TCase {
    std::string Title, File;
  };
  // A slash becomes an underscore and a bad byte becomes U+FFFD. An empty title or ".." falls back
  // to 책갈피.md.
  const TCase cases[] = {
      {"하늘과 바람", "하늘과 바람.md"},
      {"a/b", "a_b.md"},
      {std::string("x\xFFy"), "x\xEF\xBF\xBDy.md"},
      {"", "책갈피.md"},
      {"..", "책갈피.md"},
  };
  for (const TCase& c : cases) EXPECT_EQ(ExportFileName(c.Title), c.File) << c.Title;
}

}  // namespace
