// The page area's context menu: its items, what each choice changes and repaints, the colour
// dialog (confirmed or cancelled), how the rows are measured and drawn, and that the choices are
// kept at exit. The reader runs on the fake platform; the menu opens by a right click on the page.
#include <algorithm>
#include <map>

#include "OrbDIBFormSkin.h"
#include "ReaderFixture.h"

namespace {

// A canvas that writes down what a row's drawing asked of it.
class TRecordingCanvas : public TPlatformCanvas {
 public:
  std::vector<std::string> Ops;
  void FillRect(const TRect& R, TColor C) override {
    Ops.push_back("Fill " + Text(R) + " " + Hex(C));
  }
  void Rectangle(const TRect& R, TColor Pen, TColor Brush) override {
    Ops.push_back("Rectangle " + Text(R) + " " + Hex(Pen) + " " + Hex(Brush));
  }
  void TextOut(int X, int Y, const std::string& S, TColor C, TColor Bk) override {
    Ops.push_back("Text " + std::to_string(X) + "," + std::to_string(Y) + " " + S + " " + Hex(C) +
                  " on " + Hex(Bk));
  }
  int TextWidth(const std::string& S) override { return 7 * static_cast<int>(S.size()); }
  int TextHeight() override { return 15; }
  void DrawPixels(int, int, const std::uint32_t*, int, int, int) override {
    Ops.push_back("Pixels");
  }

  static std::string Text(const TRect& R) {
    return std::to_string(R.Left) + "," + std::to_string(R.Top) + "-" + std::to_string(R.Right) +
           "," + std::to_string(R.Bottom);
  }
  static std::string Hex(TColor C) {
    char B[16];
    std::snprintf(B, sizeof B, "%06X", static_cast<unsigned>(C));
    return B;
  }
};

class Menu : public ReaderTest {
 protected:
  // The item at a path of captions; an empty caption with a tag picks a swatch ("#3").
  const TPlatformMenuItem* Find(const TPlatformMenu& M, std::initializer_list<std::string> Path) {
    const std::vector<TPlatformMenuItem>* Items = &M.Items;
    const TPlatformMenuItem* Found = nullptr;
    for (const std::string& Step : Path) {
      Found = nullptr;
      for (const TPlatformMenuItem& I : *Items) {
        const bool Swatch = Step[0] == '#' && I.Caption.empty() && !I.Separator &&
                            I.Tag == std::stoi(Step.substr(1));
        if (Swatch || (!I.Separator && I.Caption == Step)) {
          Found = &I;
          break;
        }
      }
      if (!Found) return nullptr;
      Items = &Found->Items;
    }
    return Found;
  }

  // Right click in the page area, choosing the item at Path (or dismissing the menu).
  void Choose(std::initializer_list<std::string> Path) {
    std::vector<std::string> Steps(Path);
    Platform.MenuChoice = [this, Steps](const TPlatformMenu& M) -> const TPlatformMenuItem* {
      Shown = &M;
      if (Steps.empty()) return nullptr;
      const TPlatformMenuItem* I = nullptr;
      const std::vector<TPlatformMenuItem>* Items = &M.Items;
      for (const std::string& Step : Steps) {
        I = nullptr;
        for (const TPlatformMenuItem& C : *Items)
          if (!C.Separator && (C.Caption == Step || (Step[0] == '#' && C.Caption.empty() &&
                                                     C.Tag == std::stoi(Step.substr(1)))))
            I = &C;
        if (!I) return nullptr;
        Items = &I->Items;
      }
      return I;
    };
    const TOrbBaseControl* S = Form->dibBookSheet;
    const int X = S->Left() + S->Width() / 3, Y = S->Top() + S->Height() / 2;
    Time += 1000;
    Win().Press(X, Y, Time, TMouseButton::mbRight);
    Win().Release(X, Y, Time + 10, TMouseButton::mbRight);
  }

  TColor Sheet() { return Form->DIBForm->Color(); }
  TColor Ink() { return Font().Color(); }
  // Paint what is pending and report what had been asked for. A paint may ask for one more (a
  // button showing a new frame), so this goes on until nothing is left.
  std::vector<TRect> Flush() {
    std::vector<TRect> Asked = Win().PendingRepaints();
    for (int Round = 0; Round < 10 && !Win().PendingRepaints().empty(); ++Round)
      Win().PaintPending();
    EXPECT_TRUE(Win().PendingRepaints().empty());
    return Asked;
  }
  TRect SheetRect() {
    const TOrbBaseControl* S = Form->dibBookSheet;
    return TRect::FromBounds(S->Left(), S->Top(), S->Width(), S->Height());
  }

