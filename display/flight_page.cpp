#include "display/flight_page.h"

#include "display/airspeed_mach.h"
#include "display/altimeter.h"
#include "display/angle_of_attack.h"
#include "display/attitude_indicator.h"
#include "display/engines_fuel.h"
#include "display/flaps_gear.h"
#include "display/load_factor.h"
#include "display/navigation.h"
#include "display/vertical_speed.h"

namespace mfi {

// Painter's order: steps 1 to 4 lie under the bezel and show only through its windows.
const std::array<FlightPageStep, 43> kFlightPageSteps = {{
    {1, "pitch tape", "attitude", attitude::DrawPitchTape},
    {2, "Mach tape", "airspeed", airspeed::DrawMachTape},
    {3, "director pitch bar", "attitude", attitude::DrawDirectorPitchBar},
    {4, "temperature sectors", "engines", engines::DrawTemperatureSectors},
    {5, "bezel", "attitude", attitude::DrawBezel},
    {6, "bank scale labels", "attitude", attitude::DrawBankScaleLabels},
    {7, "bank readout", "attitude", attitude::DrawBankReadout},
    {8, "load factor scale and pointer", "load factor", load_factor::DrawScaleAndPointer},
    {9, "load factor readout", "load factor", load_factor::DrawReadout},
    {10, "director bank bar", "attitude", attitude::DrawDirectorBankBar},
    {11, "aircraft symbol", "attitude", attitude::DrawAircraftSymbol},
    {12, "vertical speed scale and needle", "vertical speed", vertical_speed::DrawScaleAndNeedle},
    {13, "vertical speed readout", "vertical speed", vertical_speed::DrawReadout},
    {14, "airspeed dial and needle", "airspeed", airspeed::DrawAirspeedDial},
    {15, "indicated airspeed readout", "airspeed", airspeed::DrawIndicatedAirspeedReadout},
    {16, "true airspeed readout", "airspeed", airspeed::DrawTrueAirspeedReadout},
    {17, "altitude readout", "altimeter", altimeter::DrawAltitudeReadout},
    {18, "radar altitude readout", "altimeter", altimeter::DrawRadarAltitudeReadout},
    {19, "indicated airspeed box", "airspeed", airspeed::DrawIndicatedAirspeedBox},
    {20, "altitude box", "altimeter", altimeter::DrawAltitudeBox},
    {21, "Mach readout", "airspeed", airspeed::DrawMachReadout},
    {22, "angle of attack scale and pointer", "angle of attack", angle_of_attack::DrawScaleAndPointer},
    {23, "altimeter dial", "altimeter", altimeter::DrawDial},
    {24, "pressure readout", "altimeter", altimeter::DrawPressureReadout},
    {25, "kilometre readout", "altimeter", altimeter::DrawKilometreReadout},
    {26, "kilometre box", "altimeter", altimeter::DrawKilometreBox},
    {27, "altimeter needles", "altimeter", altimeter::DrawNeedles},
    {28, "situation indicator background", "navigation", navigation::DrawDeviationScale},
    {29, "course bar", "navigation", navigation::DrawCourseBar},
    {30, "glide-slope bar", "navigation", navigation::DrawGlideslopeBar},
    {31, "compass card and bearing needles", "navigation", navigation::DrawCompassAndNeedles},
    {32, "slip tube and ball", "navigation", navigation::DrawSlipBall},
    {33, "distance readout", "navigation", navigation::DrawDistanceReadout},
    {34, "RPM readouts or afterburner marks", "engines", engines::DrawRpmReadouts},
    {35, "RPM boxes", "engines", engines::DrawRpmBoxes},
    {36, "fuel label and readout", "engines", engines::DrawFuel},
    {37, "engine scale and needles", "engines", engines::DrawScaleAndNeedles},
    {38, "temperature labels and readouts", "engines", engines::DrawTemperatureReadouts},
    {39, "temperature boxes", "engines", engines::DrawTemperatureBoxes},
    {40, "flaps, airbrake and gear picture", "flaps and gear", flaps_gear::DrawPicture},
    {41, "flap bars", "flaps and gear", flaps_gear::DrawFlapBars},
    {42, "airbrake bar", "flaps and gear", flaps_gear::DrawAirbrakeBar},
    {43, "gear lamps", "flaps and gear", flaps_gear::DrawGearLamps},
}};

void DrawFlightPage(PageContext& page) {
  for (const FlightPageStep& step : kFlightPageSteps) step.draw(page);
}

}  // namespace mfi
