#pragma once
// Number conversions of the display, each defined on every input: a value
// that does not fit where it must go raises FrameError instead of undefined
// behaviour; readouts saturate at the 64-bit limits.

#include <cstdint>

namespace mfi {

// The value as a single-precision sprite field, rounded to nearest as IEEE
// conversion does: values beyond the float range become plus or minus
// infinity. NaN raises FrameError.
float Single(double value);

// The value itself when it is finite. A curve that overflowed raises
// FrameError instead of handing infinity or NaN on to the drawing.
double Finite(double value);

// Nearest whole number, halves to even ("rounded" in readouts and bars).
double RoundHalfEven(double value);
// Nearest whole number, halves away from zero (sprite placement).
double RoundHalfAway(double value);

// A whole-valued double as a 32-bit screen coordinate; FrameError when it
// does not fit (or is not a number).
std::int32_t CheckedInt32(double wholeValue);

// Readout conversions into 64 bits: magnitudes of 2^63 or more saturate;
// NaN raises FrameError.
std::int64_t TruncateToInt64(double value);
std::int64_t RoundHalfEvenToInt64(double value);

}  // namespace mfi
