// Pagination against a plain line fitter kept here as the reference: the reader's fitter takes
// shortcuts (bit masks of 64 bytes, a window kept from line to line), and every page start must
// still come out the same, bit for bit. The reference is the straightforward byte-by-byte fitter.
#include <array>
#include <cstdlib>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "ReaderFixture.h"

namespace {

bool EndsLine(uint8_t B) {
  return B == 0 || B == 10;
}

// The line fitting rules, one byte at a time, no tables but the font's.
const uint8_t* RefFitLine(TTovaFont& Font, const uint8_t* P, int Width) {
  const int32_t* CW = Font.CharWidths();
  auto Wide = [&Font](const uint8_t* C) {
    return Font.WideCharWidth(static_cast<uint16_t>(C[0] << 8 | C[1]));
  };
  int Remaining = Width;
  int Pending = 0;
  const uint8_t* Cur = P;
  auto Overflow = [P](const uint8_t* UnitStart, const uint8_t* UnitEnd) {
    return UnitStart == P ? UnitEnd : UnitStart;
  };
  // Closing marks ( ) , ? ! and a full stop (with a double quote after it) stay with a character.
  auto TakeMarks = [CW](const uint8_t* Next, int& W) {
    const uint8_t B = *Next;
    if (B == '(' || B == ')' || B == ',' || B == '?' || B == '!') {
      W += CW[B];
      return Next + 1;
    }
    if (B == '.') {
      W += CW[B];
      if (Next[1] == '"') {
        W += CW[uint8_t('"')];
        return Next + 2;
      }
      return Next + 1;
    }
    return Next;
  };
  for (;;) {
    const uint8_t B = *Cur;
    const uint8_t* UnitStart = Cur;
    if (B >= 128) {
      if (EndsLine(Cur[1])) {  // a lone lead byte: no room, not drawn
        ++Cur;
        continue;
      }
      int W = Wide(Cur);
      const uint8_t* Next = TakeMarks(Cur + 2, W);
      Remaining -= W + Pending;
      Pending = 0;
      if (Remaining < 0) return Overflow(UnitStart, Next);
      const bool Space = *Next == ' ';
      Pending = Space ? CW[32] : 0;
      Cur = Next + Space;
      continue;
    }
    if (EndsLine(B)) return Cur;
    if (B == 31) {
      Cur += EndsLine(Cur[1]) ? 1 : 2;
      if (Remaining < 0) return Overflow(UnitStart, Cur);
      continue;
    }
    if (B == 32) {
      Pending += CW[32];
      ++Cur;
      if (Remaining < 0) return Overflow(UnitStart, Cur);
      continue;
    }
    const uint8_t* End = Cur + 1;
    int Total = CW[B];
    while (*End >= 33 && *End <= 127) Total += CW[*End++];
    bool Ascii = true;
    if (End == Cur + 1 && (B == '"' || B == '\'') && *End >= 128 && !EndsLine(End[1])) {
      Total += Wide(End);
      End = TakeMarks(End + 2, Total);
      Ascii = false;
    }
    if (Ascii && Total > Width && Remaining == Width) {
      for (const uint8_t* C = Cur; C < End; ++C) {
        Remaining -= CW[*C];
        if (Remaining < 0) return C == P ? C + 1 : C;
      }
    }
    Remaining -= Total + Pending;
    Pending = 0;
    if (Remaining < 0) return Overflow(UnitStart, End);
    Cur = End;
  }
}

// Page starts as the reader computes them, with the reference fitter.
std::vector<std::pair<int, const uint8_t*>> RefPages(TMainForm& Form) {
  TTovaFont& Font = *Form.TextFont();
  const int S = Font.PixelSize();
  const int Advance = S * 160 / 100;
  const int W = Form.LeftPageRect().Width;
  const int H = Form.LeftPageRect().Height;
  TTovaText& Text = *Form.Text();
  std::vector<std::pair<int, const uint8_t*>> Pages{{0, Text.Paragraphs(0).Text()}};
  int RemainingHeight = H;
  for (int I = 0; I < Text.ParagraphCount(); ++I) {
    const uint8_t* const First = Text.Paragraphs(I).Text();
    const uint8_t* P = First;
    for (;;) {
      if (RemainingHeight - S < 0) {
        Pages.emplace_back(I, P);
        RemainingHeight = H;
      }
      const uint8_t* Q = RefFitLine(Font, P, P == First ? W - S : W);
      RemainingHeight -= Advance;
      if (EndsLine(*Q)) break;
      P = Q;
    }
  }
  return Pages;
}

class LayoutReference : public ReaderTest {
 protected:
  // Lays the open book out and compares every page start with the reference's; returns the
  // number of pages, or -1 after the first difference.
  int Compare(const std::string& What) {
    Form->Paginate();
    const auto Ref = RefPages(*Form);
    const auto& Got = Form->Pages();
    EXPECT_EQ(Got.size(), Ref.size()) << What;
    for (size_t I = 0; I < std::min(Got.size(), Ref.size()); ++I) {
      if (Got[I].ParagraphIndex != Ref[I].first || Got[I].Text != Ref[I].second) {
        ADD_FAILURE() << What << ": page " << I << " starts at paragraph " << Got[I].ParagraphIndex
                      << " +"
                      << (Got[I].Text - Form->Text()->Paragraphs(Got[I].ParagraphIndex).Text())
                      << ", reference " << Ref[I].first << " +"
                      << (Ref[I].second - Form->Text()->Paragraphs(Ref[I].first).Text());
        return -1;
      }
    }
    return Got.size() == Ref.size() ? static_cast<int>(Got.size()) : -1;
  }

