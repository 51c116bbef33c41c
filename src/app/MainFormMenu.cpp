// The page area's context menu: the font family of the book text, the preset colour schemes, the
// text colour and the page colour, each colour from eight swatches or from the colour dialog.
//
// The menu keeps no state of its own: its effects live in the text font (family, colour) and the
// surface's colour (the page colour), which the settings keep. The family and the preset in force
// are marked each time the menu opens. Only a family change relays the book out; colours only
// repaint.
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

TRect Shrink(const TRect& R, int By) {
  return TRect{R.Left + By, R.Top + By, R.Right - By, R.Bottom - By};
}

}  // namespace

void TMainForm::CreateBookMenu() {
  using TItem = TPlatformMenuItem;
  auto Item = [](std::string Caption, int Tag) {
    TItem I;
    I.Caption = std::move(Caption);
    I.Tag = Tag;
    return I;
  };
  auto Separator = [] {
    TItem I;
    I.Caption = "-";
    I.Separator = true;
    return I;
  };
  auto Measure = [this](const TItem& S, int& W, int& H) { miSetTextFontMeasureItem(S, W, H); };

  // Font family; the tags are the font's family numbers.
  TItem Font = Item("본문 글꼴 선택", 0);
  Font.OnMeasure = Measure;
  for (const auto& [Caption, Tag] : {std::pair{"굴림", 3}, {"궁서", 4}, {"돋움", 2}, {"바탕", 1}}) {
    TItem F = Item(Caption, Tag);
    F.OnClick = [this](const TItem& S) { miSTFGulimClick(S); };
    Font.Items.push_back(std::move(F));
  }
  Font.Items.front().OnMeasure = Measure;

  TItem Preset = Item("본문 색상 구성", 0);
  for (const auto& [Caption, Tag] : {std::pair{"표준색", 0},
                                     {"초록색", 3},
                                     {"하늘색", 2},
                                     {"파랑색", 4},
                                     {"나무색", 5},
                                     {"회청색", 1}}) {
    TItem P = Item(Caption, Tag);
    P.OnClick = [this](const TItem& S) { miSPCStandardClick(S); };
    P.OnDraw = [this](const TItem& S, TPlatformCanvas& C, const TRect& R, bool Sel) {
      miSPCStandardDrawItem(S, C, R, Sel);
    };
    Preset.Items.push_back(std::move(P));
  }

  TItem Text = Item("본문 글꼴 색상", 0);
  for (int Tag = 0; Tag < 8; ++Tag) {
    TItem C = Item("", Tag);
    C.OnClick = [this](const TItem& S) { miSTCColor1Click(S); };
    C.OnDraw = [this](const TItem& S, TPlatformCanvas& Cv, const TRect& R, bool Sel) {
      miSTCColor1DrawItem(S, Cv, R, Sel);
    };
    Text.Items.push_back(std::move(C));
  }
  Text.Items.push_back(Separator());
  TItem TextCustom = Item("선택(&S)...", 0);
  TextCustom.OnClick = [this](const TItem& S) { miSTCCustomClick(S); };
  Text.Items.push_back(std::move(TextCustom));

  TItem Back = Item("본문 배경 색상", 0);
  for (int Tag = 0; Tag < 8; ++Tag) {
    TItem C = Item("", Tag);
    C.OnClick = [this](const TItem& S) { miSBCColor1Click(S); };
    C.OnDraw = [this](const TItem& S, TPlatformCanvas& Cv, const TRect& R, bool Sel) {
      miSBCColor1DrawItem(S, Cv, R, Sel);
    };
    Back.Items.push_back(std::move(C));
  }
  Back.Items.push_back(Separator());
  TItem BackCustom = Item("선택(&S)...", 0);
  BackCustom.OnClick = [this](const TItem& S) { miSBCCustomClick(S); };
  Back.Items.push_back(std::move(BackCustom));

  pmBook.Items.clear();
  pmBook.Items.push_back(std::move(Font));
  pmBook.Items.push_back(Separator());
  pmBook.Items.push_back(std::move(Preset));
  pmBook.Items.push_back(std::move(Text));
  pmBook.Items.push_back(std::move(Back));
}

