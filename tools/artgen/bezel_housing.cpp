// The housing: a dark moulded body lit from the upper left, with a bevelled
// rim, a fine grain, an engraved seam and the recess the screen sits in.
#include <QLinearGradient>

#include "tools/artgen/art_style.h"
#include "tools/artgen/bezel_parts.h"
#include "tools/artgen/surface_effects.h"

namespace mfi::art {
namespace {

const QColor kBackdrop(12, 12, 14);
const QColor kRimLit(104, 105, 112);
const QColor kRimShaded(16, 16, 18);
const QColor kFaceTop(60, 61, 66);
const QColor kFaceBottom(32, 33, 36);
const QColor kSeamDark(14, 14, 16, 200);
const QColor kSeamLight(120, 121, 128, 90);
const QColor kRecessShaded(10, 10, 12);
const QColor kRecessLit(92, 93, 99);
const QColor kScreenLip(6, 6, 8);
const QColor kRecessShadow(0, 0, 0, 190);

constexpr double kCornerRadius = 28;
constexpr double kRimWidth = 5;
constexpr double kSeamInset = 13;
constexpr double kRecessMargin = 11;
constexpr double kRecessRadius = 8;
constexpr double kLipMargin = 3;
constexpr int kRecessShadowBlur = 7;
const QPointF kRecessShadowOffset(3, 4);
constexpr int kGrainAmplitude = 3;
constexpr std::uint32_t kGrainSeed = 20081;

// Paints from the back forwards: backdrop, rim, face. The backdrop covers the whole rectangle, so
// the corners outside the rounded body end up opaque.
void drawBody(QPainter& painter, const QRectF& bounds) {
  painter.fillRect(bounds, kBackdrop);
  const QRectF body = bounds.adjusted(1, 1, -1, -1);
  // Running corner to corner puts the light end at the upper left; the face on top leaves only a
  // band of this gradient visible as the rim.
  QLinearGradient rim(body.topLeft(), body.bottomRight());
  rim.setColorAt(0, kRimLit);
  rim.setColorAt(1, kRimShaded);
  painter.setPen(Qt::NoPen);
  painter.setBrush(rim);
  painter.drawRoundedRect(body, kCornerRadius, kCornerRadius);
  const QRectF face = body.adjusted(kRimWidth, kRimWidth, -kRimWidth, -kRimWidth);
  QLinearGradient shade(0, face.top(), 0, face.bottom());
  shade.setColorAt(0, kFaceTop);
  shade.setColorAt(1, kFaceBottom);
  painter.setBrush(shade);
  // Reducing the radius by the rim width, 28 to 23, keeps the corners concentric and the rim
  // equally wide round the bend.
  painter.drawRoundedRect(face, kCornerRadius - kRimWidth, kCornerRadius - kRimWidth);
}

// An engraved line: dark in the cut, lit on its lower edge.
void drawSeam(QPainter& painter, const QRectF& bounds) {
  const QRectF seam = bounds.adjusted(kSeamInset, kSeamInset, -kSeamInset, -kSeamInset);
  const double radius = kCornerRadius - kSeamInset;
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(kSeamLight, 1));
  // The light line goes first, shifted right and down, so the dark line drawn over it leaves just
  // a sliver showing.
  painter.drawRoundedRect(seam.translated(0.7, 1), radius, radius);
  painter.setPen(QPen(kSeamDark, 1));
  painter.drawRoundedRect(seam, radius, radius);
}

void drawScreenRecess(QPainter& painter, const QRectF& bounds) {
  const QRectF recess = kBezelScreen.adjusted(-kRecessMargin, -kRecessMargin, kRecessMargin, kRecessMargin);
  QPainterPath recessPath;
  recessPath.addRoundedRect(recess, kRecessRadius, kRecessRadius);
  QLinearGradient wall(recess.topLeft(), recess.bottomRight());
  // The reverse of the rim's gradient, dark at the upper left, which makes the surface read as
  // sunken.
  wall.setColorAt(0, kRecessShaded);
  wall.setColorAt(1, kRecessLit);
  painter.setPen(Qt::NoPen);
  painter.setBrush(wall);
  painter.drawPath(recessPath);

  // The face overhangs the recess and shades its upper and left walls.
  painter.save();
  // Confines the shadow to the recess. The shape casting it is everything around the recess, and
  // without the clip it would darken the face as well.
  painter.setClipPath(recessPath);
  QPainterPath overhang;
  overhang.addRect(bounds);
  DrawSoftShadow(painter, overhang.subtracted(recessPath), kRecessShadowOffset, kRecessShadowBlur, kRecessShadow);
  painter.restore();

  painter.setBrush(kScreenLip);
  // The lip reaches 3 pixels beyond the screen and the recess 11, so 8 pixels of wall stay
  // visible. The pen is still off here, because restore brings back the state saved after it was
  // cleared.
  painter.drawRoundedRect(kBezelScreen.adjusted(-kLipMargin, -kLipMargin, kLipMargin, kLipMargin), kLipMargin,
                          kLipMargin);
  painter.fillRect(kBezelScreen, kScreenBackground);
}

}  // namespace

// The body follows the image's size but the recess follows kBezelScreen, so the image must be
// large enough to hold that rectangle.
void DrawHousing(QImage& image) {
  const QRectF bounds(image.rect());
  {
    // The block ends this painter before AddGrain works on the image directly; a second painter
    // then continues.
    QPainter painter(&image);
    PrepareAntialiased(painter);
    drawBody(painter, bounds);
  }
  // Grain comes after the body and before the seam and recess, so those later layers, the screen
  // included, stay smooth.
  AddGrain(image, image.rect(), kGrainAmplitude, kGrainSeed);
  QPainter painter(&image);
  PrepareAntialiased(painter);
  drawSeam(painter, bounds);
  drawScreenRecess(painter, bounds);
}

}  // namespace mfi::art
