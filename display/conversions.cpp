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
  if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
    throw FrameError("Floating point overflow");
  }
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
