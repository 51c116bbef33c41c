// Lays random paragraphs out line by line and on pages, at a random width, page height and font
// size, and checks what drawing and the reading place rely on: every line ends past its start and
// no later than the paragraph's terminator; fitting with the paragraph's end to read ahead to (as
// pagination does) breaks where fitting without it (as drawing does) breaks; page starts lie
// inside their paragraphs, in order; and the fitter's work stays in proportion to the bytes.
//
// Input: 3 bytes of settings (line width, page height, pixel size), then paragraph bytes split at
// 0x0A. Byte 0x01 followed by a count C and a byte X stands for X repeated 64 * C times (long
// runs; a run of 0x0A is as many paragraph breaks, as the loader never leaves a line end inside a
// paragraph); a 0 inside a paragraph becomes a marker byte. Each paragraph gets an allocation of
// its own, exactly as long as its bytes and terminator, so a read past it is caught by the
// sanitizer.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "PageLayout.h"
#include "TableWidths.h"
#include "TovaText.h"

namespace {

// Bound on the fitter's work: steps per byte of text, plus a few per line.
constexpr size_t WorkPerByte = 16;
constexpr size_t WorkPerLine = 16;

void Check(bool Ok) {
  if (!Ok) std::abort();
}

std::vector<std::string> Paragraphs(const uint8_t* Data, size_t Size) {
  std::vector<std::string> Out(1);
  for (size_t I = 0; I < Size; ++I) {
    const uint8_t B = Data[I];
    if (B == 0x0A) {
      Out.emplace_back();
    } else if (B == 0x01 && I + 2 < Size) {
      const size_t Count = 64 * size_t{Data[I + 1]};
      const uint8_t X = Data[I + 2];
      // The fitter takes a line end for the paragraph's end, as the reader's paragraphs have none
      // inside them.
      if (X == 0x0A) {
        Out.resize(Out.size() + Count);
      } else {
        Out.back().append(Count, static_cast<char>(X == 0 ? 31 : X));
      }
      I += 2;
    } else {
      Out.back().push_back(static_cast<char>(B == 0 ? 31 : B));
    }
  }
  return Out;
}

void FitEveryLine(TPageLayout& Layout, TTableWidths& Font, const std::string& Bytes, int Width) {
  const size_t N = Bytes.size();
  std::unique_ptr<uint8_t[]> Own(new uint8_t[N + 1]);
  std::copy(Bytes.begin(), Bytes.end(), Own.get());
  Own[N] = 0;
  const uint8_t* const First = Own.get();
  const uint8_t* const End = First + N + 1;
  const uint8_t* P = First;
  size_t Work = 0, Lines = 0;
  for (;;) {
    const int W = P == First ? Width - Font.PixelSize() : Width;
    const uint8_t* Q = Layout.FitLineCounted(Font, TLineParagraph{First, End}, P, W, Work);
    Check(Layout.FitLine(Font, TLineParagraph{First, nullptr}, P, W) == Q);
    Check(Q > P || *Q == 0);
    Check(Q <= First + N);
    ++Lines;
    if (*Q == 0) break;
    P = Q;
  }
  Check(Work <= WorkPerByte * (N + 1) + WorkPerLine * Lines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 3) return 0;
  const int Width = Data[0] * 8;             // 0 .. 2040 pixels
  const int SheetHeight = 60 + Data[1] * 8;  // pages of no line up to dozens of lines
  TTableWidths Font(4 + Data[2] % 40);
  TPageLayout Layout;
  const std::vector<std::string> Paras = Paragraphs(Data + 3, Size - 3);
  for (const std::string& P : Paras) FitEveryLine(Layout, Font, P, Width);

  // The same bytes as a book: the loader's paragraphs on pages.
  std::string Book;
  for (const std::string& P : Paras) Book += P + "\n";
  TTovaText Text;
  Text.LoadFromMemory(Book.data(), Book.size());
  Layout.PlacePages(Width * 2 + 60, SheetHeight, 1);
  size_t Work = 0;
  Layout.PaginateCounted(Text, Font, Work);
  if (Text.ParagraphCount() == 0) return 0;
  size_t Bytes = 0;
  for (int I = 0; I < Text.ParagraphCount(); ++I) Bytes += Text.Paragraphs(I).Length();
  Check(Layout.PageCount() >= 1);
  Check(Work <= (WorkPerByte + WorkPerLine) * Bytes + WorkPerLine * Layout.PageCount());
  const TPageEntry* Last = nullptr;
  for (const TPageEntry& E : Layout.Pages()) {
    Check(E.ParagraphIndex >= 0 && E.ParagraphIndex < Text.ParagraphCount());
    const TTovaParagraph& Para = Text.Paragraphs(E.ParagraphIndex);
    Check(E.Text >= Para.Text() && E.Text < Para.Text() + Para.Length());
    if (Last != nullptr)
      Check(E.ParagraphIndex > Last->ParagraphIndex ||
            (E.ParagraphIndex == Last->ParagraphIndex && E.Text >= Last->Text));
    Last = &E;
  }
  return 0;
}
