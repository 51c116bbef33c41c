#include "InputFile.h"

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
  void SetUp() override {
    FDir = fs::temp_directory_path() / ("tav_inputfile_" + std::to_string(::getpid()));
    fs::create_directories(FDir);
  }
  void TearDown() override { fs::remove_all(FDir); }
  std::string Write(const std::string& Name, const std::string& Bytes) {
    const std::string path = (FDir / Name).string();
    std::ofstream(path, std::ios::binary) << Bytes;
    return path;
  }
  fs::path FDir;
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
  const std::string fifo = (FDir / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A FIFO nobody writes to would block an ordinary open for ever.
  auto result = std::async(std::launch::async, [&] { return ReadWholeFile(fifo).Error; });
  ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready)
      << "the open blocked";
  EXPECT_EQ(result.get(), ENODEV);
  EXPECT_EQ(ReadWholeFile("/dev/zero").Error, ENODEV);
  EXPECT_EQ(ReadWholeFile(FDir.string()).Error, EISDIR);
  EXPECT_EQ(ReadWholeFile((FDir / "missing").string()).Error, ENOENT);
}

TEST_F(InputFileTest, CapsTheSize) {
  const std::string path = Write("big", std::string(100, 'b'));
  EXPECT_EQ(ReadWholeFile(path, 99).Error, EFBIG);
  EXPECT_EQ(ReadWholeFile(path, 100).Bytes.size(), 100u);
}

TEST_F(InputFileTest, TheSizeIsTheSizeAtOpen) {
  const std::string path = Write("grows", "0123456789");
  TInputFile file;
  ASSERT_EQ(file.Open(path), 0);
  EXPECT_TRUE(file.IsRegular());
  EXPECT_EQ(file.Size(), 10u);
  std::ofstream(path, std::ios::binary | std::ios::app) << "more";
  EXPECT_EQ(file.Size(), 10u);
  char buffer[32];
  EXPECT_EQ(file.Read(buffer, 4), 4);
  EXPECT_EQ(std::string(buffer, 4), "0123");
}

}  // namespace
