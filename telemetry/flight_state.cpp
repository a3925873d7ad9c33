#include "telemetry/flight_state.h"

#include <cassert>

namespace mfi {
namespace {

using FieldPointer = double FlightState::*;

constexpr std::array<FieldPointer, FlightState::kFieldCount> kFieldsByIndex = {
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

}  // namespace

const std::array<std::string_view, FlightState::kFieldCount> kFlightStateFieldNames = {
    "Altitude",        "IndicatedAirspeed", "EngineRpmLeft",   "Pitch",
    "Bank",            "Spare6",            "AngleOfAttack",   "NormalLoad",
    "VerticalSpeed",   "Mach",              "DirectorPitch",   "DirectorBank",
    "AdfBearing",      "RmiBearing",        "Heading",         "Slip",
    "PressureSetting", "RadarAltitude",     "GlideslopeDeviation", "CourseDeviation",
    "EngineRpmRight",  "EngineTempLeft",    "EngineTempRight", "Fuel1",
    "Fuel2",           "TrueAirspeed",      "WaypointDistance", "Flaps",
    "Airbrake",        "GearDown",
};

double& FlightState::field(int index) {
  assert(index >= 1 && index <= kFieldCount);
  return this->*kFieldsByIndex[static_cast<std::size_t>(index - 1)];
}

double FlightState::field(int index) const {
  assert(index >= 1 && index <= kFieldCount);
  return this->*kFieldsByIndex[static_cast<std::size_t>(index - 1)];
}

void FlightState::setStartValues() {
  *this = FlightState{};
  Pitch = -0.5;
  NormalLoad = 1.0;
  PressureSetting = 760;
  GlideslopeDeviation = -1;
  CourseDeviation = -1;
}

}  // namespace mfi
