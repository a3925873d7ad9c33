#include "display/conversions.h"

#include <cmath>
#include <limits>

#include "display/frame_error.h"

namespace mfi {
namespace {

constexpr double kTwoPow63 = 9223372036854775808.0;

std::int64_t saturatingInt64(double wholeValue) {
  if (std::isnan(wholeValue)) throw FrameError("Invalid floating point operation");
  if (wholeValue >= kTwoPow63) return std::numeric_limits<std::int64_t>::max();
  if (wholeValue < -kTwoPow63) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(wholeValue);
}

}  // namespace

float Single(double value) {
  if (std::isnan(value)) throw FrameError("Invalid floating point operation");
  constexpr float kLargest = std::numeric_limits<float>::max();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // Rounding to nearest reaches infinity from half a unit in the last place
  // above the largest float (2^128 - 2^103) on; below that it gives the largest.
  constexpr double kOverflowFrom = 340282356779733661637539395458142568448.0;
  if (value >= kOverflowFrom) return kInfinity;
  if (value <= -kOverflowFrom) return -kInfinity;
  if (value > static_cast<double>(kLargest)) return kLargest;
  if (value < -static_cast<double>(kLargest)) return -kLargest;
  return static_cast<float>(value);
}

double Finite(double value) {
  if (std::isnan(value)) throw FrameError("Invalid floating point operation");
  if (std::isinf(value)) throw FrameError("Floating point overflow");
  return value;
}

double RoundHalfEven(double value) {
  // nearbyint follows the default rounding mode, which is to nearest, ties to even.
  return std::nearbyint(value);
}

double RoundHalfAway(double value) { return std::round(value); }

std::int32_t CheckedInt32(double wholeValue) {
  if (!(wholeValue >= -2147483648.0 && wholeValue <= 2147483647.0)) {
    throw FrameError("Range check error");
  }
  return static_cast<std::int32_t>(wholeValue);
}

std::int64_t TruncateToInt64(double value) { return saturatingInt64(std::trunc(value)); }

std::int64_t RoundHalfEvenToInt64(double value) { return saturatingInt64(RoundHalfEven(value)); }

}  // namespace mfi
