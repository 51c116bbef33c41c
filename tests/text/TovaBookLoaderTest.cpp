// Reading a book through the loader's read function: from a file, a pipe that hands out short
// pieces, a file that grows or shrinks while read, and one whose read fails in a later piece. The
// result is the book loaded from memory, the error is the read's.
#include "FifoWriter.h"
#include "ParagraphTexts.h"
#include "TempDir.h"
#include "TovaBookLoader.h"
#include "TovaText.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Paras = std::vector<std::string>;

// A hard-wrapped CP949 book: lines of Hangul and ASCII about 70 bytes wide, CR LF or LF ends, an
// empty line between paragraphs, now and then a tab or a control byte.
std::string Cp949Book(size_t Size, unsigned Seed) {
  std::mt19937 rng(Seed);
  std::string s;
  while (s.size() < Size) {
    const int lines = 1 + static_cast<int>(rng() % 8);
    for (int l = 0; l < lines; ++l) {
      if (rng() % 5 == 0) s += "  ";
      const size_t width = l + 1 == lines ? 10 + rng() % 60 : 66 + rng() % 6;
      for (size_t w = 0; w < width;) {
        const unsigned r = rng() % 100;
        if (r < 60) {
          s += static_cast<char>(0xB0 + rng() % 0x19);
          s += static_cast<char>(0xA1 + rng() % 0x5E);
          w += 2;
        } else if (r < 75) {
          s += ' ';
          ++w;
        } else if (r < 98) {
          s += static_cast<char>('a' + rng() % 26);
          ++w;
        } else {
          s += r == 98 ? '\t' : '\x07';
          ++w;
        }
      }
      s += rng() % 2 ? "\r\n" : "\n";
    }
    s += "\r\n";
  }
  return s;
}

// A file behind the reader: it hands out the bytes in order, at most Avail of them in all (a
// file shortened while read), in pieces shorter than asked for when Short (a pipe), and fails
// with EIO once FailAt bytes have been read. It notes every request.
struct TFakeFile {
  TFakeFile(std::string B, size_t A = SIZE_MAX, bool S = false, size_t F = SIZE_MAX)
      : Bytes(std::move(B)), Avail(A), Short(S), FailAt(F) {}
  std::string Bytes;
  size_t Avail;
  bool Short;
  size_t FailAt;
  size_t Pos = 0;
  std::vector<std::pair<size_t, size_t>> Requests;

  std::ptrdiff_t Read(uint8_t* To, size_t Count) {
    Requests.emplace_back(Pos, Count);
    if (Pos >= FailAt) return -EIO;
    size_t n = std::min(Count, std::min(Avail, Bytes.size()) - Pos);
    if (Short && n > 0) n = std::min(n, 1 + Pos * 7919 % 100000);  // the same cuts every time
    std::memcpy(To, Bytes.data() + Pos, n);
    Pos += n;
    return static_cast<std::ptrdiff_t>(n);
  }
};

struct TOutcome {
  int Err = 0;
  size_t FileSize = 0;
  TTextEncoding Encoding = TTextEncoding::CP949;
  Paras Paragraphs;
  std::vector<std::pair<size_t, size_t>> Requests;
};

TOutcome Load(TFakeFile File, size_t Limit, size_t Expected) {
  TOutcome o;
  {
    TBookLoader loader(Expected);
    o.Err =
        loader.ReadAll([&File](uint8_t* To, size_t Count) { return File.Read(To, Count); }, Limit);
    o.FileSize = loader.FileSize();
    if (o.Err == 0) {
      TLoadedBook book = loader.Finish();
      o.Encoding = book.Encoding;
      // Walking from paragraph to paragraph meets each start the index keeps.
      const uint8_t* const block = book.Block.get();
      const TParagraphIndex& index = book.Paragraphs;
      size_t start = index.Count ? index.Marks[0] : 0;
      for (size_t k = 0; k < index.Count; ++k) {
        if (k % TParagraphIndex::kStride == 0) {
          EXPECT_EQ(start, index.Marks[k / index.kStride]);
        }
        const size_t length = LineLength(block + start);
        o.Paragraphs.emplace_back(reinterpret_cast<const char*>(block) + start, length);
        start = ParagraphAfter(block, start, length + 1);
      }
    }
  }
  o.Requests = std::move(File.Requests);
  return o;
}

Paras FromMemory(const std::string& Bytes) {
  TTovaText t;
  t.LoadFromMemory(Bytes.data(), Bytes.size());
  return ParagraphsOf(t);
}

