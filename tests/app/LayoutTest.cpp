// Line fitting and pagination: break tables whose widths come from the font, a page-start dump of
// the sample book against tests/app/expected/, and the reading place kept across relayouts.
#include <iconv.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "LineBreakCases.h"
#include "ReaderFixture.h"

namespace {

// A paragraph of bytes with its terminator, as FitLine sees one.
struct TLine {
  explicit TLine(std::string Bytes) : Data(std::move(Bytes)) { Data.push_back('\0'); }
  const uint8_t* P() const { return reinterpret_cast<const uint8_t*>(Data.data()); }
  std::string Data;
};

std::string ToUtf8(const std::string& Cp949) {
  iconv_t cd = iconv_open("UTF-8", "CP949");
  std::string in = Cp949, out(Cp949.size() * 3 + 4, '\0');
  char* src = in.data();
  char* dst = out.data();
  size_t srcLeft = in.size(), dstLeft = out.size();
  iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  out.resize(out.size() - dstLeft);
  return out;
}

class Layout : public ReaderTest {
 protected:
  int W(const std::string& S) {
    // Width of a run as the layout measures it: single bytes by CharWidths, pairs by WideCharWidth.
    int sum = 0;
    for (size_t i = 0; i < S.size();) {
      const uint8_t b = S[i];
      if (b >= 128) {
        sum += Font().WideCharWidth(uint16_t(b << 8 | uint8_t(S[i + 1])));
        i += 2;
      } else {
        sum += Font().CharWidths()[b];
        ++i;
      }
    }
    return sum;
  }
  int Fit(const std::string& Bytes, int Width) {
    TLine l(Bytes);
    return static_cast<int>(Form->FitLine(l.P(), Width) - l.P());
  }
};

TEST_F(Layout, FitLineBreaks) {
  Start();
  for (const TLineBreakCase& c : LineBreakCases([&](const std::string& S) { return W(S); }))
    EXPECT_EQ(Fit(c.Text, c.Width), c.Break) << c.What;
}

TEST_F(Layout, PageRectanglesAndLinesPerPage) {
  StartWithSample();
  SetSheet(719, 545);
  // B = 719 / 2 / 14 = 25: pages of 309 x 445 at (25, 75) and (385, 75).
  EXPECT_EQ(Form->LeftPageRect(), (TPageRect{25, 75, 309, 445}));
  EXPECT_EQ(Form->RightPageRect(), (TPageRect{385, 75, 309, 445}));
  Form->dibOnePageClick();
  EXPECT_EQ(Form->LeftPageRect(), (TPageRect{25, 75, 669, 445}));
  EXPECT_EQ(Form->RightPageRect(), (TPageRect{385, 75, 309, 445})) << "kept in one-page mode";

  // At 19 points (25 pixels, advance 40) a 445-pixel page holds 11 lines: count them on a book of
  // short paragraphs, one line each.
  std::string book;
  for (int i = 0; i < 40; ++i) book += Ga + "\r\n";
  Form->OpenBook(WriteFile("short.txt", book));
  ASSERT_EQ(Form->Text()->ParagraphCount(), 40);
  ASSERT_EQ(Font().PixelSize(), 25);
  EXPECT_EQ(Form->PageCount(), 4);  // 11 + 11 + 11 + 7
  EXPECT_EQ(Form->Pages()[1].ParagraphIndex, 11);
  EXPECT_EQ(Form->Pages()[3].ParagraphIndex, 33);
}

// The page starts of the sample book in both modes and at both ends of the size range, compared
// with tests/app/expected/sample-pages.txt. Run tests/app/rerecord.sh after an intended change.
TEST_F(Layout, SamplePageStarts) {
  StartWithSample();
  std::string dump;
  const struct {
    int Mode, Size, W, H;
  } configs[] = {{2, 19, 1211, 776}, {1, 19, 731, 576}, {2, 14, 1211, 776}, {1, 14, 731, 576}};
  for (const auto& c : configs) {
    if (c.Mode == 1)
      Form->dibOnePageClick();
    else
      Form->dibTwoPageClick();
    Font().SetSize(c.Size);
    SetSheet(c.W, c.H);
    Form->Paginate();
    const TPageRect& r = Form->LeftPageRect();
    dump += "== " + std::to_string(c.Mode) + " page(s), " + std::to_string(c.Size) + " pt, sheet " +
            std::to_string(c.W) + "x" + std::to_string(c.H) + ", page " + std::to_string(r.Width) +
            "x" + std::to_string(r.Height) + ": " + std::to_string(Form->PageCount()) + " pages\n";
    for (int i = 0; i < Form->PageCount(); ++i) {
      const TPageEntry& e = Form->Pages()[i];
      const uint8_t* start = Form->Text()->Paragraphs(e.ParagraphIndex).Text();
      // The first few characters, to make a diff readable.
      std::string head(reinterpret_cast<const char*>(e.Text),
                       strnlen(reinterpret_cast<const char*>(e.Text), 24));
      if (!head.empty() && static_cast<uint8_t>(head.back()) >= 128) {
        int lead = 0;  // drop a lead byte cut from its pair
        for (uint8_t b : head) lead = b >= 128 ? !lead : 0;
        if (lead) head.pop_back();
      }
      dump += std::to_string(i) + "\t" + std::to_string(e.ParagraphIndex) + "\t" +
              std::to_string(e.Text - start) + "\t" + ToUtf8(head) + "\n";
    }
  }
  const std::string expected = std::string(TAV_SOURCE_DIR) + "/tests/app/expected/sample-pages.txt";
  if (std::getenv("TAV_RERECORD")) {
    std::ofstream(expected, std::ios::binary) << dump;
    GTEST_SKIP() << "re-recorded " << expected;
  }
  EXPECT_EQ(dump, ReadFile(expected))
      << "page starts differ; if intended, run tests/app/rerecord.sh";
}

TEST_F(Layout, AnchorSurvivesSizeChangesUpAndDown) {
  StartWithSample();
  Form->GoToPage(10);
  const TPageEntry start = Form->Pages()[Form->CurrentPage()];
  const int sheetW = Form->dibBookSheet->Width(), sheetH = Form->dibBookSheet->Height();
  // Down to 14 points and back up, one point at a time, then through the page modes and sheet
  // sizes: the view always holds the text that began the page.
  auto holds = [&] {
    const int32_t cur = Form->CurrentPage();
    const TPageEntry& first = Form->Pages()[cur];
    const int32_t end = cur + Form->PageMode();
    if (first.ParagraphIndex > start.ParagraphIndex ||
        (first.ParagraphIndex == start.ParagraphIndex && first.Text > start.Text))
      return false;
    if (end >= Form->PageCount()) return true;
    const TPageEntry& next = Form->Pages()[end];
    return next.ParagraphIndex > start.ParagraphIndex ||
           (next.ParagraphIndex == start.ParagraphIndex && next.Text > start.Text);
  };
  for (int i = 0; i < 5; ++i) {
    Form->dibSmallMouseDown();
    EXPECT_TRUE(holds()) << "at " << Font().FontSize() << " pt";
  }
  EXPECT_EQ(Font().FontSize(), 14);
  Form->dibOnePageClick();
  EXPECT_TRUE(holds());
  SetSheet(700, 500);
  EXPECT_TRUE(holds());
  SetSheet(1500, 900);
  EXPECT_TRUE(holds());
  Form->dibTwoPageClick();
  EXPECT_TRUE(holds());
  for (int i = 0; i < 5; ++i) {
    Form->dibLargeMouseDown();
    EXPECT_TRUE(holds()) << "at " << Font().FontSize() << " pt";
  }
  SetSheet(sheetW, sheetH);
  EXPECT_EQ(Form->CurrentPage(), 10) << "back where it started";
  EXPECT_EQ(Form->Pages()[Form->CurrentPage()].Text, start.Text);
  // An explicit move lets go of the place.
  Form->NextPage();
  EXPECT_EQ(Form->Anchor().Text, nullptr);
}

// Once the window is shown a book is laid out in steps: the view at the place first, the rest
// between events. The pages are those of a layout at once, the window turns pages meanwhile, and
// the page count and the marker come when the table is whole. Steps of one byte stop after every
// line, inside paragraphs as well as at their ends.
TEST_F(Layout, LaidOutInStepsTheBookHasTheSamePages) {
  using TStarts = std::vector<std::pair<int32_t, const uint8_t*>>;
  auto starts = [&] {
    TStarts out;
    for (int32_t i = 0; i < Form->PageCount(); ++i)
      out.emplace_back(Form->Pages()[i].ParagraphIndex, Form->Pages()[i].Text);
    return out;
  };
  TCommandLine options;
  options.Books = {Sample()};
  options.Width = 1280;
  options.Height = 800;
  Form = std::make_unique<TMainForm>(Platform, options);
  Form->SetLayoutSteps(6000, 1);
  Form->Show();
  ASSERT_FALSE(Form->LaidOut());
  EXPECT_EQ(Form->CurrentPage(), 0);
  EXPECT_GE(Form->PageCount(), 3);
  EXPECT_FALSE(Form->dibProgress->Visible());
  EXPECT_EQ(Form->PageInfo(), "");
  Form->NextPage();
  EXPECT_EQ(Form->CurrentPage(), 2);
  EXPECT_FALSE(Form->LaidOut());
  Win().AdvanceTime(0);
  ASSERT_TRUE(Form->LaidOut());
  EXPECT_TRUE(Form->dibProgress->Visible());
  EXPECT_EQ(Form->CurrentPage(), 2);
  const TStarts stepped = starts();
  EXPECT_EQ(Form->PageInfo(), "3 / " + std::to_string(stepped.size()));
  // The same book laid out at once.
  Form->SetLayoutSteps(SIZE_MAX, SIZE_MAX);
  Form->Paginate();
  ASSERT_TRUE(Form->LaidOut());
  EXPECT_EQ(starts(), stepped);

  // A relayout at a place far into the book: that place's view is shown before the rest is laid
  // out, and stays once it is.
  Form->SetLayoutSteps(1, 1);
  Form->GoToPage(static_cast<int32_t>(stepped.size()) / 2);
  const TPageEntry place = Form->Pages()[Form->CurrentPage()];
  Form->dibSmallMouseDown();
  ASSERT_FALSE(Form->LaidOut());
  const int32_t shown = Form->CurrentPage();
  auto holdsPlace = [&] {
    const TPageEntry& first = Form->Pages()[Form->CurrentPage()];
    const TPageEntry& next = Form->Pages()[Form->CurrentPage() + Form->PageMode()];
    return std::pair(first.ParagraphIndex, first.Text) <=
               std::pair(place.ParagraphIndex, place.Text) &&
           std::pair(place.ParagraphIndex, place.Text) < std::pair(next.ParagraphIndex, next.Text);
  };
  EXPECT_TRUE(holdsPlace());
  Win().AdvanceTime(0);
  ASSERT_TRUE(Form->LaidOut());
  EXPECT_EQ(Form->CurrentPage(), shown);
  const TStarts smaller = starts();
  Form->SetLayoutSteps(SIZE_MAX, SIZE_MAX);
  Form->Paginate();
  EXPECT_EQ(starts(), smaller);
  EXPECT_EQ(Form->CurrentPage(), shown);

  // What needs the whole table finishes it at once: the last page.
  Form->SetLayoutSteps(1, 1);
  Form->dibLargeMouseDown();
  ASSERT_FALSE(Form->LaidOut());
  Form->GoToLastPage();
  EXPECT_TRUE(Form->LaidOut());
  EXPECT_EQ(Form->CurrentPage(), Form->LastView());
  EXPECT_EQ(starts().size(), stepped.size());
}

TEST_F(Layout, CurrentPageStaysInsideAShorterTable) {
  StartWithSample();
  Form->GoToPage(Form->LastView());
  const int32_t before = Form->PageCount();
  // A relayout without an anchor (the desktop resized the window): larger pages, fewer of them.
  SetSheet(1900, 1050);
  ASSERT_LT(Form->PageCount(), before);
  EXPECT_EQ(Form->CurrentPage(), Form->LastView());
  EXPECT_EQ(Form->CurrentPage() % 2, 0);
}

TEST_F(Layout, PageTableGrowsPastItsFirstSize) {
  // More than 1,048,576 pages: a book of empty lines on pages of one line each. The table grows;
  // nothing is written past it, and the last page is the last line.
  Start();
  std::string book(1100000, '\n');
  book = "x\n" + book + "y\n";
  const std::string path = WriteFile("tall.txt", book);
  Form->OpenBook(path);
  ASSERT_EQ(Form->ViewState(), 1);
  const int n = Form->Text()->ParagraphCount();
  ASSERT_GT(n, 1048576);
  // A page area just tall enough for one line: margins B + 50 above and B below.
  const int s = Font().PixelSize();
  SetSheet(700, 2 * (700 / 2 / 14) + 50 + s);
  // The book is large: past its first pages it is laid out between events.
  Win().AdvanceTime(0);
  ASSERT_TRUE(Form->LaidOut());
  EXPECT_EQ(Form->PageCount(), n);
  EXPECT_EQ(Form->Pages().back().ParagraphIndex, n - 1);
  Form->GoToPage(Form->LastView());
  EXPECT_EQ(Form->CurrentPage(), Form->LastView());
}

}  // namespace

