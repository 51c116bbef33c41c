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
    std::vector<std::string> lines;
    TReadingHistory::ReadLines(Dir + "/History.dat", lines);
    for (size_t k = 0; k + 3 < lines.size(); k += 4)
      if (lines[k] == Path) return {std::stoll(lines[k + 2]), std::stoll(lines[k + 3])};
    return {-1, -1};
  }
  std::pair<int64_t, int64_t> PlaceOfPage(int32_t Page) {
    const TPageEntry& e = Form->Pages()[Page];
    return {e.ParagraphIndex, e.Text - Form->Text()->Paragraphs(e.ParagraphIndex).Text()};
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
  const Way ways[] = {
      {"close button", CloseButton},
      {"the desktop's close (Alt+F4, the taskbar)", DesktopClose},
      {"a signal (SIGTERM, SIGHUP, SIGINT)", Signal},
  };
  for (const Way& w : ways) {
    const std::string path = Book("novel.txt");
    TCommandLine options;
    options.Books = {path};
    Start(options);
    Form->NextPage();
    Form->NextPage();
    Form->NextPage();
    Form->dibSmallMouseDown();
    const auto expected = PlaceOfPage(Form->CurrentPage());
    ASSERT_NE(expected, PlaceOfPage(0));
    Platform.Calls.clear();
    // Before the save timer ran.
    if (w.How == CloseButton) Form->dibCloseClick();
    if (w.How == DesktopClose) Win().Close();
    if (w.How == Signal) Win().RequestQuit();
    EXPECT_TRUE(Win().Closed()) << w.Name;
    EXPECT_EQ(Stored(path), expected) << w.Name;
    EXPECT_EQ(std::get<int32_t>(Platform.Store["Trial"]["FontSize"]), 18) << w.Name;
    EXPECT_EQ(std::get<std::string>(Platform.Store["Reader"]["LastBook"]), path) << w.Name;
    // The settings are written once, while the window still exists.
    Form.reset();
    EXPECT_EQ(std::count(Platform.Calls.begin(), Platform.Calls.end(),
                         "Settings.WriteInteger FontSize=18"),
              1)
        << w.Name;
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
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(Messages().empty());
  EXPECT_NE(err.find("History.dat"), std::string::npos) << err;
  EXPECT_NE(err.find("Fake.conf"), std::string::npos) << err;
}

TEST_F(Place, ATurnIsKeptShortlyAfter) {
  const std::string path = Book("novel.txt");
  TCommandLine options;
  options.Books = {path};
  Start(options);
  // The book's first place, a moment after it opened.
  Win().AdvanceTime(SaveDelay);
  EXPECT_EQ(Stored(path), PlaceOfPage(0));
  Form->NextPage();
  Win().AdvanceTime(SaveDelay - 1);
  EXPECT_EQ(Stored(path), PlaceOfPage(0)) << "not yet";
  Win().AdvanceTime(1);
  EXPECT_EQ(Stored(path), PlaceOfPage(2));
  // Turning on and on: kept at least every two seconds, never more often.
  struct stat before;
  int writes = 0;
  ASSERT_EQ(::stat((Dir + "/History.dat").c_str(), &before), 0);
  for (int step = 0; step < 40; ++step) {
    Form->NextPage();
    Win().AdvanceTime(250);
    struct stat now;
    ASSERT_EQ(::stat((Dir + "/History.dat").c_str(), &now), 0);
    if (now.st_ino != before.st_ino) ++writes;
    before = now;
    // What is stored is never more than two seconds behind.
    const int32_t behind = Form->CurrentPage() - 2 * (SaveDelay / 250);
    EXPECT_GE(Stored(path), PlaceOfPage(std::max(behind, 0))) << step;
  }
  EXPECT_EQ(writes, 40 * 250 / SaveDelay);
  // Nothing turned, nothing written.
  Win().AdvanceTime(10 * SaveDelay);
  EXPECT_EQ(Win().PendingTimers(), 0u);
}

TEST_F(Place, DesktopResizeHoldsThePageBeingRead) {
  // A size change without a press on the window (a keyboard or tiling maximize, a screen change):
  // the view keeps the text it showed, and the place kept is that text's.
  StartWithSample({}, 1300, 900);
  Form->GoToPage(Form->PageCount() / 2 & ~1);
  const int32_t page = Form->CurrentPage();
  const TPageEntry start = Form->Pages()[page];
  auto shows = [&](const TPageEntry& E) {
    const int32_t cur = Form->CurrentPage();
    const TPageEntry& first = Form->Pages()[cur];
    const bool after = first.ParagraphIndex < E.ParagraphIndex ||
                       (first.ParagraphIndex == E.ParagraphIndex && first.Text <= E.Text);
    const int32_t end = cur + Form->PageMode();
    if (end >= Form->PageCount()) return after;
    const TPageEntry& next = Form->Pages()[end];
    return after && (next.ParagraphIndex > E.ParagraphIndex ||
                     (next.ParagraphIndex == E.ParagraphIndex && next.Text > E.Text));
  };
  const TRect b = Win().Bounds();
  Win().DesktopResize(b.Left, b.Top, 753, 600);
  EXPECT_TRUE(shows(start));
  EXPECT_NE(Form->CurrentPage(), page) << "the smaller window has more pages before it";
  Win().DesktopResize(b.Left, b.Top, 1920, 1080);
  EXPECT_TRUE(shows(start));
  Win().DesktopResize(b.Left, b.Top, b.Width(), b.Height());
  EXPECT_EQ(Form->CurrentPage(), page);
  EXPECT_EQ(Form->Pages()[page].Text, start.Text);
}

TEST_F(Place, AStartWithoutABookGoesOnWithTheLastOne) {
  const std::string path = Book("novel.txt");
  TCommandLine options;
  options.Books = {path};
  Start(options);
  Form->GoToPage(6);
  Win().Close();
  Form.reset();

  Start();
  EXPECT_EQ(Form->FileName(), path);
  EXPECT_EQ(Form->CurrentPage(), 6);
  Form.reset();

  // A book on the command line comes first.
  StartWithSample();
  EXPECT_EQ(Form->FileName(), Sample());
  Win().Close();
  Form.reset();
  Platform.Store["Reader"]["LastBook"] = path;

  // A snapshot reads and writes no state and reopens nothing.
  TCommandLine snapshot;
  snapshot.SnapshotFile = Dir + "/s.png";
  Form = std::make_unique<TMainForm>(Platform, snapshot);
  ASSERT_TRUE(Form->RenderSnapshot());
  EXPECT_EQ(Form->ViewState(), 0);
  Form.reset();

  // A book that is gone (or no longer a book) leaves the splash, without a word to the user.
  for (const bool gone : {true, false}) {
    std::filesystem::remove(path);
    if (!gone) std::filesystem::create_directory(path);
    Platform.Calls.clear();
    testing::internal::CaptureStderr();
    Start();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Form->ViewState(), 0);
    EXPECT_TRUE(Messages().empty());
    Form.reset();
    std::filesystem::remove_all(path);
  }
}

