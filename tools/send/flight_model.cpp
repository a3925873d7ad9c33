#include "tools/send/flight_model.h"

#include <algorithm>
#include <cmath>

#include "tools/send/angles.h"

namespace mfi::send {
namespace {

// Standard atmosphere.
constexpr double kSeaLevelTemperature = 288.15;  // K
constexpr double kLapseRate = 0.0065;            // K/m
constexpr double kGasConstant = 287.053;         // J/(kg K), dry air
constexpr double kHeatRatio = 1.4;
constexpr double kDensityExponent = kGravity / (kGasConstant * kLapseRate) - 1;

// Attitude responses: a second-order follower for bank and flight path.
constexpr double kRollFrequency = 2.5;  // rad/s
constexpr double kRollDamping = 0.75;
constexpr double kMaxRollRate = 90;  // deg/s
constexpr double kPitchFrequency = 1.6;
constexpr double kPitchDamping = 0.9;
constexpr double kMaxNormalLoad = 9;
constexpr double kMinNormalLoad = 0;
constexpr double kGroundPitchRate = 3;  // deg/s, rotation and nose lowering
constexpr double kSpeedTime = 2;        // s to close a speed difference, before the limit

// Lift: this angle of attack carries 1 g at this indicated airspeed, clean.
constexpr double kReferenceAngleOfAttack = 8;  // degrees
constexpr double kReferenceAirspeed = 85;      // m/s
constexpr double kFlapsLiftGain = 0.25;        // fully out flaps need a quarter less angle
constexpr double kMinAngleOfAttack = -5;
constexpr double kMaxAngleOfAttack = 24;

// Adverse yaw pushes the ball out while the aircraft rolls.
constexpr double kSlipPerRollRate = 0.01;  // ball units per deg/s

// Engines.
constexpr double kIgnitionRpm = 12;              // fuel lights here during a start
constexpr double kSelfSustainRpm = 60;           // the engine runs on its own above this
constexpr double kStarterRate = 9;               // %/s while the starter turns it
constexpr double kSpoolUpRate = 25;              // %/s
constexpr double kSpoolDownRate = 12;            // %/s
constexpr double kSpoolTime = 0.8;               // s to close an RPM difference, before the limits
constexpr double kLightUpTemperature = 620;      // hot while the starter accelerates it
constexpr double kSelfSustainTemperature = 350;  // running: a straight line from there
constexpr double kTemperaturePerRpm = 8.5;
constexpr double kAfterburnerTemperaturePerRpm = 35;
constexpr double kTemperatureTime = 1.5;            // s
constexpr double kIdleFuelFlow = 0.12;              // kg/s per engine at idle
constexpr double kMilitaryFuelFlow = 1.6;           // kg/s per engine at 100 %
constexpr double kAfterburnerFuelFlowPerRpm = 1.3;  // kg/s per % above 100

constexpr double kFlapsRate = 0.3;  // of full travel per second
constexpr double kAirbrakeRate = 0.8;

constexpr double kMinFlyingSpeed = 1;  // m/s, guards the turn-rate division

double approach(double value, double target, double maxRate, double dt) {
  const double change = std::clamp(target - value, -maxRate * dt, maxRate * dt);
  return value + change;
}

// One step of a damped second-order follower; returns the new rate.
double followRate(double value, double rate, double target, double frequency, double damping, double dt) {
  const double acceleration = frequency * frequency * (target - value) - 2 * damping * frequency * rate;
  return rate + acceleration * dt;
}

double temperatureTarget(const Engine& engine, bool fuelOn) {
  if (!fuelOn || engine.rpm < kIgnitionRpm) return kAmbientTemperature;
  if (engine.rpm < kSelfSustainRpm) return kLightUpTemperature;
  if (engine.rpm <= kMilitaryRpm) return kSelfSustainTemperature + kTemperaturePerRpm * (engine.rpm - kSelfSustainRpm);
  const double military = kSelfSustainTemperature + kTemperaturePerRpm * (kMilitaryRpm - kSelfSustainRpm);
  return military + kAfterburnerTemperaturePerRpm * (engine.rpm - kMilitaryRpm);
}

double fuelFlow(const Engine& engine, bool fuelOn) {
  if (!fuelOn || engine.rpm < kIgnitionRpm) return 0;
  if (engine.rpm > kMilitaryRpm) {
    return kMilitaryFuelFlow + kAfterburnerFuelFlowPerRpm * (engine.rpm - kMilitaryRpm);
  }
  const double throttle = std::max(0.0, engine.rpm - kIdleRpm) / (kMilitaryRpm - kIdleRpm);
  return kIdleFuelFlow + (kMilitaryFuelFlow - kIdleFuelFlow) * throttle * throttle;
}

void runEngine(Engine& engine, double commandedRpm, double dt) {
  const bool fuelOn = commandedRpm > 0;
  const double upRate = engine.rpm < kSelfSustainRpm ? kStarterRate : kSpoolUpRate;
  const double wanted = (commandedRpm - engine.rpm) / kSpoolTime;
  engine.rpm = std::max(0.0, engine.rpm + std::clamp(wanted, -kSpoolDownRate, upRate) * dt);
  engine.temperature += (temperatureTarget(engine, fuelOn) - engine.temperature) * dt / kTemperatureTime;
}

void burnFuel(Aircraft& aircraft, const Controls& controls, double dt) {
  double burnt = (fuelFlow(aircraft.left, controls.rpmLeft > 0) + fuelFlow(aircraft.right, controls.rpmRight > 0)) * dt;
  const double fromWings = std::min(burnt, aircraft.fuelWings);
  aircraft.fuelWings -= fromWings;
  burnt -= fromWings;
  aircraft.fuelFuselage = std::max(0.0, aircraft.fuelFuselage - burnt);
}

void roll(Aircraft& aircraft, const Controls& controls, double dt) {
  aircraft.bankRate =
      std::clamp(followRate(aircraft.bank, aircraft.bankRate, controls.bank, kRollFrequency, kRollDamping, dt),
                 -kMaxRollRate, kMaxRollRate);
  aircraft.bank += aircraft.bankRate * dt;
}

// Pulls (or pushes) toward the wanted flight path within the load limits, and
// turns as the lift's horizontal part makes it.
void manoeuvre(Aircraft& aircraft, const Controls& controls, double dt) {
  const double speed = std::max(aircraft.speed, kMinFlyingSpeed);
  const double gamma = radians(aircraft.flightPath);
  const double phi = radians(aircraft.bank);
  const double wantedRate =
      followRate(aircraft.flightPath, aircraft.flightPathRate, controls.flightPath, kPitchFrequency, kPitchDamping, dt);
  // n cos(phi) = cos(gamma) + v gamma' / g
  const double cosBank = std::cos(phi);
  const double wantedLoad = std::cos(gamma) + speed * radians(wantedRate) / kGravity;
  const double load =
      cosBank > 1e-3 ? std::clamp(wantedLoad / cosBank, kMinNormalLoad, kMaxNormalLoad) : kMaxNormalLoad;
  aircraft.flightPathRate = degrees((load * cosBank - std::cos(gamma)) * kGravity / speed);
  aircraft.normalLoad = load;
  aircraft.flightPath += aircraft.flightPathRate * dt;
  aircraft.heading += degrees(kGravity * load * std::sin(phi) / (speed * std::cos(gamma))) * dt;
}

void move(Aircraft& aircraft, double dt) {
  const double gamma = radians(aircraft.flightPath);
  const double psi = radians(aircraft.heading);
  const double horizontal = aircraft.speed * std::cos(gamma);
  aircraft.east += horizontal * std::sin(psi) * dt;
  aircraft.north += horizontal * std::cos(psi) * dt;
  if (!aircraft.onGround) aircraft.altitude += aircraft.speed * std::sin(gamma) * dt;
}

void stopOnGround(Aircraft& aircraft, double pitch) {
  aircraft.onGround = true;
  aircraft.altitude = 0;
  aircraft.groundPitch = pitch;
  aircraft.flightPath = 0;
  aircraft.flightPathRate = 0;
  aircraft.bank = 0;
  aircraft.bankRate = 0;
  aircraft.normalLoad = 1;
}

}  // namespace

double speedOfSound(double altitude) {
  return std::sqrt(kHeatRatio * kGasConstant * (kSeaLevelTemperature - kLapseRate * altitude));
}

double densityRatio(double altitude) {
  return std::pow(1 - kLapseRate * altitude / kSeaLevelTemperature, kDensityExponent);
}

double angleOfAttackFor(double normalLoad, double indicatedAirspeed, double flaps) {
  const double ratio = kReferenceAirspeed / std::max(indicatedAirspeed, kMinFlyingSpeed);
  const double angle = kReferenceAngleOfAttack * normalLoad * ratio * ratio * (1 - kFlapsLiftGain * flaps);
  return std::clamp(angle, kMinAngleOfAttack, kMaxAngleOfAttack);
}

double Aircraft::indicatedAirspeed() const { return speed * std::sqrt(densityRatio(altitude)); }
double Aircraft::mach() const { return speed / speedOfSound(altitude); }
double Aircraft::verticalSpeed() const { return onGround ? 0 : speed * std::sin(radians(flightPath)); }
double Aircraft::angleOfAttack() const {
  return onGround ? groundPitch : angleOfAttackFor(normalLoad, indicatedAirspeed(), flaps);
}
double Aircraft::pitch() const { return onGround ? groundPitch : flightPath + angleOfAttack(); }
double Aircraft::slip() const { return -kSlipPerRollRate * bankRate; }

void step(Aircraft& aircraft, const Controls& controls, double dt) {
  runEngine(aircraft.left, controls.rpmLeft, dt);
  runEngine(aircraft.right, controls.rpmRight, dt);
  burnFuel(aircraft, controls, dt);
  aircraft.flaps = approach(aircraft.flaps, controls.flaps, kFlapsRate, dt);
  aircraft.airbrake = approach(aircraft.airbrake, controls.airbrake, kAirbrakeRate, dt);
  aircraft.gearDown = controls.gearDown;
  const double wantedAcceleration = (controls.speed - aircraft.speed) / kSpeedTime;
  aircraft.speed = std::max(
      0.0, aircraft.speed + std::clamp(wantedAcceleration, -controls.acceleration, controls.acceleration) * dt);

  if (aircraft.onGround && controls.airborne) {
    aircraft.onGround = false;
    aircraft.flightPathRate = 0;
  }
  if (aircraft.onGround) {
    aircraft.groundPitch = approach(aircraft.groundPitch, controls.groundPitch, kGroundPitchRate, dt);
    move(aircraft, dt);
    return;
  }
  const double pitchBefore = aircraft.pitch();
  roll(aircraft, controls, dt);
  manoeuvre(aircraft, controls, dt);
  move(aircraft, dt);
  if (aircraft.altitude <= 0) stopOnGround(aircraft, pitchBefore);
}

}  // namespace mfi::send
