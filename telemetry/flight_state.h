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

// Each field's place in a telemetry line (index 1 is element 0) and its
// public name, as mfi-render and the X-Plane mapping write it.
struct FlightStateField {
  double FlightState::* member;
  std::string_view name;
};
inline constexpr std::array<FlightStateField, FlightState::kFieldCount> kFlightStateFields = {{
    {&FlightState::Altitude, "Altitude"},
    {&FlightState::IndicatedAirspeed, "IndicatedAirspeed"},
    {&FlightState::EngineRpmLeft, "EngineRpmLeft"},
    {&FlightState::Pitch, "Pitch"},
    {&FlightState::Bank, "Bank"},
    {&FlightState::Spare6, "Spare6"},
    {&FlightState::AngleOfAttack, "AngleOfAttack"},
    {&FlightState::NormalLoad, "NormalLoad"},
    {&FlightState::VerticalSpeed, "VerticalSpeed"},
    {&FlightState::Mach, "Mach"},
    {&FlightState::DirectorPitch, "DirectorPitch"},
    {&FlightState::DirectorBank, "DirectorBank"},
    {&FlightState::AdfBearing, "AdfBearing"},
    {&FlightState::RmiBearing, "RmiBearing"},
    {&FlightState::Heading, "Heading"},
    {&FlightState::Slip, "Slip"},
    {&FlightState::PressureSetting, "PressureSetting"},
    {&FlightState::RadarAltitude, "RadarAltitude"},
    {&FlightState::GlideslopeDeviation, "GlideslopeDeviation"},
    {&FlightState::CourseDeviation, "CourseDeviation"},
    {&FlightState::EngineRpmRight, "EngineRpmRight"},
    {&FlightState::EngineTempLeft, "EngineTempLeft"},
    {&FlightState::EngineTempRight, "EngineTempRight"},
    {&FlightState::Fuel1, "Fuel1"},
    {&FlightState::Fuel2, "Fuel2"},
    {&FlightState::TrueAirspeed, "TrueAirspeed"},
    {&FlightState::WaypointDistance, "WaypointDistance"},
    {&FlightState::Flaps, "Flaps"},
    {&FlightState::Airbrake, "Airbrake"},
    {&FlightState::GearDown, "GearDown"},
}};

// Inline: the parser stores a field for every value it reads.
inline double& FlightState::field(int index) {
  assert(index >= 1 && index <= kFieldCount);
  return this->*kFlightStateFields[static_cast<std::size_t>(index - 1)].member;
}

inline double FlightState::field(int index) const {
  assert(index >= 1 && index <= kFieldCount);
  return this->*kFlightStateFields[static_cast<std::size_t>(index - 1)].member;
}

}  // namespace mfi
