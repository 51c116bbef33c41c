// Pagination against a plain line fitter kept here as the reference: the reader's fitter takes
// shortcuts (bit masks of 64 bytes, a window kept from line to line), and every page start must
// still come out the same, bit for bit. The reference is the straightforward byte-by-byte fitter.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "QuoteMarks.h"
#include "ReaderFixture.h"

namespace {

bool EndsLine(uint8_t B) {
  return B == 0 || B == 10;
}

// The line fitting rules, one byte at a time, no tables but the font's: units are two-byte
// characters and runs of ASCII; a closing mark joins the cluster before it, the unit after an
// opening mark joins the mark; a unit that does not fit sends its whole cluster down, unless the
// cluster is all the line holds.
const uint8_t* RefFitLine(TTovaFont& Font, const uint8_t* First, const uint8_t* P, int Width) {
  const int32_t* cw = Font.CharWidths();
  int remaining = Width;
  int pending = 0;
  const uint8_t* cur = P;
  const uint8_t* breakAt = P;
  bool glue = false;
  auto overflow = [P](const uint8_t* UnitStart, const uint8_t* UnitEnd) {
    return UnitStart == P ? UnitEnd : UnitStart;
  };
  auto brk = [&](const uint8_t* UnitStart, const uint8_t* UnitEnd, bool Joined) {
    return Joined && breakAt > P ? breakAt : overflow(UnitStart, UnitEnd);
  };
  auto singleClass = [First](const uint8_t* C) {
    if (QuoteMarks::IsQuote(*C))
      return QuoteMarks::QuoteCloses(First, C) ? QuoteMarks::NoStart : QuoteMarks::NoEnd;
    return QuoteMarks::SingleClass(*C);
  };
  for (;;) {
    const uint8_t b = *cur;
    const uint8_t* unitStart = cur;
    if (b >= 128) {
      if (EndsLine(cur[1])) {  // a lone lead byte: no room, not drawn
        ++cur;
        continue;
      }
      const uint16_t code = static_cast<uint16_t>(cur[0] << 8 | cur[1]);
      const auto cls = QuoteMarks::WideClass(code);
      const bool joined = glue || cls == QuoteMarks::NoStart;
      remaining -= Font.WideCharWidth(code) + pending;
      pending = 0;
      if (remaining < 0) return brk(unitStart, cur + 2, joined);
      if (!joined) breakAt = unitStart;
      glue = cls == QuoteMarks::NoEnd;
      cur += 2;
      continue;
    }
    if (EndsLine(b)) return cur;
    if (b == 31) {
      cur += EndsLine(cur[1]) ? 1 : 2;
      if (remaining < 0) return overflow(unitStart, cur);
      continue;
    }
    if (b == 32) {
      pending += cw[32];
      ++cur;
      if (remaining < 0) return overflow(unitStart, cur);
      continue;
    }
    const uint8_t* end = cur + 1;
    int total = cw[b];
    while (*end >= 33 && *end <= 127) total += cw[*end++];
    const bool joined = glue || singleClass(cur) == QuoteMarks::NoStart;
    if (total > Width && remaining == Width) {
      for (const uint8_t* c = cur; c < end; ++c) {
        remaining -= cw[*c];
        if (remaining < 0) return c == P ? c + 1 : c;
      }
    }
    remaining -= total + pending;
    pending = 0;
    if (remaining < 0) return brk(unitStart, end, joined);
    if (!joined) breakAt = cur;
    glue = singleClass(end - 1) == QuoteMarks::NoEnd;
    cur = end;
  }
}

// The typesetting's rules over the reference fitter, as plainly as they can be said.
struct TRefLine {
  int Sum = 0, Spaces = 0, Gaps = 0;
};
// The line [P, End) without its trailing spaces: its width, spaces and joins of characters.
TRefLine RefMeasure(TTovaFont& Font, const uint8_t* First, const uint8_t* P, const uint8_t* End) {
  while (End > P && End[-1] == ' ') --End;
  TRefLine m;
  bool afterChar = false;
  QuoteMarks::TBreakClass before = QuoteMarks::Free;
  for (const uint8_t* c = P; c < End;) {
    if (*c == 31) {
      c += EndsLine(c[1]) ? 1 : 2;
    } else if (*c == ' ') {
      m.Sum += Font.CharWidths()[32];
      ++m.Spaces;
      afterChar = false;
      ++c;
    } else if (*c >= 128 && EndsLine(c[1])) {
      ++c;
    } else {
      QuoteMarks::TBreakClass cls;
      if (*c >= 128) {
        const uint16_t code = static_cast<uint16_t>(c[0] << 8 | c[1]);
        m.Sum += Font.WideCharWidth(code);
        cls = QuoteMarks::WideClass(code);
      } else {
        m.Sum += Font.CharWidths()[*c];
        cls = QuoteMarks::IsQuote(*c)
                  ? (QuoteMarks::QuoteCloses(First, c) ? QuoteMarks::NoStart : QuoteMarks::NoEnd)
                  : QuoteMarks::SingleClass(*c);
      }
      if (afterChar && before != QuoteMarks::NoEnd && cls != QuoteMarks::NoStart) ++m.Gaps;
      before = cls;
      afterChar = true;
      c += *c >= 128 ? 2 : 1;
    }
  }
  return m;
}

const uint8_t* RefSetLine(TTovaFont& Font, const TTypesetting& T, const uint8_t* First,
                          const uint8_t* P, int Width) {
  const uint8_t* q = RefFitLine(Font, First, P, Width);
  if (EndsLine(*q)) return q;
  // With word breaking, back to the start of the last word begun on the line, as often as the
  // breaking rules move the break back into a word.
  auto wordEnd = [&](const uint8_t* Q) {
    for (int round = 0; round < 4; ++round) {
      if (Q <= P || EndsLine(*Q) || *Q == ' ' || Q[-1] == ' ') break;
      const uint8_t* start = nullptr;
      for (const uint8_t* c = P; c < Q;) {
        if (*c == ' ') {
          while (c < Q && *c == ' ') ++c;
          if (c < Q && c > P) start = c;
          continue;
        }
        c += (*c >= 128 || *c == 31) && !EndsLine(c[1]) ? 2 : 1;
      }
      if (!start) break;
      const uint8_t* r = RefFitLine(Font, First, P, RefMeasure(Font, First, P, start).Sum);
      if (r <= P || r >= Q) break;
      Q = r;
    }
    return Q;
  };
  if (T.BreakWords) q = wordEnd(q);
  // A last line of one syllable (the rest holds one and is no wider than the line, each character
  // counted a pixel at the least) takes one more unit from this one, if this one can still be
  // justified: spaces half a pixel size wider at most, joins a tenth.
  int syllables = 0;
  int64_t restWidth = 0;
  for (const uint8_t* c = q; !EndsLine(*c);) {
    if (*c >= 128) {
      if (EndsLine(c[1])) break;
      const uint8_t lead = c[0], trail = c[1];
      syllables += (lead >= 0x81 && lead <= 0xA0 && trail >= 0x41) ||
                   (lead >= 0xA1 && lead <= 0xC6 && trail >= 0x41 && trail < 0xA1) ||
                   (lead >= 0xB0 && lead <= 0xC8 && trail >= 0xA1);
      restWidth += std::max(Font.WideCharWidth(static_cast<uint16_t>(lead << 8 | trail)), 1);
      c += 2;
    } else {
      restWidth += std::max(Font.CharWidths()[*c], 1);
      c += *c == 31 && !EndsLine(c[1]) ? 2 : 1;
    }
  }
  if (syllables != 1 || restWidth > Width) return q;
  const int full = RefMeasure(Font, First, P, q).Sum;
  if (full <= 1) return q;
  const uint8_t* r = RefFitLine(Font, First, P, full - 1);
  if (T.BreakWords) r = wordEnd(r);
  if (r <= P || r >= q) return q;
  const TRefLine m = RefMeasure(Font, First, P, r);
  const int s = Font.PixelSize();
  const int room = m.Spaces * (s / 2) + (T.SpreadSyllables ? m.Gaps * std::max(s / 10, 1) : 0);
  return Width - m.Sum <= room ? r : q;
}

// Page starts as the reader computes them, with the reference fitter.
std::vector<std::pair<int, const uint8_t*>> RefPages(TMainForm& Form) {
  TTovaFont& font = *Form.TextFont();
  const int s = font.PixelSize();
  const int advance = s * 160 / 100;
  const TTypesetting& t = Form.Typesetting();
  // The measure's column, when it is narrower than the page.
  const int w = t.Measure > 0 && t.Measure * s < Form.LeftPageRect().Width
                    ? t.Measure * s
                    : Form.LeftPageRect().Width;
  const int h = Form.LeftPageRect().Height;
  TTovaText& text = *Form.Text();
  std::vector<std::pair<int, const uint8_t*>> pages{{0, text.Paragraphs(0).Text()}};
  int remainingHeight = h;
  for (int i = 0; i < text.ParagraphCount(); ++i) {
    const uint8_t* const first = text.Paragraphs(i).Text();
    const uint8_t* p = first;
    for (;;) {
      if (remainingHeight - s < 0) {
        pages.emplace_back(i, p);
        remainingHeight = h;
      }
      const uint8_t* q = RefSetLine(font, t, first, p, p == first ? w - s : w);
      remainingHeight -= advance;
      if (EndsLine(*q)) break;
      p = q;
    }
  }
  return pages;
}

class LayoutReference : public ReaderTest {
 protected:
  // Lays the open book out and compares every page start with the reference's; returns the
  // number of pages, or -1 after the first difference.
  int Compare(const std::string& What) {
    Form->Paginate();
    Form->FinishLayout();  // a shown window lays a large book out in steps
    const auto ref = RefPages(*Form);
    const auto& got = Form->Pages();
    EXPECT_EQ(got.size(), ref.size()) << What;
    for (size_t i = 0; i < std::min(got.size(), ref.size()); ++i) {
      if (got[i].ParagraphIndex != ref[i].first || got[i].Text != ref[i].second) {
        ADD_FAILURE() << What << ": page " << i << " starts at paragraph " << got[i].ParagraphIndex
                      << " +"
                      << (got[i].Text - Form->Text()->Paragraphs(got[i].ParagraphIndex).Text())
                      << ", reference " << ref[i].first << " +"
                      << (ref[i].second - Form->Text()->Paragraphs(ref[i].first).Text());
        return -1;
      }
    }
    return got.size() == ref.size() ? static_cast<int>(got.size()) : -1;
  }

