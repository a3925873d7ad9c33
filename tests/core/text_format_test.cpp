/*
 * Checks the number texts of the readouts: plain integers, and fixed decimals that switch to an
 * exponent form for large values.
 */
#include "display/text_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace mfi {
namespace {

TEST(IntegerText, WritesSignAndDigitsOnly) {
  EXPECT_EQ(IntegerText(0), "0");
  EXPECT_EQ(IntegerText(567), "567");
  EXPECT_EQ(IntegerText(-3), "-3");
  // The magnitude of this value is one more than the largest std::int64_t, so it cannot simply be
  // negated first.
  EXPECT_EQ(IntegerText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

struct FixedCase {
  double x;
  int decimals;
  const char* text;
};

TEST(FixedText, RoundsHalfAwayOnDecimalDigitsAndFallsBackToGeneralForm) {
  // Five significant digits are kept before padding: 12345.67 becomes 12346.00, and 99999.5 rounds
  // up into 1E5. 0.15 gives 0.2 although its binary value lies just below the tie. A result of
  // zero loses its minus.
  const FixedCase cases[] = {
      {760, 1, "760.0"},        {1013.25, 1, "1013.3"},   {99.999, 1, "100.0"},     {-0.04, 1, "0.0"},
      {5234.6, 0, "5235"},      {123456, 1, "1.2346E5"},  {2.5, 0, "3"},            {-2.5, 0, "-3"},
      {0.856, 2, "0.86"},       {1, 2, "1.00"},           {0, 2, "0.00"},           {29.92, 1, "29.9"},
      {12.345, 1, "12.3"},      {99.999, 1, "100.0"},     {799.5, 0, "800"},        {0.15, 1, "0.2"},
      {99999.5, 0, "1E5"},      {123456000, 1, "1.2346E8"}, {-123456, 2, "-1.2346E05"}, {12345.67, 2, "12346.00"},
      {0.06, 1, "0.1"},         {0.04, 1, "0.0"},         {1e-300, 2, "0.00"},      {-0.0, 1, "0.0"},
      {1e300, 0, "1E300"},      {1.5e-7, 0, "0"},         {0.000123456, 2, "0.00"}, {99999.4, 0, "99999"},
  };
  for (const FixedCase& c : cases) {
    EXPECT_EQ(FixedText(c.x, c.decimals), c.text) << c.x << " with " << c.decimals;
  }
}

}  // namespace
}  // namespace mfi
