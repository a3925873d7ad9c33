/*
 * Checks how a text line of blank-separated numbers is written into the flight state. Parse stores
 * values one by one in field order and stops at the first thing it cannot accept, keeping what it
 * has stored; its return value says whether the line was whole. A rule for the radar altitude then
 * works on the resulting state, including fields the line did not reach. Most tests start from
 * startState, so untouched fields can be recognised.
 */
#include "telemetry/telemetry_parser.h"

#include <gtest/gtest.h>

#include <string>

namespace mfi {
namespace {

// The values 1, 2, 3 ... up to `count`, each followed by a blank.
std::string countingValues(int count) {
  std::string values;
  for (int k = 1; k <= count; ++k) values += std::to_string(k) + " ";
  return values;
}

// A line of `count` values 1, 2, 3 ... then "$".
std::string countingLine(int count) { return countingValues(count) + "$"; }

FlightState startState() {
  FlightState state;
  state.setStartValues();
  return state;
}

TEST(Parser, StoresValueKIntoFieldK) {
  FlightState state = startState();
  Parse("100 250,5 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 $", state);
  EXPECT_EQ(state.Altitude, 100);
  EXPECT_EQ(state.IndicatedAirspeed, 250.5);
  for (int k = 3; k <= 30; ++k) EXPECT_EQ(state.field(k), k) << "field " << k;
}

TEST(Parser, ReadsAndDropsValuesBeyondThirtyUpToForty) {
  // Even 45 values, more than a whole line may hold, leave the first thirty stored, because each
  // is written before the surplus is met.
  for (const int count : {35, 40, 45}) {
    FlightState state = startState();
    Parse(countingLine(count), state);
    for (int k = 1; k <= 30; ++k) EXPECT_EQ(state.field(k), k) << count << " values, field " << k;
  }
}

struct StopCase {
  const char* name;
  std::string text;
  int fieldsStored;  // fields 1..n take the line's values k; the rest keep their start values
};

TEST(Parser, StopsSilentlyAndKeepsWhatWasStored) {
  // Values from..to each end in a blank and the tail follows unchanged, so a tail that starts with
  // a blank makes two blanks in a row.
  auto line = [](int from, int to, const std::string& tail) {
    std::string text;
    for (int k = from; k <= to; ++k) text += std::to_string(k) + " ";
    return text + tail;
  };
  const StopCase cases[] = {
      {"two blanks after value 10", line(1, 10, " 12 13 $"), 10},
      {"two points in value 12", line(1, 11, "1.2.3 13 $"), 11},
      {"a tab in value 12", line(1, 11, "1\t2 13 $"), 11},
      {"a letter in value 12", line(1, 11, "12x 13 $"), 11},
      {"a CR in value 12", line(1, 11, "12\r 13 $"), 11},
      {"starts with a blank", " 1 2 3 $", 0},
      {"starts with LF", "\n1 2 3 $", 0},
      {"starts with a tab", "\t1 2 3 $", 0},
      {"last value directly before $", "1 2 3$", 2},
      {"text ends without $", "1 2 3 4", 3},
      {"empty", "", 0},
      {"starts with $", "$1 2 3 ", 0},
      {"a lone sign", "1 2 + 4 $", 2},
      {"exponent without mantissa", "1 2 E3 4 $", 2},
      {"overflowing value", "1 2 1E999 4 $", 2},
      {"second line ignored", "1 2 $ 99 99 99 $", 2},
  };
  for (const StopCase& c : cases) {
    FlightState state = startState();
    Parse(c.text, state);
    // Comparing the whole state also catches a value written to a field behind the stop. The lines
    // count up from 1, so field k should hold k.
    FlightState expected = startState();
    for (int k = 1; k <= c.fieldsStored; ++k) expected.field(k) = k;
    EXPECT_EQ(state, expected) << c.name;
  }
}

TEST(Parser, SaysWhetherTheLineParsedWhole) {
  // A whole line has one to forty values, each closed by a blank, and then "$"; what follows the
  // "$" is not looked at. In "1 2 3$" the 3 lacks its blank, so the line is not whole although 1
  // and 2 are stored.
  const struct {
    const char* name;
    std::string text;
    bool whole;
  } cases[] = {
      {"thirty values", countingLine(30), true},
      {"forty values", countingLine(40), true},
      {"one value", "5 $", true},
      {"line end after $", countingLine(30) + "\r\n", true},
      {"a second line after $", "1 2 $ x y $", true},
      {"forty-one values", countingLine(41), false},
      {"nan in value 3", "1 2 nan 4 $", false},
      {"inf in value 30", countingValues(29) + "inf $", false},
      {"last value directly before $", "1 2 3$", false},
      {"text ends without $", "1 2 3 4", false},
      {"text ends inside a value", "1 2 3", false},
      {"starts with a blank", " 1 2 3 $", false},
      {"empty", "", false},
      {"only $", "$", false},
      {"two blanks", "1  2 $", false},
  };
  for (const auto& c : cases) {
    FlightState state = startState();
    EXPECT_EQ(Parse(c.text, state), c.whole) << c.name;
  }
}

TEST(Parser, ReadsEveryValueForm) {
  // Comma and point both mark decimals, a lone point reads as 0, and an exponent without digits is
  // ignored, so "1E+" is 1. A number too small for a double becomes 0, whereas the overflowing
  // 1E999 above stops the line. The comparison is exact, so long digit strings must round
  // correctly.
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {".", 0},          {"1E3", 1000},      {"1E", 1},       {"1e-2", 0.01},   {"-12.75", -12.75},
      {"+4", 4},         {"3,25", 3.25},     {",5", 0.5},     {"7.", 7},        {"1E+", 1},
      {"0.1", 0.1},      {"123456789012345678901234", 123456789012345678901234.0},
      {"1E-999", 0},     {"-1E308", -1e308}, {"2.2250738585072014E-308", 2.2250738585072014e-308},
      {"0.000000000000000000000000123", 1.23e-25},
  };
  for (const auto& c : cases) {
    FlightState state = startState();
    Parse(std::string(c.text) + " $", state);
    EXPECT_EQ(state.Altitude, c.value) << c.text;
  }
}

TEST(Parser, RadarAltitudeRuleAtTheLimits) {
  const struct {
    double bank;
    double radarAltitude;
    double expected;
  } cases[] = {
      {65, 1480, 1480}, {-65, 100, 100}, {65.5, 100, 0}, {-65.5, 100, 0}, {0, 1480.5, 0}, {10, 35.9, 35.9},
  };
  for (const auto& c : cases) {
    FlightState state = startState();
    // The line is built from the state itself, so the test needs no field numbers for bank and
    // radar altitude. The limits are inclusive: 65 and 1480 keep the value, while 65.5 to either
    // side or 1480.5 sets it to 0.
    for (int k = 1; k <= 30; ++k) state.field(k) = 0;
    state.Bank = c.bank;
    state.RadarAltitude = c.radarAltitude;
    std::string line;
    for (int k = 1; k <= 30; ++k) line += std::to_string(state.field(k)) + " ";
    Parse(line + "$", state);
    EXPECT_EQ(state.RadarAltitude, c.expected) << "bank " << c.bank << " radar " << c.radarAltitude;
  }
}

TEST(Parser, RadarAltitudeRuleUsesTheKeptBankOfAShortLine) {
  FlightState state = startState();
  // Set by hand because "5 $" brings neither value. A radar altitude of 100 is within its own
  // limit, so only the bank can clear it.
  state.Bank = 80;
  state.RadarAltitude = 100;
  Parse("5 $", state);  // reaches only the altitude; the rule still sees the bank of 80
  EXPECT_EQ(state.Altitude, 5);
  EXPECT_EQ(state.RadarAltitude, 0);
}

}  // namespace
}  // namespace mfi
