// The flaps, airbrake and gear indicator: the aircraft seen from the front,
// with dark blocks where the green bars and lamps are drawn over it, and the
// plain white line.
#include <QPainterPath>
#include <QPen>

#include "tools/artgen/art_style.h"
#include "tools/artgen/pictures.h"

namespace mfi::art {
namespace {

// The picture is drawn at 0.9 with its corner at screen (745, 415).
constexpr QPointF kScreenOrigin(745, 415);
constexpr double kScale = 0.9;
const QColor kOutline(56, 56, 56);
constexpr double kOutlineWidth = 2.5;

// A block given by the inclusive screen pixel rectangle of the bar or lamp
// drawn over it, shrunk by half a screen pixel on every side so that the
// smoothed, scaled picture stays under that rectangle.
constexpr QRectF Block(double x1, double y1, double x2, double y2) {
  constexpr double kInset = 0.5;
  return {(QPointF(x1 + kInset, y1 + kInset) - kScreenOrigin) / kScale,
          (QPointF(x2 + 1 - kInset, y2 + 1 - kInset) - kScreenOrigin) / kScale};
}

// Airbrake on top of the fuselage, flaps at the wing tips, nose and main gear legs.
constexpr QRectF kAirbrake = Block(826, 415, 845, 428);
constexpr QRectF kLeftFlap = Block(749, 499, 785, 512);
constexpr QRectF kRightFlap = Block(884, 499, 920, 512);
constexpr QRectF kNoseGear = Block(829, 515, 840, 535);
constexpr QRectF kLeftMainGear = Block(799, 548, 810, 568);
constexpr QRectF kRightMainGear = Block(860, 548, 871, 568);

// The outline: a wing line from flap to flap with two rectangular notches
// (the engine intakes) under it, and a bell-shaped fuselage standing on it.
constexpr double kAxis = 100;        // the picture's mirror axis (screen x 835)
constexpr double kWingY = 96;        // level with the flaps' upper part
constexpr double kFuselageTop = 19;  // just below the airbrake's closed line
constexpr double kFuselageHalfBase = 50;
constexpr double kNotchInner = 22;  // notch sides, from the axis
constexpr double kNotchOuter = 44;
constexpr double kNotchBottom = 118;
constexpr double kFlapGap = 1.5;  // between a flap block and the wing's end

// The left half of the outline; the right half is its mirror image.
QPainterPath HalfOutline() {
  QPainterPath half;
  half.moveTo(kLeftFlap.right() + kFlapGap, kWingY);
  half.lineTo(kAxis - kNotchOuter, kWingY);
  half.lineTo(kAxis - kNotchOuter, kNotchBottom);
  half.lineTo(kAxis - kNotchInner, kNotchBottom);
  half.lineTo(kAxis - kNotchInner, kWingY);
  half.lineTo(kAxis, kWingY);
  // The fuselage: flaring at its foot, rounded at the canopy.
  half.moveTo(kAxis - kFuselageHalfBase, kWingY);
  half.cubicTo(kAxis - 24, kWingY - 3, kAxis - 22, kFuselageTop + 14, kAxis - 9, kFuselageTop + 2);
  half.quadTo(kAxis - 4, kFuselageTop, kAxis, kFuselageTop);
  return half;
}

QPainterPath Outline() {
  const QPainterPath left = HalfOutline();
  QTransform mirror;
  mirror.translate(2 * kAxis, 0);
  mirror.scale(-1, 1);
  QPainterPath outline = left;
  outline.addPath(mirror.map(left));
  return outline;
}

}  // namespace

QImage PPI() {
  QImage image = TransparentImage(200, 171);
  QPainter painter(&image);
  PrepareAntialiased(painter);
  QPen pen(kOutline, kOutlineWidth);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.strokePath(Outline(), pen);
  for (const QRectF& block : {kAirbrake, kLeftFlap, kRightFlap, kNoseGear, kLeftMainGear, kRightMainGear}) {
    painter.fillRect(block, kOutline);
  }
  return image;
}

QImage White_line() { return OpaqueImage(150, 2, QColor(255, 255, 255)); }

}  // namespace mfi::art