  // Opens a book of the Made paragraphs, one per line, then puts them back exactly as made:
  // the loader normalises control bytes, and each paragraph gets a block of its own, exactly as
  // long as its text, so any read past a paragraph's end is past its block. Returns how many
  // were put back.
  int OpenParagraphs(const std::string& Name, const std::vector<std::string>& Made) {
    std::string Book;
    for (const std::string& T : Made) Book += T + "\r\n";
    Start({}, 1920, 1080);
    Form->OpenBook(WriteFile(Name, Book));
    const int Count = std::min<int>(Form->Text()->ParagraphCount(), static_cast<int>(Made.size()));
    for (int I = 0; I < Count; ++I) {
      TTovaParagraph& Para = Form->Text()->Paragraphs(I);
      const int32_t Len = static_cast<int32_t>(Made[I].size());
      Para.SetCapacity(Len + 1);
      Para.SetLength(Len + 1);
      std::memcpy(Para.Text(), Made[I].data(), Made[I].size());
      Para.Text()[Len] = 0;
    }
    return Count;
  }
};

// The generated 10 MB book (the benchmark's), at every size from 14 to 19 points, in both page
// modes, in all four families, at the benchmark's window.
TEST_F(LayoutReference, LargeBookMatchesEverywhere) {
  const std::string Book = Dir + "/large.txt";
  ASSERT_EQ(
      std::system(
          ("'" + std::string(TAV_BIN_DIR) + "/tav_bookgen' '" + Book + "' 10 > /dev/null").c_str()),
      0);
  Start({}, 1920, 1080);
  Form->OpenBook(Book);
  ASSERT_GT(Form->Text()->ParagraphCount(), 1000);
  for (int Mode : {2, 1}) {
    if (Mode == 1)
      Form->dibOnePageClick();
    else
      Form->dibTwoPageClick();
    for (int Family = 1; Family <= 4; ++Family) {
      Font().SetFamily(Family);
      for (int Size = 14; Size <= 19; ++Size) {
        Font().SetSize(Size);
        const std::string What = "mode " + std::to_string(Mode) + ", family " +
                                 std::to_string(Family) + ", " + std::to_string(Size) + " pt";
        if (Compare(What) < 0) return;
      }
    }
  }
}

// Random paragraphs made of what the fitter treats apart: two-byte characters in runs (with and
// without spaces, second bytes under 128 too), markers and their parameter bytes, lone lead bytes
// before the terminator, quotation marks before characters, closing marks, full stops with
// quotes, runs of spaces, ASCII words longer than a line.
TEST_F(LayoutReference, RandomParagraphsMatch) {
  std::mt19937 Rng(20261215);
  auto Pick = [&Rng](int N) { return static_cast<int>(Rng() % static_cast<unsigned>(N)); };
  auto Hangul = [&] {
    std::string C;
    C += static_cast<char>(0xB0 + Pick(0x19));
    C += static_cast<char>(0xA1 + Pick(0x5E));
    return C;
  };
  auto Paragraph = [&] {
    std::string T;
    const int Units = Pick(400);
    for (int U = 0; U < Units; ++U) {
      const int K = Pick(100);
      if (K < 55) {
        T += Hangul();
      } else if (K < 75) {
        T += ' ';
      } else if (K < 78) {
        T += "  ";
      } else if (K < 80) {
        T += static_cast<char>(0x81 + Pick(0x20));  // an extended character: second byte ASCII
        T += static_cast<char>(0x41 + Pick(0x1A));
      } else if (K < 83) {
        T += '\x1F';
        T += static_cast<char>(Pick(2) ? '1' + Pick(4) : 0x80 + Pick(0x7F));
      } else if (K < 86) {
        T += Pick(2) ? '"' : '\'';
      } else if (K < 91) {
        T += "(),?!."[Pick(6)];
        if (Pick(3) == 0) T += '"';
      } else if (K < 96) {
        T += std::string(1 + Pick(6), static_cast<char>('a' + Pick(26)));
      } else if (K < 98) {
        T += std::string(30 + Pick(120), 'W');  // wider than a narrow line
      } else {
        T += std::to_string(Pick(100000));
      }
    }
    if (Pick(8) == 0) T += static_cast<char>(0xB0 + Pick(0x19));  // a lone lead byte at the end
    if (Pick(10) == 0) T += '\x1F';                               // a marker without parameter
    return T;
  };
  std::vector<std::string> Made;
  for (int I = 0; I < 3000; ++I) Made.push_back(Paragraph());
  OpenParagraphs("random.txt", Made);  // markers and all
  ASSERT_GT(Form->Text()->ParagraphCount(), 1000);
  int Checked = 0;
  for (int Mode : {2, 1}) {
    if (Mode == 1)
      Form->dibOnePageClick();
    else
      Form->dibTwoPageClick();
    for (int Family : {1, 3}) {
      Font().SetFamily(Family);
      for (int Size : {14, 17, 19}) {
        Font().SetSize(Size);
        for (int Sheet : {1900, 700, 300}) {
          SetSheet(Sheet, 900);
          const std::string What = "mode " + std::to_string(Mode) + ", family " +
                                   std::to_string(Family) + ", " + std::to_string(Size) +
                                   " pt, sheet " + std::to_string(Sheet);
          if (Compare(What) < 0) return;
          ++Checked;
        }
      }
    }
  }
  EXPECT_EQ(Checked, 36);
}

// Full stops and spaces around two-byte characters, where the fitter reads them from bit masks:
// a stop with a space, a character or a double quote after it, a stop or a space as a
// character's second byte, at every place inside the 64-byte windows and at line ends.
TEST_F(LayoutReference, StopsAndSpacesAfterCharactersMatch) {
  std::mt19937 Rng(1215);
  auto Pick = [&Rng](int N) { return static_cast<int>(Rng() % static_cast<unsigned>(N)); };
  const std::vector<std::string> Pieces = {"\xB0\xA1",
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
  std::vector<std::string> Made;
  for (int I = 0; I < 1500; ++I) {
    std::string T;
    const int Count = 20 + Pick(200);
    for (int U = 0; U < Count; ++U) T += Pieces[Pick(static_cast<int>(Pieces.size()))];
    Made.push_back(T);
  }
  ASSERT_GT(OpenParagraphs("stops.txt", Made), 1000);
  for (int Size : {14, 19}) {
    Font().SetSize(Size);
    for (int Sheet : {1900, 1333, 700, 411}) {
      SetSheet(Sheet, 900);
      if (Compare(std::to_string(Size) + " pt, sheet " + std::to_string(Sheet)) < 0) return;
    }
  }
}

}  // namespace
