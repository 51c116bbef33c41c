// The page area's context menu: the font family of the book text, the preset colour schemes, the
// text colour and the page colour, each colour from eight swatches or from the colour dialog, and
// how the book is split into paragraphs, and how lines are set (the measure, word breaking,
// spreading between syllables).
//
// The menu keeps no state of its own: its effects live in the text font (family, colour), the
// surface's colour (the page colour) and the paragraph mode, which the settings keep. The family,
// the preset and the paragraph mode in force are marked each time the menu opens. A family change
// relays the book out and a paragraph mode reads it again; colours only repaint.
#include <array>
#include <cstdint>

#include "MainForm.h"
#include "OrbDIBFormSkin.h"
#include "OrbDIBPaintControl.h"
#include "TovaFont.h"

namespace {

// Colour values 0x00BBGGRR.
constexpr std::array<TColor, 8> TextColors = {0x000000, 0x000040, 0x002442, 0x004040,
                                              0x004000, 0x404000, 0x400000, 0x400040};
constexpr std::array<TColor, 8> SheetColors = {0xE9E9E9, 0xDFDFFF, 0xDFF0FF, 0xE9FDFF,
                                               0xE9FFE9, 0xFFFFE9, 0xFFE0DF, 0xFFE9FF};
// By the preset items' tags: 표준색, 회청색, 하늘색, 초록색, 파랑색, 나무색.
constexpr std::array<TColor, 6> PresetSheetColors = {0xE9FDFF, 0x959595, 0xD1D1A5,
                                                     0x004E00, 0x804000, 0x004848};
constexpr std::array<TColor, 6> PresetTextColors = {0x000000, 0x000000, 0x000000,
                                                    0xFBFBFB, 0xFBFBFB, 0xFBFBFB};

// The tables are indexed by our own items' tags; a tag outside a table picks nothing.
template <size_t N>
bool Lookup(const std::array<TColor, N>& Table, int Tag, TColor& Color) {
  if (Tag < 0 || Tag >= static_cast<int>(N)) return false;
  Color = Table[static_cast<size_t>(Tag)];
  return true;
}

// Tags of the typesetting switches.
constexpr int TypesetBreakWords = 1;
constexpr int TypesetSpread = 2;

TRect Shrink(const TRect& R, int By) {
  return TRect{R.Left + By, R.Top + By, R.Right - By, R.Bottom - By};
}

}  // namespace

