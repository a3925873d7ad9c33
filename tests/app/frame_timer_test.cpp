#include "app/frame_timer.h"

#include <gtest/gtest.h>

namespace mfi {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

TEST(FrameTimer, NextFrameWaitsForTheRestOfAThirtiethOfASecondRoundedUp) {
  struct Case {
    nanoseconds sinceLastStart;
    milliseconds delay;
  };
  const Case cases[] = {
      {nanoseconds{0}, milliseconds{34}},
      {milliseconds{10}, milliseconds{24}},
      {milliseconds{33}, milliseconds{1}},
      {nanoseconds{33'333'333}, milliseconds{1}},  // a third of a nanosecond short
      {nanoseconds{33'333'334}, milliseconds{0}},
      {milliseconds{40}, milliseconds{0}},
      {std::chrono::hours{1}, milliseconds{0}},
  };
  for (const Case& c : cases) EXPECT_EQ(DelayUntilNextFrame(c.sinceLastStart), c.delay) << c.sinceLastStart.count();
}

}  // namespace
}  // namespace mfi
