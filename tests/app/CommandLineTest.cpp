// The command line and the caption title: pure functions, tables of cases.
#include <gtest/gtest.h>

#include <map>

#include "CommandLine.h"
#include "MainForm.h"
#include "Reference.h"

namespace {

TEST(CommandLine, Options) {
  {
    const TCommandLine C = ParseCommandLine({"--snapshot", "out.png", "--size", "1280x800",
                                             "--page", "7", "--one-page", "--font-size", "14",
                                             "--family", "3", "book.txt", "second.txt"});
    EXPECT_EQ(C.Error, "");
    EXPECT_EQ(C.SnapshotFile, "out.png");
    EXPECT_EQ(C.Width, 1280);
    EXPECT_EQ(C.Height, 800);
    EXPECT_EQ(C.Page, 7);
    EXPECT_TRUE(C.OnePage);
    EXPECT_EQ(C.FontSize, 14);
    EXPECT_EQ(C.Family, 3);
    EXPECT_FALSE(C.Maximized);
    EXPECT_EQ(C.Books, (std::vector<std::string>{"book.txt", "second.txt"}));
  }
  {
    const TCommandLine C = ParseCommandLine({"--maximized", "--", "-odd.txt", "--help"});
    EXPECT_EQ(C.Error, "");
    EXPECT_TRUE(C.Maximized);
    EXPECT_FALSE(C.Help) << "after -- everything is a path";
    EXPECT_EQ(C.Books, (std::vector<std::string>{"-odd.txt", "--help"}));
  }
  EXPECT_TRUE(ParseCommandLine({"--help"}).Help);
  EXPECT_TRUE(ParseCommandLine({"--version"}).Version);
  EXPECT_EQ(ParseCommandLine({}).Books.size(), 0u);
}

TEST(CommandLine, BadValuesAreRefusedWithAReason) {
  const std::vector<std::vector<std::string>> Bad = {
      {"--size"},
      {"--size", "1280"},
      {"--size", "0x10"},
      {"--size", "axb"},
      {"--size", "20000x100"},
      {"--page", "-1"},
      {"--page", "x"},
      {"--font-size", "13"},
      {"--font-size", "20"},
      {"--family", "0"},
      {"--family", "5"},
      {"--snapshot"},
      {"--snapshot", ""},
      {"-odd.txt"},
      {"--bogus"},
  };
  for (const auto& Args : Bad) {
    const TCommandLine C = ParseCommandLine(Args);
    EXPECT_NE(C.Error, "") << testing::PrintToString(Args);
  }
  EXPECT_NE(ParseCommandLine({"-x.txt"}).Error.find("--"), std::string::npos)
      << "the message tells how to open such a book";
}

// Every option that --help, the help page and the manual list is one the reader takes, with a
// value of the kind the list names.
TEST(CommandLine, ListedOptionsAreTaken) {
  const std::map<std::string, std::string> Samples = {
      {"FILE.png", "out.png"}, {"WxH", "640x480"}, {"N", "1"}, {"P", "15"}, {"F", "2"}};
  for (const TRefOption& O : Reference().Options) {
    if (std::string(O.Name) == "BOOK") continue;
    std::vector<std::string> Args = {O.Name};
    if (O.Argument) {
      ASSERT_TRUE(Samples.count(O.Argument)) << O.Argument;
      Args.push_back(Samples.at(O.Argument));
    }
    EXPECT_EQ(ParseCommandLine(Args).Error, "") << O.Name;
    EXPECT_NE(CommandLineUsage().find(std::string("  ") + O.Name), std::string::npos) << O.Name;
  }
}

TEST(BookTitle, ShortensNames) {
  // 25 syllables of two bytes make 50 bytes; one ASCII byte in front moves syllable 25 to
  // begin at byte 50.
  std::string Syllables;
  for (int I = 0; I < 25; ++I) Syllables += "\xB0\xA1";  // 가
  const struct {
    std::string Path, Title;
  } Cases[] = {
      {"/books/novel.txt", "- novel"},
      {"/books/a.b.txt", "- a.b"},
      {"/books/noext", "- noext"},
      {"relative.cap", "- relative"},
      {"/dotted.dir/name", "- name"},
      {"/b/" + std::string(50, 'x') + ".txt", "- " + std::string(50, 'x')},
      {"/b/" + std::string(51, 'x') + ".txt", "- " + std::string(50, 'x') + "..."},
      {"/b/" + Syllables + ".txt", "- " + Syllables},
      {"/b/x" + Syllables + ".txt", "- x" + Syllables.substr(0, 48) + "..."},
      {"/b/" + Syllables + "x.txt", "- " + Syllables + "..."},
      // Linux names are UTF-8: the caption gets CP949, '?' for what CP949 lacks, and a name
      // that is not UTF-8 is kept as CP949.
      {"/b/\xEA\xB0\x80\xEB\x82\x98.txt", "- \xB0\xA1\xB3\xAA"},  // 가나
      {"/b/\xF0\x9F\x93\x96 \xEA\xB0\x80.txt", "- ? \xB0\xA1"},   // 📖 가
      {"/b/\xB0\xA1\xB3\xAA.txt", "- \xB0\xA1\xB3\xAA"},          // already CP949
  };
  for (const auto& C : Cases) EXPECT_EQ(BookTitle(C.Path), C.Title) << C.Path;
}

}  // namespace
