#include "display/qt/quarter_turn.h"

#include <cmath>

#include "display/qt/picture_coverage.h"

namespace mfi {
namespace {

// Qt's fixed point for a resampler's steps (16.16), and the inverse
// transform's diagonal below which it takes the slow helper.
constexpr double kFixedScale = 1 << 16;
constexpr double kSmallestFastDiagonal = 1.0 / 8.0;

double degreesOf(QuarterTurn turn) { return turn == QuarterTurn::Clockwise ? 90 : -90; }

}  // namespace

bool ResamplesSlowly(const QTransform& pictureToSurface) {
  const QTransform surfaceToPicture = pictureToSurface.inverted();
  // Qt truncates each step to its fixed point: along a surface row, a turned
  // picture's row moves by at least one unit of it.
  const bool turned = std::fabs(surfaceToPicture.m12() * kFixedScale) >= 1;
  return turned && (std::fabs(surfaceToPicture.m11()) < kSmallestFastDiagonal ||
                    std::fabs(surfaceToPicture.m22()) < kSmallestFastDiagonal);
}

std::optional<QuarterTurn> QuarterTurnOffTheSlowHelper(const QTransform& pictureToSurface) {
  if (!ResamplesSlowly(pictureToSurface)) return std::nullopt;
  // Turned clockwise by about a right angle, the picture's x axis points down the surface.
  const QuarterTurn turn = pictureToSurface.m12() > 0 ? QuarterTurn::Clockwise : QuarterTurn::Anticlockwise;
  // A picture also zoomed more than eight times stays where it is.
  const QSize any(1, 1);
  if (ResamplesSlowly(FromQuarterTurned(any, turn) * pictureToSurface)) return std::nullopt;
  return turn;
}

ResampledPicture QuarterTurned(const QImage& picture, QuarterTurn turn, int leastSaving) {
  // A quarter turn only moves pixels: nothing is resampled.
  QImage turned = picture.transformed(QTransform().rotate(degreesOf(turn)));
  std::vector<QRect> parts = ResampledParts(turned, leastSaving);
  return {std::move(turned), std::move(parts)};
}

QTransform FromQuarterTurned(QSize picture, QuarterTurn turn) {
  // Clockwise, the copy's (x, y) is the picture's (y, height - x);
  // anticlockwise, it is (width - y, x).
  if (turn == QuarterTurn::Clockwise) return QTransform(0, -1, 1, 0, 0, picture.height());
  return QTransform(0, 1, -1, 0, picture.width(), 0);
}

}  // namespace mfi