void TMainForm::CreateBookMenu() {
  using TItem = TPlatformMenuItem;
  auto item = [](std::string Caption, int Tag) {
    TItem i;
    i.Caption = std::move(Caption);
    i.Tag = Tag;
    return i;
  };
  auto separator = [] {
    TItem i;
    i.Caption = "-";
    i.Separator = true;
    return i;
  };
  auto measure = [this](const TItem& S, int& W, int& H) { miSetTextFontMeasureItem(S, W, H); };

  // Font family; the tags are the font's family numbers.
  TItem font = item("본문 글꼴 선택", 0);
  font.OnMeasure = measure;
  for (const auto& [Caption, Tag] : {std::pair{"굴림", 3}, {"궁서", 4}, {"돋움", 2}, {"바탕", 1}}) {
    TItem f = item(Caption, Tag);
    f.OnClick = [this](const TItem& S) { miSTFGulimClick(S); };
    font.Items.push_back(std::move(f));
  }
  font.Items.front().OnMeasure = measure;

  TItem preset = item("본문 색상 구성", 0);
  for (const auto& [Caption, Tag] : {std::pair{"표준색", 0},
                                     {"초록색", 3},
                                     {"하늘색", 2},
                                     {"파랑색", 4},
                                     {"나무색", 5},
                                     {"회청색", 1}}) {
    TItem p = item(Caption, Tag);
    p.OnClick = [this](const TItem& S) { miSPCStandardClick(S); };
    p.OnDraw = [this](const TItem& S, TPlatformCanvas& C, const TRect& R, bool Sel) {
      miSPCStandardDrawItem(S, C, R, Sel);
    };
    preset.Items.push_back(std::move(p));
  }

  // A colour submenu: the eight swatches (tags 0..7, drawn by Draw), then another colour.
  auto colours = [&](std::string Caption, void (TMainForm::*Click)(const TItem&),
                     void (TMainForm::*Draw)(const TItem&, TPlatformCanvas&, const TRect&, bool),
                     void (TMainForm::*Custom)(const TItem&)) {
    TItem menu = item(std::move(Caption), 0);
    for (int tag = 0; tag < 8; ++tag) {
      TItem c = item("", tag);
      c.OnClick = [this, Click](const TItem& S) { (this->*Click)(S); };
      c.OnDraw = [this, Draw](const TItem& S, TPlatformCanvas& Cv, const TRect& R, bool Sel) {
        (this->*Draw)(S, Cv, R, Sel);
      };
      menu.Items.push_back(std::move(c));
    }
    menu.Items.push_back(separator());
    TItem custom = item("선택(&S)...", 0);
    custom.OnClick = [this, Custom](const TItem& S) { (this->*Custom)(S); };
    menu.Items.push_back(std::move(custom));
    return menu;
  };
  TItem text = colours("본문 글꼴 색상", &TMainForm::miSTCColor1Click,
                       &TMainForm::miSTCColor1DrawItem, &TMainForm::miSTCCustomClick);
  TItem back = colours("본문 배경 색상", &TMainForm::miSBCColor1Click,
                       &TMainForm::miSBCColor1DrawItem, &TMainForm::miSBCCustomClick);

  pmBook.Items.clear();
  pmBook.Items.push_back(std::move(font));
  pmBook.Items.push_back(separator());
  pmBook.Items.push_back(std::move(preset));
  pmBook.Items.push_back(std::move(text));
  pmBook.Items.push_back(std::move(back));

  // The tags are the paragraph modes' values.
  TItem paragraphs = item("문단 나누기", 0);
  for (const auto& [Caption, Mode] : {std::pair{"자동", TParagraphMode::Auto},
                                      {"줄마다 문단", TParagraphMode::EveryLine},
                                      {"빈 줄로 문단", TParagraphMode::BlankLines}}) {
    TItem m = item(Caption, static_cast<int>(Mode));
    m.OnClick = [this](const TItem& S) { miParagraphModeClick(S); };
    paragraphs.Items.push_back(std::move(m));
  }
  pmBook.Items.push_back(separator());
  pmBook.Items.push_back(std::move(paragraphs));

  // The measure's tags are syllables a line (0: the page's whole width); the switches' tags say
  // which one they turn.
  TItem typesetting = item("조판", 0);
  TItem measures = item("한 줄 글자 수", 0);
  for (const auto& [Caption, Syllables] : {std::pair{"제한 없음", 0},
                                           {"30자", 30},
                                           {"35자", 35},
                                           {"40자", 40},
                                           {"50자", 50},
                                           {"60자", 60}}) {
    TItem m = item(Caption, Syllables);
    m.OnClick = [this](const TItem& S) { miMeasureClick(S); };
    measures.Items.push_back(std::move(m));
  }
  typesetting.Items.push_back(std::move(measures));
  for (const auto& [Caption, Tag] :
       {std::pair{"어절 단위로 줄 바꿈", TypesetBreakWords}, {"음절 사이도 벌림", TypesetSpread}}) {
    TItem m = item(Caption, Tag);
    m.OnClick = [this](const TItem& S) { miTypesetSwitchClick(S); };
    typesetting.Items.push_back(std::move(m));
  }
  pmBook.Items.push_back(separator());
  pmBook.Items.push_back(std::move(typesetting));
}

void TMainForm::MarkBookMenu() {
  if (!FTextFont || pmBook.Items.size() < 9) return;
  for (TPlatformMenuItem& f : pmBook.Items[0].Items) f.Checked = f.Tag == FTextFont->Family();
  for (TPlatformMenuItem& p : pmBook.Items[2].Items) {
    TColor sheet, text;
    p.Checked = Lookup(PresetSheetColors, p.Tag, sheet) && Lookup(PresetTextColors, p.Tag, text) &&
                sheet == DIBForm->Color() && text == FTextFont->Color();
  }
  for (TPlatformMenuItem& m : pmBook.Items[6].Items)
    m.Checked = m.Tag == static_cast<int>(FParagraphMode);
  const TTypesetting& t = FLayout.Typesetting();
  std::vector<TPlatformMenuItem>& typesetting = pmBook.Items[8].Items;
  for (TPlatformMenuItem& m : typesetting.front().Items) m.Checked = m.Tag == t.Measure;
  for (TPlatformMenuItem& m : typesetting)
    if (m.Items.empty()) m.Checked = m.Tag == TypesetBreakWords ? t.BreakWords : t.SpreadSyllables;
}

void TMainForm::miSTFGulimClick(const TPlatformMenuItem& Sender) {
  if (!FTextFont) return;
  // Without a book this only sets the family the next book is laid out in.
  FTextFont->SetFamily(static_cast<uint8_t>(Sender.Tag & 0xFF));
  HoldAnchor();
  Paginate();
  dibBookSheet->Invalidate();
  if (FShownOnce) CheckHangulFaces(FTextFont->Family());
}

void TMainForm::miSTCColor1Click(const TPlatformMenuItem& Sender) {
  TColor color;
  if (!FTextFont || !Lookup(TextColors, Sender.Tag, color)) return;
  FTextFont->SetColor(color);
  dibBookSheet->Invalidate();
}

void TMainForm::miSTCCustomClick(const TPlatformMenuItem& Sender) {
  if (!FTextFont) return;
  TColor color = FTextFont->Color();
  if (!dlgColorExecute(color)) return;
  FTextFont->SetColor(color);
  dibBookSheet->Invalidate();
}

void TMainForm::miSBCColor1Click(const TPlatformMenuItem& Sender) {
  TColor color;
  // A colour already in use repaints nothing (the surface ignores it).
  if (Lookup(SheetColors, Sender.Tag, color)) DIBForm->SetColor(color);
}

