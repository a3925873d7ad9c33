/*
 * Derives a window's height from its width in double arithmetic, rounding once at the end.
 */
#include "app/bezel_layout.h"

#include "display/conversions.h"

namespace mfi {

int ScreenOnlyHeight(int outerWidth) {
  const double exact = static_cast<double>(outerWidth) * kBezelScreenArea.height() / kBezelScreenArea.width();
  return static_cast<int>(RoundHalfEven(exact));
}

}  // namespace mfi
