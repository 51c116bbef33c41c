// The highlighter: selecting text on the page with the mouse, the highlights kept for a book and
// drawn under its text (the Highlights mark layer; the selection being dragged is the Selection
// layer), the menu of a highlight, and copying text to the clipboard.
#include <algorithm>
#include <ctime>
#include <map>
#include <utility>

#include "BookPlace.h"
#include "FontWidths.h"
#include "LibraryStore.h"
#include "MainForm.h"
#include "OrbDIBButton.h"
#include "OrbDIBFormSkin.h"
#include "OrbDIBPaintControl.h"
#include "ReaderMessages.h"
#include "SearchQuery.h"
#include "TovaFont.h"
#include "TovaText.h"

namespace {

// The highlighter's hues (0x00BBGGRR): yellow, green, blue and pink. On a page lighter than its
// text a hue is mixed into the page colour by LightShare / 256: a soft tint under dark text. On a
// darker page the hue is first dimmed to DarkScale / 256 and mixed in by DarkShare / 256: a deep
// tint that keeps light text readable (on every preset the text keeps a contrast of 5.5:1 or
// more against each tint, and each tint stands apart from the page).
constexpr TColor Hues[HighlightColourCount] = {0x0000D8FF, 0x0060D860, 0x00FFA040, 0x00B070FF};
constexpr int LightShare = 110, DarkShare = 100, DarkScale = 176;
const char* const HueNames[HighlightColourCount] = {"노랑", "초록", "파랑", "분홍"};

class TMemoryHighlightStore : public THighlightStore {
 public:
  std::vector<THighlight> Load(const THighlightBook& Book) override { return FBooks[Book.Path]; }
  int64_t Add(const THighlightBook& Book, const THighlight& Mark) override {
    THighlight kept = Mark;
    kept.Id = ++FLastId;
    FBooks[Book.Path].push_back(kept);
    return kept.Id;
  }
  void Change(const THighlightBook& Book, const THighlight& Mark) override {
    for (THighlight& h : FBooks[Book.Path])
      if (h.Id == Mark.Id) h = Mark;
  }
  void Remove(const THighlightBook& Book, int64_t Id) override {
    std::erase_if(FBooks[Book.Path], [&](const THighlight& h) { return h.Id == Id; });
  }

 protected:
  std::map<std::string, std::vector<THighlight>>& Books() { return FBooks; }

 private:
  std::map<std::string, std::vector<THighlight>> FBooks;
  int64_t FLastId = 0;
};

// Highlights kept in the library's database: a book in the library keeps its highlights there as
// counts of characters with the text they were set on, so they outlive the reader and every layout
// or paragraph change. A highlight whose place a changed file no longer holds stays in the
// database (the bookmarks panel lists it as not found) but is not drawn. A book outside the
// library, or a change the database refuses (said on standard error), is kept in memory only,
// under a negative id the database never gives.
class TLibraryHighlightStore final : public THighlightStore {
 public:
  explicit TLibraryHighlightStore(const std::unique_ptr<TLibraryStore>& Library)
      : FLibrary(Library) {}

  std::vector<THighlight> Load(const THighlightBook& Book) override {
    std::vector<THighlight> out = FMemory.Load(Book);
    if (!InLibrary(Book)) return out;
    try {
      const std::vector<TLibraryHighlight> stored = FLibrary->Highlights(Book.LibraryId);
      std::vector<TBookPlace> starts, ends;
      for (const TLibraryHighlight& h : stored) {
        starts.push_back(h.Start);
        ends.push_back(h.End);
      }
      const auto from = AnchorsOf(*Book.Text, starts);
      const auto to = EndAnchorsOf(*Book.Text, ends);
      for (size_t i = 0; i < stored.size(); ++i) {
        if (!from[i] || !to[i] || !ExcerptFits(*Book.Text, stored[i].Start, stored[i].Text))
          continue;
        out.push_back({stored[i].Id, PosOf(*Book.Text, *from[i]), PosOf(*Book.Text, *to[i]),
                       stored[i].Colour, stored[i].Memo});
      }
    } catch (const ELibraryError& error) {
      ReportToStderr("library: " + std::string(error.what()));
    }
    return out;
  }