void TMainForm::MarkBookMenu() {
  if (!FTextFont || pmBook.Items.size() < 3) return;
  for (TPlatformMenuItem& F : pmBook.Items[0].Items) F.Checked = F.Tag == FTextFont->Family();
  for (TPlatformMenuItem& P : pmBook.Items[2].Items) {
    TColor Sheet, Text;
    P.Checked = Lookup(PresetSheetColors, P.Tag, Sheet) && Lookup(PresetTextColors, P.Tag, Text) &&
                Sheet == DIBForm->Color() && Text == FTextFont->Color();
  }
}

void TMainForm::miSTFGulimClick(const TPlatformMenuItem& Sender) {
  if (!FTextFont) return;
  // Without a book this only sets the family the next book is laid out in.
  FTextFont->SetFamily(static_cast<uint8_t>(Sender.Tag & 0xFF));
  HoldAnchor();
  Paginate();
  dibBookSheet->Invalidate();
}

void TMainForm::miSTCColor1Click(const TPlatformMenuItem& Sender) {
  TColor Color;
  if (!FTextFont || !Lookup(TextColors, Sender.Tag, Color)) return;
  FTextFont->SetColor(Color);
  dibBookSheet->Invalidate();
}

void TMainForm::miSTCCustomClick(const TPlatformMenuItem& Sender) {
  if (!FTextFont) return;
  TColor Color = FTextFont->Color();
  if (!dlgColorExecute(Color)) return;
  FTextFont->SetColor(Color);
  dibBookSheet->Invalidate();
}

void TMainForm::miSBCColor1Click(const TPlatformMenuItem& Sender) {
  TColor Color;
  // A colour already in use repaints nothing (the surface ignores it).
  if (Lookup(SheetColors, Sender.Tag, Color)) DIBForm->SetColor(Color);
}

void TMainForm::miSBCCustomClick(const TPlatformMenuItem& Sender) {
  TColor Color = DIBForm->Color();
  if (dlgColorExecute(Color)) DIBForm->SetColor(Color);
}

void TMainForm::miSPCStandardClick(const TPlatformMenuItem& Sender) {
  TColor Sheet, Text;
  if (!FTextFont || !Lookup(PresetSheetColors, Sender.Tag, Sheet) ||
      !Lookup(PresetTextColors, Sender.Tag, Text))
    return;
  FTextFont->SetColor(Text);
  DIBForm->SetColor(Sheet);
  dibBookSheet->Invalidate();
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
  TColor Color;
  Canvas.FillRect(R, MenuItemBackColor(Selected));
  if (Lookup(TextColors, Sender.Tag, Color)) Canvas.Rectangle(Shrink(R, 5), clBlack, Color);
}

void TMainForm::miSBCColor1DrawItem(const TPlatformMenuItem& Sender, TPlatformCanvas& Canvas,
                                    const TRect& R, bool Selected) {
  TColor Color;
  Canvas.FillRect(R, MenuItemBackColor(Selected));
  if (Lookup(SheetColors, Sender.Tag, Color)) Canvas.Rectangle(Shrink(R, 5), clBlack, Color);
}

void TMainForm::miSPCStandardDrawItem(const TPlatformMenuItem& Sender, TPlatformCanvas& Canvas,
                                      const TRect& R, bool Selected) {
  // Each preset shows its name in its own text colour on its own page colour.
  TColor Sheet, Text;
  Canvas.FillRect(R, MenuItemBackColor(Selected));
  if (!Lookup(PresetSheetColors, Sender.Tag, Sheet) || !Lookup(PresetTextColors, Sender.Tag, Text))
    return;
  const TRect Inner = Shrink(R, 2);
  Canvas.FillRect(Inner, Sheet);
  Canvas.TextOut(Inner.Left + 5, Inner.Top + 2, Sender.Caption, Text, Sheet);
  // The preset in force carries a check mark at the row's end, in the preset's own colours.
  if (Sender.Checked) {
    const std::string Mark = "\u2713";
    Canvas.TextOut(Inner.Right - 5 - Canvas.TextWidth(Mark), Inner.Top + 2, Mark, Text, Sheet);
  }
}

bool TMainForm::dlgColorExecute(TColor& Color) {
  // The desktop's colour dialog with its custom-colour part open; false, Color untouched, when
  // the reader cancels.
  return FPlatform.ExecuteColorDialog(Color);
}

void TMainForm::ApplyPreset(int Tag) {
  TPlatformMenuItem Sender;
  Sender.Tag = Tag;
  miSPCStandardClick(Sender);
}
