#include "app/stale_watch.h"

#include <gtest/gtest.h>

#include <chrono>

#include "telemetry/flight_state.h"

namespace mfi {
namespace {

using std::chrono::milliseconds;

constexpr const char* kWholeLine = "3000 550 85 0 0 0 3 1 0 0.6 0 0 90 45 20 0 760 0 0 0 85 600 600 1800 1200 160 12000 0.5 0 1 $";

TEST(StaleWatch, StaleOnlyAfterTheAllowedTimeWithoutAWholeLine) {
  FlightState state;
  TelemetryIntake intake(state);
  StaleWatch watch(intake, milliseconds(500));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(watch.isStale(start + milliseconds(400)));
  // Never fed: stale from the start once the time is over.
  EXPECT_TRUE(watch.isStale(start + milliseconds(600)));
  intake.take(kWholeLine);
  EXPECT_FALSE(watch.isStale(start + milliseconds(700)));
  EXPECT_FALSE(watch.isStale(start + milliseconds(1100)));
  EXPECT_TRUE(watch.isStale(start + milliseconds(1300)));
  // A line stopped by a bad value shows no sender that is understood.
  intake.take("1 2 x3 $");
  EXPECT_TRUE(watch.isStale(start + milliseconds(1400)));
}

TEST(StaleWatch, NeverStaleWithoutALimit) {
  FlightState state;
  TelemetryIntake intake(state);
  StaleWatch watch(intake, std::nullopt);
  EXPECT_FALSE(watch.isStale(std::chrono::steady_clock::now() + std::chrono::hours(24)));
}

}  // namespace
}  // namespace mfi
