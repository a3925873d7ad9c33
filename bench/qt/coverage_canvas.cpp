/*
 * Passes each drawing call on first, then works out from the call's own arguments how much area it
 * covers and adds that to covered_. The areas are geometric estimates, so overlapping draws count
 * each time. SetFont keeps its own copy of the font per renderer, which DrawText later needs to
 * measure its text. The sum runs on across frames until restart() sets it to zero.
 */
#include "bench/qt/coverage_canvas.h"

#include <QFontMetricsF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "display/sprite_placement.h"

namespace mfi::bench {
namespace {

constexpr double kSurfaceArea = double{kSurfaceWidth} * kSurfaceHeight;
// As the QPainter canvas sizes its fonts.
constexpr double kPixelsPerPoint = 96.0 / 72.0;
constexpr double kMaxSectorRadius = 1000;

// The part of [start, end) that lies inside [0, size).
double inside(double start, double end, double size) {
  // Clamping at 0 matters because rectangleArea multiplies two of these: two negative lengths
  // would give a positive area. With size 100, [-10, 30) gives 30 and [120, 150) gives 0.
  return std::max(0.0, std::min(end, size) - std::max(start, 0.0));
}

double rectangleArea(double left, double top, double right, double bottom) {
  return inside(left, right, kSurfaceWidth) * inside(top, bottom, kSurfaceHeight);
}

}  // namespace

void CoverageCanvas::ClearFrame(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  drawOn_.ClearFrame(r, g, b, a);
  covered_ += kSurfaceArea;
}

void CoverageCanvas::DrawSprite(const Sprite& sprite) {
  drawOn_.DrawSprite(sprite);
  if (sprite.Image == nullptr) return;
  // A scale of 0 counts as 1, and a negative one by its size, so the width stays positive.
  const double scaleX = sprite.ScaleX == 0 ? 1 : std::fabs(double{sprite.ScaleX});
  const double scaleY = sprite.ScaleY == 0 ? 1 : std::fabs(double{sprite.ScaleY});
  const double width = sprite.Image->Width * scaleX;
  const double height = sprite.Image->Height * scaleY;
  if (sprite.Angle != 0) {
    // Turned sprites of the page stay on the surface: their whole area.
    covered_ += width * height;
    return;
  }
  const SpriteOrigin origin = PlaceSprite(sprite);
  // Scaling leaves the pivot in place: an image 100 wide with PivotX 0.5 and scale 0.5 starts 25
  // right of its origin and is 50 wide.
  const double left = origin.x + sprite.Image->Width * double{sprite.PivotX} * (1 - scaleX);
  const double top = origin.y + sprite.Image->Height * double{sprite.PivotY} * (1 - scaleY);
  covered_ += rectangleArea(left, top, left + width, top + height);
}

void CoverageCanvas::SetFont(TextRenderer renderer, std::string_view face, int points, FontStyle style) {
  drawOn_.SetFont(renderer, face, points, style);
  QFont font(QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size())));
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * kPixelsPerPoint))));
  font.setWeight(style == FontStyle::Bold ? QFont::Bold : QFont::Normal);
  // Renderer values count from 1, slots from 0; at() throws for a value outside the array.
  fonts_.at(static_cast<std::size_t>(renderer) - 1) = font;
}

void CoverageCanvas::DrawText(TextRenderer renderer, int x, int y, std::string_view text) {
  drawOn_.DrawText(renderer, x, y, text);
  const QFontMetricsF metrics(fonts_.at(static_cast<std::size_t>(renderer) - 1));
  const double width = metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  covered_ += rectangleArea(x, y, x + width, y + metrics.height());
}

void CoverageCanvas::DrawBox(int x1, int y1, int x2, int y2, int filled, int thickness, std::uint8_t r,
                             std::uint8_t g, std::uint8_t b) {
  drawOn_.DrawBox(x1, y1, x2, y2, filled, thickness, r, g, b);
  if (x2 < x1 || y2 < y1) return;
  const double width = static_cast<double>(x2) - x1 + 1;
  const double height = static_cast<double>(y2) - y1 + 1;
  const double t = std::abs(thickness);
  // A positive thickness puts the ring outside the box, a negative one inside: for 10 by 10,
  // thickness 2 gives 196 - 100 = 96, and -2 gives 100 - 36 = 64.
  const double ring = thickness > 0 ? (width + 2 * t) * (height + 2 * t) - width * height
                                    : width * height - std::max(0.0, width - 2 * t) * std::max(0.0, height - 2 * t);
  covered_ += (filled == 1 ? width * height : 0) + ring;
}

void CoverageCanvas::FillRect(Colour colour, double x, double y, double width, double height) {
  drawOn_.FillRect(colour, x, y, width, height);
  covered_ += rectangleArea(std::min(x, x + width), std::min(y, y + height), std::max(x, x + width),
                            std::max(y, y + height));
}

void CoverageCanvas::FillSector(Colour colour, int closed, double centreX, double centreY, double radius,
                                double startAngle, double endAngle) {
  drawOn_.FillSector(colour, closed, centreX, centreY, radius, startAngle, endAngle);
  // Written this way round, the test also turns away NaN.
  if (!(radius > 0)) return;
  const double limited = std::min(radius, kMaxSectorRadius);
  // Angles are in degrees: radius 10 over 90 degrees adds about 78.5.
  covered_ += limited * limited * std::fabs(endAngle - startAngle) * std::numbers::pi / 360;
}

}  // namespace mfi::bench
