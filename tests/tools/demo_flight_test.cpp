/*
 * Checks the built-in demo flight, which gives a FlightState for a time in seconds. The tests
 * share one flight and mostly sample it, either at the 30 states a second of sentStates or in
 * steps of 0.1 s. They check that the flight loops, that each sampled state survives being written
 * by telemetryLine and read by Parse, that the values reach their extremes, and that speeds,
 * heights, turns and fuel fit together.
 */
#include "tools/send/demo_flight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "telemetry/telemetry_parser.h"
#include "tools/send/telemetry_line.h"

namespace mfi::send {
namespace {

// A double, so that k / kLinesPerSecond keeps its fraction; with an int, 30 states in a row would
// fall on the same second.
constexpr double kLinesPerSecond = 30;

// The flight as the sender sends it by default: one state every 1/30 s over the whole loop.
std::vector<FlightState> sentStates(const DemoFlight& flight) {
  std::vector<FlightState> states;
  // Each time is worked out from k rather than summed, so rounding does not build up. The period
  // itself is left out because it is the first state again. A flight of 120 s would give about
  // 3600 states.
  for (int k = 0; k / kLinesPerSecond < flight.period(); ++k) states.push_back(flight.at(k / kLinesPerSecond));
  return states;
}

const DemoFlight& demoFlight() {
  // Built on the first call and then shared, so the tests do not each build a flight.
  static const DemoFlight flight;
  return flight;
}

// What the display keeps of a radar altitude: nothing when the bank is steep or the height out of range.
double radarAltitudeKept(const FlightState& state) {
  const bool trusted = std::abs(state.Bank) <= kRadarBankLimit && state.RadarAltitude <= kRadarAltitudeLimit;
  return trusted ? state.RadarAltitude : 0;
}

TEST(DemoFlight, LastsAboutTwoMinutesAndLoops) {
  const DemoFlight& flight = demoFlight();
  EXPECT_GT(flight.period(), 100);
  EXPECT_LT(flight.period(), 160);
  for (const double t : {0.0, 17.3, 95.25}) {
    EXPECT_EQ(flight.at(t), flight.at(t + flight.period())) << t;
    // These times lie before the start, so at() must fold negative times into the loop too.
    EXPECT_EQ(flight.at(t), flight.at(t - 2 * flight.period())) << t;
  }
}

TEST(DemoFlight, EveryLineParsesToTheStateWritten) {
  // Rounding to the decimals written moves a value by at most half a unit of the last one, which
  // would be 0.0005 for three decimals. The last factor leaves room for floating-point error in
  // the comparison itself.
  const double tolerance = 0.5 * std::pow(10.0, -kTelemetryDecimals) * (1 + 1e-9);
  const std::vector<FlightState> states = sentStates(demoFlight());
  for (std::size_t k = 0; k < states.size(); ++k) {
    const FlightState& sent = states[k];
    const std::string line = telemetryLine(sent);
    // A space follows each value, the last one included, because the $ comes after it; so there
    // are as many spaces as fields.
    ASSERT_EQ(std::count(line.begin(), line.end(), ' '), FlightState::kFieldCount) << line;
    ASSERT_EQ(line.substr(line.size() - 2), " $") << line;

    FlightState received;
    // A value the flight does not send, so a field that Parse leaves untouched shows up as a
    // mismatch.
    for (int field = 1; field <= FlightState::kFieldCount; ++field) received.field(field) = -12345.678;
    Parse(line, received);
    FlightState expected = sent;
    expected.RadarAltitude = radarAltitudeKept(sent);
    for (int field = 1; field <= FlightState::kFieldCount; ++field) {
      ASSERT_NEAR(received.field(field), expected.field(field), tolerance)
          << kFlightStateFields[static_cast<std::size_t>(field - 1)].name << " at line " << k << ": " << line;
    }
  }
}

TEST(DemoFlight, MovesEveryInstrumentThroughItsRange) {
  const std::vector<FlightState> states = sentStates(demoFlight());
  // Both helpers see only the sampled states, so a peak must last long enough to fall on a sample.
  const auto reaches = [&](auto condition) { return std::any_of(states.begin(), states.end(), condition); };
  const auto always = [&](auto condition) { return std::all_of(states.begin(), states.end(), condition); };

  EXPECT_TRUE(reaches([](const FlightState& s) { return s.EngineRpmLeft < 65 && s.EngineRpmRight < 65; }));
  EXPECT_TRUE(reaches([](const FlightState& s) { return s.EngineRpmLeft > 100 && s.EngineRpmRight > 100; }));
  EXPECT_TRUE(always([](const FlightState& s) { return s.EngineRpmLeft <= 105 && s.EngineRpmRight <= 105; }));
  EXPECT_TRUE(reaches([](const FlightState& s) { return s.NormalLoad > 7; }));
  EXPECT_TRUE(always([](const FlightState& s) { return s.NormalLoad <= 9; }));
  EXPECT_TRUE(reaches([](const FlightState& s) { return std::abs(s.Bank) > 65; }));
  EXPECT_TRUE(reaches([](const FlightState& s) { return s.Mach > 1; }));
  EXPECT_TRUE(reaches([](const FlightState& s) { return s.GearDown == 1; }));
  EXPECT_TRUE(reaches([](const FlightState& s) { return s.GearDown == 0; }));
  EXPECT_TRUE(reaches([](const FlightState& s) { return s.Flaps == 1; }));
  EXPECT_TRUE(reaches([](const FlightState& s) { return s.Airbrake == 1; }));
  EXPECT_TRUE(reaches([](const FlightState& s) { return std::abs(s.DirectorBank - s.Bank) > 30; }));
  for (const double end : {-1.0, 1.0}) {
    // Multiplying by end folds both sides into one test: for end -1, a deviation of -1 gives 1 and
    // passes.
    EXPECT_TRUE(reaches([end](const FlightState& s) { return s.CourseDeviation * end >= 1; })) << end;
    EXPECT_TRUE(reaches([end](const FlightState& s) { return s.GlideslopeDeviation * end >= 1; })) << end;
  }
  // An engine at idle or above runs between 300 and 900 degrees.
  EXPECT_TRUE(always([](const FlightState& s) {
    return s.EngineRpmLeft < 65 || (s.EngineTempLeft >= 300 && s.EngineTempLeft <= 900);
  }));
  EXPECT_TRUE(always([](const FlightState& s) {
    return s.EngineRpmRight < 65 || (s.EngineTempRight >= 300 && s.EngineTempRight <= 900);
  }));
}

TEST(DemoFlight, ValuesAgreeWithEachOther) {
  constexpr double kGravity = 9.80665;
  constexpr double kPi = 3.14159265358979;
  const DemoFlight& flight = demoFlight();
  const double step = 0.1;
  const double fuelAtStart = flight.at(0).Fuel1 + flight.at(0).Fuel2;
  // Both a and b must lie in the same round of the loop. Past the period b would come from the
  // start, with full tanks, and the fuel check would fail.
  for (double t = 0; t + 2 * step < flight.period(); t += step) {
    const FlightState a = flight.at(t);
    const FlightState b = flight.at(t + step);
    // In the air, the climb is the vertical speed, integrated.
    if (a.Altitude > 0 && b.Altitude > 0) {
      const double climbed = b.Altitude - a.Altitude;
      // The mean of the two vertical speeds times the step: 10 and 12 m/s over 0.1 s make 1.1 m,
      // with 0.072 m allowed.
      EXPECT_NEAR(climbed, (a.VerticalSpeed + b.VerticalSpeed) / 2 * step, 0.05 + 0.02 * std::abs(climbed)) << t;
    }
    // Mach is true airspeed over the speed of sound at that height.
    const double speedOfSound = std::sqrt(1.4 * 287.053 * (288.15 - 0.0065 * a.Altitude));
    EXPECT_NEAR(a.Mach, a.TrueAirspeed / speedOfSound, 1e-9) << t;
    // True airspeed is in m/s and indicated airspeed in km/h, hence the 3.6.
    EXPECT_LE(a.IndicatedAirspeed, a.TrueAirspeed * 3.6 + 1e-9) << t;
    // The turn rate follows from bank, load and speed (heading is sent counter-clockwise).
    if (a.Altitude > 10 && b.Altitude > 10) {
      const auto turnRate = [](const FlightState& s) {
        const double sinPath = s.VerticalSpeed / s.TrueAirspeed;
        // The sideways part of the load divided by the horizontal speed, in degrees per second. In
        // level flight at 200 m/s with 60 degrees of bank and a load of 2, this is about 4.87.
        return kGravity * s.NormalLoad * std::sin(s.Bank * kPi / 180) /
               (s.TrueAirspeed * std::sqrt(1 - sinPath * sinPath)) * 180 / kPi;
      };
      // a minus b, because a right turn lowers a counter-clockwise heading. remainder carries the
      // difference across north: from 0.2 to 359.8 is a turn of 0.4, not -359.6.
      const double turned = std::remainder(a.Heading - b.Heading, 360.0);
      EXPECT_NEAR(turned, (turnRate(a) + turnRate(b)) / 2 * step, 0.05 + 0.05 * std::abs(turned)) << t;
    }
    // Fuel only goes down.
    EXPECT_LE(b.Fuel1 + b.Fuel2, a.Fuel1 + a.Fuel2) << t;
  }
  // One step before the end, since at(period) is the start again with its fuel restored.
  const FlightState last = flight.at(flight.period() - step);
  EXPECT_LT(last.Fuel1 + last.Fuel2, fuelAtStart - 300);
}

}  // namespace
}  // namespace mfi::send
