#pragma once
// The texts of the readouts.

#include <cstdint>
#include <string>

namespace mfi {

// Decimal text of a whole number: "-" before negatives, no grouping or padding.
std::string IntegerText(std::int64_t n);

// Fixed-point text with precision 5 and `decimals` (0..2) digits after the
// point. x is first rounded to at most 5 significant digits and `decimals`
// decimals, halves away from zero on its decimal digits. More than five
// integer digits switch to the general form, e.g. "1.2346E5".
std::string FixedText(double x, int decimals);

}  // namespace mfi