TEST(TovaBookLoader, ReadsWhatIsInMemory) {
  const std::string book = Cp949Book(1300000, 11);  // five pieces and a bit
  const Paras want = FromMemory(book);
  ASSERT_GT(want.size(), 5000u);
  // Valid UTF-8 until its third piece: taken for UTF-8 on trial, then read as CP949 after all.
  std::string lateCp949;
  while (lateCp949.size() < 700000) lateCp949 += "\xED\x95\x9C\xEA\xB8\x80 abc def\n";
  lateCp949 += book;
  std::string utf8;
  for (int i = 0; utf8.size() < 900000; ++i) {
    for (int w = 0; w <= i % 7; ++w) utf8 += "\xED\x95\x9C\xEA\xB8\x80 \xEC\xB1\x85 ghi ";
    utf8 += i % 5 ? "\n" : "\n\n";
  }

  struct Case {
    const char* name;
    TFakeFile file;
    size_t limit, expected;
    int err;
    size_t fileSize;
  };
  const size_t n = book.size();
  const std::vector<Case> cases = {
      {"regular file", {book}, n, n, 0, n},
      {"pipe", {book, SIZE_MAX, true}, SIZE_MAX, TBookLoader::ChunkSize, 0, n},
      {"file grown while read", {book + Cp949Book(400000, 12)}, n, n, 0, n},
      {"file shortened while read", {book, n - 300000}, n, n, 0, n - 300000},
      {"pipe shortened", {book, n - 300000, true}, SIZE_MAX, TBookLoader::ChunkSize, 0, n - 300000},
      {"read fails in the third piece",
       {book, SIZE_MAX, false, 2 * TBookLoader::ChunkSize},
       n,
       n,
       EIO,
       0},
      {"pipe fails late",
       {book, SIZE_MAX, true, 1000000},
       SIZE_MAX,
       TBookLoader::ChunkSize,
       EIO,
       0},
      {"CP949 after a valid UTF-8 start",
       {lateCp949},
       lateCp949.size(),
       lateCp949.size(),
       0,
       lateCp949.size()},
      {"UTF-8", {utf8}, utf8.size(), utf8.size(), 0, utf8.size()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TOutcome got = Load(c.file, c.limit, c.expected);
    EXPECT_EQ(got.Err, c.err);
    // Pieces in order, never asking past the size the file had when opened.
    ASSERT_FALSE(got.Requests.empty());
    EXPECT_EQ(got.Requests[0].first, 0u);
    for (size_t k = 0; k < got.Requests.size(); ++k) {
      EXPECT_LE(got.Requests[k].second, TBookLoader::ChunkSize);
      if (c.limit != SIZE_MAX) {
        EXPECT_LE(got.Requests[k].first + got.Requests[k].second, c.limit);
      }
      if (k) {
        EXPECT_GT(got.Requests[k].first, got.Requests[k - 1].first);
      }
    }
    if (c.err == 0) {
      EXPECT_EQ(got.FileSize, c.fileSize);
      ASSERT_GT(got.Paragraphs.size(), 1000u);
      // Compared whole: a difference would print a book.
      EXPECT_TRUE(got.Paragraphs == FromMemory(c.file.Bytes.substr(0, c.fileSize)));
    }
  }
  EXPECT_TRUE(Load(cases[0].file, n, n).Paragraphs == want);
}

// A book whose first few hundred kilobytes are plain ASCII (the same bytes in UTF-8 and CP949) is
// split where it was read until its first byte above 127; what follows decides the encoding, and a
// fall back to CP949 goes on from the split of the ASCII part. Every line is a paragraph here, so
// the paragraphs are the lines, trimmed, whatever pieces the book arrives in.
TEST(TovaBookLoader, BookThatStartsInPlainAscii) {
  std::string ascii;
  Paras asciiLines;
  for (int i = 0; ascii.size() < 3 * TBookLoader::ChunkSize + 12345; ++i) {
    std::string line = i % 7 == 0 ? "" : "line " + std::to_string(i) + " of\tplain text";
    if (i % 5 == 1) line = "  " + line + " ";
    ascii += line + (i % 3 ? "\r\n" : "\n");
    std::replace(line.begin(), line.end(), '\t', ' ');
    const size_t b = line.find_first_not_of(' ');
    asciiLines.push_back(
        b == std::string::npos ? "" : line.substr(b, line.find_last_not_of(' ') - b + 1));
  }
  // 한글 abc in UTF-8 and in CP949; a lone CP949 lead byte is no UTF-8 either.
  const std::string utf8Line = "\xED\x95\x9C\xEA\xB8\x80 abc", cp949Line = "\xC7\xD1\xB1\xDB abc";
  struct Case {
    const char* name;
    std::string tail;
    TTextEncoding encoding;
    size_t tailLines;  // of cp949Line
  };
  std::string utf8Tail, cp949Tail;
  for (int i = 0; i < 3000; ++i) utf8Tail += utf8Line + "\n", cp949Tail += cp949Line + "\n";
  const std::vector<Case> cases = {
      {"ASCII only", "", TTextEncoding::CP949, 0},
      {"UTF-8 after it", utf8Tail, TTextEncoding::UTF8, 3000},
      {"CP949 after it", cp949Tail, TTextEncoding::CP949, 3000},
      {"CP949 after UTF-8 after it", utf8Tail + cp949Tail, TTextEncoding::CP949, 0},
  };
  for (const Case& c : cases) {
    const std::string book = ascii + c.tail;
    Paras want = asciiLines;
    for (size_t i = 0; i < c.tailLines; ++i) want.push_back(cp949Line);
    for (const size_t piece : {TBookLoader::ChunkSize, size_t{4099}, size_t{65536}}) {
      SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
      TBookLoader loader(book.size(), TParagraphMode::EveryLine);
      for (size_t done = 0; done < book.size();) {
        const size_t n = std::min(piece, book.size() - done);
        std::memcpy(loader.Room(n), book.data() + done, n);
        loader.Commit(n);
        done += n;
      }
      const TLoadedBook got = loader.Finish();
      EXPECT_EQ(got.Encoding, c.encoding);
      const uint8_t* const block = got.Block.get();
      Paras paragraphs;
      for (size_t k = 0, start = got.Paragraphs.Marks.at(0); k < got.Paragraphs.Count; ++k) {
        const size_t length = LineLength(block + start);
        paragraphs.emplace_back(reinterpret_cast<const char*>(block) + start, length);
        start = ParagraphAfter(block, start, length + 1);
      }
      if (c.tailLines || c.tail.empty()) {
        // Compared whole: a difference would print a book.
        EXPECT_TRUE(paragraphs == want);
      } else {
        // Both tails read as CP949: the UTF-8 lines become bytes of their own.
        EXPECT_TRUE(std::equal(asciiLines.begin(), asciiLines.end(), paragraphs.begin()));
        EXPECT_EQ(paragraphs.size(), asciiLines.size() + 6000);
        EXPECT_EQ(paragraphs.back(), cp949Line);
      }
    }
  }
}

TEST(TovaBookLoader, ReadThatThrowsReachesTheCaller) {
  const std::string book = Cp949Book(1300000, 13);
  {
    size_t pos = 0;
    auto read = [&](uint8_t* To, size_t Count) -> std::ptrdiff_t {
      if (pos >= 3 * TBookLoader::ChunkSize) throw std::runtime_error("gone");
      const size_t k = std::min(Count, book.size() - pos);
      std::memcpy(To, book.data() + pos, k);
      pos += k;
      return static_cast<std::ptrdiff_t>(k);
    };
    TBookLoader loader(book.size());
    EXPECT_THROW(loader.ReadAll(read, book.size()), std::runtime_error);
    EXPECT_EQ(loader.FileSize(), 3 * TBookLoader::ChunkSize);
  }
}

class TovaBookLoaderFiles : public ::testing::Test {
 protected:
  TTempDir Dir{"tav_loader_test"};
};

TEST_F(TovaBookLoaderFiles, Cp949BookFromAFileAndAPipe) {
  const std::string book = Cp949Book(1300000, 21);
  const Paras want = FromMemory(book);
  const std::string path = Dir.Write("book.txt", book);
  {
    TTovaText t;
    EXPECT_EQ(t.LoadFromFile(path), static_cast<int64_t>(book.size()));
    EXPECT_EQ(t.Encoding(), TTextEncoding::CP949);
    EXPECT_TRUE(ParagraphsOf(t) == want);
  }

  // From a pipe written in pieces that do not match the loader's: the buffer grows between reads.
  const std::string pipe = Dir.File("pipe");
  {
    TFifoWriter writer(pipe, book, 100000);
    TTovaText t;
    EXPECT_EQ(t.LoadFromFile(pipe), static_cast<int64_t>(book.size()));
    writer.Join();
    EXPECT_TRUE(ParagraphsOf(t) == want);
  }
}

}  // namespace
