#include "TovaHelperThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

TEST(TovaHelperThread, EachJobRunsOnceWhoeverRunsIt) {
  // Waiting at once often takes the job back before the thread starts it; waiting later finds it
  // done. Either way it runs exactly once and its effects are seen after Wait.
  TTovaHelperThread helper;
  int runs = 0;
  for (int i = 0; i < 2000; ++i) {
    helper.Run([&] { ++runs; });
    if (i % 2) std::this_thread::sleep_for(std::chrono::microseconds(50));
    helper.Wait();
    ASSERT_EQ(runs, i + 1);
  }
}

TEST(TovaHelperThread, WaitRethrowsWhatTheJobThrew) {
  TTovaHelperThread helper;
  for (int i = 0; i < 200; ++i) {
    helper.Run([] { throw std::runtime_error("job failed"); });
    if (i % 2) std::this_thread::sleep_for(std::chrono::microseconds(50));
    EXPECT_THROW(helper.Wait(), std::runtime_error);
  }
  // The thread still takes jobs afterwards.
  int runs = 0;
  helper.Run([&] { ++runs; });
  helper.Wait();
  EXPECT_EQ(runs, 1);
}

TEST(TovaHelperThread, EndsWithAJobNeverWaitedFor) {
  int runs = 0;
  {
    TTovaHelperThread helper;
    helper.Run([&] { ++runs; });
  }
  EXPECT_LE(runs, 1);  // dropped if not started, finished if it was
}

}  // namespace
