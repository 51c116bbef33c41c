// Line breaking and pagination: FitLine, Paginate, the page rectangles and the reading anchor.
//
// The page table keeps only where each page begins; the painter refits every line of the pages it
// shows with the same FitLine, so layout and drawing agree by construction.
#include <algorithm>

#include "MainForm.h"
#include "OrbDIBPaintControl.h"
#include "TovaFont.h"
#include "TovaText.h"

namespace {

// Room the page table starts with; it grows beyond this for very long books.
constexpr size_t InitialPageRoom = 1048576;

inline bool EndsLine(uint8_t B) { return B == 0 || B == 10; }

}  // namespace

const uint8_t* TMainForm::FitLine(const uint8_t* P, int Width) const {
  const int32_t* CW = FTextFont->CharWidths();
  int Remaining = Width;
  int Pending = 0;  // widths of spaces not yet charged: spaces at a line's end cost nothing
  const uint8_t* Cur = P;
  // A unit that does not fit ends the line before it, except when it is the line's first unit:
  // a line always takes something, or a page too narrow for one character would never advance.
  auto Overflow = [P](const uint8_t* UnitStart, const uint8_t* UnitEnd) {
    return UnitStart == P ? UnitEnd : UnitStart;
  };
  for (;;) {
    const uint8_t B = *Cur;
    if (EndsLine(B)) return Cur;
    const uint8_t* UnitStart = Cur;
    if (B == 31) {
      // A marker and its parameter byte take no room. A marker right before the terminator has
      // no parameter: only the marker byte is skipped.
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
    if (B >= 128) {
      if (EndsLine(Cur[1])) {
        // A lead byte without its second byte (a file cut inside a character) takes no room
        // and is not drawn; pairing it with the terminator would step past the paragraph.
        ++Cur;
        continue;
      }
      Remaining -= FTextFont->WideCharWidth(B * 256 + Cur[1]);
      const uint8_t* Next = Cur + 2;
      const uint8_t N = *Next;
      // Closing marks stay with the character before them.
      if (N == '(' || N == ')' || N == ',' || N == '?' || N == '!') {
        Remaining -= CW[N];
        ++Next;
      } else if (N == '.') {
        Remaining -= CW['.'];
        ++Next;
        if (*Next == '"') {
          Remaining -= CW['"'];
          ++Next;
        }
      }
      Remaining -= Pending;
      Pending = 0;
      if (Remaining < 0) return Overflow(UnitStart, Next);
      Cur = Next;
      continue;
    }
    // A word: this byte and the bytes 33..127 after it.
    const uint8_t* End = Cur + 1;
    int Total = CW[B];
    while (*End >= 33 && *End <= 127) Total += CW[*End++];
    // An opening quotation mark never ends a line: a lone mark right before a two-byte
    // character goes with it (and with the closing marks that character keeps).
    bool Ascii = true;
    if (End == Cur + 1 && (B == '"' || B == '\'') && *End >= 128 && !EndsLine(End[1])) {
      Total += FTextFont->WideCharWidth(End[0] * 256 + End[1]);
      End += 2;
      const uint8_t N = *End;
      if (N == '(' || N == ')' || N == ',' || N == '?' || N == '!') {
        Total += CW[*End++];
      } else if (N == '.') {
        Total += CW[*End++];
        if (*End == '"') Total += CW[*End++];
      }
      Ascii = false;
    }
    if (Ascii && Total > Width && Remaining == Width) {
      // Wider than a whole line and first on it: cut it where the line is full.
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

void TMainForm::AddPage(int32_t ParagraphIndex, const uint8_t* Text) {
  FPages.push_back(TPageEntry{ParagraphIndex, Text});
  FPageCount = static_cast<int32_t>(FPages.size());
}

void TMainForm::Paginate() {
  if (FViewState == 0 || FText->ParagraphCount() == 0) return;
  int32_t AnchorPage = -1;
  FPages.clear();
  FPages.reserve(InitialPageRoom);
  FPageCount = 0;

  const int S = FTextFont->PixelSize();
  const int Advance = S * 160 / 100;
  const int W = FLeftPageRect.Width;
  const int H = FLeftPageRect.Height;
  const int ParagraphCount = FText->ParagraphCount();

  AddPage(0, FText->Paragraphs(0).Text());
  int RemainingHeight = H;
  for (int I = 0; I < ParagraphCount; ++I) {
    const uint8_t* const First = FText->Paragraphs(I).Text();
    const uint8_t* P = First;
    const bool AnchorHere = FAnchor.Text != nullptr && FAnchor.ParagraphIndex == I;
    for (;;) {
      if (RemainingHeight - S < 0) {
        AddPage(I, P);
        RemainingHeight = H;
      }
      // The first line of a paragraph is indented by one pixel size.
      const uint8_t* Q = P == First ? FitLine(P, W - S) : FitLine(P, W);
      // At Q exactly both this line and the next claim the anchor; the later claim wins.
      if (AnchorHere && FAnchor.Text >= P && FAnchor.Text <= Q) AnchorPage = FPageCount - 1;
      RemainingHeight -= Advance;
      if (EndsLine(*Q)) break;
      P = Q;
    }
  }
  FPages.shrink_to_fit();

  if (AnchorPage != -1) {
    GoToPage(AnchorPage);
  } else if (FCurrentPage >= 0 &&
             (FCurrentPage >= FPageCount || FCurrentPage % FPageMode != 0)) {
    // Without an anchor the current index stays, but it must name a view of the new table.
    GoToPage(std::min(FCurrentPage, FPageCount - 1));
  }

  InvalidatePageCount();
  UpdatePageButtons();
}

void TMainForm::dibBookSheetResize() {
  const int W = dibBookSheet->Width();
  const int H = dibBookSheet->Height();
  const int A = W / 2;
  const int B = A / 14;
  if (FPageMode == 1) {
    FLeftPageRect = TPageRect{B, B + 50, W - 2 * B, H - 2 * B - 50};
  } else {
    FLeftPageRect = TPageRect{B, B + 50, A - 2 * B, H - 2 * B - 50};
    FRightPageRect = TPageRect{A + B + 1, B + 50, A - 2 * B, H - 2 * B - 50};
  }
  Paginate();
}

void TMainForm::HoldAnchor() {
  if (FAnchor.Text != nullptr || FViewState != 1) return;
  if (FCurrentPage < 0 || FCurrentPage >= FPageCount) return;
  FAnchor = TTextAnchor{FPages[FCurrentPage].ParagraphIndex, FPages[FCurrentPage].Text};
}

void TMainForm::DIBFormMouseDown() { HoldAnchor(); }