namespace {

// The lines of a dump split into pages (at the form-feed rows) and rows.
std::vector<std::vector<std::string>> DumpPages(const std::string& dump) {
  std::vector<std::vector<std::string>> pages(1);
  size_t pos = 0;
  while (pos < dump.size()) {
    const size_t end = dump.find('\n', pos);
    const std::string row = dump.substr(pos, end - pos);
    pos = end == std::string::npos ? dump.size() : end + 1;
    if (row == "\f")
      pages.emplace_back();
    else
      pages.back().push_back(row);
  }
  return pages;
}

// Text without spaces and with the curly quotation marks the dump draws made straight again.
std::string Comparable(std::string S) {
  std::string out;
  for (size_t i = 0; i < S.size();) {
    if (S.compare(i, 3, "\xE2\x80\x9C") == 0 || S.compare(i, 3, "\xE2\x80\x9D") == 0) {
      out += '"';
      i += 3;
    } else if (S.compare(i, 3, "\xE2\x80\x98") == 0 || S.compare(i, 3, "\xE2\x80\x99") == 0) {
      out += '\'';
      i += 3;
    } else if (S.compare(i, 2, "\xC2\xB6") == 0) {
      i += 2;
    } else {
      if (S[i] != ' ') out += S[i];
      ++i;
    }
  }
  return out;
}

}  // namespace

