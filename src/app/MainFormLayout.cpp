// Line breaking and pagination: the reader's side of the page layout (src/layout), which fits the
// lines, keeps the page table, the page rectangles and the reading anchor. Here the layout gets
// the text font to measure with, and a new table moves the view.
#include <algorithm>

#include "MainForm.h"
#include "OrbDIBPaintControl.h"
#include "TovaFont.h"
#include "TovaText.h"

namespace {

// The text font as the layout measures it.
class TFontWidths final : public TLineWidths {
 public:
  explicit TFontWidths(TTovaFont& Font) : FFont(Font) {}
  int PixelSize() const override { return FFont.PixelSize(); }
  const int32_t* CharWidths() const override { return FFont.CharWidths(); }
  int WideCharWidth(uint16_t Code) override { return FFont.WideCharWidth(Code); }
  int WidthKey() const override { return FFont.Family() << 16 | FFont.PixelSize(); }

 private:
  TTovaFont& FFont;
};

}  // namespace

const uint8_t* TMainForm::FitLine(const uint8_t* P, int Width) const {
  TFontWidths widths(*FTextFont);
  return FLayout.FitLine(widths, P, Width);
}

void TMainForm::Paginate() {
  if (FViewState == 0 || FText->ParagraphCount() == 0) return;
  TFontWidths widths(*FTextFont);
  const int32_t anchorPage = FLayout.Paginate(*FText, widths);

  if (anchorPage != -1) {
    GoToPage(anchorPage);
  } else if (FCurrentPage >= 0 &&
             (FCurrentPage >= FLayout.PageCount() || FCurrentPage % FPageMode != 0)) {
    // Without an anchor the current index stays, but it must name a view of the new table.
    GoToPage(std::min(FCurrentPage, FLayout.PageCount() - 1));
  }

  InvalidatePageCount();
  UpdatePageButtons();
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
