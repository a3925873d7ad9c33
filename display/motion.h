#pragma once
// How a sprite, a bar or a needle follows one flight value, written as data:
// the value goes through a calibration table when there is one, otherwise
// through a factor and an offset, and the result may then be held between
// two limits. The instruments store the result in their sprites and the
// artwork generator puts each scale mark where the result sends the needle,
// so both read one description.

#include <limits>

namespace mfi {

struct Motion {
  double (*table)(double value) = nullptr;  // when set, factor and offset are unused
  double factor = 1;
  double offset = 0;
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();

  // The unlimited result for `value`. A zero offset is not added, so that a
  // negative zero stays negative, as it does when nothing is added.
  constexpr double Curve(double value) const {
    if (table != nullptr) return table(value);
    const double scaled = factor * value;
    return offset == 0 ? scaled : scaled + offset;
  }

  // `position` held between the limits; NaN is left as it is. Applied to
  // the value as stored, so a sprite field is held after its conversion.
  template <typename Number>
  constexpr Number Limit(Number position) const {
    if (position > max) return static_cast<Number>(max);
    if (position < min) return static_cast<Number>(min);
    return position;
  }

  // Curve, then limits: where the needle points for `value`.
  constexpr double Position(double value) const { return Limit(Curve(value)); }
};

// The sprite field for `value`: the curve's result stored in single
// precision, then held between the limits.
float SpriteField(const Motion& motion, double value);

}  // namespace mfi