// The dump of the lines holds the whole book as the pages show it: a row per line, the pages
// apart where the page table starts them, a pilcrow per paragraph, nothing lost or doubled; and
// it reads no settings or history.
TEST_F(Layout, DumpLinesHoldsTheBookPageByPage) {
  Platform.Store["Trial"]["FontSize"] = 14;  // kept values a dump must not take
  TTovaText expected;
  const std::string bytes = ReadFile(Sample());
  expected.LoadFromMemory(bytes.data(), bytes.size());
  for (const bool onePage : {false, true}) {
    TCommandLine options;
    options.DumpLines = true;
    options.OnePage = onePage;
    options.Books = {Sample()};
    options.Width = 1000;
    options.Height = 700;
    Platform.Calls.clear();
    Form = std::make_unique<TMainForm>(Platform, options);
    ASSERT_TRUE(Form->LayOutHeadless());
    for (const std::string& call : Platform.Calls)
      EXPECT_NE(call.rfind("OpenSettings", 0), 0u) << call;
    EXPECT_EQ(Font().FontSize(), 19) << "the size kept in the settings was not read";
    const std::string dump = Form->DumpLines();
    const auto pages = DumpPages(dump);
    ASSERT_EQ(static_cast<int>(pages.size()), Form->PageCount());

    std::string text, book;
    int pilcrows = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
      const TPageEntry& e = Form->Pages()[i];
      ASSERT_FALSE(pages[i].empty());
      // Each page's first row begins with the text the page table starts it with.
      std::string head(reinterpret_cast<const char*>(e.Text),
                       strnlen(reinterpret_cast<const char*>(e.Text), 8));
      EXPECT_EQ(Comparable(pages[i].front()).substr(0, Comparable(ToUtf8(head)).size()),
                Comparable(ToUtf8(head)))
          << "page " << i;
      for (const std::string& row : pages[i]) {
        text += row;
        if (row.size() >= 2 && row.compare(row.size() - 2, 2, "\xC2\xB6") == 0) ++pilcrows;
      }
    }
    for (int i = 0; i < expected.ParagraphCount(); ++i)
      book += ToUtf8(reinterpret_cast<const char*>(expected.Paragraphs(i).Text()));
    EXPECT_EQ(pilcrows, expected.ParagraphCount());
    EXPECT_EQ(Comparable(text), Comparable(book));
    EXPECT_EQ(dump.find("\x1F"), std::string::npos);
  }
  Form.reset();
  EXPECT_FALSE(std::filesystem::exists(Dir + "/History.dat"));
}

