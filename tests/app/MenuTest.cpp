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
    char b[16];
    std::snprintf(b, sizeof b, "%06X", static_cast<unsigned>(C));
    return b;
  }
};

class Menu : public ReaderTest {
 protected:
  // The item at a path of captions; an empty caption with a tag picks a swatch ("#3").
  const TPlatformMenuItem* Find(const TPlatformMenu& M, std::initializer_list<std::string> Path) {
    const std::vector<TPlatformMenuItem>* items = &M.Items;
    const TPlatformMenuItem* found = nullptr;
    for (const std::string& step : Path) {
      found = nullptr;
      for (const TPlatformMenuItem& i : *items) {
        const bool swatch = step[0] == '#' && i.Caption.empty() && !i.Separator &&
                            i.Tag == std::stoi(step.substr(1));
        if (swatch || (!i.Separator && i.Caption == step)) {
          found = &i;
          break;
        }
      }
      if (!found) return nullptr;
      items = &found->Items;
    }
    return found;
  }

  // Right click in the page area, choosing the item at Path (or dismissing the menu).
  void Choose(std::initializer_list<std::string> Path) {
    std::vector<std::string> steps(Path);
    Platform.MenuChoice = [this, steps](const TPlatformMenu& M) -> const TPlatformMenuItem* {
      Shown = &M;
      if (steps.empty()) return nullptr;
      const TPlatformMenuItem* i = nullptr;
      const std::vector<TPlatformMenuItem>* items = &M.Items;
      for (const std::string& step : steps) {
        i = nullptr;
        for (const TPlatformMenuItem& c : *items)
          if (!c.Separator && (c.Caption == step || (step[0] == '#' && c.Caption.empty() &&
                                                     c.Tag == std::stoi(step.substr(1)))))
            i = &c;
        if (!i) return nullptr;
        items = &i->Items;
      }
      return i;
    };
    const TOrbBaseControl* s = Form->dibBookSheet;
    ClickAt(s->Left() + s->Width() / 3, s->Top() + s->Height() / 2, TMouseButton::mbRight);
  }

  TColor Sheet() { return Form->DIBForm->Color(); }
  TColor Ink() { return Font().Color(); }
  // Paint what is pending and report what had been asked for. A paint may ask for one more (a
  // button showing a new frame), so this goes on until nothing is left.
  std::vector<TRect> Flush() {
    std::vector<TRect> asked = Win().PendingRepaints();
    for (int round = 0; round < 10 && !Win().PendingRepaints().empty(); ++round)
      Win().PaintPending();
    EXPECT_TRUE(Win().PendingRepaints().empty());
    return asked;
  }
  TRect SheetRect() {
    const TOrbBaseControl* s = Form->dibBookSheet;
    return TRect::FromBounds(s->Left(), s->Top(), s->Width(), s->Height());
  }

  const TPlatformMenu* Shown = nullptr;
};

TEST_F(Menu, ItemsInOrderWithCaptionsAndTags) {
  Start({}, 640, 480);
  Choose({});
  ASSERT_EQ(Shown, &Form->pmBook) << "a right click on the page opens the book menu";
  // One line per item: depth, caption ("-" a separator, "#" a swatch), tag, and which of the
  // reader's measure (M) and draw (D) handlers the row has.
  std::vector<std::string> got;
  std::function<void(const std::vector<TPlatformMenuItem>&, int)> walk = [&](const auto& Items,
                                                                             int Depth) {
    for (const TPlatformMenuItem& i : Items) {
      std::string line = std::string(Depth * 2, ' ') +
                         (i.Separator         ? "-"
                          : i.Caption.empty() ? "#"
                                              : i.Caption) +
                         " " + std::to_string(i.Tag);
      if (i.OnMeasure) line += " M";
      if (i.OnDraw) line += " D";
      if (!i.Separator && i.Items.empty() && !i.OnClick) line += " (no click)";
      got.push_back(line);
      walk(i.Items, Depth + 1);
    }
  };
  walk(Form->pmBook.Items, 0);
  const std::vector<std::string> want = {"본문 글꼴 선택 0 M",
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
                                         "  선택(&S)... 0",
                                         "- 0",
                                         "문단 나누기 0",
                                         "  자동 0",
                                         "  줄마다 문단 1",
                                         "  빈 줄로 문단 2",
                                         "- 0",
                                         "조판 0",
                                         "  한 줄 글자 수 0",
                                         "    제한 없음 0",
                                         "    30자 30",
                                         "    35자 35",
                                         "    40자 40",
                                         "    50자 50",
                                         "    60자 60",
                                         "  어절 단위로 줄 바꿈 1",
                                         "  음절 사이도 벌림 2"};
  EXPECT_EQ(got, want);
}

