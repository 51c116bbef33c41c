// How well the loader finds the paragraphs of books laid out in the usual ways. The corpus comes
// from tav_bookgen --corpus: each file beside the paragraphs its author wrote. Each layout is
// scored by the share of paragraphs found exactly (in order) and the share of the author's words
// that do not come out as written (glued to a neighbour, split, or lost in a wrong join).
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "TovaText.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> out;
  std::string line;
  std::istringstream in(Text);
  while (std::getline(in, line))
    if (!line.empty()) out.push_back(line);
  return out;
}

struct TScore {
  size_t Paragraphs = 0;  // the author's
  size_t Found = 0;       // the loader's, empty ones left out
  size_t Exact = 0;       // the author's found exactly, in order
  size_t Words = 0;
  size_t WrongWords = 0;
  double ExactShare() const { return Paragraphs ? double(Exact) / double(Paragraphs) : 1; }
  double WrongShare() const { return Words ? double(WrongWords) / double(Words) : 0; }
};

std::vector<std::string> Words(const std::vector<std::string>& Paragraphs) {
  std::vector<std::string> out;
  for (const std::string& p : Paragraphs) {
    std::istringstream in(p);
    for (std::string w; in >> w;) out.push_back(w);
  }
  return out;
}

TScore Score(const std::vector<std::string>& Truth, const std::vector<std::string>& Found) {
  TScore s;
  s.Paragraphs = Truth.size();
  s.Found = Found.size();
  // Longest common subsequence of the two paragraph lists.
  std::vector<size_t> prev(Found.size() + 1, 0), cur(Found.size() + 1, 0);
  for (size_t i = 0; i < Truth.size(); ++i) {
    for (size_t j = 0; j < Found.size(); ++j)
      cur[j + 1] = Truth[i] == Found[j] ? prev[j] + 1 : std::max(prev[j + 1], cur[j]);
    std::swap(prev, cur);
  }
  s.Exact = prev[Found.size()];
  // The author's words missing from what was found, counted with their repeats: a word glued to
  // its neighbour is missing, and so are both halves of a word split in two.
  std::unordered_map<std::string, long> count;
  for (const std::string& w : Words(Found)) ++count[w];
  const std::vector<std::string> words = Words(Truth);
  s.Words = words.size();
  for (const std::string& w : words)
    if (--count[w] < 0) ++s.WrongWords;
  return s;
}

std::vector<std::string> Loaded(const fs::path& Book, TParagraphMode Mode) {
  TTovaText text;
  text.SetParagraphMode(Mode);
  text.LoadFromFile(Book.string());
  std::vector<std::string> out;
  for (int i = 0; i < text.ParagraphCount(); ++i) {
    const TTovaParagraph& p = text.Paragraphs(i);
    if (p.Length() > 1) out.emplace_back(reinterpret_cast<const char*>(p.Text()), p.Length() - 1);
  }
  return out;
}

class ParagraphCorpus : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Dir = fs::temp_directory_path() / ("tavinel_paragraphs_" + std::to_string(::getpid()));
    fs::create_directories(Dir);
  }
  // The corpus of one seed: seed 1 has the widths 70, 76 and 60; others draw theirs.
  static void Generate(int Seed) {
    const std::string cmd = "'" + std::string(TAV_BIN_DIR) + "/tav_bookgen' --corpus '" +
                            Dir.string() + "' --source '" + std::string(TAV_SOURCE_DIR) +
                            "/data/sample.utf8.txt' --seed " + std::to_string(Seed);
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  static void TearDownTestSuite() { fs::remove_all(Dir); }
  static inline fs::path Dir;
};

class ParagraphCorpusSeed : public ParagraphCorpus, public ::testing::WithParamInterface<int> {};

TEST_P(ParagraphCorpusSeed, EveryLayoutComesBackAsWritten) {
  Generate(GetParam());
  struct TCase {
    const char* Name;
    fs::path Book, Truth;
  };
  std::vector<TCase> cases;
  for (const char* name : {"wrapped-dropped", "wrapped-kept", "wrapped-indented",
                           "line-per-paragraph", "verse", "indented-lines", "wrapped-book"})
    cases.push_back(
        {name, Dir / (std::string(name) + ".txt"), Dir / (std::string(name) + ".truth")});
  cases.push_back({"sample", fs::path(TAV_SOURCE_DIR) / "data/sample.txt", Dir / "source.truth"});

  // Beside each score, what the first joining of hard-wrapped lines (빈 줄로 문단) makes of the
  // book.
  std::printf("%-20s %10s | %8s %8s %8s | %8s %8s %8s\n", "", "", "blank-line joining", "", "",
              "found by the finder", "", "");
  std::printf("%-20s %10s | %8s %8s %8s | %8s %8s %8s\n", "layout", "paragraphs", "found",
              "exact %", "wrong %", "found", "exact %", "wrong %");
  for (const TCase& c : cases) {
    const std::vector<std::string> truth = Lines(ReadFile(c.Truth));
    const TScore before = Score(truth, Loaded(c.Book, TParagraphMode::BlankLines));
    const TScore s = Score(truth, Loaded(c.Book, TParagraphMode::Auto));
    std::printf("%-20s %10zu | %8zu %8.2f %8.3f | %8zu %8.2f %8.3f\n", c.Name, s.Paragraphs,
                before.Found, 100 * before.ExactShare(), 100 * before.WrongShare(), s.Found,
                100 * s.ExactShare(), 100 * s.WrongShare());
    EXPECT_GE(s.ExactShare(), 0.99) << c.Name;
    EXPECT_LE(s.WrongShare(), 0.001) << c.Name;
  }
}

// The scores above hold for the corpus every build sees: the generator's bytes must not depend on
// the compiler that built it (an order of evaluation left to the compiler once gave clang's build
// another corpus than gcc's). The figure is FNV-1a over seed 2's files.
TEST_F(ParagraphCorpus, IsTheSameWhicheverCompilerBuiltTheGenerator) {
  Generate(2);
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const char* name : {"wrapped-dropped", "wrapped-kept", "wrapped-indented",
                           "line-per-paragraph", "verse", "indented-lines", "wrapped-book"})
    for (const char* ext : {".txt", ".truth"})
      for (const char c : ReadFile(Dir / (std::string(name) + ext)))
        hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001b3ull;
  EXPECT_EQ(hash, 0x50dd150c05154152ull)
      << "tav_bookgen --corpus wrote other bytes: if the generator was changed on purpose, take "
         "the new figure from a gcc build and a clang build alike";
}

INSTANTIATE_TEST_SUITE_P(Seeds, ParagraphCorpusSeed, ::testing::Values(1, 2, 3, 4));

}  // namespace
