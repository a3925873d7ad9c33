#include "telemetry/telemetry_intake.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mfi {
namespace {

// Only whole lines count as fresh telemetry: a sender whose every line is
// rejected must let the page go stale, though the values before each stop
// are still stored.
TEST(TelemetryIntake, CountsOnlyTheArrivalsThatParsedWhole) {
  const struct {
    const char* name;
    std::vector<std::string> arrivals;
    std::uint64_t wholeLines;
  } cases[] = {
      {"none", {}, 0},
      {"good lines", {"1 2 3 $", "4 5 6 $"}, 2},
      {"rejected lines only", {"1 2 nan 4 $", "1 2 inf $", "1 2 3", "", "$", " 1 $"}, 0},
      {"rejected among good ones", {"1 $", "1 nan $", "2 $"}, 2},
  };
  for (const auto& c : cases) {
    FlightState state;
    state.setStartValues();
    TelemetryIntake intake(state);
    for (const std::string& arrival : c.arrivals) intake.take(arrival);
    EXPECT_EQ(intake.wholeLines(), c.wholeLines) << c.name;
  }
}

TEST(TelemetryIntake, ARejectedLineStillStoresWhatCameBeforeTheStop) {
  FlightState state;
  state.setStartValues();
  TelemetryIntake intake(state);
  intake.take("1000 250 nan 7 $");
  EXPECT_EQ(state.Altitude, 1000);
  EXPECT_EQ(state.IndicatedAirspeed, 250);
  EXPECT_EQ(intake.wholeLines(), 0u);
  EXPECT_EQ(intake.lastText(), "1000 250 nan 7 $");
}

}  // namespace
}  // namespace mfi