namespace {

// The code points of a UTF-8 row.
std::vector<uint32_t> CodePoints(const std::string& Row) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < Row.size();) {
    const uint8_t b = Row[i];
    const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    uint32_t cp = n == 1 ? b : b & (0x7F >> n);
    for (int k = 1; k < n && i + k < Row.size(); ++k) cp = cp << 6 | (Row[i + k] & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

// What Korean typesetting keeps off the start and off the end of a line.
bool NeverStartsALine(uint32_t C) {
  static const std::u32string List =
      U"!%),.:;?]}\u2019\u201D\u2026\u00B7\u300D\u300F\u3009\u300B\u3001\u3002\u3015\u3011"
      U"\u00B0\u2032\u2033\u2103\uFF01\uFF05\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D";
  return List.find(static_cast<char32_t>(C)) != std::u32string::npos;
}
bool NeverEndsALine(uint32_t C) {
  static const std::u32string List =
      U"([{\u2018\u201C\u3008\u300A\u300C\u300E\u3014\u3010\uFF04\uFF08\uFF3B\uFFE6\uFF5B";
  return List.find(static_cast<char32_t>(C)) != std::u32string::npos;
}
bool IsSyllable(uint32_t C) {
  return C >= 0xAC00 && C <= 0xD7A3;
}

struct TDumpCheck {
  int Lines = 0, Paragraphs = 0, LongParagraphs = 0;  // paragraphs of two lines or more
  int OneSyllableLastLines = 0;
  std::vector<std::string> Broken;  // rows that break a rule, with the row before them
};

// Scans a dump row by row: a row that begins with a closing mark, or ends with an opening one
// without ending its paragraph, breaks a rule; a paragraph of two lines or more whose last line
// holds one syllable (with or without marks) is counted.
TDumpCheck CheckDump(const std::string& Dump) {
  TDumpCheck out;
  std::string before;
  int linesOfParagraph = 0;
  size_t pos = 0;
  while (pos < Dump.size()) {
    const size_t end = Dump.find('\n', pos);
    std::string row = Dump.substr(pos, end - pos);
    pos = end == std::string::npos ? Dump.size() : end + 1;
    if (row == "\f") continue;
    ++out.Lines;
    ++linesOfParagraph;
    const bool last = row.size() >= 2 && row.compare(row.size() - 2, 2, "\xC2\xB6") == 0;
    if (last) row.resize(row.size() - 2);
    const std::vector<uint32_t> cps = CodePoints(row);
    if (!cps.empty() && linesOfParagraph > 1 && NeverStartsALine(cps.front()))
      out.Broken.push_back("starts: " + before + " | " + row);
    if (!cps.empty() && !last && NeverEndsALine(cps.back())) out.Broken.push_back("ends: " + row);
    if (last) {
      ++out.Paragraphs;
      if (linesOfParagraph > 1) {
        ++out.LongParagraphs;
        int syllables = 0;
        for (uint32_t c : cps) syllables += IsSyllable(c);
        if (syllables == 1) ++out.OneSyllableLastLines;
      }
      linesOfParagraph = 0;
    }
    before = row;
  }
  return out;
}

// A book of dialogue and narration made of what the breaking rules are about: curly and straight
// quotation marks, brackets, ellipses in both forms, commas and full stops, quotes before
// particles.
std::string MarkedBook(int Paragraphs) {
  std::mt19937 rng(1215);
  auto pick = [&rng](int N) { return static_cast<int>(rng() % static_cast<unsigned>(N)); };
  auto word = [&] {
    std::string w;
    for (int n = 1 + pick(4); n > 0; --n) {
      w += static_cast<char>(0xB0 + pick(0x18));
      w += static_cast<char>(0xA1 + pick(0x5E));
    }
    return w;
  };
  const std::string open[] = {"\"", "'", "\xA1\xB0", "\xA1\xAE", "(", "\xA1\xB8", "\xA1\xB4"};
  const std::string close[] = {"\"", "'", "\xA1\xB1", "\xA1\xAF", ")", "\xA1\xB9", "\xA1\xB5"};
  const std::string tails[] = {".",    ",",   "?",  "!",   "...",     "\xA1\xA6\xA1\xA6",
                               "..\"", ".\"", ",'", "?\"", "\xA1\xA4"};
  std::string book;
  for (int p = 0; p < Paragraphs; ++p) {
    std::string t;
    for (int w = 3 + pick(60); w > 0; --w) {
      const int k = pick(100);
      if (k < 8) {
        const int q = pick(7);
        t += open[q] + word() + " " + word() + tails[pick(4)] + close[q];
        if (pick(3) == 0) t += "\xB6\xF3\xB0\xED";  // 라고
      } else if (k < 20) {
        t += word() + tails[pick(static_cast<int>(std::size(tails)))];
      } else {
        t += word();
      }
      t += ' ';
    }
    book += t + "\r\n";
  }
  return book;
}

}  // namespace

// Every line of the sample book, a generated book and a book of marks, at both ends of the size
// range, three windows and both page modes: none begins with a closing mark or ends with an
// opening one, and no run of full stops or ellipses is split.
TEST_F(Layout, DumpedLinesKeepTheBreakingRules) {
  const std::string generated = Dir + "/generated.txt";
  ASSERT_EQ(std::system(("'" + std::string(TAV_BIN_DIR) + "/tav_bookgen' '" + generated +
                         "' 1 --seed 7 > /dev/null")
                            .c_str()),
            0);
  const std::string books[] = {Sample(), generated, WriteFile("marks.txt", MarkedBook(3000))};
  const struct { int W, H; } windows[] = {{800, 600}, {1280, 800}, {1920, 1080}};
  for (const std::string& book : books) {
    for (const auto& window : windows) {
      for (const bool onePage : {false, true}) {
        for (const int size : {14, 19}) {
          TCommandLine options;
          options.DumpLines = true;
          options.Books = {book};
          options.Width = window.W;
          options.Height = window.H;
          options.OnePage = onePage;
          options.FontSize = size;
          Form = std::make_unique<TMainForm>(Platform, options);
          ASSERT_TRUE(Form->LayOutHeadless());
          const TDumpCheck check = CheckDump(Form->DumpLines());
          const std::string what = book.substr(book.find_last_of('/') + 1) + " " +
                                   std::to_string(window.W) + "x" + std::to_string(window.H) +
                                   (onePage ? " one page " : " two pages ") + std::to_string(size) +
                                   " pt";
          ASSERT_GT(check.Lines, 0) << what;
          EXPECT_EQ(check.Paragraphs, Form->Text()->ParagraphCount()) << what;
          EXPECT_EQ(check.Broken.size(), 0u)
              << what << ", first: " << (check.Broken.empty() ? "" : check.Broken.front());
          std::printf("%-40s %7d lines, %6d of %6d paragraphs end in one syllable\n", what.c_str(),
                      check.Lines, check.OneSyllableLastLines, check.LongParagraphs);
          // Breaking between words keeps the same rules.
          if (book == generated && window.W == 800) {
            Form->SetBreakWords(true);
            const TDumpCheck words = CheckDump(Form->DumpLines());
            EXPECT_EQ(words.Paragraphs, Form->Text()->ParagraphCount()) << what << " words";
            EXPECT_EQ(words.Broken.size(), 0u)
                << what << " words, first: " << (words.Broken.empty() ? "" : words.Broken.front());
            std::printf("%-40s %7d lines, %6d of %6d paragraphs end in one syllable\n",
                        (what + " words").c_str(), words.Lines, words.OneSyllableLastLines,
                        words.LongParagraphs);
          }
        }
      }
    }
  }
}
