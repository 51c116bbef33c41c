// Line breaking and pagination: the reader's side of the page layout (src/layout), which fits the
// lines, keeps the page table, the page rectangles and the reading anchor. Here the layout gets
// the text font to measure with, and a new table moves the view.
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "FontWidths.h"
#include "MainForm.h"
#include "OrbDIBPaintControl.h"
#include "TovaFont.h"
#include "TovaText.h"

namespace {

inline bool EndsLine(uint8_t B) {
  return B == 0 || B == 10;
}

// CP949 text to UTF-8, a character at a time where a run does not convert ('?' for a code CP949
// does not define).
class TCp949ToUtf8 {
 public:
  TCp949ToUtf8() : FCd(iconv_open("UTF-8", "CP949")) {}
  ~TCp949ToUtf8() {
    if (FCd != Invalid()) iconv_close(FCd);
  }
  TCp949ToUtf8(const TCp949ToUtf8&) = delete;
  TCp949ToUtf8& operator=(const TCp949ToUtf8&) = delete;

  void Append(const std::string& Cp949, std::string& out) {
    char* src = const_cast<char*>(Cp949.data());
    size_t srcLeft = Cp949.size();
    while (srcLeft > 0) {
      char buffer[256];
      char* dst = buffer;
      size_t dstLeft = sizeof buffer;
      const size_t r = FCd == Invalid() ? size_t(-1) : iconv(FCd, &src, &srcLeft, &dst, &dstLeft);
      out.append(buffer, static_cast<size_t>(dst - buffer));
      if (r == size_t(-1) && errno != E2BIG) {
        // One character that does not convert: a two-byte code, or a single byte.
        const size_t skip = static_cast<uint8_t>(*src) >= 128 && srcLeft >= 2 ? 2 : 1;
        out += '?';
        src += skip;
        srcLeft -= skip;
        if (FCd != Invalid()) iconv(FCd, nullptr, nullptr, nullptr, nullptr);
      }
    }
  }

 private:
  static iconv_t Invalid() { return reinterpret_cast<iconv_t>(-1); }
  iconv_t FCd;
};

}  // namespace

const uint8_t* TMainForm::FitLine(const uint8_t* First, const uint8_t* P, int Width) const {
  TFontWidths widths(*FTextFont);
  return FLayout.FitLine(widths, TLineParagraph{First, nullptr}, P, Width);
}

const uint8_t* TMainForm::SetLine(const uint8_t* First, const uint8_t* P, int Width) const {
  TFontWidths widths(*FTextFont);
  return FLayout.SetLine(widths, TLineParagraph{First, nullptr}, P, Width);
}

const uint8_t* TMainForm::FitLine(const uint8_t* P, int Width) const {
  TFontWidths widths(*FTextFont);
  return FLayout.FitLine(widths, P, Width);
}

void TMainForm::Paginate() {
  if (FViewState == 0 || FText->ParagraphCount() == 0) return;
  TFontWidths widths(*FTextFont);
  ++FLayoutRun;
  int32_t anchorPage = -1;
  // The panels that name pages (search rows, the bookmarks panel) need the whole table at once.
  const bool steps = FShownOnce && !FSnapshot && !MarksPanelOpen() &&
                     !(FSearch && FSearchPanel && FSearchPanel->Visible());
  if (steps) {
    // The file's size stands for the text's (a UTF-8 book's text is shorter).
    const bool whole = static_cast<uint64_t>(FFileSize) <= FFirstLayoutBytes;
    anchorPage =
        FLayout.PaginateStart(*FText, widths, whole ? FFirstLayoutBytes : FLayoutStepBytes);
    // The view to show: the anchor's page, or the current one when no anchor is held. It is laid
    // out, with the page after the view begun (so no later line claims the anchor).
    auto ready = [&] {
      const int32_t page = anchorPage != -1        ? anchorPage
                           : FLayout.Anchor().Text ? -1
                                                   : std::max(FCurrentPage, 0);
      return page != -1 && FLayout.PageCount() > page + FPageMode;
    };
    while (!FLayout.Complete() && !ready())
      if (const int32_t found = FLayout.PaginateMore(*FText, widths, FLayoutStepBytes); found != -1)
        anchorPage = found;
  } else {
    anchorPage = FLayout.Paginate(*FText, widths);
  }
  if (FLayout.Complete()) SearchRelaidOut();
  // Ribbons of the pages laid out so far; the rest follow with each step.
  MarksRelaidOut();
  // The marker would stand for a share of a page count not known yet.
  dibProgress->SetVisible(FLayout.Complete());

  if (anchorPage != -1) {
    GoToPage(anchorPage);
  } else if (FCurrentPage >= 0 &&
             (FCurrentPage >= FLayout.PageCount() || FCurrentPage % FPageMode != 0)) {
    // Without an anchor the current index stays, but it must name a view of the new table.
    GoToPage(std::min(FCurrentPage, FLayout.PageCount() - 1));
  }

  InvalidatePageCount();
  UpdatePageButtons();
  if (!FLayout.Complete()) FWindow->StartTimer(0, [this, run = FLayoutRun] { LayoutStep(run); });
}

