// The push-buttons and the corner knobs: convex caps in round wells, lit from
// the upper left, each casting a soft shadow.
#include <QConicalGradient>
#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

#include "tools/artgen/art_style.h"
#include "tools/artgen/bezel_parts.h"
#include "tools/artgen/surface_effects.h"

namespace mfi::art {
namespace {

// --- Push-buttons -----------------------------------------------------------------
constexpr double kWellRadius = 24;
constexpr double kCapRadius = 18.5;
const QColor kWellShaded(14, 14, 16);
const QColor kWellLit(96, 97, 104);
const QColor kCapLight(150, 152, 160);
const QColor kCapMiddle(70, 71, 77);
const QColor kCapDark(30, 31, 34);
const QColor kCapEdge(12, 12, 14);
const QColor kCapShadow(0, 0, 0, 210);
const QColor kHighlight(255, 255, 255, 150);
const QColor kReflection(180, 182, 190, 70);
const QPointF kCapShadowOffset(1.5, 2.5);
constexpr int kCapShadowBlur = 4;
// Where the light catches a cap, as fractions of its radius from its centre.
const QPointF kLitSpot(-0.35, -0.45);
const QPointF kHighlightCentre(-0.2, -0.5);
constexpr double kCapShadingReach = 1.5;  // the cap's shading runs past its rim
constexpr double kHighlightWidth = 1.1;
constexpr double kHighlightHeight = 0.55;
// The faint reflection along the lower rim, clockwise from up.
constexpr double kReflectionFrom = 110;
constexpr double kReflectionTo = 250;
constexpr double kReflectionWidth = 1.2;
constexpr double kReflectionInset = 1.5;
// The bottom row sits low: the surface's lower edge cuts it.
constexpr double kBottomRowY = 630;

// --- Knobs -----------------------------------------------------------------------
constexpr double kKnobRadius = 27;
constexpr double kKnobFaceRadius = 20.5;
constexpr int kKnurls = 64;
constexpr double kKnurlWidth = 1.6;
constexpr double kKnurlInner = 21.5;
constexpr double kKnurlOuter = 26.5;
const QColor kKnobSkirt(38, 39, 43);
const QColor kKnurlLit(120, 121, 128);
const QColor kKnurlShaded(14, 14, 16);
const QColor kKnobShadow(0, 0, 0, 220);
const QPointF kKnobShadowOffset(3, 4.5);
constexpr int kKnobShadowBlur = 6;
const QColor kMetalLight(188, 190, 196);
const QColor kMetalDark(84, 85, 90);
const QColor kKnobIndex(240, 240, 240);
constexpr double kKnobIndexInner = 7;
constexpr double kKnobIndexOuter = 17.5;
constexpr double kKnobIndexWidth = 2.2;
constexpr double kKnobIndexDirection = -35;  // degrees clockwise from up
// The light falls from the upper left: the direction a lit surface faces.
constexpr double kLightDirection = -45;

QPainterPath circle(QPointF centre, double radius) {
  QPainterPath path;
  path.addEllipse(centre, radius, radius);
  return path;
}

// How much a surface facing `degrees` (clockwise from up) faces the light, 0 to 1.
double litness(double degrees) {
  return 0.5 + 0.5 * std::cos((degrees - kLightDirection) * std::numbers::pi / 180.0);
}

QColor mix(const QColor& dark, const QColor& light, double amount) {
  return QColor::fromRgbF(
      static_cast<float>(dark.redF() + (light.redF() - dark.redF()) * amount),
      static_cast<float>(dark.greenF() + (light.greenF() - dark.greenF()) * amount),
      static_cast<float>(dark.blueF() + (light.blueF() - dark.blueF()) * amount));
}

void drawButton(QPainter& painter, QPointF centre) {
  // The well: its upper wall in shade, its lower wall lit.
  QLinearGradient well(centre + QPointF(0, -kWellRadius), centre + QPointF(0, kWellRadius));
  well.setColorAt(0, kWellShaded);
  well.setColorAt(1, kWellLit);
  painter.setPen(Qt::NoPen);
  painter.setBrush(well);
  painter.drawPath(circle(centre, kWellRadius));

  DrawSoftShadow(painter, circle(centre, kCapRadius), kCapShadowOffset, kCapShadowBlur, kCapShadow);

  QRadialGradient cap(centre + kLitSpot * kCapRadius, kCapRadius * kCapShadingReach);
  cap.setColorAt(0, kCapLight);
  cap.setColorAt(0.55, kCapMiddle);
  cap.setColorAt(1, kCapDark);
  painter.setPen(QPen(kCapEdge, 1));
  painter.setBrush(cap);
  painter.drawPath(circle(centre, kCapRadius));

  // A soft sheen on the upper half and a faint reflection along the lower rim.
  const QPointF sheenCentre = centre + kHighlightCentre * kCapRadius;
  QRadialGradient sheen(sheenCentre, kCapRadius * kHighlightWidth / 2);
  sheen.setColorAt(0, kHighlight);
  sheen.setColorAt(1, Qt::transparent);
  painter.setPen(Qt::NoPen);
  painter.setBrush(sheen);
  painter.drawEllipse(sheenCentre, kCapRadius * kHighlightWidth / 2, kCapRadius * kHighlightHeight / 2);
  DrawArc(painter, centre, kCapRadius - kReflectionInset, kReflectionFrom, kReflectionTo, kReflectionWidth,
          kReflection);
}

void drawKnob(QPainter& painter, QPointF centre) {
  DrawSoftShadow(painter, circle(centre, kKnobRadius), kKnobShadowOffset, kKnobShadowBlur, kKnobShadow);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kKnobSkirt);
  painter.drawPath(circle(centre, kKnobRadius));
  // The knurled skirt: each ridge lit by how it faces the light.
  for (int i = 0; i < kKnurls; ++i) {
    const double direction = 360.0 * i / kKnurls;
    DrawRadialTick(painter, centre, kKnurlInner, kKnurlOuter, direction, kKnurlWidth,
                   mix(kKnurlShaded, kKnurlLit, litness(direction)));
  }
  // The face: turned metal, its rings catching the light at two places.
  QConicalGradient metal(centre, 135);
  metal.setColorAt(0, kMetalLight);
  metal.setColorAt(0.25, kMetalDark);
  metal.setColorAt(0.5, kMetalLight);
  metal.setColorAt(0.75, kMetalDark);
  metal.setColorAt(1, kMetalLight);
  painter.setPen(QPen(kCapEdge, 1.2));
  painter.setBrush(metal);
  painter.drawPath(circle(centre, kKnobFaceRadius));
  DrawRadialTick(painter, centre, kKnobIndexInner, kKnobIndexOuter, kKnobIndexDirection, kKnobIndexWidth,
                 kKnobIndex);
}

}  // namespace

void DrawControls(QPainter& painter) {
  const double leftColumn = kBezelScreen.left() / 2;
  const double rightColumn = (kBezelScreen.right() + kBezelWidth) / 2;
  for (int i = 0; i < kButtonsAcross; ++i) {
    const QPointF top = TopButtonCentre(i);
    drawButton(painter, top);
    drawButton(painter, QPointF(top.x(), kBottomRowY));
  }
  const double sideSpacing = kBezelScreen.height() / kButtonsDown;
  for (int i = 0; i < kButtonsDown; ++i) {
    const double y = kBezelScreen.top() + sideSpacing * (i + 0.5);
    drawButton(painter, QPointF(leftColumn, y));
    drawButton(painter, QPointF(rightColumn, y));
  }
  const double topRow = TopButtonCentre(0).y();
  for (const QPointF& corner : {QPointF(leftColumn, topRow), QPointF(rightColumn, topRow),
                                QPointF(leftColumn, kBottomRowY), QPointF(rightColumn, kBottomRowY)}) {
    drawKnob(painter, corner);
  }
}

}  // namespace mfi::art
