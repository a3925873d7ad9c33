/*
 * Holds the table of field names and the values a state starts from.
 */
#include "telemetry/flight_state.h"

namespace mfi {

// A name beyond kFieldCount does not compile; leaving one out does, and ends the table with an
// empty name.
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

void FlightState::setStartValues() {
  *this = FlightState{};
  // The reset above must come first, as it overwrites the whole object.
  Pitch = -0.5;
  NormalLoad = 1.0;
  PressureSetting = 760;
  GlideslopeDeviation = -1;
  CourseDeviation = -1;
}

}  // namespace mfi
