// The application icon: the attitude window of the flight page, composed
// from the page's own pictures as the display draws them (the pitch ladder
// under the bezel, the aircraft symbol over it) in a gentle climbing turn,
// cut out square round the window and rounded at the corners.
#include <QPainterPath>
#include <QRectF>
#include <QTransform>

#include <string_view>

#include "tools/artgen/art_style.h"
#include "tools/artgen/pictures.h"

namespace mfi::art {
namespace {

constexpr int kIconSize = 256;
constexpr double kCornerRadius = 36;
// The part of the page the icon shows, in screen pixels.
const QRectF kCutOut(250, 86, 306, 306);
// The attitude shown: the ladder turned about the window's centre and moved
// down by a few degrees of pitch.
const QPointF kWindowCentre(403, 223);
constexpr double kBankDegrees = -20;
constexpr double kPitchOffset = 30;  // screen pixels, about five degrees nose up

// A picture drawn where the flight page's start-up table places its sprite.
void DrawPlaced(QPainter& painter, std::string_view name, const QImage& picture) {
  const SpritePlacement placement = StartUpPlacement(name);
  painter.drawImage(QRectF(placement.ToScreen(QPointF(0, 0)),
                           placement.ToScreen(QPointF(picture.width(), picture.height()))),
                    picture);
}

}  // namespace

QImage ApplicationIcon() {
  QImage icon = TransparentImage(kIconSize, kIconSize);
  QPainter painter(&icon);
  PrepareAntialiased(painter);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  QPainterPath rounded;
  rounded.addRoundedRect(QRectF(0, 0, kIconSize, kIconSize), kCornerRadius, kCornerRadius);
  painter.setClipPath(rounded);
  painter.setWindow(kCutOut.toRect());

  // The ladder's horizon (its middle row) level with the window's centre, then moved down.
  const QImage ladder = ADI_pitch();
  const double ladderLeft = StartUpPlacement("ADI_pitch").ToScreen(QPointF(0, 0)).x();
  painter.save();
  painter.setTransform(QTransform()
                           .translate(kWindowCentre.x(), kWindowCentre.y())
                           .rotate(kBankDegrees)
                           .translate(-kWindowCentre.x(), -kWindowCentre.y()),
                       true);
  painter.drawImage(QPointF(ladderLeft, kWindowCentre.y() + kPitchOffset - ladder.height() / 2.0), ladder);
  painter.restore();
  DrawPlaced(painter, "Main_minus_ADI", Main_minus_ADI());
  DrawPlaced(painter, "Plane", Plane());
  painter.end();
  return icon;
}

}  // namespace mfi::art