TEST_F(Place, StoredBoundsAreFittedToTheScreens) {
  const std::vector<TRect> one = {TRect::FromBounds(0, 0, 1920, 1040)};
  const std::vector<TRect> two = {TRect::FromBounds(0, 0, 1920, 1040),
                                  TRect::FromBounds(1920, 200, 1280, 1024)};
  struct Case {
    TPageRect Stored;
    const std::vector<TRect>* Screens;
    TPageRect Fitted;
  };
  const Case cases[] = {
      {{100, 50, 900, 700}, &one, {100, 50, 900, 700}},          // on the screen: kept
      {{-2000, -2000, 900, 700}, &one, {0, 0, 900, 700}},        // far off: onto the screen
      {{100, 50, 100000, 100000}, &one, {100, 50, 1920, 1040}},  // too large: shrunk
      {{1500, 900, 900, 700}, &one, {1500, 900, 900, 700}},  // caption on screen, body off: kept
      {{100, 1020, 900, 700}, &one, {100, 340, 900, 700}},   // caption below the edge: moved up
      {{-780, 100, 900, 700}, &one, {-780, 100, 900, 700}},  // 120 pixels of caption: enough
      {{-850, 100, 900, 700}, &one, {0, 100, 900, 700}},     // 50 pixels: not enough
      {{2000, 300, 900, 700}, &two, {2000, 300, 900, 700}},  // on the second screen: kept
      {{2000, 100, 900, 700}, &two, {2000, 200, 900, 700}},  // above the second screen
      {{4000, 300, 900, 700}, &two, {2300, 300, 900, 700}},  // right of everything: nearest
      {{100, 50, 300, 200}, &one, {100, 50, 600, 450}},      // the minimum size holds
  };
  for (const Case& c : cases) {
    const TPageRect r = TMainForm::FitToScreens(c.Stored, *c.Screens, 600, 450);
    EXPECT_EQ(r, c.Fitted) << c.Stored.Left << "," << c.Stored.Top << " " << c.Stored.Width << "x"
                           << c.Stored.Height;
  }
  // Through the start-up: the window comes up where it can be reached.
  Platform.Screens = one;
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
  const char* env = std::getenv("TAVINEL_KILL_ROUNDS");
  const int rounds = env ? std::atoi(env) : 30;
  std::vector<std::string> books;
  for (int i = 0; i < 4; ++i) books.push_back(Book("book" + std::to_string(i) + ".txt"));
  const std::string history = Dir + "/History.dat";
  std::mt19937 random(12345);
  std::map<std::string, int> known;  // books with a record, and when it appeared
  for (int round = 0; round < rounds; ++round) {
    // The child says when it has opened its first book and kept its place once, so the kill falls
    // among turns, switches and saves however slowly the machine (or a sanitizer build) starts it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      // The reader: open, turn, switch, with the save timer firing all the time.
      TFakePlatform p;
      TCommandLine o;
      o.Width = 1000;
      o.Height = 700;
      TMainForm f(p, o);
      f.Show();
      for (unsigned step = round;; ++step) {
        f.OpenBook(books[step % books.size()]);
        for (int t = 0; t < 5; ++t) {
          f.NextPage();
          p.Window()->AdvanceTime(SaveDelay);
        }
        if (ready[1] >= 0) {
          const char byte = 1;
          (void)!::write(ready[1], &byte, 1);
          ::close(ready[1]);
          ready[1] = -1;
        }
      }
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "round " << round;
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 120000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

    std::vector<std::string> lines;
    // Killed before its history was made: only possible while it has no record yet.
    if (!TReadingHistory::ReadLines(history, lines)) {
      ASSERT_TRUE(known.empty()) << "round " << round;
    }
    ASSERT_EQ(lines.size() % 4, 0u) << "round " << round;
    std::set<std::string> now;
    for (size_t k = 0; k < lines.size(); k += 4) {
      EXPECT_TRUE(TReadingHistory::ParseDecimal(lines[k + 1])) << "round " << round;
      EXPECT_TRUE(TReadingHistory::ParseDecimal(lines[k + 2])) << "round " << round;
      EXPECT_TRUE(TReadingHistory::ParseDecimal(lines[k + 3])) << "round " << round;
      EXPECT_TRUE(now.insert(lines[k]).second) << "one record per book";
    }
    for (const auto& [Path, Since] : known)
      EXPECT_TRUE(now.count(Path))
          << Path << " (kept since round " << Since << ") lost in round " << round;
    for (const std::string& path : now) known.emplace(path, round);
  }
  EXPECT_FALSE(known.empty());
  // What the kills left half-written beside the history goes at the next start.
  Start();
  Form.reset();
  for (const auto& e : std::filesystem::directory_iterator(Dir))
    EXPECT_EQ(e.path().filename().string().rfind("History.dat.", 0), std::string::npos) << e.path();
}

}  // namespace
