#pragma once
// Qt's raster engine resamples a turned picture along a fast path, except
// where the turn lies within about seven degrees of a right angle: there it
// takes the inverse transform's small diagonal for a zoom of more than eight
// times and steps through every pixel with a slower exact helper, at three
// times the cost. A needle that rests near a right angle (the vertical speed
// at level flight, an airspeed held) would pay that every frame. Such a
// picture is drawn instead from a copy of it turned a quarter towards that
// right angle, with what is left of the turn: the same pixels land in the
// same place, taken along the fast path (and at the right angle itself,
// unresampled).

#include <QImage>
#include <QRect>
#include <QSize>
#include <QTransform>

#include <optional>
#include <vector>

namespace mfi {

// What a turned or scaled picture is resampled from: its pixels, and the
// parts of them drawn each on its own (ResampledParts).
struct ResampledPicture {
  QImage pixels;
  std::vector<QRect> parts;
};

enum class QuarterTurn { Clockwise, Anticlockwise };

// Whether Qt would resample a picture drawn with `pictureToSurface` through
// its slow exact helper (for turns only: scales have paths of their own).
bool ResamplesSlowly(const QTransform& pictureToSurface);

// The quarter turn that takes a picture drawn with `pictureToSurface` off
// Qt's slow helper, when it is on it: towards the right angle it lies near.
std::optional<QuarterTurn> QuarterTurnOffTheSlowHelper(const QTransform& pictureToSurface);

// `picture` turned a quarter, pixel for pixel, with its parts worked out
// anew (as ResampledParts does, with the same `leastSaving`).
ResampledPicture QuarterTurned(const QImage& picture, QuarterTurn turn, int leastSaving);

// Maps the copy of a `picture`-sized picture turned a quarter onto the
// picture itself: drawn with this, then with the picture's own transform,
// the copy lands where the picture would.
QTransform FromQuarterTurned(QSize picture, QuarterTurn turn);

}  // namespace mfi
