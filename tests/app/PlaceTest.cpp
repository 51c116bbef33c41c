// The reader's place is never lost: every way of closing keeps it (and the settings), a page turn
// is kept shortly after, a desktop resize holds the page being read, a start without a book goes
// on with the last one, stored window bounds are fitted to the screens, and a reader killed at any
// moment loses no earlier record.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "OrbDIBButton.h"
#include "OrbDIBControl.h"
#include "OrbDIBPaintControl.h"
#include "ReaderFixture.h"
#include "ReadingHistory.h"

namespace {

constexpr int SaveDelay = TMainForm::SaveDelayMs;

class Place : public ReaderTest {
 protected:
  // The stored place of Path as (paragraph, offset), or (-1, -1).
  std::pair<int64_t, int64_t> Stored(const std::string& Path) {
    std::vector<std::string> Lines;
    TReadingHistory::ReadLines(Dir + "/History.dat", Lines);
    for (size_t K = 0; K + 3 < Lines.size(); K += 4)
      if (Lines[K] == Path) return {std::stoll(Lines[K + 2]), std::stoll(Lines[K + 3])};
    return {-1, -1};
  }
  std::pair<int64_t, int64_t> PlaceOfPage(int32_t Page) {
    const TPageEntry& E = Form->Pages()[Page];
    return {E.ParagraphIndex, E.Text - Form->Text()->Paragraphs(E.ParagraphIndex).Text()};
  }
  std::string Book(const std::string& Name) {
    return std::filesystem::canonical(WriteFile(Name, ReadFile(Sample()))).string();
  }
};

TEST_F(Place, EveryWayOfClosingKeepsThePlaceAndTheSettings) {
  enum TWay { CloseButton, DesktopClose, Signal };
  struct Way {
    const char* Name;
    TWay How;
  };
  const Way Ways[] = {
      {"close button", CloseButton},
      {"the desktop's close (Alt+F4, the taskbar)", DesktopClose},
      {"a signal (SIGTERM, SIGHUP, SIGINT)", Signal},
  };
  for (const Way& W : Ways) {
    const std::string Path = Book("novel.txt");
    TCommandLine Options;
    Options.Books = {Path};
    Start(Options);
    Form->NextPage();
    Form->NextPage();
    Form->NextPage();
    Form->dibSmallMouseDown();
    const auto Expected = PlaceOfPage(Form->CurrentPage());
    ASSERT_NE(Expected, PlaceOfPage(0));
    Platform.Calls.clear();
    // Before the save timer ran.
    if (W.How == CloseButton) Form->dibCloseClick();
    if (W.How == DesktopClose) Win().Close();
    if (W.How == Signal) Win().RequestQuit();
    EXPECT_TRUE(Win().Closed()) << W.Name;
    EXPECT_EQ(Stored(Path), Expected) << W.Name;
    EXPECT_EQ(std::get<int32_t>(Platform.Store["Trial"]["FontSize"]), 18) << W.Name;
    EXPECT_EQ(std::get<std::string>(Platform.Store["Reader"]["LastBook"]), Path) << W.Name;
    // The settings are written once, while the window still exists.
    Form.reset();
    EXPECT_EQ(std::count(Platform.Calls.begin(), Platform.Calls.end(),
                         "Settings.WriteInteger FontSize=18"),
              1)
        << W.Name;
    Platform.Store.clear();
    std::filesystem::remove(Dir + "/History.dat");
  }
}

TEST_F(Place, EndingOnASignalWaitsForNobody) {
  // The history cannot be written: the reader says so on standard error only, and ends.
  StartWithSample();
  std::filesystem::remove(Form->HistoryPath());
  std::filesystem::create_directory(Form->HistoryPath());
  Platform.FailWrites = true;
  Form->NextPage();
  Platform.Calls.clear();
  testing::internal::CaptureStderr();
  Win().RequestQuit();
  Form.reset();
  const std::string Err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(Messages().empty());
  EXPECT_NE(Err.find("History.dat"), std::string::npos) << Err;
  EXPECT_NE(Err.find("Fake.conf"), std::string::npos) << Err;
}

TEST_F(Place, ATurnIsKeptShortlyAfter) {
  const std::string Path = Book("novel.txt");
  TCommandLine Options;
  Options.Books = {Path};
  Start(Options);
  // The book's first place, a moment after it opened.
  Win().AdvanceTime(SaveDelay);
  EXPECT_EQ(Stored(Path), PlaceOfPage(0));
  Form->NextPage();
  Win().AdvanceTime(SaveDelay - 1);
  EXPECT_EQ(Stored(Path), PlaceOfPage(0)) << "not yet";
  Win().AdvanceTime(1);
  EXPECT_EQ(Stored(Path), PlaceOfPage(2));
  // Turning on and on: kept at least every two seconds, never more often.
  struct stat Before;
  int Writes = 0;
  ASSERT_EQ(::stat((Dir + "/History.dat").c_str(), &Before), 0);
  for (int Step = 0; Step < 40; ++Step) {
    Form->NextPage();
    Win().AdvanceTime(250);
    struct stat Now;
    ASSERT_EQ(::stat((Dir + "/History.dat").c_str(), &Now), 0);
    if (Now.st_ino != Before.st_ino) ++Writes;
    Before = Now;
    // What is stored is never more than two seconds behind.
    const int32_t Behind = Form->CurrentPage() - 2 * (SaveDelay / 250);
    EXPECT_GE(Stored(Path), PlaceOfPage(std::max(Behind, 0))) << Step;
  }
  EXPECT_EQ(Writes, 40 * 250 / SaveDelay);
  // Nothing turned, nothing written.
  Win().AdvanceTime(10 * SaveDelay);
  EXPECT_EQ(Win().PendingTimers(), 0u);
}

TEST_F(Place, DesktopResizeHoldsThePageBeingRead) {
  // A size change without a press on the window (a keyboard or tiling maximize, a screen change):
  // the view keeps the text it showed, and the place kept is that text's.
  StartWithSample({}, 1300, 900);
  Form->GoToPage(Form->PageCount() / 2 & ~1);
  const int32_t Page = Form->CurrentPage();
  const TPageEntry Start = Form->Pages()[Page];
  auto Shows = [&](const TPageEntry& E) {
    const int32_t Cur = Form->CurrentPage();
    const TPageEntry& First = Form->Pages()[Cur];
    const bool After = First.ParagraphIndex < E.ParagraphIndex ||
                       (First.ParagraphIndex == E.ParagraphIndex && First.Text <= E.Text);
    const int32_t End = Cur + Form->PageMode();
    if (End >= Form->PageCount()) return After;
    const TPageEntry& Next = Form->Pages()[End];
    return After && (Next.ParagraphIndex > E.ParagraphIndex ||
                     (Next.ParagraphIndex == E.ParagraphIndex && Next.Text > E.Text));
  };
  const TRect B = Win().Bounds();
  Win().DesktopResize(B.Left, B.Top, 753, 600);
  EXPECT_TRUE(Shows(Start));
  EXPECT_NE(Form->CurrentPage(), Page) << "the smaller window has more pages before it";
  Win().DesktopResize(B.Left, B.Top, 1920, 1080);
  EXPECT_TRUE(Shows(Start));
  Win().DesktopResize(B.Left, B.Top, B.Width(), B.Height());
  EXPECT_EQ(Form->CurrentPage(), Page);
  EXPECT_EQ(Form->Pages()[Page].Text, Start.Text);
}

TEST_F(Place, AStartWithoutABookGoesOnWithTheLastOne) {
  const std::string Path = Book("novel.txt");
  TCommandLine Options;
  Options.Books = {Path};
  Start(Options);
  Form->GoToPage(6);
  Win().Close();
  Form.reset();

  Start();
  EXPECT_EQ(Form->FileName(), Path);
  EXPECT_EQ(Form->CurrentPage(), 6);
  Form.reset();

  // A book on the command line comes first.
  StartWithSample();
  EXPECT_EQ(Form->FileName(), Sample());
  Win().Close();
  Form.reset();
  Platform.Store["Reader"]["LastBook"] = Path;

  // A snapshot reads and writes no state and reopens nothing.
  TCommandLine Snapshot;
  Snapshot.SnapshotFile = Dir + "/s.png";
  Form = std::make_unique<TMainForm>(Platform, Snapshot);
  ASSERT_TRUE(Form->RenderSnapshot());
  EXPECT_EQ(Form->ViewState(), 0);
  Form.reset();

  // A book that is gone (or no longer a book) leaves the splash, without a word to the user.
  for (const bool Gone : {true, false}) {
    std::filesystem::remove(Path);
    if (!Gone) std::filesystem::create_directory(Path);
    Platform.Calls.clear();
    testing::internal::CaptureStderr();
    Start();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Form->ViewState(), 0);
    EXPECT_TRUE(Messages().empty());
    Form.reset();
    std::filesystem::remove_all(Path);
  }
}