  // Opens a book of the Made paragraphs, one per line, then puts them back exactly as made:
  // the loader normalises control bytes, and each paragraph gets a block of its own, exactly as
  // long as its text, so any read past a paragraph's end is past its block. Returns how many
  // were put back.
  int OpenParagraphs(const std::string& Name, const std::vector<std::string>& Made) {
    std::string book;
    for (const std::string& t : Made) book += t + "\r\n";
    Start({}, 1920, 1080);
    Form->OpenBook(WriteFile(Name, book));
    const int count = std::min<int>(Form->Text()->ParagraphCount(), static_cast<int>(Made.size()));
    for (int i = 0; i < count; ++i) {
      TTovaParagraph& para = Form->Text()->EditParagraph(i);
      const int32_t len = static_cast<int32_t>(Made[i].size());
      para.SetCapacity(len + 1);
      para.SetLength(len + 1);
      std::memcpy(para.Text(), Made[i].data(), Made[i].size());
      para.Text()[len] = 0;
    }
    return count;
  }
};

// The generated 10 MB book (the benchmark's), at every size from 14 to 19 points, in both page
// modes, in all four families, at the benchmark's window.
TEST_F(LayoutReference, LargeBookMatchesEverywhere) {
  const std::string book = Dir + "/large.txt";
  ASSERT_EQ(
      std::system(
          ("'" + std::string(TAV_BIN_DIR) + "/tav_bookgen' '" + book + "' 10 > /dev/null").c_str()),
      0);
  Start({}, 1920, 1080);
  Form->OpenBook(book);
  ASSERT_GT(Form->Text()->ParagraphCount(), 1000);
  for (int mode : {2, 1}) {
    if (mode == 1)
      Form->dibOnePageClick();
    else
      Form->dibTwoPageClick();
    for (int family = 1; family <= 4; ++family) {
      Font().SetFamily(family);
      for (int size = 14; size <= 19; ++size) {
        Font().SetSize(size);
        const std::string what = "mode " + std::to_string(mode) + ", family " +
                                 std::to_string(family) + ", " + std::to_string(size) + " pt";
        if (Compare(what) < 0) return;
        // Breaking between words, in the narrower column of 30 syllables, at one size a family.
        if (size == 16) {
          Form->SetTypesetting(TTypesetting{30, true, true});
          if (Compare(what + ", words") < 0) return;
          Form->SetTypesetting(TTypesetting{});
        }
      }
    }
  }
}

// Random paragraphs made of what the fitter treats apart: two-byte characters in runs (with and
// without spaces, second bytes under 128 too), markers and their parameter bytes, lone lead bytes
// before the terminator, straight and curly quotation marks, brackets, ellipses, closing marks,
// full stops with quotes, runs of spaces, ASCII words longer than a line.
TEST_F(LayoutReference, RandomParagraphsMatch) {
  std::mt19937 rng(20261215);
  auto pick = [&rng](int N) { return static_cast<int>(rng() % static_cast<unsigned>(N)); };
  auto hangul = [&] {
    std::string c;
    c += static_cast<char>(0xB0 + pick(0x19));
    c += static_cast<char>(0xA1 + pick(0x5E));
    return c;
  };
  auto paragraph = [&] {
    std::string t;
    const int units = pick(400);
    for (int u = 0; u < units; ++u) {
      const int k = pick(100);
      if (k < 55) {
        t += hangul();
      } else if (k < 75) {
        t += ' ';
      } else if (k < 78) {
        t += "  ";
      } else if (k < 80) {
        t += static_cast<char>(0x81 + pick(0x20));  // an extended character: second byte ASCII
        t += static_cast<char>(0x41 + pick(0x1A));
      } else if (k < 83) {
        t += '\x1F';
        t += static_cast<char>(pick(2) ? '1' + pick(4) : 0x80 + pick(0x7F));
      } else if (k < 86) {
        // Straight marks, and the two-byte marks with a line-breaking rule: curly quotes, corner
        // and angle brackets, the ellipsis, the middle dot, full-width parentheses.
        static const char* const marks[] = {
            "\"",       "'",        "\xA1\xB0", "\xA1\xB1", "\xA1\xAE", "\xA1\xAF", "\xA1\xA6",
            "\xA1\xA4", "\xA1\xB8", "\xA1\xB9", "\xA1\xB4", "\xA3\xA9", "\xA3\xA8", "..."};
        t += marks[pick(static_cast<int>(std::size(marks)))];
      } else if (k < 91) {
        t += "(),?!."[pick(6)];
        if (pick(3) == 0) t += '"';
      } else if (k < 96) {
        t += std::string(1 + pick(6), static_cast<char>('a' + pick(26)));
      } else if (k < 98) {
        t += std::string(30 + pick(120), 'W');  // wider than a narrow line
      } else {
        t += std::to_string(pick(100000));
      }
    }
    if (pick(8) == 0) t += static_cast<char>(0xB0 + pick(0x19));  // a lone lead byte at the end
    if (pick(10) == 0) t += '\x1F';                               // a marker without parameter
    return t;
  };
  std::vector<std::string> made;
  for (int i = 0; i < 3000; ++i) made.push_back(paragraph());
  OpenParagraphs("random.txt", made);  // markers and all
  ASSERT_GT(Form->Text()->ParagraphCount(), 1000);
  int checked = 0;
  for (int mode : {2, 1}) {
    if (mode == 1)
      Form->dibOnePageClick();
    else
      Form->dibTwoPageClick();
    for (int family : {1, 3}) {
      Font().SetFamily(family);
      for (int size : {14, 17, 19}) {
        Font().SetSize(size);
        for (int sheet : {1900, 700, 300}) {
          SetSheet(sheet, 900);
          // The default typesetting, words with a short measure, the whole width without
          // spreading between syllables.
          for (const TTypesetting& t :
               {TTypesetting{}, TTypesetting{25, true, true}, TTypesetting{0, true, false}}) {
            Form->SetTypesetting(t);
            const std::string what = "mode " + std::to_string(mode) + ", family " +
                                     std::to_string(family) + ", " + std::to_string(size) +
                                     " pt, sheet " + std::to_string(sheet) + ", measure " +
                                     std::to_string(t.Measure) + (t.BreakWords ? ", words" : "");
            if (Compare(what) < 0) return;
            ++checked;
          }
        }
      }
    }
  }
  EXPECT_EQ(checked, 108);
}

// Full stops and spaces around two-byte characters, where the fitter reads them from bit masks:
// a stop with a space, a character or a double quote after it, a stop or a space as a
// character's second byte, at every place inside the 64-byte windows and at line ends.
TEST_F(LayoutReference, StopsAndSpacesAfterCharactersMatch) {
  std::mt19937 rng(1215);
  auto pick = [&rng](int N) { return static_cast<int>(rng() % static_cast<unsigned>(N)); };
  const std::vector<std::string> pieces = {"\xB0\xA1",
                                           "\xB3\xAA",
                                           "\xC7\xD1",
                                           " ",
                                           ".",
                                           ". ",
                                           ".\"",
                                           ". \"",
                                           "\xB0 ",  // a space as second byte
                                           "\xB0.",  // a full stop as second byte
                                           "\xB0\xA1.\xB3\xAA",
                                           "\xB0\xA1. \xB3\xAA",
                                           "\xB0\xA1 \xB3\xAA"};
  std::vector<std::string> made;
  for (int i = 0; i < 1500; ++i) {
    std::string t;
    const int count = 20 + pick(200);
    for (int u = 0; u < count; ++u) t += pieces[pick(static_cast<int>(pieces.size()))];
    made.push_back(t);
  }
  ASSERT_GT(OpenParagraphs("stops.txt", made), 1000);
  for (int size : {14, 19}) {
    Font().SetSize(size);
    for (int sheet : {1900, 1333, 700, 411}) {
      SetSheet(sheet, 900);
      for (const bool words : {false, true}) {
        Form->SetBreakWords(words);
        if (Compare(std::to_string(size) + " pt, sheet " + std::to_string(sheet) +
                    (words ? ", words" : "")) < 0)
          return;
      }
    }
  }
}

}  // namespace