TEST_F(Menu, FamilyChoiceRelaysOutAndKeepsThePlace) {
  StartWithSample({}, 900, 640);
  Form->GoToPage(12);
  const TPageEntry start = Form->Pages()[Form->CurrentPage()];
  const int32_t pages = Form->PageCount();
  struct Row {
    const char* Caption;
    int Family;
  };
  for (const Row r : {Row{"굴림", 3}, {"궁서", 4}, {"돋움", 2}, {"바탕", 1}}) {
    Choose({"본문 글꼴 선택", r.Caption});
    EXPECT_EQ(Font().Family(), r.Family) << r.Caption;
    // The page shown holds the text that began the page being read.
    const TPageEntry& first = Form->Pages()[Form->CurrentPage()];
    EXPECT_TRUE(first.ParagraphIndex < start.ParagraphIndex ||
                (first.ParagraphIndex == start.ParagraphIndex && first.Text <= start.Text))
        << r.Caption;
    const int32_t end = Form->CurrentPage() + Form->PageMode();
    if (end < Form->PageCount()) {
      const TPageEntry& next = Form->Pages()[end];
      EXPECT_TRUE(next.ParagraphIndex > start.ParagraphIndex ||
                  (next.ParagraphIndex == start.ParagraphIndex && next.Text > start.Text))
          << r.Caption;
    }
  }
  // Back in 바탕, where it started: the very same page.
  EXPECT_EQ(Form->PageCount(), pages);
  EXPECT_EQ(Form->Pages()[Form->CurrentPage()].Text, start.Text);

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
  const Row table[] = {
      {"초록색", 0x004E00, 0xFBFBFB}, {"회청색", 0x959595, 0x000000},
      {"하늘색", 0xD1D1A5, 0x000000}, {"파랑색", 0x804000, 0xFBFBFB},
      {"나무색", 0x004848, 0xFBFBFB}, {"표준색", 15334911, 0x000000},
  };
  for (const Row& r : table) {
    Flush();
    Choose({"본문 색상 구성", r.Caption});
    EXPECT_EQ(Sheet(), r.Sheet) << r.Caption;
    EXPECT_EQ(Ink(), r.Text) << r.Caption;
    // A new page colour repaints the whole window.
    const std::vector<TRect> asked = Flush();
    EXPECT_NE(std::find(asked.begin(), asked.end(), TRect{0, 0, 900, 640}), asked.end())
        << r.Caption;
  }
  // The page area is filled in the page colour and the text drawn over it.
  Choose({"본문 색상 구성", "초록색"});
  Flush();
  const TOrbBaseControl* s = Form->dibBookSheet;
  EXPECT_EQ(Form->Buffer().ScanLine(s->Top() + 3)[s->Left() + 3] & 0xFFFFFF, 0x004E00u);
  int light = 0;
  for (int y = s->Top(); y < s->Top() + s->Height(); ++y)
    for (int x = s->Left(); x < s->Left() + s->Width(); ++x) {
      const uint32_t p = Form->Buffer().ScanLine(y)[x];
      light += (p >> 16 & 0xFF) > 0xC0 && (p >> 8 & 0xFF) > 0xC0 && (p & 0xFF) > 0xC0;
    }
  EXPECT_GT(light, 500) << "light text on the green page";
}

