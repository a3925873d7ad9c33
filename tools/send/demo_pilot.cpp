#include "tools/send/demo_pilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "tools/send/angles.h"

namespace mfi::send {
namespace {

constexpr double kRunwayHeading = 40;  // both runways, degrees
constexpr double kFuselageFuel = 930;  // kg at the start
constexpr double kWingFuel = 450;
constexpr double kRightEngineTrim = 0.4;  // % the right engine runs above the left

// Engine start: the left engine first, then the right.
constexpr double kLeftStartAt = 0.5;
constexpr double kRightStartAt = 3.5;
constexpr double kTakeoffFlapsAt = 7;
constexpr double kTakeoffFlaps = 0.5;

// Take-off.
constexpr double kTakeoffRpm = 104;  // full afterburner
constexpr double kTakeoffAcceleration = 6.5;
constexpr double kTakeoffSpeedTarget = 110;
constexpr double kRotateAt = 11.5;       // s into the roll
constexpr double kClimbOutPath = 20;     // degrees
constexpr double kClimbOutPathRate = 5;  // deg/s the command rises after lift-off
constexpr double kClimbOutSpeed = 170;
constexpr double kClimbOutAcceleration = 5;
constexpr double kGearUpAt = 2;
constexpr double kFlapsUpAt = 4;
constexpr double kAfterburnerOffAt = 5;

// Climbing turn: left, then right, with the flight director leading.
constexpr double kClimbRpm = 99;
constexpr double kCruiseAltitude = 1200;
constexpr double kMaxClimbPath = 25;
constexpr double kClimbSpeed = 260;
constexpr double kClimbAcceleration = 7;
constexpr double kTurnBank = 60;
constexpr double kLeftTurnAt = 1;
constexpr double kRightTurnAt = 8;
constexpr double kLevelWingsAt = 14;

// Level acceleration through Mach 1.
constexpr double kSupersonicRpm = 103;
constexpr double kSupersonicSpeed = 365;
constexpr double kCruiseAcceleration = 9;
constexpr double kLevelPathLimit = 10;

// Break turn: rolled to the bank where holding height takes 7 to 9 g.
constexpr double kBreakRpm = 101.5;
constexpr double kBreakBank = 82;
constexpr double kBreakRollRate = 60;  // deg/s the bank command moves
constexpr double kBreakRollInAt = 0.5;
constexpr double kBreakRollOutAt = 6;
constexpr double kBreakExitSpeed = 250;
constexpr double kBreakDeceleration = 9;

// Descent with the airbrake, turning back to the runway heading.
constexpr double kDescentRpm = 67;
constexpr double kGateAltitude = 250;
constexpr double kMaxDivePath = -18;
constexpr double kDescentBankLimit = 45;
constexpr double kGateSpeed = 115;
constexpr double kDescentDeceleration = 8;
constexpr double kAirbrakeInAt = 15;

// Approach: the runway is placed ahead. The pilot flies the glide-slope bar
// to the far side and back to the middle, and sidesteps across the extended
// centreline and back, so both bars sweep their scales; the runway is then
// centred where the wheels touched.
constexpr double kApproachLength = 3000;  // metres to the aim point at the start
constexpr double kLandingFlapsAt = 5;
constexpr double kApproachRpm = 84;
constexpr double kApproachSpeed = 80;
constexpr double kApproachDeceleration = 4;
constexpr double kApproachBankLimit = 40;
constexpr double kMaxApproachPath = 15;
struct Sidestep {
  double until;    // s into the approach
  double heading;  // degrees off the runway heading
};
constexpr std::array<Sidestep, 2> kSidesteps = {{{13, -30}, {25, 20}}};
constexpr double kFarSideDeviation = 1;
constexpr double kGlideslopeLeaveAt = 1;  // s into the approach
constexpr double kGlideslopeFarSideAt = 9;
constexpr double kGlideslopeCentredAt = 16;
constexpr double kHeightGain = 0.5;         // 1/s
constexpr double kFlareHeight = 12;         // metres
constexpr double kFlareGain = 0.3;          // 1/s
constexpr double kTouchdownSinkRate = 0.7;  // m/s

// After landing.
constexpr double kBrakingDeceleration = 7;

// Autopilot-like laws the script flies by.
constexpr double kAltitudeCaptureGain = 0.3;  // 1/s: climb rate per metre to go, close to it
constexpr double kLevelOffAcceleration = 4;   // m/s² of vertical speed taken off while levelling
constexpr double kHeadingGain = 2.5;          // degrees of bank per degree to turn

// What stays the same through a phase: how long it lasts (the approach lasts
// until the wheels touch, the flight is over when it is done), and the
// controls the pilot holds. The rules below change the rest with time.
struct PhasePlan {
  DemoPhase phase;
  double seconds;
  bool airborne;
  bool gearDown;
  double rpm;  // the left engine's; the right one runs trimmed above it
  double flaps;
  double airbrake;
  double speed;
  double acceleration;
};

constexpr std::array<PhasePlan, 12> kPhasePlans = {{
    // phase                  s   air    gear   rpm             flaps          brake speed                acceleration
    {DemoPhase::Parked,       2,  false, true,  0,              0,             0,    0,                   0},
    {DemoPhase::EngineStart,  10, false, true,  0,              0,             0,    0,                   0},
    {DemoPhase::TakeoffRoll,  14, false, true,  kTakeoffRpm,    kTakeoffFlaps, 0,    kTakeoffSpeedTarget, kTakeoffAcceleration},
    {DemoPhase::ClimbOut,     7,  true,  true,  kTakeoffRpm,    kTakeoffFlaps, 0,    kClimbOutSpeed,      kClimbOutAcceleration},
    {DemoPhase::ClimbingTurn, 16, true,  false, kClimbRpm,      0,             0,    kClimbSpeed,         kClimbAcceleration},
    {DemoPhase::Cruise,       15, true,  false, kSupersonicRpm, 0,             0,    kSupersonicSpeed,    kCruiseAcceleration},
    {DemoPhase::BreakTurn,    8,  true,  false, kBreakRpm,      0,             0,    kBreakExitSpeed,     kBreakDeceleration},
    {DemoPhase::Descent,      20, true,  false, kDescentRpm,    0,             0,    kGateSpeed,          kDescentDeceleration},
    {DemoPhase::Approach,     0,  true,  true,  kApproachRpm,   kTakeoffFlaps, 0,    kApproachSpeed,      kApproachDeceleration},
    {DemoPhase::Rollout,      7,  false, true,  kIdleRpm,       1,             1,    0,                   kBrakingDeceleration},
    {DemoPhase::Shutdown,     6,  false, true,  0,              0,             0,    0,                   kBrakingDeceleration},
    {DemoPhase::Done,         0,  false, true,  0,              0,             0,    0,                   0},
}};

constexpr bool plansInPhaseOrder() {
  for (std::size_t i = 0; i < kPhasePlans.size(); ++i) {
    if (static_cast<std::size_t>(kPhasePlans[i].phase) != i) return false;
  }
  return true;
}
static_assert(plansInPhaseOrder(), "one plan per phase, in the enum's order");

const PhasePlan& planOf(DemoPhase phase) { return kPhasePlans[static_cast<std::size_t>(phase)]; }

DemoPhase nextPhase(DemoPhase phase) {
  return phase == DemoPhase::Done ? phase : static_cast<DemoPhase>(static_cast<int>(phase) + 1);
}

void setEngines(Controls& controls, double rpm) {
  controls.rpmLeft = rpm;
  controls.rpmRight = rpm > 0 ? rpm + kRightEngineTrim : 0;
}

Controls heldControls(DemoPhase phase) {
  const PhasePlan& plan = planOf(phase);
  Controls controls;
  controls.airborne = plan.airborne;
  controls.gearDown = plan.gearDown;
  setEngines(controls, plan.rpm);
  controls.flaps = plan.flaps;
  controls.airbrake = plan.airbrake;
  controls.speed = plan.speed;
  controls.acceleration = plan.acceleration;
  return controls;
}

// The flight path that climbs (or sinks) at this rate.
double pathForClimb(double climbRate, const Aircraft& aircraft, double minPath, double maxPath) {
  const double sine = std::clamp(climbRate / std::max(aircraft.speed, 1.0), -1.0, 1.0);
  return std::clamp(degrees(std::asin(sine)), minPath, maxPath);
}

// Climbs or sinks toward an altitude, easing off early enough to level
// without a hard pull or push.
double captureAltitude(const Aircraft& aircraft, double altitude, double minPath, double maxPath) {
  const double toGo = altitude - aircraft.altitude;
  const double rate =
      std::min(kAltitudeCaptureGain * std::abs(toGo), std::sqrt(2 * kLevelOffAcceleration * std::abs(toGo)));
  return pathForClimb(std::copysign(rate, toGo), aircraft, minPath, maxPath);
}

double bankToTurn(const Aircraft& aircraft, double heading, double bankLimit) {
  return std::clamp(kHeadingGain * wrap180(heading - aircraft.heading), -bankLimit, bankLimit);
}

double smoothStep(double from, double to, double time, double start, double end) {
  const double x = std::clamp((time - start) / (end - start), 0.0, 1.0);
  return from + (to - from) * x * x * (3 - 2 * x);
}

// The glide-slope deviation flown: from where the approach found it to the
// far side, then to the middle.
double wantedGlideslopeDeviation(double entry, double time) {
  if (time < kGlideslopeFarSideAt) {
    return smoothStep(entry, kFarSideDeviation, time, kGlideslopeLeaveAt, kGlideslopeFarSideAt);
  }
  return smoothStep(kFarSideDeviation, 0, time, kGlideslopeFarSideAt, kGlideslopeCentredAt);
}

double sidestepHeading(double time) {
  for (const Sidestep& sidestep : kSidesteps) {
    if (time < sidestep.until) return sidestep.heading;
  }
  return 0;
}

// A bank command that rolls in at a fixed rate, holds, and rolls out.
double rolledBank(double time, double peak) {
  if (time < kBreakRollOutAt) return std::clamp(kBreakRollRate * (time - kBreakRollInAt), 0.0, peak);
  return std::max(0.0, peak - kBreakRollRate * (time - kBreakRollOutAt));
}

double climbingTurnBank(double time) {
  if (time < kLeftTurnAt || time >= kLevelWingsAt) return 0;
  return time < kRightTurnAt ? -kTurnBank : kTurnBank;
}

}  // namespace

Aircraft parkedAircraft() {
  Aircraft aircraft;
  aircraft.heading = kRunwayHeading;
  aircraft.left.temperature = kAmbientTemperature;
  aircraft.right.temperature = kAmbientTemperature;
  aircraft.fuelFuselage = kFuselageFuel;
  aircraft.fuelWings = kWingFuel;
  return aircraft;
}

void DemoPilot::advance(double time, const Aircraft& aircraft) {
  const bool over = phase_ == DemoPhase::Approach ? aircraft.onGround : time - phaseStart_ >= planOf(phase_).seconds;
  if (!over || phase_ == DemoPhase::Done) return;
  if (phase_ == DemoPhase::Approach) centreRunwayOn(aircraft);
  phase_ = nextPhase(phase_);
  phaseStart_ = time;
  if (phase_ == DemoPhase::Approach) beginApproach(aircraft);
}

void DemoPilot::beginApproach(const Aircraft& aircraft) {
  const double along = kAimPointDistance - kApproachLength;
  landing_.heading = kRunwayHeading;
  pointAt(Runway{aircraft.east, aircraft.north, kRunwayHeading}, {-along, 0}, landing_.east, landing_.north);
  entryGlideslopeDeviation_ = glideslopeDeviation({along, 0}, aircraft.altitude);
}

void DemoPilot::centreRunwayOn(const Aircraft& aircraft) {
  const RunwayOffset touchdown = offsetFrom(landing_, aircraft.east, aircraft.north);
  pointAt(landing_, {0, touchdown.right}, landing_.east, landing_.north);
}

Controls DemoPilot::approach(double elapsed, const Aircraft& aircraft, Controls controls) const {
  if (elapsed >= kLandingFlapsAt) controls.flaps = 1;
  controls.bank = bankToTurn(aircraft, landing_.heading + sidestepHeading(elapsed), kApproachBankLimit);

  double climbRate = -(kFlareGain * aircraft.altitude + kTouchdownSinkRate);
  if (aircraft.altitude >= kFlareHeight) {
    const double along = offsetFrom(landing_, aircraft.east, aircraft.north).along;
    const double wantedHeight = heightFor(wantedGlideslopeDeviation(entryGlideslopeDeviation_, elapsed), along);
    climbRate =
        -aircraft.speed * std::sin(radians(kGlideslopeAngle)) + kHeightGain * (wantedHeight - aircraft.altitude);
  }
  controls.flightPath = pathForClimb(climbRate, aircraft, -kMaxApproachPath, kMaxApproachPath);
  return controls;
}

Controls DemoPilot::fly(double time, const Aircraft& aircraft) {
  advance(time, aircraft);
  const double elapsed = time - phaseStart_;
  Controls controls = heldControls(phase_);
  switch (phase_) {
    case DemoPhase::EngineStart:
      controls.rpmLeft = elapsed >= kLeftStartAt ? kIdleRpm : 0;
      controls.rpmRight = elapsed >= kRightStartAt ? kIdleRpm + kRightEngineTrim : 0;
      controls.flaps = elapsed >= kTakeoffFlapsAt ? kTakeoffFlaps : 0;
      break;
    case DemoPhase::TakeoffRoll:
      // Rotate to the attitude that lifts off at this speed.
      controls.groundPitch =
          elapsed >= kRotateAt ? angleOfAttackFor(1, aircraft.indicatedAirspeed(), aircraft.flaps) : 0;
      break;
    case DemoPhase::ClimbOut:
      if (elapsed >= kAfterburnerOffAt) setEngines(controls, kClimbRpm);
      controls.gearDown = elapsed < kGearUpAt;
      if (elapsed >= kFlapsUpAt) controls.flaps = 0;
      controls.flightPath = std::min(kClimbOutPath, kClimbOutPathRate * elapsed);
      break;
    case DemoPhase::ClimbingTurn:
      controls.bank = climbingTurnBank(elapsed);
      controls.flightPath = captureAltitude(aircraft, kCruiseAltitude, -kMaxClimbPath, kMaxClimbPath);
      break;
    case DemoPhase::Cruise:
      controls.flightPath = captureAltitude(aircraft, kCruiseAltitude, -kLevelPathLimit, kLevelPathLimit);
      break;
    case DemoPhase::BreakTurn:
      controls.bank = rolledBank(elapsed, kBreakBank);
      controls.flightPath = captureAltitude(aircraft, kCruiseAltitude, -kLevelPathLimit, kLevelPathLimit);
      break;
    case DemoPhase::Descent:
      controls.airbrake = elapsed < kAirbrakeInAt ? 1 : 0;
      controls.bank = bankToTurn(aircraft, kRunwayHeading, kDescentBankLimit);
      controls.flightPath = captureAltitude(aircraft, kGateAltitude, kMaxDivePath, kLevelPathLimit);
      break;
    case DemoPhase::Approach:
      return approach(elapsed, aircraft, controls);
    case DemoPhase::Parked:
    case DemoPhase::Rollout:
    case DemoPhase::Shutdown:
    case DemoPhase::Done:
      break;
  }
  return controls;
}

}  // namespace mfi::send
