// The reader's own options: page margins, line spacing, the last book reopened at start and
// clicks on the page turning pages. Each is applied on the fake platform with a book open: the
// place read stays in view, the choice is kept at once in its own settings group and read back at
// the next start, and a stored value out of range leaves the default.
#include "ReaderFixture.h"

namespace {

class Options : public ReaderTest {
 protected:
  // The place that begins the view, as a paragraph and a byte offset.
  std::pair<int32_t, long> ViewStart() const {
    const TPageEntry& e = Form->Pages()[Form->CurrentPage()];
    return {e.ParagraphIndex, e.Text - Form->Text()->Paragraphs(e.ParagraphIndex).Text()};
  }
  // True when the view [first page, first page + page mode) holds the place.
  bool ViewHolds(std::pair<int32_t, long> Place) const {
    const TTovaText& text = *Form->Text();
    const uint8_t* at = text.Paragraphs(Place.first).Text() + Place.second;
    auto before = [&](const TPageEntry& A, int32_t Para, const uint8_t* P) {
      return A.ParagraphIndex < Para || (A.ParagraphIndex == Para && A.Text <= P);
    };
    const int32_t from = Form->CurrentPage();
    const int32_t to = from + Form->PageMode();
    if (!before(Form->Pages()[from], Place.first, at)) return false;
    return to >= Form->PageCount() || !before(Form->Pages()[to], Place.first, at) ||
           (Form->Pages()[to].ParagraphIndex == Place.first && Form->Pages()[to].Text == at);
  }
  int32_t Stored(const std::string& Name) {
    return std::get<std::int32_t>(Platform.Store.at(TMainForm::OptionsGroup).at(Name));
  }
  void ClickPage(int X) {
    const TOrbBaseControl* sheet = Form->dibBookSheet;
    ClickAt(sheet->Left() + X, sheet->Top() + sheet->Height() / 2);
  }
};

TEST_F(Options, PageOptionsApplyAtOnceAndKeepThePlace) {
  TCommandLine onePage;
  onePage.OnePage = true;
  StartWithSample(onePage, 1280, 800);
  TurnTo(20);
  ASSERT_EQ(Form->PageMargins(), TPageMargins::Normal);
  ASSERT_EQ(Form->LineSpacing(), TPageLayout::DefaultLineSpacing);
  const TPageRect normal = Form->LeftPageRect();
  const int32_t pages = Form->PageCount();

  struct TStep {
    const char* What;
    std::function<void()> Apply;
    int PagesCompared;  // -1 fewer pages than with the defaults, 1 more, 0 not compared
  };
  const TStep Steps[] = {
      {"narrow", [&] { Form->SetPageMargins(TPageMargins::Narrow); }, -1},
      {"wide", [&] { Form->SetPageMargins(TPageMargins::Wide); }, 1},
      {"spacing 200", [&] { Form->SetLineSpacing(200); }, 1},
      {"spacing 140", [&] { Form->SetLineSpacing(140); }, 0},
      {"two pages", [&] { Form->dibTwoPageClick(); }, 0},
      {"back to normal", [&] { Form->SetPageMargins(TPageMargins::Normal); }, 0},
      {"spacing 120", [&] { Form->SetLineSpacing(120); }, 0},
  };
  // Relayouts one after another keep the page that was being read when the first began.
  const auto read = ViewStart();
  for (const TStep& S : Steps) {
    Win().PaintPending();
    S.Apply();
    EXPECT_TRUE(ViewHolds(read)) << S.What << ": the page read is not in the view shown";
    EXPECT_FALSE(Win().PendingRepaints().empty()) << S.What;
    if (S.PagesCompared < 0) {
      EXPECT_LT(Form->PageCount(), pages) << S.What;
    } else if (S.PagesCompared > 0) {
      EXPECT_GT(Form->PageCount(), pages) << S.What;
    }
  }
  // Normal margins are the pages as they always were.
  Form->dibOnePageClick();
  EXPECT_EQ(Form->LeftPageRect(), normal);
  Form->SetPageMargins(TPageMargins::Wide);
  EXPECT_GT(Form->LeftPageRect().Left, normal.Left);
  EXPECT_LT(Form->LeftPageRect().Width, normal.Width);
  EXPECT_EQ(Stored("Margins"), 2);
  EXPECT_EQ(Stored("LineSpacing"), 120);

  // The next start comes back with both, and with the page read.
  TurnTo(Form->PageCount() / 2 / Form->PageMode() * Form->PageMode());
  const auto place = ViewStart();
  Win().AdvanceTime(TMainForm::SaveDelayMs);  // the place is kept
  Form.reset();
  StartWithSample({}, 1280, 800);
  EXPECT_EQ(Form->PageMargins(), TPageMargins::Wide);
  EXPECT_EQ(Form->LineSpacing(), 120);
  EXPECT_TRUE(ViewHolds(place));
  EXPECT_TRUE(Messages().empty());
}

// The lines drawn are the lines laid out: the dump walks the pages as drawing does, and every
// page start is the start of a dumped page.
TEST_F(Options, DrawingAndTheLayoutAgreeUnderEveryOption) {
  StartWithSample({}, 1024, 700);
  for (TPageMargins m : {TPageMargins::Narrow, TPageMargins::Wide})
    for (int spacing : {100, 200}) {
      Form->SetPageMargins(m);
      Form->SetLineSpacing(spacing);
      const std::string dump = Form->DumpLines();
      size_t pages = 1;
      for (size_t at = dump.find("\f\n"); at != std::string::npos; at = dump.find("\f\n", at + 1))
        ++pages;
      EXPECT_EQ(pages, static_cast<size_t>(Form->PageCount()))
          << static_cast<int>(m) << " " << spacing;
      // The last page's last line ends the book's last paragraph.
      EXPECT_EQ(dump.substr(dump.size() - 3), "\xC2\xB6\n");
    }
}

TEST_F(Options, StoredValuesOutOfRangeLeaveTheDefaults) {
  struct TCase {
    const char* Name;
    TFakePlatform::TValue Value;
  };
  const TCase Bad[] = {
      {"Margins", 3},
      {"Margins", -1},
      {"Margins", std::string("1")},
      {"LineSpacing", 99},
      {"LineSpacing", 301},
      {"LineSpacing", std::string("160")},
      {"ReopenLastBook", 2},
      {"ReopenLastBook", -1},
      {"ClicksTurnPages", 5},
      {"ClicksTurnPages", std::string("0")},
  };
  for (const TCase& C : Bad) {
    Platform.Store.erase(TMainForm::OptionsGroup);
    Platform.Store[TMainForm::OptionsGroup][C.Name] = C.Value;
    // A good value beside the bad one is still taken.
    if (std::string(C.Name) != "LineSpacing")
      Platform.Store[TMainForm::OptionsGroup]["LineSpacing"] = 180;
    StartWithSample({}, 900, 640);
    EXPECT_EQ(Form->PageMargins(), TPageMargins::Normal) << C.Name;
    EXPECT_EQ(Form->LineSpacing(), std::string(C.Name) == "LineSpacing" ? 160 : 180) << C.Name;
    EXPECT_TRUE(Form->ReopenLastBook()) << C.Name;
    EXPECT_TRUE(Form->ClicksTurnPages()) << C.Name;
    EXPECT_EQ(Form->ViewState(), 1) << C.Name;
    Form.reset();
  }
  // Nothing is written for a reader who chose nothing.
  Platform.Store.erase(TMainForm::OptionsGroup);
  StartWithSample({}, 900, 640);
  Form.reset();
  EXPECT_EQ(Platform.Store.count(TMainForm::OptionsGroup), 0u);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(Options, ReopeningTheLastBookCanBeTurnedOff) {
  StartWithSample({}, 900, 640);
  Form.reset();
  Start({}, 900, 640);
  EXPECT_EQ(Form->FileName(), Sample()) << "on by default";
  Form->SetReopenLastBook(false);
  EXPECT_EQ(Stored("ReopenLastBook"), 0);
  Form.reset();
  Start({}, 900, 640);
  EXPECT_EQ(Form->ViewState(), 0) << "the splash, with no book";
  EXPECT_TRUE(Form->FileName().empty());
  EXPECT_EQ(Form->LastBook(), Sample()) << "still known for when it is turned on again";
  Form->SetReopenLastBook(true);
  Form.reset();
  Start({}, 900, 640);
  EXPECT_EQ(Form->FileName(), Sample());
}

TEST_F(Options, ClicksOnThePageTurnItOnlyWhenOn) {
  StartWithSample({}, 1280, 800);
  TurnTo(10);
  const int32_t page = Form->CurrentPage();
  const int w = Form->dibBookSheet->Width();
  ClickPage(w - 20);
  EXPECT_EQ(Form->CurrentPage(), page + Form->PageMode());
  ClickPage(20);
  EXPECT_EQ(Form->CurrentPage(), page);

  Form->SetClicksTurnPages(false);
  EXPECT_EQ(Stored("ClicksTurnPages"), 0);
  ClickPage(w - 20);
  ClickPage(20);
  ClickPage(20);
  EXPECT_EQ(Form->CurrentPage(), page);
  // The keys still turn pages.
  Win().Key(TKeyCode::vkRight);
  EXPECT_EQ(Form->CurrentPage(), page + Form->PageMode());

  Form.reset();
  StartWithSample({}, 1280, 800);
  EXPECT_FALSE(Form->ClicksTurnPages());
  const int32_t kept = Form->CurrentPage();
  ClickPage(w - 20);
  EXPECT_EQ(Form->CurrentPage(), kept);
}

}  // namespace
