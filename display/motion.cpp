/*
 * Converts to single precision before limiting, so the stored value obeys the limits.
 */
#include "display/motion.h"

#include "display/conversions.h"

namespace mfi {

float SpriteField(const Motion& motion, double value) { return motion.Limit(Single(motion.Curve(value))); }

}  // namespace mfi