  int64_t Add(const THighlightBook& Book, const THighlight& Mark) override {
    if (InLibrary(Book)) {
      TLibraryHighlight h;
      h.BookId = Book.LibraryId;
      h.Start = PlaceOf(*Book.Text, AnchorAt(*Book.Text, Mark.From));
      h.End = PlaceOf(*Book.Text, AnchorAt(*Book.Text, Mark.To));
      h.Colour = Mark.Colour;
      h.Text = TextBetween(*Book.Text, h.Start, h.End);
      h.Memo = Mark.Memo;
      h.Created = h.Modified = std::time(nullptr);
      try {
        return FLibrary->AddHighlight(h);
      } catch (const ELibraryError& error) {
        ReportToStderr("library: " + std::string(error.what()));
      }
    }
    THighlight kept = Mark;
    kept.Id = --FLastMemoryId;
    FMemory.Keep(Book, kept);
    return kept.Id;
  }

  void Change(const THighlightBook& Book, const THighlight& Mark) override {
    if (Mark.Id < 0) return FMemory.Change(Book, Mark);
    if (!FLibrary) return;
    try {
      const int64_t now = std::time(nullptr);
      FLibrary->SetHighlightColour(Mark.Id, Mark.Colour, now);
      FLibrary->SetHighlightMemo(Mark.Id, Mark.Memo, now);
    } catch (const ELibraryError& error) {
      ReportToStderr("library: " + std::string(error.what()));
    }
  }

  void Remove(const THighlightBook& Book, int64_t Id) override {
    if (Id < 0) return FMemory.Remove(Book, Id);
    if (!FLibrary) return;
    try {
      FLibrary->RemoveHighlight(Id);
    } catch (const ELibraryError& error) {
      ReportToStderr("library: " + std::string(error.what()));
    }
  }

 private:
  // The memory part: highlights kept under the ids given here.
  class TKept : public TMemoryHighlightStore {
   public:
    void Keep(const THighlightBook& Book, const THighlight& Mark) {
      Books()[Book.Path].push_back(Mark);
    }
  };

  bool InLibrary(const THighlightBook& Book) const {
    return FLibrary && Book.LibraryId != 0 && Book.Text;
  }
  static TTextAnchor AnchorAt(const TTovaText& Text, const TTextPos& Pos) {
    return {Pos.Paragraph, Text.Paragraphs(Pos.Paragraph).Text() + Pos.Offset};
  }
  static TTextPos PosOf(const TTovaText& Text, const TTextAnchor& At) {
    return {At.ParagraphIndex,
            static_cast<int32_t>(At.Text - Text.Paragraphs(At.ParagraphIndex).Text())};
  }

  const std::unique_ptr<TLibraryStore>& FLibrary;
  TKept FMemory;
  int64_t FLastMemoryId = 0;
};

}  // namespace

std::unique_ptr<THighlightStore> MakeMemoryHighlightStore() {
  return std::make_unique<TMemoryHighlightStore>();
}

std::unique_ptr<THighlightStore> TMainForm::MakeLibraryHighlightStore() const {
  return std::make_unique<TLibraryHighlightStore>(FLibrary);
}

void TMainForm::SetHighlightStore(std::unique_ptr<THighlightStore> Store) {
  FHighlightStore = std::move(Store);
  LoadHighlights();
}

THighlightBook TMainForm::HighlightBook() const {
  return {FFileName, FLibraryBookId, FText.get()};
}

void TMainForm::LoadHighlights() {
  FHighlights.clear();
  FCopyFrom = FCopyTo = {};
  if (FHighlightStore && FViewState == 1 && FText)
    FHighlights = FHighlightStore->Load(HighlightBook());
  UpdateHighlightMarks();
}

TColor TMainForm::HighlightColor(int Colour) const {
  const TColor sheet = DIBForm ? DIBForm->Color() : DefaultSheetColor;
  const TColor text = FTextFont ? FTextFont->Color() : 0;
  const TColor hue = Hues[std::clamp(Colour, 0, HighlightColourCount - 1)];
  auto channel = [](TColor C, int Shift) { return static_cast<int>(C >> Shift & 0xFF); };
  int sheetSum = 0, textSum = 0;
  for (int shift = 0; shift < 24; shift += 8)
    sheetSum += channel(sheet, shift), textSum += channel(text, shift);
  const bool dark = textSum > sheetSum;
  const int share = dark ? DarkShare : LightShare, scale = dark ? DarkScale : 256;
  TColor out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = channel(sheet, shift), b = channel(hue, shift) * scale / 256;
    out |= static_cast<TColor>((a * (256 - share) + b * share) / 256) << shift;
  }
  return out;
}

// A range over several paragraphs becomes one mark per paragraph.
static void AddRangeMarks(const TTovaText& Text, TTextPos From, TTextPos To, TColor Color,
                          std::vector<TTextMark>& Out) {
  for (int32_t i = From.Paragraph; i <= To.Paragraph && i < Text.ParagraphCount(); ++i) {
    const int32_t a = i == From.Paragraph ? From.Offset : 0;
    const int32_t b = i == To.Paragraph ? To.Offset : ParagraphLength(Text, i);
    if (b > a) Out.push_back({i, a, b - a, Color});
  }
}

