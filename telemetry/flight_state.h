#pragma once
// What the simulator last reported: thirty numbers, addressed by name and by
// their position 1..30 in a telemetry line.

#include <array>
#include <cassert>
#include <cstddef>
#include <string>
#include <string_view>

namespace mfi {

struct FlightState {
  double Altitude = 0;              // 1  metres
  double IndicatedAirspeed = 0;     // 2  km/h
  double EngineRpmLeft = 0;         // 3  percent
  double Pitch = 0;                 // 4  degrees
  double Bank = 0;                  // 5  degrees
  double Spare6 = 0;                // 6  carried, never shown
  double AngleOfAttack = 0;         // 7  degrees
  double NormalLoad = 0;            // 8  g
  double VerticalSpeed = 0;         // 9  m/s
  double Mach = 0;                  // 10
  double DirectorPitch = 0;         // 11 degrees
  double DirectorBank = 0;          // 12 degrees
  double AdfBearing = 0;            // 13 degrees, counter-clockwise like Heading
  double RmiBearing = 0;            // 14 degrees
  double Heading = 0;               // 15 degrees, counter-clockwise
  double Slip = 0;                  // 16 ball turns 12 degrees per unit
  double PressureSetting = 0;       // 17 mm Hg
  double RadarAltitude = 0;         // 18 metres
  double GlideslopeDeviation = 0;   // 19 -1..1 full scale
  double CourseDeviation = 0;       // 20 -1..1 full scale
  double EngineRpmRight = 0;        // 21 percent
  double EngineTempLeft = 0;        // 22 as sent
  double EngineTempRight = 0;       // 23 as sent
  double Fuel1 = 0;                 // 24 kg
  double Fuel2 = 0;                 // 25 kg
  double TrueAirspeed = 0;          // 26 m/s
  double WaypointDistance = 0;      // 27 metres
  double Flaps = 0;                 // 28 0..1
  double Airbrake = 0;              // 29 0..1
  double GearDown = 0;              // 30 down when exactly 1

  static constexpr int kFieldCount = 30;

  // Field k (1..30) of a telemetry line. Out-of-range indices are a programming error.
  double& field(int index);
  double field(int index) const;

  // The values shown before any telemetry arrives.
  void setStartValues();

  bool operator==(const FlightState&) const = default;
};

namespace detail {
using FieldPointer = double FlightState::*;
inline constexpr std::array<FieldPointer, FlightState::kFieldCount> kFieldsByIndex = {
    &FlightState::Altitude,        &FlightState::IndicatedAirspeed,
    &FlightState::EngineRpmLeft,   &FlightState::Pitch,
    &FlightState::Bank,            &FlightState::Spare6,
    &FlightState::AngleOfAttack,   &FlightState::NormalLoad,
    &FlightState::VerticalSpeed,   &FlightState::Mach,
    &FlightState::DirectorPitch,   &FlightState::DirectorBank,
    &FlightState::AdfBearing,      &FlightState::RmiBearing,
    &FlightState::Heading,         &FlightState::Slip,
    &FlightState::PressureSetting, &FlightState::RadarAltitude,
    &FlightState::GlideslopeDeviation, &FlightState::CourseDeviation,
    &FlightState::EngineRpmRight,  &FlightState::EngineTempLeft,
    &FlightState::EngineTempRight, &FlightState::Fuel1,
    &FlightState::Fuel2,           &FlightState::TrueAirspeed,
    &FlightState::WaypointDistance, &FlightState::Flaps,
    &FlightState::Airbrake,        &FlightState::GearDown,
};
}  // namespace detail

// Inline: the parser stores a field for every value it reads.
inline double& FlightState::field(int index) {
  assert(index >= 1 && index <= kFieldCount);
  return this->*detail::kFieldsByIndex[static_cast<std::size_t>(index - 1)];
}

inline double FlightState::field(int index) const {
  assert(index >= 1 && index <= kFieldCount);
  return this->*detail::kFieldsByIndex[static_cast<std::size_t>(index - 1)];
}

// Field names in index order (index 1 is element 0).
extern const std::array<std::string_view, FlightState::kFieldCount> kFlightStateFieldNames;

}  // namespace mfi
