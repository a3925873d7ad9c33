#include "app/frame_timer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <vector>

namespace mfi {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

TEST(FrameTimer, TheNextFrameMayStartAWholeThirtiethOfASecondLater) {
  const Clock::time_point start{std::chrono::seconds{1000}};
  // 33,333,333 ns would be a third of a nanosecond short.
  EXPECT_EQ(NextFrameStart(start) - start, std::chrono::nanoseconds{33'333'334});
}

class FrameTimerLoop : public testing::Test {
 protected:
  // Runs the event loop for `span` with the timer on; the frames' start times.
  std::vector<Clock::time_point> framesDuring(std::chrono::milliseconds span) {
    std::vector<Clock::time_point> starts;
    FrameTimer timer([&] { starts.push_back(Clock::now()); });
    EXPECT_TRUE(starts.empty());
    timer.setEnabled(true);
    EXPECT_TRUE(starts.empty()) << "the first frame must come from the event loop";
    QTimer::singleShot(span, [&] { timer.setEnabled(false); QCoreApplication::exit(0); });
    QCoreApplication::exec();
    return starts;
  }

 private:
  int argc_ = 1;
  char name_[16] = "mfi_app_tests";
  char* argv_[2] = {name_, nullptr};
  QCoreApplication app_{argc_, argv_};
};

TEST_F(FrameTimerLoop, StartsFramesFromTheEventLoopAtMostThirtyASecond) {
  // Quick frames would run far more often if nothing held them back.
  const std::vector<Clock::time_point> starts = framesDuring(500ms);
  EXPECT_GE(starts.size(), 2u);
  EXPECT_LE(starts.size(), 16u);  // 0.5 s at 30 a second, and the first at once
}

}  // namespace
}  // namespace mfi
