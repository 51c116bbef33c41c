// Where the reader finds its files and keeps its reading history, in the three layouts it meets:
// a build tree or portable copy (everything beside the executable), an installed copy (bin/ and
// share/tavinel/ under one prefix), and a copy with nothing at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "AppPaths.h"
#include "ScopedEnv.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

// A prefix with bin/ in a folder of the test's own, AppDir its bin/ and the user's data folder
// beside it, all as before once the test ends.
class Layout : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(Bin()); }

  std::string Bin() const { return Root + "/prefix/bin/"; }
  std::string Share() const { return Root + "/prefix/share/tavinel/"; }
  static void Touch(const std::string& Path) {
    fs::create_directories(fs::path(Path).parent_path());
    std::ofstream(Path) << "x";
  }
  void Install() {
    for (const char* Name : {"Tavinel.dat", "tavinel-fonts.conf", "Tavinel.html"})
      Touch(Share() + Name);
  }

  TTempDir Folder{"tav_paths"};
  std::string Root = Folder.Path().string();
  TScopedEnv DataHome{"XDG_DATA_HOME", Root + "/home-data"};
  TAppDirGuard BinDir{Bin()};
};

TEST(InstalledDataDir, IsShareTavinelBesideTheExecutablesFolder) {
  const struct {
    const char* ExeDir;
    const char* Expected;
  } Cases[] = {
      {"/usr/bin/", "/usr/share/tavinel/"},
      {"/opt/reader/bin//", "/opt/reader/share/tavinel/"},
      {"/home/u/.local/bin/", "/home/u/.local/share/tavinel/"},
      {"/bin/", "/share/tavinel/"},
      {"/", "/share/tavinel/"},
      {"bin/", "share/tavinel/"},
      {"./", "../share/tavinel/"},
      {"", ""},
  };
  for (const auto& C : Cases) EXPECT_EQ(InstalledDataDir(C.ExeDir), C.Expected) << C.ExeDir;
}

TEST_F(Layout, InstalledCopyFindsItsFilesInTheShareFolder) {
  Install();
  EXPECT_EQ(FindResourceFile("Tavinel.dat"), Share() + "Tavinel.dat");
  EXPECT_EQ(FindResourceFile("tavinel-fonts.conf"), Share() + "tavinel-fonts.conf");
  EXPECT_EQ(FindResourceFile("missing.dat"), "");
  // A folder of that name is not a file.
  fs::create_directories(Share() + "History.dat");
  EXPECT_EQ(FindResourceFile("History.dat"), "");
}

TEST_F(Layout, FilesBesideTheExecutableComeFirst) {
  Install();
  Touch(Bin() + "Tavinel.dat");
  EXPECT_EQ(FindResourceFile("Tavinel.dat"), Bin() + "Tavinel.dat");
  // What is not beside it is still taken from the share folder.
  EXPECT_EQ(FindResourceFile("tavinel-fonts.conf"), Share() + "tavinel-fonts.conf");
}

TEST_F(Layout, HelpIsTheChmWhereOneIsElseOurHtmlPage) {
  // Nothing anywhere: the CHM's name beside the executable (the desktop reports it missing).
  EXPECT_EQ(HelpFilePath(), Bin() + "Tavinel.chm");
  Install();
  EXPECT_EQ(HelpFilePath(), Share() + "Tavinel.html");
  Touch(Bin() + "Tavinel.chm");
  EXPECT_EQ(HelpFilePath(), Bin() + "Tavinel.chm");
}

TEST_F(Layout, AboutIsTheHtmlHelpsAboutPartEvenBesideACHM) {
  std::string path;
  EXPECT_EQ(AboutPageUrl(path), "");
  EXPECT_EQ(path, Bin() + "Tavinel.html") << "named in the message when it is nowhere";
  Install();
  Touch(Bin() + "Tavinel.chm");
  EXPECT_EQ(AboutPageUrl(path), "file://" + Share() + "Tavinel.html#about");
  EXPECT_EQ(path, Share() + "Tavinel.html");
}

TEST(FileUrl, EncodesEveryByteAnAddressCouldMisread) {
  const struct {
    const char* Path;
    const char* Url;
  } Cases[] = {
      {"/usr/share/tavinel/Tavinel.html", "file:///usr/share/tavinel/Tavinel.html"},
      {"/home/u/my books/#1 100%.html", "file:///home/u/my%20books/%231%20100%25.html"},
      {"/책/a?b&c", "file:///%EC%B1%85/a%3Fb%26c"},
      {"/x/\xB0\xA1~_-.", "file:///x/%B0%A1~_-."},  // CP949 bytes of an old name stay bytes
  };
  for (const auto& C : Cases) EXPECT_EQ(FileUrl(C.Path), C.Url) << C.Path;
}

TEST_F(Layout, InstalledCopyKeepsItsHistoryInTheUsersDataFolder) {
  Install();
  // bin/ may be written here (a prefix the user owns), yet the history does not go there.
  ASSERT_EQ(::access(Bin().c_str(), W_OK), 0);
  EXPECT_EQ(ChooseHistoryPath(Bin()), Root + "/home-data/Tavinel/History.dat");
  EXPECT_TRUE(fs::is_directory(Root + "/home-data/Tavinel"));
}

TEST_F(Layout, BuildTreeOrPortableCopyKeepsItsHistoryBesideTheExecutable) {
  Install();
  Touch(Bin() + "Tavinel.dat");
  EXPECT_EQ(ChooseHistoryPath(Bin()), Bin() + "History.dat");
  // Without any of the reader's files the folder counts as the reader's own, as before.
  fs::remove_all(Root + "/prefix/share");
  fs::remove(Bin() + "Tavinel.dat");
  EXPECT_EQ(ChooseHistoryPath(Bin()), Bin() + "History.dat");
}

}  // namespace
