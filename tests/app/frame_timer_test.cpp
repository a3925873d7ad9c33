#include "app/frame_timer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

#include <functional>
#include <thread>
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
  // Runs the event loop for `span` with the timer on, each frame running
  // `frame`; the frames' start times.
  std::vector<Clock::time_point> framesDuring(std::chrono::milliseconds span,
                                              const std::function<void()>& frame = [] {}) {
    std::vector<Clock::time_point> starts;
    FrameTimer timer([&] {
      starts.push_back(Clock::now());
      frame();
    });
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

TEST_F(FrameTimerLoop, TakesUpWhatArrivedDuringAFrameBeforeTheNextOneWhenFramesOutlastTheirPeriod) {
  // A pipe stands for the telemetry socket; each frame outlasts the period,
  // as the display's do, and a byte arrives during it.
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  QSocketNotifier arrival(pipeEnds[0], QSocketNotifier::Read);
  int waiting = 0;
  QObject::connect(&arrival, &QSocketNotifier::activated, [&] {
    char byte = 0;
    if (::read(pipeEnds[0], &byte, 1) == 1) --waiting;
  });
  std::vector<int> waitingAtStart;
  const std::vector<Clock::time_point> starts = framesDuring(600ms, [&] {
    waitingAtStart.push_back(waiting);
    std::this_thread::sleep_for(40ms);
    if (::write(pipeEnds[1], "x", 1) == 1) ++waiting;
  });
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
  EXPECT_GE(starts.size(), 3u);
  EXPECT_EQ(waitingAtStart, std::vector<int>(waitingAtStart.size(), 0));
}

}  // namespace
}  // namespace mfi