  const TPlatformMenu* Shown = nullptr;
  std::uint64_t Time = 0;
};

TEST_F(Menu, ItemsInOrderWithCaptionsAndTags) {
  Start({}, 640, 480);
  Choose({});
  ASSERT_EQ(Shown, &Form->pmBook) << "a right click on the page opens the book menu";
  // One line per item: depth, caption ("-" a separator, "#" a swatch), tag, and which of the
  // reader's measure (M) and draw (D) handlers the row has.
  std::vector<std::string> Got;
  std::function<void(const std::vector<TPlatformMenuItem>&, int)> Walk = [&](const auto& Items,
                                                                             int Depth) {
    for (const TPlatformMenuItem& I : Items) {
      std::string Line = std::string(Depth * 2, ' ') +
                         (I.Separator         ? "-"
                          : I.Caption.empty() ? "#"
                                              : I.Caption) +
                         " " + std::to_string(I.Tag);
      if (I.OnMeasure) Line += " M";
      if (I.OnDraw) Line += " D";
      if (!I.Separator && I.Items.empty() && !I.OnClick) Line += " (no click)";
      Got.push_back(Line);
      Walk(I.Items, Depth + 1);
    }
  };
  Walk(Form->pmBook.Items, 0);
  const std::vector<std::string> Want = {"본문 글꼴 선택 0 M",
                                         "  굴림 3 M",
                                         "  궁서 4",
                                         "  돋움 2",
                                         "  바탕 1",
                                         "- 0",
                                         "본문 색상 구성 0",
                                         "  표준색 0 D",
                                         "  초록색 3 D",
                                         "  하늘색 2 D",
                                         "  파랑색 4 D",
                                         "  나무색 5 D",
                                         "  회청색 1 D",
                                         "본문 글꼴 색상 0",
                                         "  # 0 D",
                                         "  # 1 D",
                                         "  # 2 D",
                                         "  # 3 D",
                                         "  # 4 D",
                                         "  # 5 D",
                                         "  # 6 D",
                                         "  # 7 D",
                                         "  - 0",
                                         "  선택(&S)... 0",
                                         "본문 배경 색상 0",
                                         "  # 0 D",
                                         "  # 1 D",
                                         "  # 2 D",
                                         "  # 3 D",
                                         "  # 4 D",
                                         "  # 5 D",
                                         "  # 6 D",
                                         "  # 7 D",
                                         "  - 0",
                                         "  선택(&S)... 0"};
  EXPECT_EQ(Got, Want);
}

TEST_F(Menu, FamilyChoiceRelaysOutAndKeepsThePlace) {
  StartWithSample({}, 900, 640);
  Form->GoToPage(12);
  const TPageEntry Start = Form->Pages()[Form->CurrentPage()];
  const int32_t Pages = Form->PageCount();
  struct Row {
    const char* Caption;
    int Family;
  };
  for (const Row R : {Row{"굴림", 3}, {"궁서", 4}, {"돋움", 2}, {"바탕", 1}}) {
    Choose({"본문 글꼴 선택", R.Caption});
    EXPECT_EQ(Font().Family(), R.Family) << R.Caption;
    // The page shown holds the text that began the page being read.
    const TPageEntry& First = Form->Pages()[Form->CurrentPage()];
    EXPECT_TRUE(First.ParagraphIndex < Start.ParagraphIndex ||
                (First.ParagraphIndex == Start.ParagraphIndex && First.Text <= Start.Text))
        << R.Caption;
    const int32_t End = Form->CurrentPage() + Form->PageMode();
    if (End < Form->PageCount()) {
      const TPageEntry& Next = Form->Pages()[End];
      EXPECT_TRUE(Next.ParagraphIndex > Start.ParagraphIndex ||
                  (Next.ParagraphIndex == Start.ParagraphIndex && Next.Text > Start.Text))
          << R.Caption;
    }
  }
  // Back in 바탕, where it started: the very same page.
  EXPECT_EQ(Form->PageCount(), Pages);
  EXPECT_EQ(Form->Pages()[Form->CurrentPage()].Text, Start.Text);

  // The family in use is laid out again all the same: the place is held for it.
  Form->NextPage();
  ASSERT_EQ(Form->Anchor().Text, nullptr);
  Flush();
  Choose({"본문 글꼴 선택", "바탕"});
  EXPECT_NE(Form->Anchor().Text, nullptr);
  EXPECT_FALSE(Win().PendingRepaints().empty());
}

TEST_F(Menu, FamilyWithoutABookIsKeptForTheNextBook) {
  Start({}, 900, 640);
  Choose({"본문 글꼴 선택", "궁서"});
  EXPECT_EQ(Font().Family(), 4);
  EXPECT_TRUE(Messages().empty());
  Form->OpenBook(Sample());
  EXPECT_EQ(Form->ViewState(), 1);
  EXPECT_EQ(Font().Family(), 4);
}

TEST_F(Menu, PresetsSetPageAndTextColourTogether) {
  StartWithSample({}, 900, 640);
  struct Row {
    const char* Caption;
    TColor Sheet, Text;
  };
  const Row Table[] = {
      {"초록색", 0x004E00, 0xFBFBFB}, {"회청색", 0x959595, 0x000000},
      {"하늘색", 0xD1D1A5, 0x000000}, {"파랑색", 0x804000, 0xFBFBFB},
      {"나무색", 0x004848, 0xFBFBFB}, {"표준색", 15334911, 0x000000},
  };
  for (const Row& R : Table) {
    Flush();
    Choose({"본문 색상 구성", R.Caption});
    EXPECT_EQ(Sheet(), R.Sheet) << R.Caption;
    EXPECT_EQ(Ink(), R.Text) << R.Caption;
    // A new page colour repaints the whole window.
    const std::vector<TRect> Asked = Flush();
    EXPECT_NE(std::find(Asked.begin(), Asked.end(), TRect{0, 0, 900, 640}), Asked.end())
        << R.Caption;
  }
  // The page area is filled in the page colour and the text drawn over it.
  Choose({"본문 색상 구성", "초록색"});
  Flush();
  const TOrbBaseControl* S = Form->dibBookSheet;
  EXPECT_EQ(Form->Buffer().ScanLine(S->Top() + 3)[S->Left() + 3] & 0xFFFFFF, 0x004E00u);
  int Light = 0;
  for (int Y = S->Top(); Y < S->Top() + S->Height(); ++Y)
    for (int X = S->Left(); X < S->Left() + S->Width(); ++X) {
      const uint32_t P = Form->Buffer().ScanLine(Y)[X];
      Light += (P >> 16 & 0xFF) > 0xC0 && (P >> 8 & 0xFF) > 0xC0 && (P & 0xFF) > 0xC0;
    }
  EXPECT_GT(Light, 500) << "light text on the green page";
}

TEST_F(Menu, SwatchesSetOneColourEach) {
  StartWithSample({}, 900, 640);
  const TColor Texts[] = {0x000000, 0x000040, 0x002442, 0x004040,
                          0x004000, 0x404000, 0x400000, 0x400040};
  const TColor Sheets[] = {0xE9E9E9, 0xDFDFFF, 0xDFF0FF, 0xE9FDFF,
                           0xE9FFE9, 0xFFFFE9, 0xFFE0DF, 0xFFE9FF};
  // From the last swatch to the first, so that every choice is a change.
  for (int Tag = 7; Tag >= 0; --Tag) {
    const TColor SheetBefore = Sheet();
    Flush();
    Choose({"본문 글꼴 색상", "#" + std::to_string(Tag)});
    EXPECT_EQ(Ink(), Texts[Tag]) << Tag;
    EXPECT_EQ(Sheet(), SheetBefore) << Tag;
    // A text colour repaints the page area only.
    EXPECT_EQ(Win().PendingBox(), SheetRect()) << Tag;

    const TColor InkBefore = Ink();
    Choose({"본문 배경 색상", "#" + std::to_string(Tag)});
    EXPECT_EQ(Sheet(), Sheets[Tag]) << Tag;
    EXPECT_EQ(Ink(), InkBefore) << Tag;
  }
  EXPECT_EQ(Texts[0], 0u) << "the first text swatch is black";
  EXPECT_EQ(Sheets[3], 15334911u) << "the fourth page swatch is the default page colour";

  // A page swatch of the colour in use repaints nothing.
  Choose({"본문 배경 색상", "#5"});
  Flush();
  Choose({"본문 배경 색상", "#5"});
  EXPECT_TRUE(Win().PendingRepaints().empty());
}

TEST_F(Menu, ColourDialogConfirmOrCancel) {
  StartWithSample({}, 900, 640);
  const TColor Ink0 = Ink(), Sheet0 = Sheet();

  // Cancelled, either dialog: nothing changes and nothing is repainted.
  for (const char* Sub : {"본문 글꼴 색상", "본문 배경 색상"}) {
    Flush();
    Platform.Calls.clear();
    Platform.NextColor.reset();
    Choose({Sub, "선택(&S)..."});
    EXPECT_EQ(std::count(Platform.Calls.begin(), Platform.Calls.end(),
                         "ColorDialog " +
                             std::to_string(std::string(Sub) == "본문 글꼴 색상" ? Ink0 : Sheet0)),
              1)
        << Sub << ": the dialog starts at the colour in use";
    EXPECT_EQ(Ink(), Ink0) << Sub;
    EXPECT_EQ(Sheet(), Sheet0) << Sub;
    EXPECT_TRUE(Win().PendingRepaints().empty()) << Sub;
  }

  // Confirmed.
  Platform.NextColor = 0x123456;
  Choose({"본문 글꼴 색상", "선택(&S)..."});
  EXPECT_EQ(Ink(), 0x123456u);
  EXPECT_EQ(Win().PendingBox(), SheetRect());
  Flush();
  Platform.NextColor = 0x00C0E0;
  Choose({"본문 배경 색상", "선택(&S)..."});
  EXPECT_EQ(Sheet(), 0x00C0E0u);
  EXPECT_EQ(Win().PendingBox(), (TRect{0, 0, 900, 640}));

  // Confirmed with the colour already in use: the text still repaints the page, the page nothing.
  Flush();
  Platform.NextColor = 0x123456;
  Choose({"본문 글꼴 색상", "선택(&S)..."});
  EXPECT_EQ(Win().PendingBox(), SheetRect());
  Flush();
  Platform.NextColor = 0x00C0E0;
  Choose({"본문 배경 색상", "선택(&S)..."});
  EXPECT_TRUE(Win().PendingRepaints().empty());
}

TEST_F(Menu, RowsAreMeasuredAndDrawnAsSamples) {
  Start({}, 640, 480);
  const TPlatformMenu& M = Form->pmBook;
  // The family rows are narrow, their submenu's own row wider.
  struct Size {
    std::initializer_list<std::string> Path;
    int Width;
  };
  for (const Size& S : {Size{{"본문 글꼴 선택"}, 90}, Size{{"본문 글꼴 선택", "굴림"}, 50}}) {
    const TPlatformMenuItem* I = Find(M, S.Path);
    ASSERT_NE(I, nullptr);
    ASSERT_TRUE(I->OnMeasure);
    int W = 123, H = 21;
    I->OnMeasure(*I, W, H);
    EXPECT_EQ(W, S.Width);
    EXPECT_EQ(H, 21) << "the height stays as measured";
  }

  const TColor Menu = Platform.SystemColor(clMenu), High = Platform.SystemColor(clMenuHighlight);
  const TRect R{0, 0, 40, 22};
  struct Draw {
    std::initializer_list<std::string> Path;
    bool Selected;
    std::vector<std::string> Ops;
  };
  const std::string M6 = TRecordingCanvas::Hex(Menu), H6 = TRecordingCanvas::Hex(High);
  const Draw Table[] = {
      {{"본문 글꼴 색상", "#2"},
       false,
       {"Fill 0,0-40,22 " + M6, "Rectangle 5,5-35,17 000000 002442"}},
      {{"본문 글꼴 색상", "#0"},
       true,
       {"Fill 0,0-40,22 " + H6, "Rectangle 5,5-35,17 000000 000000"}},
      {{"본문 배경 색상", "#3"},
       false,
       {"Fill 0,0-40,22 " + M6, "Rectangle 5,5-35,17 000000 E9FDFF"}},
      {{"본문 배경 색상", "#6"},
       true,
       {"Fill 0,0-40,22 " + H6, "Rectangle 5,5-35,17 000000 FFE0DF"}},
      {{"본문 색상 구성", "초록색"},
       false,
       {"Fill 0,0-40,22 " + M6, "Fill 2,2-38,20 004E00", "Text 7,4 초록색 FBFBFB on 004E00"}},
      {{"본문 색상 구성", "표준색"},
       true,
       {"Fill 0,0-40,22 " + H6, "Fill 2,2-38,20 E9FDFF", "Text 7,4 표준색 000000 on E9FDFF"}},
  };
  for (const Draw& D : Table) {
    const TPlatformMenuItem* I = Find(M, D.Path);
    ASSERT_NE(I, nullptr);
    ASSERT_TRUE(I->OnDraw);
    TRecordingCanvas Canvas;
    I->OnDraw(*I, Canvas, R, D.Selected);
    EXPECT_EQ(Canvas.Ops, D.Ops) << *std::next(D.Path.begin());
  }
}

TEST_F(Menu, FamilyAndPresetInForceAreMarked) {
  StartWithSample({}, 640, 480);
  // What the menu marks as it opens: the checked family and presets.
  auto Marked = [&] {
    Choose({});
    std::vector<std::string> Got;
    for (const char* Sub : {"본문 글꼴 선택", "본문 색상 구성"})
      for (const TPlatformMenuItem& I : Find(*Shown, {Sub})->Items)
        if (I.Checked) Got.push_back(I.Caption);
    return Got;
  };
  const int Family = Font().Family();
  const char* const Names[] = {"", "바탕", "돋움", "굴림", "궁서"};
  EXPECT_EQ(Marked(), (std::vector<std::string>{Names[Family], "표준색"}));
  Choose({"본문 글꼴 선택", "궁서"});
  Choose({"본문 색상 구성", "초록색"});
  EXPECT_EQ(Marked(), (std::vector<std::string>{"궁서", "초록색"}));
  // A colour of its own leaves no preset in force.
  Choose({"본문 배경 색상", "#6"});
  EXPECT_EQ(Marked(), (std::vector<std::string>{"궁서"}));

  // The checked preset row draws its mark at the row's end in the preset's colours.
  Choose({"본문 색상 구성", "나무색"});
  Marked();
  const TPlatformMenuItem* I = Find(Form->pmBook, {"본문 색상 구성", "나무색"});
  ASSERT_TRUE(I->Checked);
  TRecordingCanvas Canvas;
  I->OnDraw(*I, Canvas, TRect{0, 0, 80, 22}, false);
  ASSERT_EQ(Canvas.Ops.size(), 4u);
  EXPECT_EQ(Canvas.Ops[3], "Text 52,4 \u2713 FBFBFB on 004848");
}

TEST_F(Menu, ChoicesAreKeptAtExit) {
  StartWithSample({}, 900, 640);
  Choose({"본문 색상 구성", "파랑색"});
  Choose({"본문 글꼴 선택", "돋움"});
  Form.reset();
  auto& Saved = Platform.Store.at(TMainForm::SettingsGroup);
  EXPECT_EQ(std::get<std::int32_t>(Saved.at("SheetColor")), 0x804000);
  EXPECT_EQ(std::get<std::int32_t>(Saved.at("FontColor")), 0xFBFBFB);
  EXPECT_EQ(std::get<std::int32_t>(Saved.at("FontFamily")), 2);

  // And come back at the next start.
  Start({}, 900, 640);
  EXPECT_EQ(Sheet(), 0x804000u);
  EXPECT_EQ(Ink(), 0xFBFBFBu);
  EXPECT_EQ(Font().Family(), 2);
}

TEST(MenuOptions, PresetOptionTakesAPresetTag) {
  EXPECT_EQ(ParseCommandLine({"--preset", "3", "book.txt"}).Preset, 3);
  EXPECT_EQ(ParseCommandLine({"book.txt"}).Preset, std::nullopt);
  for (const char* Bad : {"6", "-1", "x", ""})
    EXPECT_FALSE(ParseCommandLine({"--preset", Bad}).Error.empty()) << Bad;
  EXPECT_FALSE(ParseCommandLine({"--preset"}).Error.empty());
}

}  // namespace
