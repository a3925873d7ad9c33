// Lines that FlightGear sent through the shipped connector
// (connectors/flightgear), recorded with mfi-send --record during a short
// flight between San Francisco and Oakland, replayed through the parser and
// the flight page. Beside them, FlightGear's own position, magnetic
// variation and heading at each line's simulated time (its 31st value).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "core/page_fixture.h"
#include "telemetry/telemetry_parser.h"
#include "tools/send/arrival_log.h"

namespace mfi {
namespace {

const std::string kFixtures = MFI_SOURCE_ASSETS_DIR "/../tests/fixtures/";

// Where FlightGear's aircraft was, when a line was sent.
struct Truth {
  double latitude = 0;
  double longitude = 0;
  double magneticVariation = 0;  // east positive
  double heading = 0;            // magnetic, clockwise
};

// The beacons the radios were tuned to.
struct Beacon {
  double latitude;
  double longitude;
};
constexpr Beacon kKananNdb = {38.04641667, -122.03344444};     // ADF, 335 kHz
constexpr Beacon kOaklandVortac = {37.72591667, -122.22358333};  // NAV1, 116.80

// Where the card's mark for a direction stands, on the unrotated card: that
// many degrees clockwise from the top, plus the direction itself.
constexpr double kCardMarkOffset = 30;
// FlightGear's ADF, as a real one, errs while the aircraft banks, and its
// needle swings behind a turn: it is checked once the aircraft has flown
// straight and level for a few lines.
constexpr double kLevelBank = 3;           // degrees
constexpr double kSteadyHeading = 1;       // degrees from one line to the next
constexpr int kSteadyLines = 3;            // lines, one a second
// The flight switches the ADF from antenna mode at the start; its needle
// takes some seconds to come round from where it was parked.
constexpr long kAdfPointingFrom = 10000;  // simulated milliseconds
constexpr double kAdfTolerance = 3;        // degrees
constexpr double kRmiTolerance = 0.5;      // degrees
constexpr double kHeadingTolerance = 0.01;  // degrees

double wrap360(double angle) {
  const double wrapped = std::fmod(angle, 360.0);
  return wrapped < 0 ? wrapped + 360 : wrapped;
}

double angleBetween(double a, double b) {
  const double d = wrap360(a - b);
  return std::min(d, 360 - d);
}

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

// The initial great-circle bearing, clockwise from true north.
double trueBearing(double latitude, double longitude, const Beacon& to) {
  const double phi1 = radians(latitude);
  const double phi2 = radians(to.latitude);
  const double deltaLambda = radians(to.longitude - longitude);
  const double y = std::sin(deltaLambda) * std::cos(phi2);
  const double x = std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(deltaLambda);
  return wrap360(std::atan2(y, x) * 180 / std::numbers::pi);
}

std::map<long, Truth> readTruth() {
  std::map<long, Truth> truth;
  std::ifstream file(kFixtures + "flightgear_positions.csv");
  std::string row;
  while (std::getline(file, row)) {
    if (row.empty() || row[0] == '#') continue;
    std::replace(row.begin(), row.end(), ',', ' ');
    std::istringstream values(row);
    double time = 0;
    Truth at;
    values >> time >> at.latitude >> at.longitude >> at.magneticVariation >> at.heading;
    truth[std::lround(time * 1000)] = at;
  }
  return truth;
}

// The line's 31st value: FlightGear's simulated time, in milliseconds.
long simulatedMilliseconds(const std::string& line) {
  std::istringstream values(line);
  double value = 0;
  for (int k = 0; k < 31; ++k) values >> value;
  return std::lround(value * 1000);
}

class FlightGearConnector : public PageFixture {
 protected:
  const std::vector<send::Arrival> lines = send::readLog(kFixtures + "flightgear_flight.log");
  const std::map<long, Truth> truth = readTruth();
};

TEST_F(FlightGearConnector, EveryLineSetsAllThirtyFields) {
  ASSERT_GE(lines.size(), 50u);
  for (const send::Arrival& line : lines) {
    FlightState received;
    for (int field = 1; field <= FlightState::kFieldCount; ++field) received.field(field) = -12345.678;
    Parse(line.text, received);
    for (int field = 1; field <= FlightState::kFieldCount; ++field) {
      EXPECT_NE(received.field(field), -12345.678) << kFlightStateFields[field - 1].name << " in " << line.text;
    }
  }
}

TEST_F(FlightGearConnector, CardAndNeedlesShowTheHeadingAndTheBeaconsTrueDirections) {
  int adfCompared = 0;
  int steadyLines = 0;
  double lastHeading = 0;
  for (const send::Arrival& line : lines) {
    const auto at = truth.find(simulatedMilliseconds(line.text));
    ASSERT_NE(at, truth.end()) << line.text;
    Parse(line.text, state);
    canvas.StartList();
    drawInstrument("navigation");
    const double card = drawn("HSI_compass").Angle;
    // The card's direction under a screen angle (clockwise from the top).
    const auto onCard = [&](double screenAngle) { return wrap360(screenAngle - kCardMarkOffset - card); };
    const Truth& where = at->second;
    const auto magnetic = [&](const Beacon& beacon) {
      return wrap360(trueBearing(where.latitude, where.longitude, beacon) - where.magneticVariation);
    };
    EXPECT_LT(angleBetween(onCard(0), where.heading), kHeadingTolerance) << line.text;
    EXPECT_LT(angleBetween(onCard(drawn("RMI").Angle), magnetic(kOaklandVortac)), kRmiTolerance) << line.text;
    const bool steady = std::abs(state.Bank) <= kLevelBank && angleBetween(state.Heading, lastHeading) <= kSteadyHeading;
    steadyLines = steady ? steadyLines + 1 : 0;
    lastHeading = state.Heading;
    if (steadyLines >= kSteadyLines && at->first >= kAdfPointingFrom) {
      EXPECT_LT(angleBetween(onCard(drawn("ADF").Angle), magnetic(kKananNdb)), kAdfTolerance) << line.text;
      ++adfCompared;
    }
  }
  EXPECT_GE(adfCompared, 5);
}

TEST_F(FlightGearConnector, TheWholePageDrawsEveryLine) {
  for (const send::Arrival& line : lines) {
    Parse(line.text, state);
    canvas.StartList();
    DrawFlightPage(page);
    EXPECT_TRUE(recorded<ErrorOp>().empty()) << line.text;
    EXPECT_EQ(recorded<SpriteOp>().empty(), false);
  }
}

}  // namespace
}  // namespace mfi
