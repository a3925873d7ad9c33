/*
 * Drawing helpers shared by the pictures, and the geometry that relates a picture's points to the
 * screen. Directions are degrees clockwise from straight up, with y growing downward.
 * SpritePlacement converts between picture and screen pixels; StartUpPlacement builds one from the
 * sprites as the flight page starts, and NeedleOverDial combines two of them to read a needle's
 * angle as a direction on its dial. Arcs are built up in steps: ArcPath gives a line,
 * AnnularSector closes two of them into a band, and DrawArc fills it.
 */
#include "tools/artgen/art_style.h"

#include <QFontMetricsF>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "display/conversions.h"
#include "display/canvas.h"

namespace mfi::art {

QImage TransparentImage(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels until it is filled.
  image.fill(Qt::transparent);
  return image;
}

QImage OpaqueImage(int width, int height, const QColor& fill) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(fill);
  return image;
}

void PrepareAntialiased(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QFont NumeralFont(double pixelSize, bool bold) {
  QFont font(QStringLiteral("Arial"));
  // Qt takes whole pixels only, so 17.6 becomes 18.
  font.setPixelSize(static_cast<int>(std::lround(pixelSize)));
  font.setBold(bold);
  // Hinting would shift the outlines onto the pixel grid and change the numerals' shapes.
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

QPointF PointOnDial(QPointF centre, double radius, double degreesFromUp) {
  const double radians = degreesFromUp * std::numbers::pi / 180.0;
  // Sine goes with x and cosine with y because 0 is up; the minus is there because y grows
  // downward. Around (109, 107) with radius 75, 0 degrees gives (109, 32) and 90 gives (184, 107).
  return {centre.x() + radius * std::sin(radians), centre.y() - radius * std::cos(radians)};
}

void DrawRadialTick(QPainter& painter, QPointF centre, double innerRadius, double outerRadius,
                    double degreesFromUp, double width, const QColor& colour) {
  QPen pen(colour, width);
  // Ends the tick exactly on its two radii. Qt's default square cap would lengthen a tick 2.6 wide
  // by 1.3 at both ends.
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  painter.drawLine(PointOnDial(centre, innerRadius, degreesFromUp), PointOnDial(centre, outerRadius, degreesFromUp));
}

void DrawCentredText(QPainter& painter, QPointF centre, const QString& text, const QFont& font,
                     const QColor& colour) {
  painter.setFont(font);
  painter.setPen(colour);
  const QFontMetricsF metrics(font);
  // The box of the ink itself, relative to the start of the baseline, which is the point drawText
  // expects. Ink 8 wide and 13 high starting at (1, -13) has its centre at (5, -6.5), so centring
  // it on (100, 100) starts the baseline at (95, 106.5).
  const QRectF bounds = metrics.tightBoundingRect(text);
  painter.drawText(QPointF(centre.x() - bounds.center().x(), centre.y() - bounds.center().y()), text);
}

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

// Pixels each arc segment may span when an arc is approximated by a polygon.
constexpr double kArcStepPixels = 2.0;

// Positive degrees turn clockwise on the screen, since y grows downward: (0, -10) turned by 90
// becomes (10, 0).
QPointF rotated(QPointF offset, double degrees) {
  const double c = std::cos(degrees * kRadiansPerDegree);
  const double s = std::sin(degrees * kRadiansPerDegree);
  return {offset.x() * c - offset.y() * s, offset.x() * s + offset.y() * c};
}

// Scale 0 is drawn as 1.
double effectiveScale(float scale) { return scale == 0.0f ? 1.0 : static_cast<double>(scale); }

}  // namespace

// Position is rounded to whole pixels, but the pivot keeps its fraction. A sprite without an image
// has size 0, which puts its pivot at the picture's corner.
SpritePlacement::SpritePlacement(const Sprite& sprite)
    : left_(RoundHalfAway(sprite.X)),
      top_(RoundHalfAway(sprite.Y)),
      width_(sprite.Image == nullptr ? 0 : sprite.Image->width),
      height_(sprite.Image == nullptr ? 0 : sprite.Image->height),
      pivotX_(sprite.PivotX),
      pivotY_(sprite.PivotY),
      scaleX_(effectiveScale(sprite.ScaleX)),
      scaleY_(effectiveScale(sprite.ScaleY)) {}

// Pivots are fractions of the picture's size: 0.5 of a width of 200 is 100.
QPointF SpritePlacement::PivotInPicture() const { return {width_ * pivotX_, height_ * pivotY_}; }

// Scales about the pivot, then turns, then moves to the screen; offsetY is added last, so it
// shifts straight down whatever the angle. With the pivot at (50, 50), left 10, top 20, scale 2
// and angle 90, the point (50, 40) is 10 above the pivot, becomes 20 to its right and lands on
// (80, 70).
QPointF SpritePlacement::ToScreen(QPointF picturePoint, double angle, double offsetY) const {
  const QPointF pivot = PivotInPicture();
  const QPointF pivotOnScreen(left_ + pivot.x(), top_ + offsetY + pivot.y());
  const QPointF fromPivot = picturePoint - pivot;
  return pivotOnScreen + rotated({fromPivot.x() * scaleX_, fromPivot.y() * scaleY_}, angle);
}

// Undoes ToScreen in reverse order, turning back before dividing by the scales; with unequal
// scales the other order would give a different point. It needs the same angle and offsetY as the
// call it reverses.
QPointF SpritePlacement::ToPicture(QPointF screenPoint, double angle, double offsetY) const {
  const QPointF pivot = PivotInPicture();
  const QPointF pivotOnScreen(left_ + pivot.x(), top_ + offsetY + pivot.y());
  const QPointF unturned = rotated(screenPoint - pivotOnScreen, -angle);
  return pivot + QPointF(unturned.x() / scaleX_, unturned.y() / scaleY_);
}

SpritePlacement StartUpPlacement(std::string_view picture) {
  // The catalogue gives every picture's size, which is all the table needs.
  Canvas canvas;
  FlightPageSprites sprites = StartFlightPage(canvas);
  const Sprite* sprite = SpriteShowing(sprites, picture);
  if (sprite == nullptr) throw std::invalid_argument("no sprite shows " + std::string(picture));
  return SpritePlacement(*sprite);
}

NeedleOverDial::NeedleOverDial(std::string_view dial, std::string_view needle,
                               QPointF needleTip)
    : dial_(StartUpPlacement(dial)),
      needle_(StartUpPlacement(needle)),
      needleTip_(needleTip),
      centre_(dial_.ToPicture(needle_.ToScreen(needle_.PivotInPicture()))) {}

// Follows the tip from the needle's picture to the screen at this angle and back into the dial's
// picture, so differing positions and scales of the two sprites are accounted for.
double NeedleOverDial::Direction(double angle) const {
  return DirectionFromUp(centre_, dial_.ToPicture(needle_.ToScreen(needleTip_, angle)));
}

double DirectionFromUp(QPointF from, QPointF to) {
  // The reverse of PointOnDial, with x first so that 0 is up. The result lies between -180 and
  // 180: a point straight to the left gives -90, not 270.
  return std::atan2(to.x() - from.x(), from.y() - to.y()) / kRadiansPerDegree;
}

QPainterPath ArcPath(QPointF centre, double radius, double fromDegrees, double toDegrees) {
  const double span = toDegrees - fromDegrees;
  // A span of 330.8 degrees at radius 99.5 is about 574.5 pixels long, which makes 288 segments.
  // The minimum of 1 avoids dividing by zero below when both ends are equal.
  const double steps = std::max(1.0, std::ceil(std::fabs(span) * kRadiansPerDegree * radius / kArcStepPixels));
  const int count = CheckedInt32(steps);
  QPainterPath path(PointOnDial(centre, radius, fromDegrees));
  for (int i = 1; i <= count; ++i) {
    path.lineTo(PointOnDial(centre, radius, fromDegrees + span * i / static_cast<double>(count)));
  }
  return path;
}

QPainterPath AnnularSector(QPointF centre, double innerRadius, double outerRadius, double fromDegrees,
                           double toDegrees) {
  QPainterPath path = ArcPath(centre, outerRadius, fromDegrees, toDegrees);
  // The inner arc runs backwards, so the outline goes out along one edge and returns along the
  // other. Run forwards, the joining lines would cut across the band.
  path.connectPath(ArcPath(centre, innerRadius, toDegrees, fromDegrees));
  path.closeSubpath();
  return path;
}

void DrawArc(QPainter& painter, QPointF centre, double radius, double fromDegrees, double toDegrees,
             double width, const QColor& colour) {
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  // The width is split evenly about the radius: 4 at 99.5 fills from 97.5 to 101.5.
  painter.drawPath(AnnularSector(centre, radius - width / 2, radius + width / 2, fromDegrees, toDegrees));
  painter.restore();
}

void DrawEdgedShape(QPainter& painter, const QPainterPath& shape, const QColor& fill, double edgeWidth,
                    const QColor& edge) {
  painter.save();
  // A stroke lies half inside the outline and half outside, so twice the width leaves edgeWidth
  // showing outside: 0.8 needs a pen of 1.6. The fill has to come second to cover the inner half.
  QPen pen(edge, 2 * edgeWidth);
  pen.setJoinStyle(Qt::RoundJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(shape);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawPath(shape);
  painter.restore();
}

QPainterPath TaperedNeedle(QPointF base, QPointF tip, double baseHalfWidth) {
  const double length = std::hypot(tip.x() - base.x(), tip.y() - base.y());
  // Base and tip in the same place give no direction and would divide by zero below.
  if (length <= 0) throw std::invalid_argument("a needle needs a length");
  // A unit vector at right angles to the needle. From (0, 0) to (0, -10) it is (1, 0), so a half
  // width of 3 starts the blade at (3, 0) and ends it at (-3, 0).
  const QPointF across(-(tip.y() - base.y()) / length, (tip.x() - base.x()) / length);
  QPainterPath blade;
  blade.moveTo(base + across * baseHalfWidth);
  blade.lineTo(tip);
  blade.lineTo(base - across * baseHalfWidth);
  blade.closeSubpath();
  QPainterPath heel;
  heel.addEllipse(base, baseHalfWidth, baseHalfWidth);
  // Merged into one outline, so that an edge drawn around the needle does not run through the
  // heel.
  return blade.united(heel);
}

}  // namespace mfi::art
