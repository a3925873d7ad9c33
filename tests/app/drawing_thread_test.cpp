/*
 * Checks that DrawingThread runs each job on a second thread, that wait() hands back what the job
 * threw or null, and that the destructor waits for a job still running.
 */
#include "app/drawing_thread.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace mfi {
namespace {

TEST(DrawingThread, RunsEachJobOnItsOwnThreadAndHandsBackWhatItThrew) {
  DrawingThread drawing;
  std::thread::id ranOn;
  int runs = 0;
  const std::function<void()> draw = [&] {
    ranOn = std::this_thread::get_id();
    ++runs;
  };
  for (int frame = 0; frame < 3; ++frame) {
    drawing.start(draw);
    EXPECT_EQ(drawing.wait(), nullptr);
  }
  // Reading the plain variables runs and ranOn here needs no lock, because wait() has returned
  // after the last job.
  EXPECT_EQ(runs, 3);
  EXPECT_NE(ranOn, std::this_thread::get_id());

  const std::function<void()> fail = [] { throw std::out_of_range("Range check error"); };
  drawing.start(fail);
  const std::exception_ptr error = drawing.wait();
  ASSERT_NE(error, nullptr);
  EXPECT_THROW(std::rethrow_exception(error), std::out_of_range);

  // The failure is the failed job's alone.
  drawing.start(draw);
  EXPECT_EQ(drawing.wait(), nullptr);
  EXPECT_EQ(runs, 4);
}

TEST(DrawingThread, EndsOnlyAfterTheJobItRuns) {
  bool finished = false;
  const std::function<void()> slow = [&] {
    // The sleep keeps the job busy while the destructor runs, so a destructor that did not wait
    // would leave finished false.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    finished = true;
  };
  {
    DrawingThread drawing;
    drawing.start(slow);
  }
  EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace mfi
