#pragma once
// Every instrument's motions: which flight value moves which sprite field or
// bar edge, through which curve, within which limits. The curves themselves
// are the calibration polynomials; the instruments and the artwork generator
// both read this table.

#include "display/calibration.h"
#include "display/layout.h"
#include "display/motion.h"

namespace mfi::motions {

namespace cal = calibration;

// --- Attitude indicator -----------------------------------------------------
// Pitch tape OffsetY from Pitch (degrees).
inline constexpr Motion kPitchTape{.table = [](double pitch) { return cal::kPitchTapeOffset(pitch); }};
// Director pitch bar OffsetY from Pitch - DirectorPitch.
inline constexpr Motion kDirectorPitchBar{.factor = 6.05, .offset = 21.333333, .min = -48, .max = 88};
// Director bank bar Angle from DirectorBank - Bank.
inline constexpr Motion kDirectorBankBar{.min = -30, .max = 30};
// Aircraft symbol Angle from Bank.
inline constexpr Motion kAircraftSymbol{};

// --- Airspeed and Mach ------------------------------------------------------
// Airspeed needle Angle from IndicatedAirspeed (km/h).
inline constexpr Motion kAirspeedNeedle{.table = [](double kmh) { return cal::kAirspeedNeedleAngle(kmh); }};
// Mach tape X from Mach.
inline constexpr Motion kMachTape{.factor = -cal::kMachTapePixelsPerMach, .offset = 152.78578};

// --- Vertical speed, load factor, angle of attack ---------------------------
// Vertical speed needle Angle from VerticalSpeed (m/s).
inline constexpr Motion kVerticalSpeedNeedle{.factor = 4.6, .offset = -89, .min = -175, .max = -5};
// Load factor pointer OffsetY from NormalLoad (g).
inline constexpr Motion kLoadFactorPointer{.table = [](double g) { return cal::kLoadFactorPointerOffset(g); }};
// Angle of attack pointer Angle from AngleOfAttack (degrees).
inline constexpr Motion kAngleOfAttackPointer{
    .table = [](double degrees) { return cal::kAngleOfAttackPointerAngle(degrees); }, .min = -28, .max = 41};

// --- Altimeter --------------------------------------------------------------
// Short needle Angle from Altitude / 1000.
inline constexpr Motion kAltimeterShortNeedle{
    .table = [](double kilometres) { return cal::kAltimeterShortNeedleAngle(kilometres); }};
// Long needle Angle from the metres beyond whole kilometres.
inline constexpr Motion kAltimeterLongNeedle{.factor = 0.3604838, .offset = -198.05788};

// --- Navigation -------------------------------------------------------------
// Compass card Angle from Heading: the card turns clockwise as the heading grows.
inline constexpr Motion kCompassCard{
    .table = [](double heading) { return -(cal::kFullTurn - heading) - cal::kCompassCardMarkOffset; }};
// Slip ball Angle from Slip.
inline constexpr Motion kSlipBall{.factor = -12};
// Course bar left edge from CourseDeviation, glide-slope bar top edge from GlideslopeDeviation.
inline constexpr Motion kCourseBar{.factor = 43, .offset = layout::kCourseBarCentreX};
inline constexpr Motion kGlideslopeBar{.factor = -45, .offset = layout::kGlideslopeBarCentreY};

// --- Engines ----------------------------------------------------------------
// Left needle Angle from RPM on each scale; the right needle turns the other way.
inline constexpr Motion kFullRangeNeedle{.table = cal::FullRangeNeedleAngle};
inline constexpr Motion kExpandedNeedle{.table = [](double rpm) { return cal::kExpandedNeedle(rpm); }};

// --- Flaps and airbrake -----------------------------------------------------
// Flap bars' bottom edge from Flaps; airbrake bar's travel below its top from Airbrake.
inline constexpr Motion kFlapBarBottom{.factor = 12, .offset = layout::kFlapBarTop};
inline constexpr Motion kAirbrakeBarTravel{.factor = -15, .offset = 15};

}  // namespace mfi::motions
