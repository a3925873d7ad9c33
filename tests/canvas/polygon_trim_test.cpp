#include "display/qt/polygon_trim.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <numbers>
#include <random>

namespace mfi::test {
namespace {

// A pie as the canvas outlines a sector: its centre, then `segments` + 1
// points along the rim.
QPolygonF pie(QPointF centre, double radius, double startDegrees, double endDegrees, int segments) {
  QPolygonF outline;
  outline << centre;
  for (int k = 0; k <= segments; ++k) {
    const double angle = (startDegrees + k * (endDegrees - startDegrees) / segments) * std::numbers::pi / 180;
    outline << QPointF(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
  }
  return outline;
}

// The polygon filled without antialiasing on a white picture, clipped.
QImage filled(const QPolygonF& polygon, const QRect& clip, Qt::FillRule rule) {
  QImage picture(400, 300, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setClipRect(clip);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 255, 0));
  painter.drawPolygon(polygon, rule);
  return picture;
}

TEST(TrimmedToClip, FillsTheSamePixelsWithinTheClip) {
  std::mt19937 random(20261217);
  std::uniform_real_distribution<double> along(-150, 550);
  std::uniform_real_distribution<double> degrees(-400, 400);
  std::uniform_int_distribution<int> corner(-20, 380);
  std::uniform_int_distribution<int> side(1, 160);
  for (int round = 0; round < 300; ++round) {
    QPolygonF polygon;
    if (round % 3 == 2) {
      // Stars and tangles, whose edges cross one another: the two fill rules part.
      const int points = 3 + round % 40;
      for (int k = 0; k < points; ++k) polygon << QPointF(along(random), along(random) * 0.7);
    } else {
      polygon = pie(QPointF(along(random), along(random) * 0.7), side(random) * 3.0, degrees(random),
                    degrees(random), 20 + round % 300);
    }
    const QRect clip(corner(random), corner(random) * 3 / 4, side(random), side(random));
    const QPolygonF trimmed = TrimmedToClip(polygon, clip);
    for (const Qt::FillRule rule : {Qt::WindingFill, Qt::OddEvenFill}) {
      ASSERT_EQ(filled(trimmed, clip, rule), filled(polygon, clip, rule))
          << "round " << round << ", " << polygon.size() << " points trimmed to " << trimmed.size()
          << ", rule " << rule;
    }
  }
}

TEST(TrimmedToClip, KeepsOnlyTheEdgesNearTheClip) {
  // A sector of a temperature gauge, seen through a slit far from its rim.
  const QPolygonF sector = pie(QPointF(550, 188), 300, 10, 35, 300);
  const QRect slit(730, 200, 60, 40);
  const QPolygonF trimmed = TrimmedToClip(sector, slit);
  EXPECT_LT(trimmed.size(), 10);
  EXPECT_EQ(trimmed.first(), sector.first());
  // Wholly beyond one side of the clip, nothing is left.
  EXPECT_TRUE(TrimmedToClip(sector, QRect(0, 600, 100, 20)).isEmpty());
  // Too few points to trim, or no clip: as it was.
  const QPolygonF line{QPointF(0, 0), QPointF(900, 900)};
  EXPECT_EQ(TrimmedToClip(line, slit), line);
  EXPECT_EQ(TrimmedToClip(sector, QRect()), sector);
}

TEST(TrimmedToClip, NeverLeavesAnUprightRectangle) {
  // The three points below the clip would leave (0,0) (100,0) (100,200)
  // (0,200), which the painter fills as a rectangle, by rules of its own.
  const QPolygonF polygon{QPointF(0, 0), QPointF(100, 0), QPointF(100, 200), QPointF(50, 300), QPointF(0, 200)};
  EXPECT_EQ(TrimmedToClip(polygon, QRect(0, 0, 101, 101)), polygon);
}

}  // namespace
}  // namespace mfi::test
