/*
 * Checks the text that telemetryLine makes from a FlightState: the order of the values, the
 * separators and the rounding. One test compares a whole line, the other picks single values out
 * by position.
 */
#include "tools/send/telemetry_line.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace mfi::send {
namespace {

// The text of value `index` (1..30) of a line.
std::string valueText(const std::string& line, int index) {
  std::size_t start = 0;
  // Skips one blank per preceding value, so index 1 starts at 0.
  for (int k = 1; k < index; ++k) start = line.find(' ', start) + 1;
  return line.substr(start, line.find(' ', start) - start);
}

TEST(TelemetryLine, WritesThirtyValuesInIndexOrderEachFollowedByABlankThenDollar) {
  FlightState state;
  for (int k = 1; k <= FlightState::kFieldCount; ++k) state.field(k) = k * 1.5;
  std::string expected;
  for (int k = 1; k <= FlightState::kFieldCount; ++k) {
    // Builds k * 1.5 from integers: k = 3 gives 9 / 2 = 4 and ".5000", k = 4 gives 6 and ".0000".
    expected += std::to_string(k * 3 / 2) + (k % 2 == 1 ? ".5000 " : ".0000 ");
  }
  EXPECT_EQ(telemetryLine(state), expected + "$");
}

TEST(TelemetryLine, WritesFixedPointWithFourDecimalsAndNoSignOnZero) {
  struct Case {
    double value;
    const char* text;
  };
  // The sign goes only when the rounded value is zero: -0.00004 becomes 0.0000, but -0.00006
  // rounds to -0.0001.
  const Case cases[] = {
      {0, "0.0000"},        {-0.5, "-0.5000"}, {1234.56789, "1234.5679"}, {-1234.56789, "-1234.5679"},
      {-0.00004, "0.0000"}, {-0.0, "0.0000"},  {-0.00006, "-0.0001"},     {123456789.25, "123456789.2500"},
      {1e-300, "0.0000"},
  };
  for (const Case& c : cases) {
    FlightState state;
    state.Bank = c.value;
    const std::string line = telemetryLine(state);
    EXPECT_EQ(valueText(line, 5), c.text) << c.value;
    // Bank is value 5, so its neighbours must stay at zero.
    EXPECT_EQ(valueText(line, 4), "0.0000") << c.value;
    EXPECT_EQ(valueText(line, 6), "0.0000") << c.value;
  }
}

}  // namespace
}  // namespace mfi::send
