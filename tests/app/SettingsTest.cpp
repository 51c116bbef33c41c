// Window placement and appearance through the fake settings store: every bad value, the order of
// reading and writing, and the runs that must not write at all.
#include <limits>
#include <sstream>

#include "GlyphEngine.h"
#include "OrbContainerWriter.h"
#include "OrbDIBButton.h"
#include "OrbDIBFormSkin.h"
#include "OrbEncryptionFile.h"
#include "ReaderFixture.h"
#include "TovaBaseFont.h"

namespace {

using TValues = std::map<std::string, TFakePlatform::TValue>;

class Settings : public ReaderTest {
 protected:
  // Starts without a size of the command line's: placement comes from the settings alone.
  void StartWith(const TValues& Values) {
    if (!Values.empty()) Platform.Store["Trial"] = Values;
    Form = std::make_unique<TMainForm>(Platform, TCommandLine{});
    Form->Show();
  }
  TValues Full() const {
    return {{"Left", 10},
            {"Top", 20},
            {"Width", 900},
            {"Height", 700},
            {"WinState", 0},
            {"SheetColor", 0x959595},
            {"FontColor", 0x404000},
            {"FontFamily", 3},
            {"FontSize", 16},
            {"PageMode", 1},
            {"LastFile", std::string("/books/old/a.txt")}};
  }
  std::vector<std::string> Writes() const {
    std::vector<std::string> out;
    // The paragraph mode kept for a reader of earlier versions is written at start, in a group
    // of its own.
    for (const std::string& c : Platform.Calls)
      if (c.rfind("Settings.Write", 0) == 0 && c.find(" Mode=") == std::string::npos)
        out.push_back(c.substr(c.find(' ') + 1));
    return out;
  }
  // Reads the six items of the test's Tavinel.dat and removes the file: it is a link to the
  // build's container, which other tests read meanwhile, so a damaged copy goes into a file of
  // the test's own instead.
  void TakeContainerItems(std::vector<TOrbContainerItem>& Items) {
    const std::string dat = Dir + "/Tavinel.dat";
    {
      TOrbEncryptionFile file;
      file.LoadFromFile(dat);
      ASSERT_EQ(file.Count(), 6);
      for (int i = 0; i < file.Count(); ++i) {
        const TOrbMemFile* item = file.Items(i);
        Items.push_back(
            {item->Name(), std::vector<uint8_t>(item->Data(), item->Data() + item->Size())});
      }
    }
    std::filesystem::remove(dat);
  }
};

TEST_F(Settings, FirstRunAndItsWrite) {
  StartWith({});
  EXPECT_EQ(Win().State(), TWindowState::wsMaximized);
  EXPECT_EQ(Font().Family(), 1);
  EXPECT_EQ(Font().FontSize(), 19);
  EXPECT_EQ(Font().Color(), 0u);
  EXPECT_EQ(Form->PageMode(), 2);
  EXPECT_EQ(Form->DIBForm->Color(), TMainForm::DefaultSheetColor);
  Form.reset();
  // Quitting maximized keeps the centred 800 x 600 as the normal bounds, in the fixed order.
  const std::vector<std::string> expected = {"Left=560",    "Top=240",      "Width=800",
                                             "Height=600",  "WinState=2",   "SheetColor=15334911",
                                             "FontColor=0", "FontFamily=1", "FontSize=19",
                                             "PageMode=2",  "LastFile=",    "LastBook="};
  EXPECT_EQ(Writes(), expected);
}

TEST_F(Settings, QuittingMaximizedKeepsTheStoredPlacement) {
  TValues values = Full();
  values["WinState"] = 2;
  StartWith(values);
  EXPECT_EQ(Win().State(), TWindowState::wsMaximized);
  Form.reset();
  const std::vector<std::string> w = Writes();
  ASSERT_GE(w.size(), 5u);
  EXPECT_EQ(
      std::vector<std::string>(w.begin(), w.begin() + 5),
      (std::vector<std::string>{"Left=10", "Top=20", "Width=900", "Height=700", "WinState=2"}));
}

TEST_F(Settings, EverythingRestored) {
  StartWith(Full());
  EXPECT_EQ(Win().Bounds(), TRect::FromBounds(10, 20, 900, 700));
  EXPECT_EQ(Win().State(), TWindowState::wsNormal);
  EXPECT_EQ(Form->DIBForm->Color(), 0x959595u);
  EXPECT_EQ(Font().Color(), 0x404000u);
  EXPECT_EQ(Font().Family(), 3);
  EXPECT_EQ(Font().FontSize(), 16);
  EXPECT_EQ(Form->PageMode(), 1);
  EXPECT_TRUE(Form->dibTwoPage->Enabled());
  EXPECT_FALSE(Form->dibOnePage->Enabled());
  const auto& c = Platform.Calls;
  EXPECT_NE(std::find(c.begin(), c.end(), "OpenDialog.SetInitialDir /books/old/"), c.end());
  Form.reset();
  // The dialog was not used in this run: the book last chosen is forgotten.
  EXPECT_NE(std::find(Writes().begin(), Writes().end(), "LastFile="), Writes().end());
  EXPECT_EQ(std::get<std::string>(Platform.Store["Trial"]["LastFile"]), "");
}

TEST_F(Settings, BadValues) {
  struct Case {
    const char* What;
    std::string Name;
    TFakePlatform::TValue Value;
    TWindowState State;
    int Family, Size, Mode;
    bool LargeEnabled, SmallEnabled;
  };
  const auto max = TWindowState::wsMaximized, normal = TWindowState::wsNormal;
  const Case cases[] = {
      {"quit while minimized", "WinState", 1, max, 3, 16, 1, true, true},
      {"unknown state", "WinState", 7, max, 3, 16, 1, true, true},
      {"state in the low byte", "WinState", 0x100, normal, 3, 16, 1, true, true},
      {"family 0", "FontFamily", 0, normal, 1, 16, 1, true, true},
      {"family 7", "FontFamily", 7, normal, 1, 16, 1, true, true},
      {"family in the low byte", "FontFamily", 0x104, normal, 4, 16, 1, true, true},
      {"size too large", "FontSize", 25, normal, 3, 19, 1, false, true},
      {"size too small", "FontSize", 10, normal, 3, 19, 1, false, true},
      {"negative size", "FontSize", -3, normal, 3, 19, 1, false, true},
      {"smallest size", "FontSize", 14, normal, 3, 14, 1, true, false},
      {"page mode 3", "PageMode", 3, normal, 3, 16, 2, true, true},
      {"page mode 0", "PageMode", 0, normal, 3, 16, 2, true, true},
      // A value of the wrong type stops the reading there: what came before stays, the rest
      // keeps its default, and the window is maximized.
      {"text for a number", "FontFamily", std::string("3"), max, 1, 19, 2, false, true},
      {"text for the state", "WinState", std::string("x"), max, 1, 19, 2, false, true},
  };
  for (const Case& c : cases) {
    Platform.Store.clear();
    TValues v = Full();
    v[c.Name] = c.Value;
    StartWith(v);
    EXPECT_EQ(Win().State(), c.State) << c.What;
    EXPECT_EQ(Font().Family(), c.Family) << c.What;
    EXPECT_EQ(Font().FontSize(), c.Size) << c.What;
    EXPECT_EQ(Form->PageMode(), c.Mode) << c.What;
    // The size buttons are set at start-up, before any book.
    EXPECT_EQ(Form->dibLarge->Enabled(), c.LargeEnabled) << c.What;
    EXPECT_EQ(Form->dibSmall->Enabled(), c.SmallEnabled) << c.What;
    Form.reset();
  }
}

TEST_F(Settings, MissingValuesStopTheReading) {
  // Only the bounds: they are applied, then the window is maximized; the rest is default.
  StartWith({{"Left", 30}, {"Top", 40}, {"Width", 1000}, {"Height", 650}});
  EXPECT_EQ(Win().Bounds(), TRect::FromBounds(30, 40, 1000, 650));
  EXPECT_EQ(Win().State(), TWindowState::wsMaximized);
  EXPECT_EQ(Form->DIBForm->Color(), TMainForm::DefaultSheetColor);
  Form.reset();
  // Three of the four bounds: none is applied (they are placed together after all four).
  Platform.Store.clear();
  StartWith({{"Left", 30}, {"Top", 40}, {"Width", 1000}});
  EXPECT_EQ(Win().Bounds(), TRect::FromBounds(560, 240, 800, 600));
  EXPECT_EQ(Win().State(), TWindowState::wsMaximized);
}

TEST_F(Settings, BoundsTooLargeForAPictureAreCut) {
  TValues v = Full();
  v["Width"] = 100000;
  v["Height"] = -5;
  StartWith(v);
  EXPECT_LE(Win().Bounds().Width(), 16384);
  EXPECT_GE(Win().Bounds().Height(), TMainForm::MinHeight);
  EXPECT_FALSE(Form->Buffer().Empty());
}

// Found by the settings fuzzer: a corner at the end of the integers overflowed the far edges.
TEST_F(Settings, CornersFarOutDoNotOverflowTheEdges) {
  TValues v = Full();
  v["Left"] = std::numeric_limits<int32_t>::min();
  v["Top"] = std::numeric_limits<int32_t>::max();
  StartWith(v);
  const TRect b = Win().Bounds();
  EXPECT_GT(b.Right, b.Left);
  EXPECT_GT(b.Bottom, b.Top);
  EXPECT_EQ(b.Width(), 900);
}

TEST_F(Settings, ChosenBookIsRememberedAtExit) {
  StartWith({});
  Platform.NextOpenDialogFile = Sample();
  Form->dibViewClick();
  EXPECT_EQ(Form->FileName(), Sample());
  Form.reset();
  EXPECT_EQ(std::get<std::string>(Platform.Store["Trial"]["LastFile"]), Sample());
}

TEST_F(Settings, RunsThatWriteNothing) {
  // A snapshot run and a run whose resources are missing leave the settings alone.
  TCommandLine snapshot;
  snapshot.SnapshotFile = Dir + "/x.png";
  Form = std::make_unique<TMainForm>(Platform, snapshot);
  ASSERT_TRUE(Form->RenderSnapshot());
  Form.reset();
  EXPECT_TRUE(Writes().empty());

  std::filesystem::remove(Dir + "/Tavinel.dat");
  Platform.Calls.clear();
  StartWith({});
  EXPECT_TRUE(Win().Closed());
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], AppTitle + ": " + MsgMissingFiles(Dir + "/Tavinel.dat"));
  Form.reset();
  EXPECT_TRUE(Writes().empty());
}