TEST_F(Menu, SwatchesSetOneColourEach) {
  StartWithSample({}, 900, 640);
  const TColor texts[] = {0x000000, 0x000040, 0x002442, 0x004040,
                          0x004000, 0x404000, 0x400000, 0x400040};
  const TColor sheets[] = {0xE9E9E9, 0xDFDFFF, 0xDFF0FF, 0xE9FDFF,
                           0xE9FFE9, 0xFFFFE9, 0xFFE0DF, 0xFFE9FF};
  // From the last swatch to the first, so that every choice is a change.
  for (int tag = 7; tag >= 0; --tag) {
    const TColor sheetBefore = Sheet();
    Flush();
    Choose({"본문 글꼴 색상", "#" + std::to_string(tag)});
    EXPECT_EQ(Ink(), texts[tag]) << tag;
    EXPECT_EQ(Sheet(), sheetBefore) << tag;
    // A text colour repaints the page area only.
    EXPECT_EQ(Win().PendingBox(), SheetRect()) << tag;

    const TColor inkBefore = Ink();
    Choose({"본문 배경 색상", "#" + std::to_string(tag)});
    EXPECT_EQ(Sheet(), sheets[tag]) << tag;
    EXPECT_EQ(Ink(), inkBefore) << tag;
  }
  EXPECT_EQ(texts[0], 0u) << "the first text swatch is black";
  EXPECT_EQ(sheets[3], 15334911u) << "the fourth page swatch is the default page colour";

  // A page swatch of the colour in use repaints nothing.
  Choose({"본문 배경 색상", "#5"});
  Flush();
  Choose({"본문 배경 색상", "#5"});
  EXPECT_TRUE(Win().PendingRepaints().empty());
}