TEST_F(Place, StoredBoundsAreFittedToTheScreens) {
  const std::vector<TRect> One = {TRect::FromBounds(0, 0, 1920, 1040)};
  const std::vector<TRect> Two = {TRect::FromBounds(0, 0, 1920, 1040),
                                  TRect::FromBounds(1920, 200, 1280, 1024)};
  struct Case {
    TPageRect Stored;
    const std::vector<TRect>* Screens;
    TPageRect Fitted;
  };
  const Case Cases[] = {
      {{100, 50, 900, 700}, &One, {100, 50, 900, 700}},          // on the screen: kept
      {{-2000, -2000, 900, 700}, &One, {0, 0, 900, 700}},        // far off: onto the screen
      {{100, 50, 100000, 100000}, &One, {100, 50, 1920, 1040}},  // too large: shrunk
      {{1500, 900, 900, 700}, &One, {1500, 900, 900, 700}},  // caption on screen, body off: kept
      {{100, 1020, 900, 700}, &One, {100, 340, 900, 700}},   // caption below the edge: moved up
      {{-780, 100, 900, 700}, &One, {-780, 100, 900, 700}},  // 120 pixels of caption: enough
      {{-850, 100, 900, 700}, &One, {0, 100, 900, 700}},     // 50 pixels: not enough
      {{2000, 300, 900, 700}, &Two, {2000, 300, 900, 700}},  // on the second screen: kept
      {{2000, 100, 900, 700}, &Two, {2000, 200, 900, 700}},  // above the second screen
      {{4000, 300, 900, 700}, &Two, {2300, 300, 900, 700}},  // right of everything: nearest
      {{100, 50, 300, 200}, &One, {100, 50, 600, 450}},      // the minimum size holds
  };
  for (const Case& C : Cases) {
    const TPageRect R = TMainForm::FitToScreens(C.Stored, *C.Screens, 600, 450);
    EXPECT_EQ(R, C.Fitted) << C.Stored.Left << "," << C.Stored.Top << " " << C.Stored.Width << "x"
                           << C.Stored.Height;
  }
  // Through the start-up: the window comes up where it can be reached.
  Platform.Screens = One;
  Platform.Store["Trial"] = {
      {"Left", -2000}, {"Top", -2000}, {"Width", 100000}, {"Height", 800}, {"WinState", 0}};
  Form = std::make_unique<TMainForm>(Platform, TCommandLine{});
  Form->Show();
  EXPECT_EQ(Win().Bounds(), TRect::FromBounds(0, 0, 1920, 800));
}