void TMainForm::miSBCCustomClick(const TPlatformMenuItem& Sender) {
  TColor color = DIBForm->Color();
  if (dlgColorExecute(color)) DIBForm->SetColor(color);
}

void TMainForm::miSPCStandardClick(const TPlatformMenuItem& Sender) {
  TColor sheet, text;
  if (!FTextFont || !Lookup(PresetSheetColors, Sender.Tag, sheet) ||
      !Lookup(PresetTextColors, Sender.Tag, text))
    return;
  FTextFont->SetColor(text);
  DIBForm->SetColor(sheet);
  dibBookSheet->Invalidate();
}

void TMainForm::miParagraphModeClick(const TPlatformMenuItem& Sender) {
  switch (Sender.Tag) {
    case static_cast<int>(TParagraphMode::Auto):
    case static_cast<int>(TParagraphMode::EveryLine):
    case static_cast<int>(TParagraphMode::BlankLines):
      Guarded([&] { SetParagraphMode(static_cast<TParagraphMode>(Sender.Tag)); });
      break;
    default:
      break;
  }
}

void TMainForm::miMeasureClick(const TPlatformMenuItem& Sender) {
  Guarded([&] { SetMeasure(Sender.Tag); });
}

void TMainForm::miTypesetSwitchClick(const TPlatformMenuItem& Sender) {
  const TTypesetting& t = FLayout.Typesetting();
  Guarded([&] {
    if (Sender.Tag == TypesetBreakWords) SetBreakWords(!t.BreakWords);
    if (Sender.Tag == TypesetSpread) SetSpreadSyllables(!t.SpreadSyllables);
  });
}

void TMainForm::miSetTextFontMeasureItem(const TPlatformMenuItem& Sender, int& Width, int& Height) {
  // The family submenu's own row, and the family rows (a submenu is as wide as its widest row).
  Width = Sender.Tag == 0 ? 90 : 50;
}

TColor TMainForm::MenuItemBackColor(bool Selected) const {
  return FPlatform.SystemColor(Selected ? clMenuHighlight : clMenu);
}

void TMainForm::miSTCColor1DrawItem(const TPlatformMenuItem& Sender, TPlatformCanvas& Canvas,
                                    const TRect& R, bool Selected) {
  TColor color;
  Canvas.FillRect(R, MenuItemBackColor(Selected));
  if (Lookup(TextColors, Sender.Tag, color)) Canvas.Rectangle(Shrink(R, 5), clBlack, color);
}

void TMainForm::miSBCColor1DrawItem(const TPlatformMenuItem& Sender, TPlatformCanvas& Canvas,
                                    const TRect& R, bool Selected) {
  TColor color;
  Canvas.FillRect(R, MenuItemBackColor(Selected));
  if (Lookup(SheetColors, Sender.Tag, color)) Canvas.Rectangle(Shrink(R, 5), clBlack, color);
}

void TMainForm::miSPCStandardDrawItem(const TPlatformMenuItem& Sender, TPlatformCanvas& Canvas,
                                      const TRect& R, bool Selected) {
  // Each preset shows its name in its own text colour on its own page colour.
  TColor sheet, text;
  Canvas.FillRect(R, MenuItemBackColor(Selected));
  if (!Lookup(PresetSheetColors, Sender.Tag, sheet) || !Lookup(PresetTextColors, Sender.Tag, text))
    return;
  const TRect inner = Shrink(R, 2);
  Canvas.FillRect(inner, sheet);
  Canvas.TextOut(inner.Left + 5, inner.Top + 2, Sender.Caption, text, sheet);
  // The preset in force carries a check mark at the row's end, in the preset's own colours.
  if (Sender.Checked) {
    const std::string mark = "\u2713";
    Canvas.TextOut(inner.Right - 5 - Canvas.TextWidth(mark), inner.Top + 2, mark, text, sheet);
  }
}

bool TMainForm::dlgColorExecute(TColor& Color) {
  // The desktop's colour dialog with its custom-colour part open; false, Color untouched, when
  // the reader cancels.
  return FPlatform.ExecuteColorDialog(Color);
}

int TMainForm::PresetInForce() const {
  if (!FTextFont) return -1;
  for (int tag = 0; tag < static_cast<int>(PresetSheetColors.size()); ++tag)
    if (PresetSheetColors[static_cast<size_t>(tag)] == DIBForm->Color() &&
        PresetTextColors[static_cast<size_t>(tag)] == FTextFont->Color())
      return tag;
  return -1;
}

std::vector<TColor> TMainForm::TextSwatches() {
  return {TextColors.begin(), TextColors.end()};
}

std::vector<TColor> TMainForm::SheetSwatches() {
  return {SheetColors.begin(), SheetColors.end()};
}

void TMainForm::ApplyPreset(int Tag) {
  TPlatformMenuItem sender;
  sender.Tag = Tag;
  miSPCStandardClick(sender);
}
