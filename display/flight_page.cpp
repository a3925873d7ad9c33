/*
 * Holds the flight page as a table of steps and runs it from top to bottom. Each row wraps one
 * instrument's draw function in a plain function that takes the whole page, so all rows share one
 * pointer type. The order matters beyond what covers what, since some steps leave values for later
 * ones: the load factor readout takes its height from the pointer offset set one step earlier, and
 * the engine needles use the pictures chosen by the RPM step. Text colours set on the canvas also
 * carry over to later steps.
 */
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
namespace {

// A step of one instrument: its draw function sees the state read-only and
// only that instrument's sprites.
template <auto sprites, auto draw>
void step(PageContext& page) {
  // The two template arguments are fixed at compile time, so each row gets its own function
  // without captured data, as the table's function pointers require. The context type follows from
  // the sprite group, so naming one instrument's sprites beside another's draw function does not
  // compile. A fresh context is built for every step and dropped after it; anything a later step
  // needs must therefore be left in the page's sprites or on its canvas.
  InstrumentContext context{static_cast<const FlightState&>(page.state), page.canvas, page.sprites.*sprites};
  draw(context);
}

}  // namespace

// Painter's order: steps 1 to 4 lie under the bezel and show only through its windows.
const std::array<FlightPageStep, 43> kFlightPageSteps = {{
    {1, "pitch tape", "attitude", step<&FlightPageSprites::attitude, attitude::DrawPitchTape>},
    {2, "Mach tape", "airspeed", step<&FlightPageSprites::airspeed, airspeed::DrawMachTape>},
    {3, "director pitch bar", "attitude", step<&FlightPageSprites::attitude, attitude::DrawDirectorPitchBar>},
    {4, "temperature sectors", "engines", step<&FlightPageSprites::engines, engines::DrawTemperatureSectors>},
    {5, "bezel", "attitude", step<&FlightPageSprites::attitude, attitude::DrawBezel>},
    {6, "bank scale labels", "attitude", step<&FlightPageSprites::attitude, attitude::DrawBankScaleLabels>},
    {7, "bank readout", "attitude", step<&FlightPageSprites::attitude, attitude::DrawBankReadout>},
    {8, "load factor scale and pointer", "load factor", step<&FlightPageSprites::loadFactor, load_factor::DrawScaleAndPointer>},
    {9, "load factor readout", "load factor", step<&FlightPageSprites::loadFactor, load_factor::DrawReadout>},
    {10, "director bank bar", "attitude", step<&FlightPageSprites::attitude, attitude::DrawDirectorBankBar>},
    {11, "aircraft symbol", "attitude", step<&FlightPageSprites::attitude, attitude::DrawAircraftSymbol>},
    {12, "vertical speed scale and needle", "vertical speed", step<&FlightPageSprites::verticalSpeed, vertical_speed::DrawScaleAndNeedle>},
    {13, "vertical speed readout", "vertical speed", step<&FlightPageSprites::verticalSpeed, vertical_speed::DrawReadout>},
    {14, "airspeed dial and needle", "airspeed", step<&FlightPageSprites::airspeed, airspeed::DrawAirspeedDial>},
    {15, "indicated airspeed readout", "airspeed", step<&FlightPageSprites::airspeed, airspeed::DrawIndicatedAirspeedReadout>},
    {16, "true airspeed readout", "airspeed", step<&FlightPageSprites::airspeed, airspeed::DrawTrueAirspeedReadout>},
    {17, "altitude readout", "altimeter", step<&FlightPageSprites::altimeter, altimeter::DrawAltitudeReadout>},
    {18, "radar altitude readout", "altimeter", step<&FlightPageSprites::altimeter, altimeter::DrawRadarAltitudeReadout>},
    {19, "indicated airspeed box", "airspeed", step<&FlightPageSprites::airspeed, airspeed::DrawIndicatedAirspeedBox>},
    {20, "altitude box", "altimeter", step<&FlightPageSprites::altimeter, altimeter::DrawAltitudeBox>},
    {21, "Mach readout", "airspeed", step<&FlightPageSprites::airspeed, airspeed::DrawMachReadout>},
    {22, "angle of attack scale and pointer", "angle of attack", step<&FlightPageSprites::angleOfAttack, angle_of_attack::DrawScaleAndPointer>},
    {23, "altimeter dial", "altimeter", step<&FlightPageSprites::altimeter, altimeter::DrawDial>},
    {24, "pressure readout", "altimeter", step<&FlightPageSprites::altimeter, altimeter::DrawPressureReadout>},
    {25, "kilometre readout", "altimeter", step<&FlightPageSprites::altimeter, altimeter::DrawKilometreReadout>},
    {26, "kilometre box", "altimeter", step<&FlightPageSprites::altimeter, altimeter::DrawKilometreBox>},
    {27, "altimeter needles", "altimeter", step<&FlightPageSprites::altimeter, altimeter::DrawNeedles>},
    {28, "situation indicator background", "navigation", step<&FlightPageSprites::navigation, navigation::DrawDeviationScale>},
    {29, "course bar", "navigation", step<&FlightPageSprites::navigation, navigation::DrawCourseBar>},
    {30, "glide-slope bar", "navigation", step<&FlightPageSprites::navigation, navigation::DrawGlideslopeBar>,
     navigation::HoldDeviations},
    {31, "compass card and bearing needles", "navigation", step<&FlightPageSprites::navigation, navigation::DrawCompassAndNeedles>},
    {32, "slip tube and ball", "navigation", step<&FlightPageSprites::navigation, navigation::DrawSlipBall>,
     navigation::HoldSlip},
    {33, "distance readout", "navigation", step<&FlightPageSprites::navigation, navigation::DrawDistanceReadout>},
    {34, "RPM readouts or afterburner marks", "engines", step<&FlightPageSprites::engines, engines::DrawRpmReadouts>},
    {35, "RPM boxes", "engines", step<&FlightPageSprites::engines, engines::DrawRpmBoxes>},
    {36, "fuel label and readout", "engines", step<&FlightPageSprites::engines, engines::DrawFuel>},
    {37, "engine scale and needles", "engines", step<&FlightPageSprites::engines, engines::DrawScaleAndNeedles>},
    {38, "temperature labels and readouts", "engines", step<&FlightPageSprites::engines, engines::DrawTemperatureReadouts>},
    {39, "temperature boxes", "engines", step<&FlightPageSprites::engines, engines::DrawTemperatureBoxes>},
    {40, "flaps, airbrake and gear picture", "flaps and gear", step<&FlightPageSprites::flapsGear, flaps_gear::DrawPicture>},
    {41, "flap bars", "flaps and gear", step<&FlightPageSprites::flapsGear, flaps_gear::DrawFlapBars>},
    {42, "airbrake bar", "flaps and gear", step<&FlightPageSprites::flapsGear, flaps_gear::DrawAirbrakeBar>},
    {43, "gear lamps", "flaps and gear", step<&FlightPageSprites::flapsGear, flaps_gear::DrawGearLamps>},
}};

void DrawFlightPage(PageContext& page) {
  // Array position alone sets the order. The number in a row is not read here, so moving a row
  // changes the picture even when its number stays the same.
  for (const FlightPageStep& step : kFlightPageSteps) {
    // An exception from a step is not caught here: the remaining steps and this step's own hold
    // are skipped, while sprites already moved and values already held stay as they are.
    step.draw(page);
    // Runs after drawing, so the step itself still draws the value as it arrived, and only later
    // steps and later frames see the held one. The hold of step 30 thus comes after both the
    // course bar and the glide-slope bar. This is the one place here that passes the state on as
    // writable; most rows have no hold and leave the pointer null.
    if (step.holdAfter != nullptr) step.holdAfter(page.state);
  }
}

}  // namespace mfi
