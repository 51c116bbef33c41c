/*
 * Tests for ReadWholeFile and TInputFile on files in a temporary directory. Reading returns
 * TFileBytes, which holds the bytes and an errno-style Error that is 0 on success. Anything that
 * is not a regular file is refused with an error code. An optional cap refuses files larger than
 * it, and a file's size is fixed when it is opened.
 */
#include "InputFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

namespace fs = std::filesystem;

namespace {

class InputFileTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& Name, const std::string& Bytes) {
    return FDir.Write(Name, Bytes);
  }
  // A fresh directory for each test; Write and File give paths inside it.
  TTempDir FDir{"tav_inputfile"};
};

TEST_F(InputFileTest, ReadsARegularFileWhole) {
  const std::string text(200000, 'x');
  const TFileBytes got = ReadWholeFile(Write("a.bin", text + "end"));
  EXPECT_EQ(got.Error, 0);
  EXPECT_EQ(std::string(got.Bytes.begin(), got.Bytes.end()), text + "end");
  const TFileBytes empty = ReadWholeFile(Write("empty", ""));
  EXPECT_EQ(empty.Error, 0);
  EXPECT_TRUE(empty.Bytes.empty());
}

TEST_F(InputFileTest, RefusesWhatIsNotARegularFileWithoutBlocking) {
  const std::string fifo = FDir.File("fifo");
  // The async call and its 10 s wait fail the test if ReadWholeFile blocks on the FIFO instead of
  // refusing it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A FIFO nobody writes to would block an ordinary open for ever.
  auto result = std::async(std::launch::async, [&] { return ReadWholeFile(fifo).Error; });
  ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready)
      << "the open blocked";
  EXPECT_EQ(result.get(), ENODEV);
  // A character device also gets ENODEV, a directory EISDIR, and a missing path ENOENT.
  EXPECT_EQ(ReadWholeFile("/dev/zero").Error, ENODEV);
  EXPECT_EQ(ReadWholeFile(FDir.Path().string()).Error, EISDIR);
  EXPECT_EQ(ReadWholeFile(FDir.File("missing")).Error, ENOENT);
}

TEST_F(InputFileTest, CapsTheSize) {
  const std::string path = Write("big", std::string(100, 'b'));
  // A cap one byte below the size is refused; a cap equal to the size is allowed.
  EXPECT_EQ(ReadWholeFile(path, 99).Error, EFBIG);
  EXPECT_EQ(ReadWholeFile(path, 100).Bytes.size(), 100u);
}

TEST_F(InputFileTest, TheSizeIsTheSizeAtOpen) {
  const std::string path = Write("grows", "0123456789");
  TInputFile file;
  ASSERT_EQ(file.Open(path), 0);
  EXPECT_TRUE(file.IsRegular());
  EXPECT_EQ(file.Size(), 10u);
  // Appending after Open leaves Size() at 10, the size seen when the file was opened.
  std::ofstream(path, std::ios::binary | std::ios::app) << "more";
  EXPECT_EQ(file.Size(), 10u);
  char buffer[32];
  EXPECT_EQ(file.Read(buffer, 4), 4);
  EXPECT_EQ(std::string(buffer, 4), "0123");
}

}  // namespace