void TMainForm::UpdateHighlightMarks(bool Repaint) {
  std::vector<TTextMark> marks;
  if (FText)
    for (const THighlight& h : FHighlights)
      AddRangeMarks(*FText, h.From, h.To, HighlightColor(h.Colour), marks);
  FHighlightSheet = DIBForm ? DIBForm->Color() : DefaultSheetColor;
  FHighlightText = FTextFont ? FTextFont->Color() : 0;
  if (Repaint)
    SetMarks(TMarkLayer::Highlights, std::move(marks));
  else
    FMarks[static_cast<int>(TMarkLayer::Highlights)] = std::move(marks);
}

void TMainForm::SetHighlighter(bool On) {
  if (On && FViewState != 1) return;
  FHighlighter = On;
  FSelecting = false;
  SetMarks(TMarkLayer::Selection, {});
  UpdateMarkPenButton();
}

void TMainForm::UpdateMarkPenButton() {
  if (!dibMarkPen) return;
  // While on, the button shows its pressed frame, also under the mouse.
  dibMarkPen->SetEnabledIndex(FHighlighter ? 2 : 0);
  dibMarkPen->SetScanedIndex(FHighlighter ? 2 : 1);
  dibMarkPen->SetHint(FHighlighter ? "형광펜 끄기 (Ctrl+H)" : "형광펜 (Ctrl+H)");
}

void TMainForm::SetHighlightColour(int Colour) {
  FHighlightColour = std::clamp(Colour, 0, HighlightColourCount - 1);
}

TViewLines TMainForm::ViewLines() {
  const int s = FTextFont->PixelSize();
  TViewLines view(s / 6, MarkHeight());
  if (FViewState != 1 || FCurrentPage < 0 || FCurrentPage >= FLayout.PageCount()) return view;
  for (int side = 0; side < (FPageMode == 2 ? 2 : 1); ++side) {
    const int32_t page = FCurrentPage + side;
    if (page >= FLayout.PageCount()) break;
    int32_t paragraph = FLayout.Pages()[page].ParagraphIndex;
    const uint8_t* last = nullptr;
    WalkPage(page, side == 0 ? FLayout.LeftPageRect() : FLayout.RightPageRect(),
             [&](int X, int Y, int W, const uint8_t* P, const uint8_t* Q, const uint8_t* First) {
               if (last != nullptr && First != last) ++paragraph;
               last = First;
               view.Add({side, paragraph, First, P, Q, X, Y, W, LinePlace::AlignJustify});
             });
  }
  return view;
}

void TMainForm::dibBookSheetMouseDown(TMouseButton Button, int X, int Y) {
  FMenuPending = false;
  FPressAt = {X, Y};
  if (Button != TMouseButton::mbLeft || !FHighlighter || FViewState != 1) return;
  TFontWidths widths(*FTextFont);
  FSelectFrom = ViewLines().PositionAt(widths, X, Y);
  FSelecting = FSelectFrom.Valid();
}

void TMainForm::dibBookSheetMouseMove(int X, int Y) {
  if (!FSelecting) return;
  TFontWidths widths(*FTextFont);
  const TTextPos at = ViewLines().PositionAt(widths, X, Y);
  std::vector<TTextMark> marks;
  AddRangeMarks(*FText, std::min(FSelectFrom, at), std::max(FSelectFrom, at),
                HighlightColor(FHighlightColour), marks);
  // Only a change of the selection repaints.
  if (marks.size() != Marks(TMarkLayer::Selection).size() ||
      !std::equal(marks.begin(), marks.end(), Marks(TMarkLayer::Selection).begin(),
                  [](const TTextMark& a, const TTextMark& b) {
                    return a.ParagraphIndex == b.ParagraphIndex && a.Offset == b.Offset &&
                           a.Length == b.Length && a.Color == b.Color;
                  }))
    SetMarks(TMarkLayer::Selection, std::move(marks));
}