TEST_F(Menu, ColourDialogConfirmOrCancel) {
  StartWithSample({}, 900, 640);
  const TColor ink0 = Ink(), sheet0 = Sheet();

  // Cancelled, either dialog: nothing changes and nothing is repainted.
  for (const char* sub : {"본문 글꼴 색상", "본문 배경 색상"}) {
    Flush();
    Platform.Calls.clear();
    Platform.NextColor.reset();
    Choose({sub, "선택(&S)..."});
    EXPECT_EQ(std::count(Platform.Calls.begin(), Platform.Calls.end(),
                         "ColorDialog " +
                             std::to_string(std::string(sub) == "본문 글꼴 색상" ? ink0 : sheet0)),
              1)
        << sub << ": the dialog starts at the colour in use";
    EXPECT_EQ(Ink(), ink0) << sub;
    EXPECT_EQ(Sheet(), sheet0) << sub;
    EXPECT_TRUE(Win().PendingRepaints().empty()) << sub;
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
  const TPlatformMenu& m = Form->pmBook;
  // The family rows are narrow, their submenu's own row wider.
  struct Size {
    std::initializer_list<std::string> Path;
    int Width;
  };
  for (const Size& s : {Size{{"본문 글꼴 선택"}, 90}, Size{{"본문 글꼴 선택", "굴림"}, 50}}) {
    const TPlatformMenuItem* i = Find(m, s.Path);
    ASSERT_NE(i, nullptr);
    ASSERT_TRUE(i->OnMeasure);
    int w = 123, h = 21;
    i->OnMeasure(*i, w, h);
    EXPECT_EQ(w, s.Width);
    EXPECT_EQ(h, 21) << "the height stays as measured";
  }

  const TColor menu = Platform.SystemColor(clMenu), high = Platform.SystemColor(clMenuHighlight);
  const TRect r{0, 0, 40, 22};
  struct Draw {
    std::initializer_list<std::string> Path;
    bool Selected;
    std::vector<std::string> Ops;
  };
  const std::string m6 = TRecordingCanvas::Hex(menu), h6 = TRecordingCanvas::Hex(high);
  const Draw table[] = {
      {{"본문 글꼴 색상", "#2"},
       false,
       {"Fill 0,0-40,22 " + m6, "Rectangle 5,5-35,17 000000 002442"}},
      {{"본문 글꼴 색상", "#0"},
       true,
       {"Fill 0,0-40,22 " + h6, "Rectangle 5,5-35,17 000000 000000"}},
      {{"본문 배경 색상", "#3"},
       false,
       {"Fill 0,0-40,22 " + m6, "Rectangle 5,5-35,17 000000 E9FDFF"}},
      {{"본문 배경 색상", "#6"},
       true,
       {"Fill 0,0-40,22 " + h6, "Rectangle 5,5-35,17 000000 FFE0DF"}},
      {{"본문 색상 구성", "초록색"},
       false,
       {"Fill 0,0-40,22 " + m6, "Fill 2,2-38,20 004E00", "Text 7,4 초록색 FBFBFB on 004E00"}},
      {{"본문 색상 구성", "표준색"},
       true,
       {"Fill 0,0-40,22 " + h6, "Fill 2,2-38,20 E9FDFF", "Text 7,4 표준색 000000 on E9FDFF"}},
  };
  for (const Draw& d : table) {
    const TPlatformMenuItem* i = Find(m, d.Path);
    ASSERT_NE(i, nullptr);
    ASSERT_TRUE(i->OnDraw);
    TRecordingCanvas canvas;
    i->OnDraw(*i, canvas, r, d.Selected);
    EXPECT_EQ(canvas.Ops, d.Ops) << *std::next(d.Path.begin());
  }
}

TEST_F(Menu, FamilyAndPresetInForceAreMarked) {
  StartWithSample({}, 640, 480);
  // What the menu marks as it opens: the checked family and presets.
  auto marked = [&] {
    Choose({});
    std::vector<std::string> got;
    for (const char* sub : {"본문 글꼴 선택", "본문 색상 구성"})
      for (const TPlatformMenuItem& i : Find(*Shown, {sub})->Items)
        if (i.Checked) got.push_back(i.Caption);
    return got;
  };
  const int family = Font().Family();
  const char* const names[] = {"", "바탕", "돋움", "굴림", "궁서"};
  EXPECT_EQ(marked(), (std::vector<std::string>{names[family], "표준색"}));
  Choose({"본문 글꼴 선택", "궁서"});
  Choose({"본문 색상 구성", "초록색"});
  EXPECT_EQ(marked(), (std::vector<std::string>{"궁서", "초록색"}));
  // A colour of its own leaves no preset in force.
  Choose({"본문 배경 색상", "#6"});
  EXPECT_EQ(marked(), (std::vector<std::string>{"궁서"}));

  // The checked preset row draws its mark at the row's end in the preset's colours.
  Choose({"본문 색상 구성", "나무색"});
  marked();
  const TPlatformMenuItem* i = Find(Form->pmBook, {"본문 색상 구성", "나무색"});
  ASSERT_TRUE(i->Checked);
  TRecordingCanvas canvas;
  i->OnDraw(*i, canvas, TRect{0, 0, 80, 22}, false);
  ASSERT_EQ(canvas.Ops.size(), 4u);
  EXPECT_EQ(canvas.Ops[3], "Text 52,4 \u2713 FBFBFB on 004848");
}

TEST_F(Menu, ChoicesAreKeptAtExit) {
  StartWithSample({}, 900, 640);
  Choose({"본문 색상 구성", "파랑색"});
  Choose({"본문 글꼴 선택", "돋움"});
  Form.reset();
  auto& saved = Platform.Store.at(TMainForm::SettingsGroup);
  EXPECT_EQ(std::get<std::int32_t>(saved.at("SheetColor")), 0x804000);
  EXPECT_EQ(std::get<std::int32_t>(saved.at("FontColor")), 0xFBFBFB);
  EXPECT_EQ(std::get<std::int32_t>(saved.at("FontFamily")), 2);

  // And come back at the next start.
  Start({}, 900, 640);
  EXPECT_EQ(Sheet(), 0x804000u);
  EXPECT_EQ(Ink(), 0xFBFBFBu);
  EXPECT_EQ(Font().Family(), 2);
}

TEST_F(Menu, TypesettingChoicesAreMarkedKeptAndHoldThePlace) {
  using TStoreValues = std::map<std::string, TFakePlatform::TValue>;
  auto marked = [&] {
    Choose({});
    std::string got;
    const TPlatformMenuItem* t = Find(*Shown, {"조판"});
    for (const TPlatformMenuItem& i : t->Items.front().Items)
      if (i.Checked) got += i.Caption;
    for (const TPlatformMenuItem& i : t->Items)
      if (i.Checked) got += "+" + i.Caption;
    return got;
  };
  auto stored = [&] {
    const TStoreValues& v = Platform.Store.at(TMainForm::TypesettingGroup);
    return std::to_string(std::get<std::int32_t>(v.at("Measure"))) + " " +
           std::to_string(std::get<std::int32_t>(v.at("BreakWords"))) + " " +
           std::to_string(std::get<std::int32_t>(v.at("SpreadSyllables")));
  };
  StartWithSample({}, 1280, 800);
  EXPECT_EQ(Form->Typesetting(), TTypesetting{});
  EXPECT_EQ(marked(), "40자+음절 사이도 벌림");
  EXPECT_EQ(Platform.Store.count(TMainForm::TypesettingGroup), 0u) << "kept only when chosen";

  // Each choice relays the book out with the page being read held, and is written at once.
  struct Row {
    std::initializer_list<std::string> Path;
    const char* Marked;
    const char* Stored;
  };
  const Row rows[] = {
      {{"조판", "한 줄 글자 수", "30자"}, "30자+음절 사이도 벌림", "30 0 1"},
      {{"조판", "어절 단위로 줄 바꿈"}, "30자+어절 단위로 줄 바꿈+음절 사이도 벌림", "30 1 1"},
      {{"조판", "음절 사이도 벌림"}, "30자+어절 단위로 줄 바꿈", "30 1 0"},
      {{"조판", "한 줄 글자 수", "제한 없음"}, "제한 없음+어절 단위로 줄 바꿈", "0 1 0"},
      {{"조판", "어절 단위로 줄 바꿈"}, "제한 없음", "0 0 0"},
  };
  for (const Row& r : rows) {
    Form->GoToPage(6);
    Form->NextPage();
    ASSERT_EQ(Form->Anchor().Text, nullptr);
    const TPageEntry start = Form->Pages()[Form->CurrentPage()];
    Flush();
    Choose(r.Path);
    EXPECT_NE(Form->Anchor().Text, nullptr) << r.Marked;
    EXPECT_EQ(Form->Anchor().Text, start.Text) << r.Marked;
    EXPECT_FALSE(Win().PendingRepaints().empty()) << r.Marked;
    EXPECT_EQ(marked(), r.Marked);
    EXPECT_EQ(stored(), r.Stored);
  }

  // Read back at the next start; values out of range or of the wrong type leave their defaults
  // each on its own.
  Form.reset();
  Start({}, 900, 640);
  EXPECT_EQ(Form->Typesetting(), (TTypesetting{0, false, false}));
  struct Bad {
    TStoreValues Values;
    TTypesetting Want;
  };
  const Bad bad[] = {
      {{{"Measure", 5}, {"BreakWords", 1}}, TTypesetting{40, true, true}},
      {{{"Measure", 201}, {"SpreadSyllables", 2}}, TTypesetting{}},
      {{{"Measure", std::string("30")}, {"BreakWords", -1}, {"SpreadSyllables", 0}},
       TTypesetting{40, false, false}},
      {{{"Measure", 10}}, TTypesetting{10, false, true}},
  };
  for (const Bad& b : bad) {
    Form.reset();
    Platform.Store[TMainForm::TypesettingGroup] = b.Values;
    Start({}, 900, 640);
    EXPECT_EQ(Form->Typesetting(), b.Want);
  }
  // A measure out of range is no choice at all.
  Form->SetMeasure(3);
  Form->SetMeasure(-1);
  EXPECT_EQ(Form->Typesetting().Measure, 10);
  EXPECT_TRUE(Messages().empty());
}

// The characters other than spaces from page From's start up to page To's start (or the book's
// end), at most Limit bytes of them: what a page shows, whatever its line breaks.
std::string Characters(const TMainForm& F, int32_t From, int32_t To, size_t Limit = SIZE_MAX) {
  const TTextAnchor stop = To < F.PageCount()
                               ? TTextAnchor{F.Pages()[To].ParagraphIndex, F.Pages()[To].Text}
                               : TTextAnchor{};
  std::string out;
  const TTovaText& text = *F.Text();
  for (int i = F.Pages()[From].ParagraphIndex; i < text.ParagraphCount(); ++i) {
    const TTovaParagraph& p = text.Paragraphs(i);
    const uint8_t* q = i == F.Pages()[From].ParagraphIndex ? F.Pages()[From].Text : p.Text();
    const uint8_t* end = p.Text() + p.Length() - 1;
    while (q < end) {
      if (i == stop.ParagraphIndex && q == stop.Text) return out;
      const size_t n = *q >= 0x81 ? 2 : 1;
      if (*q > ' ' && !(q[0] == 0xA1 && q[1] == 0xA1)) out.append(q, q + n);
      if (out.size() >= Limit) return out;
      q += n;
    }
  }
  return out;
}

TEST_F(Menu, ParagraphModeReadsTheBookAgainAtTheSamePlace) {
  StartWithSample({}, 900, 640);
  ASSERT_EQ(Form->Text()->ParagraphMode(), TMainForm::DefaultParagraphMode);
  Form->GoToPage(12);
  const int32_t page = Form->CurrentPage();
  const TPageEntry start = Form->Pages()[page];
  const long offset = start.Text - Form->Text()->Paragraphs(start.ParagraphIndex).Text();
  const std::string first = Characters(*Form, page, page + 1, 30);
  const int paragraphs = Form->Text()->ParagraphCount();

  // Every line a paragraph: the sample's hard-wrapped lines come apart, and the view shown holds
  // the characters that began the page read.
  Choose({"문단 나누기", "줄마다 문단"});
  EXPECT_EQ(Form->ParagraphMode(), TParagraphMode::EveryLine);
  EXPECT_EQ(Form->Text()->ParagraphMode(), TParagraphMode::EveryLine);
  EXPECT_GT(Form->Text()->ParagraphCount(), paragraphs * 2);
  const int32_t view = Form->CurrentPage();
  const std::string shown = Characters(*Form, view, view + Form->PageMode());
  const std::string after = Characters(*Form, view, Form->PageCount(), shown.size() + first.size());
  EXPECT_LT(after.find(first), shown.size()) << "the page read is not in the view shown";
  EXPECT_NE(Form->Anchor().Text, nullptr);
  EXPECT_FALSE(Win().PendingRepaints().empty());

  // Back to the first joining: the very page it started on.
  Choose({"문단 나누기", "빈 줄로 문단"});
  EXPECT_EQ(Form->Text()->ParagraphCount(), paragraphs);
  EXPECT_EQ(Form->CurrentPage(), page);
  const TPageEntry& again = Form->Pages()[Form->CurrentPage()];
  EXPECT_EQ(again.ParagraphIndex, start.ParagraphIndex);
  EXPECT_EQ(again.Text - Form->Text()->Paragraphs(again.ParagraphIndex).Text(), offset);

  // The history keeps the place in the paragraphs of the mode in force: the next start in that
  // mode comes back to the same page.
  Choose({"문단 나누기", "줄마다 문단"});
  const int32_t everyLinePage = Form->CurrentPage();
  Form.reset();
  StartWithSample({}, 900, 640);
  EXPECT_EQ(Form->Text()->ParagraphMode(), TParagraphMode::EveryLine);
  EXPECT_EQ(Form->CurrentPage(), everyLinePage);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(Menu, ParagraphModeIsMarkedAndKeptAsChosen) {
  auto marked = [&] {
    Choose({});
    std::string got;
    for (const TPlatformMenuItem& i : Find(*Shown, {"문단 나누기"})->Items)
      if (i.Checked) got += i.Caption;
    return got;
  };
  Start({}, 900, 640);
  EXPECT_EQ(marked(),
            TMainForm::DefaultParagraphMode == TParagraphMode::Auto ? "자동" : "빈 줄로 문단");
  Form.reset();
  EXPECT_EQ(Platform.Store.count(TMainForm::ParagraphsGroup), 0u) << "kept only when chosen";
  // A reader who had read before the modes came (window values kept, no mode) keeps the joining
  // between empty lines that every place of theirs was kept in.
  Start({}, 900, 640);
  EXPECT_EQ(Form->ParagraphMode(), TParagraphMode::BlankLines);
  if (TMainForm::DefaultParagraphMode != TParagraphMode::BlankLines) {
    EXPECT_EQ(std::get<std::int32_t>(Platform.Store.at(TMainForm::ParagraphsGroup).at("Mode")), 2);
  }
  Form.reset();
  Platform.Store.erase(TMainForm::ParagraphsGroup);

  // Chosen without a book: kept at once, marked, and the next book is read in it.
  Start({}, 900, 640);
  Choose({"문단 나누기", "자동"});
  EXPECT_EQ(std::get<std::int32_t>(Platform.Store.at(TMainForm::ParagraphsGroup).at("Mode")), 0);
  EXPECT_EQ(marked(), "자동");
  Form->OpenBook(Sample());
  EXPECT_EQ(Form->Text()->ParagraphMode(), TParagraphMode::Auto);

  // Read back at the next start.
  Form.reset();
  Start({}, 900, 640);
  EXPECT_EQ(Form->ParagraphMode(), TParagraphMode::Auto);
  EXPECT_EQ(marked(), "자동");

  // A stored value that is not one of the modes leaves the default, and the reader starts.
  for (const TFakePlatform::TValue& bad :
       {TFakePlatform::TValue{3}, TFakePlatform::TValue{-1}, TFakePlatform::TValue{0x100},
        TFakePlatform::TValue{std::string("0")}}) {
    Form.reset();
    Platform.Store[TMainForm::ParagraphsGroup]["Mode"] = bad;
    StartWithSample({}, 900, 640);
    EXPECT_EQ(Form->ParagraphMode(), TMainForm::DefaultParagraphMode) << bad.index();
    EXPECT_EQ(Form->Text()->ParagraphMode(), TMainForm::DefaultParagraphMode);
    EXPECT_EQ(Form->ViewState(), 1);
  }
  EXPECT_TRUE(Messages().empty());
}

TEST(MenuOptions, PresetOptionTakesAPresetTag) {
  EXPECT_EQ(ParseCommandLine({"--preset", "3", "book.txt"}).Preset, 3);
  EXPECT_EQ(ParseCommandLine({"book.txt"}).Preset, std::nullopt);
  for (const char* bad : {"6", "-1", "x", ""})
    EXPECT_FALSE(ParseCommandLine({"--preset", bad}).Error.empty()) << bad;
  EXPECT_FALSE(ParseCommandLine({"--preset"}).Error.empty());
}

}  // namespace
