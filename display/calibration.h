#pragma once
// Calibration curves: how a flight value turns into a needle angle, a tape
// offset or a bar position. The instruments use them to move their sprites and
// the artwork generator uses them to put every scale mark where the needle will
// point, so the two cannot drift apart.

#include <array>
#include <cstddef>

namespace mfi::calibration {

// Coefficients by power, lowest first.
template <std::size_t N>
struct Polynomial {
  std::array<double, N> coefficients;

  constexpr double operator()(double x) const {
    double sum = 0;
    for (std::size_t i = N; i-- > 0;) sum = sum * x + coefficients[i];
    return sum;
  }
};

// --- Attitude indicator -----------------------------------------------------
// Pitch tape OffsetY from Pitch (degrees).
inline constexpr Polynomial<5> kPitchTapeOffset{{-593.19343, 5.8370516, -0.00048669832, -1.3963161e-5, 5.0273906e-8}};
// The tape picture's horizon row (centre of rows 802..804): at pitch 0 the
// tape is drawn from y -577, so the horizon's middle row is 226, the row of
// the aircraft symbol's centre, and the pitch is read against the symbol.
inline constexpr double kPitchTapeHorizonRow = 803;

// --- Airspeed and Mach ------------------------------------------------------
// Airspeed needle Angle from IndicatedAirspeed (km/h).
inline constexpr Polynomial<8> kAirspeedNeedleAngle{{62.555902, 0.10355174, 0.00026261974, 2.8264123e-6,
                                                     -9.610696e-9, 1.2004001e-11, -6.7538426e-15,
                                                     1.4362265e-18}};
// The Mach tape moves left by this many pixels per Mach.
inline constexpr double kMachTapePixelsPerMach = 285.21076;
// Column of the Mach 1 tick on the tape picture.
inline constexpr double kMachTapeMach1Column = 342.5;
inline constexpr double kMetresPerSecondToKmh = 3.6;

// --- Vertical speed, load factor, angle of attack ---------------------------
// Load factor pointer OffsetY from NormalLoad (g).
inline constexpr Polynomial<5> kLoadFactorPointerOffset{{159.00291, -15.960681, 0.39736305, -0.065543253,
                                                         0.0029865967}};
// Row of the pointer's middle below its top edge.
inline constexpr double kLoadFactorPointerMiddleRow = 4.5;
// Angle of attack pointer Angle from AngleOfAttack (degrees).
inline constexpr Polynomial<5> kAngleOfAttackPointerAngle{{-10.943241, 1.6439734, -1.4096649e-5, 0.00049438464,
                                                           -1.3136679e-5}};

// --- Altimeter --------------------------------------------------------------
// Short needle Angle from k = Altitude / 1000.
inline constexpr Polynomial<5> kAltimeterShortNeedleAngle{{-50.448605, 35.754161, 0.044227566, -0.0023464192,
                                                           3.7645428e-5}};

// --- Navigation -------------------------------------------------------------
// Compass card: the mark for azimuth psi stands psi + 30 degrees clockwise from the top.
inline constexpr double kCompassCardMarkOffset = 30;
inline constexpr double kFullTurn = 360;
// The navigation values are held within these limits in the flight state.
inline constexpr double kSlipLimit = 12;
inline constexpr double kDeviationLimit = 1;

// --- Engines ----------------------------------------------------------------
// Both engines at or above this RPM select the expanded scale.
inline constexpr double kExpandedScaleRpm = 65;
inline constexpr double kAfterburnerRpm = 100;
// Needle angle N(R), full range: one polynomial up to 60 %, another above.
inline constexpr double kFullRangeNeedleBreakRpm = 60;
inline constexpr Polynomial<6> kFullRangeNeedleLow{{40.790584, -0.36576515, 0.0072897727, -0.0002342803,
                                                    3.0113636e-6, -1.25e-8}};
inline constexpr Polynomial<6> kFullRangeNeedleHigh{{742.13231, -43.100862, 1.057997, -0.013170207, 8.1981e-5,
                                                     -2.0399531e-7}};
// Needle angle N(R), expanded scale.
inline constexpr Polynomial<2> kExpandedNeedle{{88.339286, -0.88047619}};

inline double FullRangeNeedleAngle(double rpm) {
  return rpm <= kFullRangeNeedleBreakRpm ? kFullRangeNeedleLow(rpm) : kFullRangeNeedleHigh(rpm);
}
inline double NeedleAngle(bool expanded, double rpm) {
  return expanded ? kExpandedNeedle(rpm) : FullRangeNeedleAngle(rpm);
}

// Temperature sector start angles: b for the left engine, a for the right.
inline constexpr double kFullRangeTempBreak = 600;
inline constexpr Polynomial<2> kFullRangeLeftTempLow{{47.053571, -0.032035714}};
inline constexpr Polynomial<2> kFullRangeLeftTempHigh{{69.739286, -0.069785714}};
inline constexpr Polynomial<2> kFullRangeRightTempLow{{135.13571, 0.030071429}};
inline constexpr Polynomial<2> kFullRangeRightTempHigh{{113.85952, 0.065761905}};
inline constexpr Polynomial<4> kExpandedLeftTemp{{-20.384, 0.38505556, -0.00063615, 2.74747e-7}};
inline constexpr Polynomial<4> kExpandedRightTemp{{175.26652, -0.2536431, 0.00043507937, -1.7710438e-7}};

inline double LeftTemperatureStartAngle(bool expanded, double temperature) {
  if (expanded) return kExpandedLeftTemp(temperature);
  return temperature < kFullRangeTempBreak ? kFullRangeLeftTempLow(temperature) : kFullRangeLeftTempHigh(temperature);
}
inline double RightTemperatureStartAngle(bool expanded, double temperature) {
  if (expanded) return kExpandedRightTemp(temperature);
  return temperature < kFullRangeTempBreak ? kFullRangeRightTempLow(temperature)
                                           : kFullRangeRightTempHigh(temperature);
}

}  // namespace mfi::calibration