// A container that opens but holds a damaged part: the reader names the container instead of
// showing a window without a frame (a skin picture too small for its pieces) or garbled text
// without a word (a glyph item cut short, where the reader still draws what it holds). A glyph
// item is read when its family comes into use: the first show names the damaged families among
// the two it uses (궁서 for its own texts, 바탕 for the book), and a change to another damaged
// family names that one then; a family never used is never read.
TEST_F(Settings, DamagedPartsOfTheContainerAreNamed) {
  const std::string dat = Dir + "/Tavinel.dat";
  std::vector<TOrbContainerItem> sound;
  ASSERT_NO_FATAL_FAILURE(TakeContainerItems(sound));
  struct Case {
    const char* What;
    void (*Spoil)(std::vector<TOrbContainerItem>&);
    bool Closes;
    std::vector<int> Families;  // named at the first show, when the reader goes on
    std::vector<int> Later;     // named when the book's family becomes 굴림
  };
  const Case cases[] = {
      {"glyph items of 굴림 and 바탕 cut short",
       [](std::vector<TOrbContainerItem>& items) {
         items[0].Data.resize(items[0].Data.size() / 2);
         items[3].Data.resize(items[3].Data.size() - 1);
       },
       false,
       {1},
       {3}},
      {"glyph items of 궁서 cut short, of 돋움 empty",
       [](std::vector<TOrbContainerItem>& items) {
         items[1].Data.resize(100);
         items[2].Data.clear();
       },
       false,
       {4},
       {}},
      {"a skin picture of 8 x 8",
       [](std::vector<TOrbContainerItem>& items) {
         TOrbDIB32 small;
         small.SetSize(8, 8);
         std::ostringstream bmp;
         small.SaveToBMPStream(bmp);
         const std::string bytes = bmp.str();
         items[5].Data.assign(bytes.begin(), bytes.end());
       },
       true,
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<TOrbContainerItem> items = sound;
    c.Spoil(items);
    WriteContainerFile(dat, items, DefaultContainerKeyWord);
    Form.reset();
    Platform.Calls.clear();
    StartWith({});
    ASSERT_EQ(Messages().size(), 1u);
    if (c.Closes) {
      EXPECT_TRUE(Win().Closed());
      EXPECT_EQ(Messages()[0], AppTitle + ": " + MsgMissingFiles(dat));
    } else {
      EXPECT_FALSE(Win().Closed());
      EXPECT_EQ(Messages()[0], AppTitle + ": " + MsgDamagedGlyphItems(dat, c.Families));
      // The families not in use were not read (a store keeps no design size until loaded).
      EXPECT_EQ(BaseFonts(2).DesignSize(), 0);
      EXPECT_EQ(BaseFonts(3).DesignSize(), 0);
      TPlatformMenuItem gulim;
      gulim.Tag = 3;
      Form->miSTFGulimClick(gulim);
      EXPECT_EQ(Font().Family(), 3);
      Win().AdvanceTime(0);
      ASSERT_EQ(Messages().size(), 1u + (c.Later.empty() ? 0 : 1));
      if (!c.Later.empty()) {
        EXPECT_EQ(Messages()[1], AppTitle + ": " + MsgDamagedGlyphItems(dat, c.Later));
      }
      // Back to a family read before: nothing is read or said again.
      TPlatformMenuItem batang;
      batang.Tag = 1;
      Form->miSTFGulimClick(batang);
      Win().AdvanceTime(0);
      EXPECT_EQ(Messages().size(), 1u + (c.Later.empty() ? 0 : 1));
    }
  }
  // The sound container again: not a word.
  WriteContainerFile(dat, sound, DefaultContainerKeyWord);
  Form.reset();
  Platform.Calls.clear();
  StartWith({});
  EXPECT_TRUE(Messages().empty());
}

// The splash picture is decoded when it is first shown: a damaged one is named then, and the
// reader goes on without it; a start with a book never shows it, nor says a word of it.
TEST_F(Settings, DamagedSplashIsNamedWhenShown) {
  const std::string dat = Dir + "/Tavinel.dat";
  std::vector<TOrbContainerItem> items;
  ASSERT_NO_FATAL_FAILURE(TakeContainerItems(items));
  items[TMainForm::SplashItem].Data.resize(200);  // a JPEG cut off in its header
  WriteContainerFile(dat, items, DefaultContainerKeyWord);

  TCommandLine withBook;
  withBook.Books = {Sample()};
  Form = std::make_unique<TMainForm>(Platform, withBook);
  Form->Show();
  Win().PaintPending();
  Win().AdvanceTime(0);
  EXPECT_EQ(Form->ViewState(), 1);
  EXPECT_TRUE(Messages().empty());

  Form.reset();
  Platform.Calls.clear();
  StartWith({});
  EXPECT_TRUE(Messages().empty());
  Win().PaintPending();
  EXPECT_EQ(Form->SplashImage(), nullptr);
  Win().AdvanceTime(0);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], AppTitle + ": " + MsgMissingFiles(dat));
  EXPECT_FALSE(Win().Closed());
  // Painted again, it is not tried nor said again.
  Form->dibBookSheet->Invalidate();
  Win().PaintPending();
  Win().AdvanceTime(0);
  EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(Settings, FailedWriteIsReported) {
  StartWith({});
  Platform.FailWrites = true;
  Form.reset();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], AppTitle + ": " + MsgSettingsNotKept("Fake.conf"));
}

}  // namespace