// A reader killed with SIGKILL at random moments while it turns pages, switches books and keeps
// its place: the history always parses, and no record it held before a round is ever lost. The
// rounds can be raised for a longer run (tests/app/kill_stress.sh).
TEST_F(Place, KilledAtAnyMomentLosesNoEarlierRecord) {
  const char* Env = std::getenv("TAVINEL_KILL_ROUNDS");
  const int Rounds = Env ? std::atoi(Env) : 30;
  std::vector<std::string> Books;
  for (int I = 0; I < 4; ++I) Books.push_back(Book("book" + std::to_string(I) + ".txt"));
  const std::string History = Dir + "/History.dat";
  std::mt19937 Random(12345);
  std::map<std::string, int> Known;  // books with a record, and when it appeared
  for (int Round = 0; Round < Rounds; ++Round) {
    // The child says when it has opened its first book and kept its place once, so the kill falls
    // among turns, switches and saves however slowly the machine (or a sanitizer build) starts it.
    int Ready[2];
    ASSERT_EQ(::pipe(Ready), 0);
    const pid_t Child = ::fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
      ::close(Ready[0]);
      // The reader: open, turn, switch, with the save timer firing all the time.
      TFakePlatform P;
      TCommandLine O;
      O.Width = 1000;
      O.Height = 700;
      TMainForm F(P, O);
      F.Show();
      for (unsigned Step = Round;; ++Step) {
        F.OpenBook(Books[Step % Books.size()]);
        for (int T = 0; T < 5; ++T) {
          F.NextPage();
          P.Window()->AdvanceTime(SaveDelay);
        }
        if (Ready[1] >= 0) {
          const char Byte = 1;
          (void)!::write(Ready[1], &Byte, 1);
          ::close(Ready[1]);
          Ready[1] = -1;
        }
      }
    }
    ::close(Ready[1]);
    char Byte = 0;
    ASSERT_EQ(::read(Ready[0], &Byte, 1), 1) << "round " << Round;
    ::close(Ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(Random() % 120000));
    ::kill(Child, SIGKILL);
    int Status = 0;
    ::waitpid(Child, &Status, 0);
    ASSERT_TRUE(WIFSIGNALED(Status)) << "round " << Round;

    std::vector<std::string> Lines;
    // Killed before its history was made: only possible while it has no record yet.
    if (!TReadingHistory::ReadLines(History, Lines))
      ASSERT_TRUE(Known.empty()) << "round " << Round;
    ASSERT_EQ(Lines.size() % 4, 0u) << "round " << Round;
    std::set<std::string> Now;
    for (size_t K = 0; K < Lines.size(); K += 4) {
      EXPECT_TRUE(TReadingHistory::ParseDecimal(Lines[K + 1])) << "round " << Round;
      EXPECT_TRUE(TReadingHistory::ParseDecimal(Lines[K + 2])) << "round " << Round;
      EXPECT_TRUE(TReadingHistory::ParseDecimal(Lines[K + 3])) << "round " << Round;
      EXPECT_TRUE(Now.insert(Lines[K]).second) << "one record per book";
    }
    for (const auto& [Path, Since] : Known)
      EXPECT_TRUE(Now.count(Path))
          << Path << " (kept since round " << Since << ") lost in round " << Round;
    for (const std::string& Path : Now) Known.emplace(Path, Round);
  }
  EXPECT_FALSE(Known.empty());
  // What the kills left half-written beside the history goes at the next start.
  Start();
  Form.reset();
  for (const auto& E : std::filesystem::directory_iterator(Dir))
    EXPECT_EQ(E.path().filename().string().rfind("History.dat.", 0), std::string::npos) << E.path();
}

}  // namespace
