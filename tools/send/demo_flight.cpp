#include "tools/send/demo_flight.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "tools/send/angles.h"
#include "tools/send/demo_pilot.h"
#include "tools/send/flight_model.h"
#include "tools/send/runway.h"
#include "tools/send/units.h"

namespace mfi::send {
namespace {

constexpr double kStep = 0.01;            // seconds
constexpr double kLongestFlight = 600;    // seconds; a flight that has not stopped by then never will
constexpr double kPressureSetting = 760;  // mm Hg: the runways are at sea level

struct Moment {
  Aircraft aircraft;
  Controls controls;
};

// The display turns its card the other way round: it takes compass angles
// counted counter-clockwise.
double counterClockwise(double compassAngle) { return wrap360(360 - compassAngle); }

FlightState telemetryOf(const Moment& moment, const Runway& landing) {
  const Aircraft& aircraft = moment.aircraft;
  const Controls& controls = moment.controls;
  const RunwayOffset offset = offsetFrom(landing, aircraft.east, aircraft.north);
  FlightState state;
  state.Altitude = aircraft.altitude;
  state.IndicatedAirspeed = aircraft.indicatedAirspeed() * kMetresPerSecondToKmh;
  state.EngineRpmLeft = aircraft.left.rpm;
  state.Pitch = aircraft.pitch();
  state.Bank = aircraft.bank;
  state.AngleOfAttack = aircraft.angleOfAttack();
  state.NormalLoad = aircraft.normalLoad;
  state.VerticalSpeed = aircraft.verticalSpeed();
  state.Mach = aircraft.mach();
  // The director shows the attitude the pilot is asking for.
  state.DirectorPitch = aircraft.onGround ? controls.groundPitch : controls.flightPath + aircraft.angleOfAttack();
  state.DirectorBank = aircraft.onGround ? 0 : controls.bank;
  // The ADF is tuned to the locator at the landing runway, the RMI to the home beacon.
  state.AdfBearing = counterClockwise(bearing(aircraft.east, aircraft.north, landing.east, landing.north));
  state.RmiBearing = counterClockwise(bearing(aircraft.east, aircraft.north, 0, 0));
  state.Heading = counterClockwise(aircraft.heading);
  state.Slip = aircraft.slip();
  state.PressureSetting = kPressureSetting;
  state.RadarAltitude = aircraft.altitude;
  state.GlideslopeDeviation = glideslopeDeviation(offset, aircraft.altitude);
  state.CourseDeviation = courseDeviation(offset);
  state.EngineRpmRight = aircraft.right.rpm;
  state.EngineTempLeft = aircraft.left.temperature;
  state.EngineTempRight = aircraft.right.temperature;
  state.Fuel1 = aircraft.fuelFuselage;
  state.Fuel2 = aircraft.fuelWings;
  state.TrueAirspeed = aircraft.speed;
  state.WaypointDistance = std::hypot(landing.east - aircraft.east, landing.north - aircraft.north);
  state.Flaps = aircraft.flaps;
  state.Airbrake = aircraft.airbrake;
  state.GearDown = aircraft.gearDown ? 1 : 0;
  return state;
}

}  // namespace

DemoFlight::DemoFlight() {
  DemoPilot pilot;
  Aircraft aircraft = parkedAircraft();
  std::vector<Moment> moments;
  for (std::int64_t i = 0; pilot.phase() != DemoPhase::Done; ++i) {
    const double time = static_cast<double>(i) * kStep;
    if (time > kLongestFlight) throw std::logic_error("the demo flight does not end");
    const Controls controls = pilot.fly(time, aircraft);
    if (pilot.phase() == DemoPhase::Done) break;
    moments.push_back({aircraft, controls});
    step(aircraft, controls, kStep);
  }
  // The landing runway is placed during the flight; the bearings and
  // deviations towards it are worked out once it is known.
  steps_.reserve(moments.size());
  for (const Moment& moment : moments) steps_.push_back(telemetryOf(moment, pilot.landingRunway()));
}

double DemoFlight::period() const { return static_cast<double>(steps_.size()) * kStep; }

FlightState DemoFlight::at(double seconds) const {
  if (!std::isfinite(seconds)) throw std::domain_error("the demo flight has no state at an endless time");
  double time = std::fmod(seconds, period());
  if (time < 0) time += period();
  // The nearest step (halves to even); past the last one the flight has
  // started again. `time` is below the period, so the step number fits.
  const auto index = static_cast<std::size_t>(std::nearbyint(time / kStep)) % steps_.size();
  return steps_[index];
}

}  // namespace mfi::send
