/*
 * Maps between points on the shown lines and places in the text, and copies a range of the book's
 * text out. Each TViewLine records where a line was drawn (X, Y, Width, Page) and which bytes it
 * holds (P up to Q, in paragraph Paragraph, whose text begins at First). SpreadOf rebuilds the
 * spacing the line was drawn with, and LinePlace::Walk and RangeColumns step through its
 * characters with it. A row reaches from FAbove above a line's Y down FHeight pixels. TextOfRange
 * reads the paragraphs directly rather than the lines.
 */
#include "TextHit.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "TovaText.h"

namespace {

using LinePlace::EndsLine;

// Rebuilt from the line's stored mode and bytes on every call, so hit tests place characters where
// drawing spaced them.
LinePlace::TSpread SpreadOf(TLineWidths& Font, const TViewLine& L) {
  return LinePlace::Spread(Font, L.X, L.Width, L.Mode, L.P, static_cast<int>(L.Q - L.P), L.First,
                           L.SpreadSyllables);
}

}  // namespace

TTextPos TViewLines::PositionAt(TLineWidths& Font, int X, int Y) const {
  if (FLines.empty()) return {};
  // The page: the one whose columns hold X, else the nearer one.
  int Page = FLines.front().Page;
  int Best = std::numeric_limits<int>::max();
  for (int Candidate : {0, 1}) {
    int Left = std::numeric_limits<int>::max(), Right = std::numeric_limits<int>::min();
    for (const TViewLine& L : FLines)
      if (L.Page == Candidate) Left = std::min(Left, L.X), Right = std::max(Right, L.X + L.Width);
    // No line lies on this page.
    if (Left > Right) continue;
    // The right edge is exclusive, and a tie keeps the earlier page: with page 0 over 10..300 and
    // page 1 over 320..610, X = 310 gives distances 11 and 10, so page 1 is chosen.
    const int Distance = X < Left ? Left - X : X >= Right ? X - Right + 1 : 0;
    if (Distance < Best) Best = Distance, Page = Candidate;
  }
  // The line: above the page's first row its start, below its last row its end, else the row
  // nearest to Y.
  const TViewLine* Line = nullptr;
  const TViewLine* FirstLine = nullptr;
  const TViewLine* LastLine = nullptr;
  int Nearest = std::numeric_limits<int>::max();
  for (const TViewLine& L : FLines) {
    if (L.Page != Page) continue;
    if (!FirstLine) FirstLine = &L;
    LastLine = &L;
    const int Top = L.Y - FAbove, Bottom = Top + FHeight;
    const int Distance = Y < Top ? Top - Y : Y >= Bottom ? Y - Bottom + 1 : 0;
    if (Distance < Nearest) Nearest = Distance, Line = &L;
  }
  // FirstLine is never null here, since Page is either the first line's page or a page that holds
  // lines.
  if (Y < FirstLine->Y - FAbove) return LineStart(*FirstLine);
  if (Y >= LastLine->Y - FAbove + FHeight) return LineEnd(*LastLine);
  // The boundary nearest to X: before the first character whose middle lies past X.
  const uint8_t* At = Line->Q;
  bool Found = false;
  LinePlace::Walk(Font, SpreadOf(Font, *Line), Line->P,
                  [&](const uint8_t* C, const uint8_t*, int CX, int Advance) {
                    if (Found || Advance == 0) return;
                    // X before the character's middle places the boundary before it: with CX = 100
                    // and Advance = 20, X = 109 gives 18 < 20 (before), while X = 110 gives 20
                    // (after). Characters with no advance are passed over.
                    if (2 * (X - CX) < Advance) {
                      At = C;
                      Found = true;
                    }
                  });
  return {Line->Paragraph, static_cast<int32_t>(At - Line->First)};
}

TTextPos TViewLines::CharacterAt(TLineWidths& Font, int X, int Y) const {
  for (const TViewLine& L : FLines) {
    const int Top = L.Y - FAbove;
    // Only the first line whose row and column hold the point is searched; when X falls on no
    // character, an empty position is returned.
    if (Y < Top || Y >= Top + FHeight || X < L.X || X >= L.X + L.Width) continue;
    TTextPos Hit;
    LinePlace::Walk(Font, SpreadOf(Font, L), L.P,
                    [&](const uint8_t* C, const uint8_t*, int CX, int Advance) {
                      if (X >= CX && X < CX + Advance)
                        Hit = {L.Paragraph, static_cast<int32_t>(C - L.First)};
                    });
    return Hit;
  }
  return {};
}

std::vector<TBlockRect> TViewLines::RangeRects(TLineWidths& Font, TTextPos From,
                                               TTextPos To) const {
  std::vector<TBlockRect> Out;
  // An empty or reversed range gives no rectangles.
  if (!(From < To)) return Out;
  for (const TViewLine& L : FLines) {
    if (LineEnd(L) <= From || To <= LineStart(L)) continue;
    const uint8_t* A = From.Paragraph == L.Paragraph ? L.First + From.Offset : L.P;
    const uint8_t* B = To.Paragraph == L.Paragraph ? L.First + To.Offset : L.Q;
    // The range's ends are clamped to the line's bytes, so a range that runs past the line covers
    // all of its characters.
    const LinePlace::TColumns C =
        LinePlace::RangeColumns(Font, SpreadOf(Font, L), L.P, std::max(A, L.P), std::min(B, L.Q));
    // A line the range only touches, with no width, is left out.
    if (C.X1 > C.X0) Out.push_back({C.X0, L.Y - FAbove, C.X1 - C.X0, FHeight});
  }
  return Out;
}

TTextPos TViewLines::Start() const {
  return FLines.empty() ? TTextPos{} : LineStart(FLines.front());
}

TTextPos TViewLines::End() const {
  return FLines.empty() ? TTextPos{} : LineEnd(FLines.back());
}

int32_t ParagraphLength(const TTovaText& Text, int32_t I) {
  const uint8_t* P = Text.Paragraphs(I).Text();
  const uint8_t* C = P;
  while (!EndsLine(*C)) ++C;
  return static_cast<int32_t>(C - P);
}

std::string TextOfRange(const TTovaText& Text, TTextPos From, TTextPos To) {
  std::string Out;
  if (!From.Valid() || !(From < To)) return Out;
  const int32_t Count = Text.ParagraphCount();
  for (int32_t I = std::max(From.Paragraph, 0); I <= To.Paragraph && I < Count; ++I) {
    if (I > From.Paragraph) Out += '\n';
    const uint8_t* P = Text.Paragraphs(I).Text();
    const int32_t Length = ParagraphLength(Text, I);
    const int32_t A = I == From.Paragraph ? std::clamp(From.Offset, 0, Length) : 0;
    const int32_t B = I == To.Paragraph ? std::clamp(To.Offset, 0, Length) : Length;
    for (const uint8_t* C = P + A; C < P + B;) {
      const uint8_t Byte = *C;
      if (Byte == 31) {
        // A marker is dropped together with its parameter byte, unless the paragraph ends right
        // after it.
        C += EndsLine(C[1]) ? 1 : 2;
      } else if (Byte < 128) {
        Out += static_cast<char>(Byte);
        ++C;
      } else if (EndsLine(C[1])) {
        ++C;
      } else {
        Out.append(reinterpret_cast<const char*>(C), 2);
        C += 2;
      }
    }
  }
  return Out;
}
