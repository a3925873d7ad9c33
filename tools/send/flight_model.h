#pragma once
// A point-mass model of a twin-engined fighter, just physical enough that the
// demo's numbers agree with each other: bank and speed give the turn rate, the
// flight path and speed give the climb, the load factor is what the turn and
// the pull need, Mach follows from true airspeed and height, and the engines
// burn fuel according to their RPM.

namespace mfi::send {

inline constexpr double kGravity = 9.80665;        // m/s²
inline constexpr double kIdleRpm = 66;             // percent
inline constexpr double kMilitaryRpm = 100;        // full power without afterburner
inline constexpr double kAmbientTemperature = 15;  // degrees Celsius, a cold engine's too

// International standard atmosphere below the tropopause.
double speedOfSound(double altitude);  // m/s at this height in metres
double densityRatio(double altitude);  // density over sea-level density

// What the pilot asks for in one step.
struct Controls {
  bool airborne = false;    // on the ground, asking to fly lifts off
  double bank = 0;          // degrees, right wing down positive
  double flightPath = 0;    // degrees above the horizon, when airborne
  double groundPitch = 0;   // degrees, nose up, while on the ground
  double speed = 0;         // true airspeed wanted, m/s
  double acceleration = 0;  // most change of speed, m/s², either way
  double rpmLeft = 0;       // percent; 0 cuts the fuel
  double rpmRight = 0;
  double flaps = 0;     // 0 retracted .. 1 fully out
  double airbrake = 0;  // 0 closed .. 1 fully open
  bool gearDown = true;
};

struct Engine {
  double rpm = 0;          // percent
  double temperature = 0;  // exhaust gas, degrees Celsius
};

struct Aircraft {
  double east = 0;  // metres from the home runway
  double north = 0;
  double altitude = 0;        // metres above the (flat, sea-level) ground
  double speed = 0;           // true airspeed, m/s
  double heading = 0;         // degrees clockwise from north, not wrapped
  double flightPath = 0;      // degrees
  double flightPathRate = 0;  // degrees per second
  double bank = 0;            // degrees
  double bankRate = 0;        // degrees per second
  double groundPitch = 0;     // degrees, while on the ground
  double normalLoad = 1;      // g
  Engine left;
  Engine right;
  double fuelFuselage = 0;  // kg
  double fuelWings = 0;     // kg, used first
  double flaps = 0;
  double airbrake = 0;
  bool gearDown = true;
  bool onGround = true;

  double indicatedAirspeed() const;  // m/s
  double mach() const;
  double verticalSpeed() const;  // m/s
  double angleOfAttack() const;  // degrees
  double pitch() const;          // degrees
  double slip() const;           // ball units
};

// The angle of attack that carries `normalLoad` at this indicated airspeed.
double angleOfAttackFor(double normalLoad, double indicatedAirspeed, double flaps);

// Advances the aircraft by dt seconds. An aircraft that comes down to the
// ground while flying touches down there, whatever the controls say.
void step(Aircraft& aircraft, const Controls& controls, double dt);

}  // namespace mfi::send