void TMainForm::dibBookSheetMouseUp(TMouseButton Button, int X, int Y) {
  if (Button != TMouseButton::mbLeft || FViewState != 1) return;
  if (FSelecting) {
    SetMarks(TMarkLayer::Selection, {});
    TFontWidths widths(*FTextFont);
    const TTextPos at = ViewLines().PositionAt(widths, X, Y);
    const TTextPos from = std::min(FSelectFrom, at), to = std::max(FSelectFrom, at);
    // A stretch of blanks alone is no highlight.
    const std::string text = from < to ? TextOfRange(*FText, from, to) : std::string();
    if (std::any_of(text.begin(), text.end(),
                    [](char c) { return static_cast<uint8_t>(c) > ' '; })) {
      THighlight mark{0, from, to, FHighlightColour, {}};
      Guarded([&] {
        mark.Id = FHighlightStore ? FHighlightStore->Add(HighlightBook(), mark) : 0;
        FHighlights.push_back(mark);
        FCopyFrom = from;
        FCopyTo = to;
      });
      FSelecting = false;
      UpdateHighlightMarks();
      return;
    }
  }
  // A click on a highlight opens its menu: with the highlighter on when nothing was selected, and
  // with it off when the click (which comes first) left the page for it.
  if (FSelecting || std::exchange(FMenuPending, false)) HighlightMenuAt(X, Y);
  FSelecting = false;
}

int TMainForm::HighlightAt(int X, int Y) {
  if (FViewState != 1 || FHighlights.empty()) return -1;
  TFontWidths widths(*FTextFont);
  const TTextPos at = ViewLines().CharacterAt(widths, X, Y);
  if (!at.Valid()) return -1;
  // The one drawn on top: the last made.
  for (int i = static_cast<int>(FHighlights.size()) - 1; i >= 0; --i)
    if (FHighlights[i].From <= at && at < FHighlights[i].To) return i;
  return -1;
}

bool TMainForm::HighlightMenuAt(int X, int Y) {
  const int index = HighlightAt(X, Y);
  if (index < 0) return false;
  const THighlight mark = FHighlights[index];
  FCopyFrom = mark.From;
  FCopyTo = mark.To;

  TPlatformMenu& menu = FHighlightMenu;
  menu.Items.clear();
  TPlatformMenuItem colours;
  colours.Caption = "색";
  for (int c = 0; c < HighlightColourCount; ++c) {
    TPlatformMenuItem item;
    item.Caption = HueNames[c];
    item.Tag = c;
    item.Checked = c == mark.Colour;
    item.OnClick = [this, mark](const TPlatformMenuItem& Sender) {
      THighlight changed = mark;
      changed.Colour = Sender.Tag;
      // The next highlight takes the colour chosen last.
      SetHighlightColour(Sender.Tag);
      ChangeHighlight(changed);
    };
    colours.Items.push_back(std::move(item));
  }
  menu.Items.push_back(std::move(colours));
  TPlatformMenuItem memo;
  memo.Caption = mark.Memo.empty() ? "메모 쓰기..." : "메모 고치기...";
  memo.OnClick = [this, mark](const TPlatformMenuItem&) {
    std::string text = mark.Memo;
    if (!FPlatform.EditMemo("형광펜 메모", "칠한 글에 붙일 메모:", text)) return;
    THighlight changed = mark;
    changed.Memo = text;
    ChangeHighlight(changed);
  };
  menu.Items.push_back(std::move(memo));
  TPlatformMenuItem copy;
  copy.Caption = "복사\tCtrl+C";
  copy.OnClick = [this](const TPlatformMenuItem&) { CopySelection(); };
  menu.Items.push_back(std::move(copy));
  TPlatformMenuItem separator;
  separator.Separator = true;
  menu.Items.push_back(std::move(separator));
  TPlatformMenuItem remove;
  remove.Caption = "삭제";
  remove.OnClick = [this, id = mark.Id](const TPlatformMenuItem&) { RemoveHighlight(id); };
  menu.Items.push_back(std::move(remove));
  FPlatform.PopupMenu(menu, CursorPos());
  return true;
}

void TMainForm::ChangeHighlight(const THighlight& Mark) {
  Guarded([&] {
    for (THighlight& h : FHighlights)
      if (h.Id == Mark.Id) h = Mark;
    if (FHighlightStore) FHighlightStore->Change(HighlightBook(), Mark);
  });
  UpdateHighlightMarks();
}

void TMainForm::RemoveHighlight(int64_t Id) {
  Guarded([&] {
    std::erase_if(FHighlights, [&](const THighlight& h) { return h.Id == Id; });
    if (FHighlightStore) FHighlightStore->Remove(HighlightBook(), Id);
  });
  UpdateHighlightMarks();
}

void TMainForm::CopySelection() {
  if (FViewState != 1 || !FText || !FCopyFrom.Valid()) return;
  const std::string cp949 = TextOfRange(*FText, FCopyFrom, FCopyTo);
  if (cp949.empty()) return;
  FPlatform.SetClipboardText(
      Cp949ToUtf8(reinterpret_cast<const uint8_t*>(cp949.data()), cp949.size()));
}