void TMainForm::SetLayoutSteps(size_t FirstBytes, size_t StepBytes) {
  FFirstLayoutBytes = std::max<size_t>(FirstBytes, 1);
  FLayoutStepBytes = std::max<size_t>(StepBytes, 1);
}

void TMainForm::LayoutStep(uint64_t Run) {
  if (Run != FLayoutRun || FLayout.Complete() || FViewState != 1) return;
  TFontWidths widths(*FTextFont);
  FLayout.PaginateMore(*FText, widths, FLayoutStepBytes);
  if (FLayout.Complete()) {
    LayoutFinished();
  } else {
    MarksRelaidOut();
    FWindow->StartTimer(0, [this, Run] { LayoutStep(Run); });
  }
}

void TMainForm::LayOutThrough(int32_t Page) {
  if (FViewState != 1) return;
  TFontWidths widths(*FTextFont);
  bool more = false;
  while (!FLayout.Complete() && FLayout.PageCount() <= Page) {
    FLayout.PaginateMore(*FText, widths, FLayoutStepBytes);
    more = true;
  }
  if (!more) return;
  if (FLayout.Complete())
    LayoutFinished();
  else
    MarksRelaidOut();
}

void TMainForm::FinishLayout() {
  if (FLayout.Complete() || FViewState != 1) return;
  ++FLayoutRun;
  TFontWidths widths(*FTextFont);
  FLayout.PaginateMore(*FText, widths, SIZE_MAX);
  LayoutFinished();
}

void TMainForm::LayoutFinished() {
  SearchRelaidOut();
  InvalidatePageCount();
  UpdatePageButtons();
  UpdatePageInfo();
  dibProgress->SetVisible(true);
  if (!Dragging) PlaceProgressMarker();
  dibProgress->Invalidate();
  if (FRecordWhenLaidOut) {
    FRecordWhenLaidOut = false;
    const int64_t known = FLibraryBookId;
    RecordInLibrary();
    // A book new to the library (or moved) has its entry now: its marks are read from it.
    if (FLibraryBookId != known) {
      LoadHighlights();
      LoadMarks();
      return;
    }
  }
  MarksRelaidOut();
}

void TMainForm::SetTypesetting(const TTypesetting& Options) {
  if (Options.Measure != 0 &&
      (Options.Measure < TTypesetting::MinMeasure || Options.Measure > TTypesetting::MaxMeasure))
    return;
  if (Options == FLayout.Typesetting()) return;
  FLayout.SetTypesetting(Options);
  RememberTypesetting();
  if (FViewState != 1) return;
  HoldAnchor();
  Paginate();
  dibBookSheet->Invalidate();
}

void TMainForm::SetMeasure(int Syllables) {
  TTypesetting t = FLayout.Typesetting();
  t.Measure = Syllables;
  SetTypesetting(t);
}

void TMainForm::SetBreakWords(bool On) {
  TTypesetting t = FLayout.Typesetting();
  t.BreakWords = On;
  SetTypesetting(t);
}

void TMainForm::SetSpreadSyllables(bool On) {
  TTypesetting t = FLayout.Typesetting();
  t.SpreadSyllables = On;
  SetTypesetting(t);
}

void TMainForm::dibBookSheetResize() {
  FLayout.PlacePages(dibBookSheet->Width(), dibBookSheet->Height(), FPageMode);
  Paginate();
}

void TMainForm::HoldAnchor() {
  if (FViewState != 1) return;
  FLayout.HoldAnchor(FCurrentPage);
}

void TMainForm::DIBFormMouseDown() {
  HoldAnchor();
}

std::string TMainForm::DumpLines() {
  std::string out;
  if (FViewState != 1 || FLayout.PageCount() == 0) return out;
  TCp949ToUtf8 utf8;
  std::string row;  // one line as drawn, in CP949
  for (int32_t page = 0; page < FLayout.PageCount(); ++page) {
    if (page > 0) out += "\f\n";
    WalkPage(page, FLayout.LeftPageRect(),
             [&](int, int, int, const uint8_t* P, const uint8_t* Q, const uint8_t* First) {
               row.clear();
               for (const uint8_t* c = P; c < Q;) {
                 const uint8_t b = *c;
                 if (b == 31) {
                   c += EndsLine(c[1]) ? 1 : 2;
                 } else if (b < 128) {
                   // The curly marks the font keeps at 128 and up, as their CP949 codes.
                   switch (SingleGlyph(First, c)) {
                     case 128:
                       row += "\xA1\xB1";
                       break;  // closing double
                     case 129:
                       row += "\xA1\xAF";
                       break;  // closing single
                     case 130:
                       row += "\xA1\xB0";
                       break;  // opening double
                     case 131:
                       row += "\xA1\xAE";
                       break;  // opening single
                     default:
                       row += static_cast<char>(b);
                   }
                   ++c;
                 } else if (EndsLine(c[1])) {
                   ++c;  // a lone lead byte is not drawn
                 } else {
                   row.append(reinterpret_cast<const char*>(c), 2);
                   c += 2;
                 }
               }
               while (!row.empty() && row.back() == ' ') row.pop_back();
               utf8.Append(row, out);
               if (EndsLine(*Q)) out += "\xC2\xB6";  // a pilcrow
               out += '\n';
             });
  }
  return out;
}
