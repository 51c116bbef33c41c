// The command line and the caption title: pure functions, tables of cases.
#include <gtest/gtest.h>

#include <map>

#include "CommandLine.h"
#include "MainForm.h"
#include "Reference.h"

namespace {

TEST(CommandLine, Options) {
  {
    const TCommandLine c = ParseCommandLine(
        {"--snapshot", "out.png", "--size", "1280x800", "--page", "7", "--one-page", "--font-size",
         "14", "--family", "3", "--dump-lines", "book.txt", "second.txt"});
    EXPECT_EQ(c.Error, "");
    EXPECT_EQ(c.SnapshotFile, "out.png");
    EXPECT_EQ(c.Width, 1280);
    EXPECT_EQ(c.Height, 800);
    EXPECT_EQ(c.Page, 7);
    EXPECT_TRUE(c.OnePage);
    EXPECT_EQ(c.FontSize, 14);
    EXPECT_EQ(c.Family, 3);
    EXPECT_TRUE(c.DumpLines);
    EXPECT_FALSE(c.Maximized);
    EXPECT_EQ(c.Books, (std::vector<std::string>{"book.txt", "second.txt"}));
  }
  {
    const TCommandLine c = ParseCommandLine({"--maximized", "--", "-odd.txt", "--help"});
    EXPECT_EQ(c.Error, "");
    EXPECT_TRUE(c.Maximized);
    EXPECT_FALSE(c.Help) << "after -- everything is a path";
    EXPECT_EQ(c.Books, (std::vector<std::string>{"-odd.txt", "--help"}));
  }
  EXPECT_TRUE(ParseCommandLine({"--help"}).Help);
  EXPECT_TRUE(ParseCommandLine({"--version"}).Version);
  EXPECT_EQ(ParseCommandLine({}).Books.size(), 0u);
}

TEST(CommandLine, BadValuesAreRefusedWithAReason) {
  const std::vector<std::vector<std::string>> bad = {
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
  for (const auto& args : bad) {
    const TCommandLine c = ParseCommandLine(args);
    EXPECT_NE(c.Error, "") << testing::PrintToString(args);
  }
  EXPECT_NE(ParseCommandLine({"-x.txt"}).Error.find("--"), std::string::npos)
      << "the message tells how to open such a book";
}

// Every option that --help, the help page and the manual list is one the reader takes, with a
// value of the kind the list names.
TEST(CommandLine, ListedOptionsAreTaken) {
  const std::map<std::string, std::string> samples = {
      {"FILE.png", "out.png"}, {"WxH", "640x480"}, {"N", "1"}, {"P", "15"}, {"F", "2"}};
  for (const TRefOption& o : Reference().Options) {
    if (std::string(o.Name) == "BOOK") continue;
    std::vector<std::string> args = {o.Name};
    if (o.Argument) {
      ASSERT_TRUE(samples.count(o.Argument)) << o.Argument;
      args.push_back(samples.at(o.Argument));
    }
    EXPECT_EQ(ParseCommandLine(args).Error, "") << o.Name;
    EXPECT_NE(CommandLineUsage().find(std::string("  ") + o.Name), std::string::npos) << o.Name;
  }
}

TEST(BookTitle, ShortensNames) {
  // 25 syllables of two bytes make 50 bytes; one ASCII byte in front moves syllable 25 to
  // begin at byte 50.
  std::string syllables;
  for (int i = 0; i < 25; ++i) syllables += "\xB0\xA1";  // 가
  const struct {
    std::string Path, Title;
  } cases[] = {
      {"/books/novel.txt", "- novel"},
      {"/books/a.b.txt", "- a.b"},
      {"/books/noext", "- noext"},
      {"relative.cap", "- relative"},
      {"/dotted.dir/name", "- name"},
      {"/b/" + std::string(50, 'x') + ".txt", "- " + std::string(50, 'x')},
      {"/b/" + std::string(51, 'x') + ".txt", "- " + std::string(50, 'x') + "..."},
      {"/b/" + syllables + ".txt", "- " + syllables},
      {"/b/x" + syllables + ".txt", "- x" + syllables.substr(0, 48) + "..."},
      {"/b/" + syllables + "x.txt", "- " + syllables + "..."},
      // Linux names are UTF-8: the caption gets CP949, '?' for what CP949 lacks, and a name
      // that is not UTF-8 is kept as CP949.
      {"/b/\xEA\xB0\x80\xEB\x82\x98.txt", "- \xB0\xA1\xB3\xAA"},  // 가나
      {"/b/\xF0\x9F\x93\x96 \xEA\xB0\x80.txt", "- ? \xB0\xA1"},   // 📖 가
      {"/b/\xB0\xA1\xB3\xAA.txt", "- \xB0\xA1\xB3\xAA"},          // already CP949
  };
  for (const auto& c : cases) EXPECT_EQ(BookTitle(c.Path), c.Title) << c.Path;
}

}  // namespace
