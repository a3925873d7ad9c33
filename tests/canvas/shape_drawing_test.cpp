#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>

#include "canvas_fixture.h"

namespace mfi::test {
namespace {

constexpr QRgb kInk = qRgb(0, 255, 0);

struct BoxCase {
  int x1, y1, x2, y2, filled, thickness;
};

// Whether DrawBox paints the pixel (x, y), from the box's definition.
bool boxCovers(const BoxCase& c, int x, int y) {
  const auto within = [&](long long grow) {
    return x >= c.x1 - grow && x <= c.x2 + grow && y >= c.y1 - grow && y <= c.y2 + grow;
  };
  if (c.x2 < c.x1 || c.y2 < c.y1) return false;
  const bool inside = within(0);
  const bool frame = c.thickness > 0 ? within(c.thickness) && !inside : inside && !within(c.thickness);
  return (c.filled == 1 && inside) || frame;
}

TEST(DrawBox, PaintsTheFillAndAFrameOutsideForPositiveAndInsideForNegativeThickness) {
  const BoxCase cases[] = {
      {20, 30, 29, 36, 0, 2},  {20, 30, 29, 36, 1, 2},  {20, 30, 29, 36, 0, -2}, {20, 30, 29, 36, 1, -2},
      {20, 30, 29, 36, 0, 0},  {20, 30, 29, 36, 1, 0},  {20, 30, 22, 32, 0, -2}, {0, 0, 5, 5, 0, 3},
      {29, 30, 20, 36, 1, 2},  {20, 36, 29, 30, 1, -2}, {1020, 645, 1030, 660, 1, 2},
  };
  for (const BoxCase& c : cases) {
    auto canvas = openCanvas({});
    canvas->DrawBox(c.x1, c.y1, c.x2, c.y2, c.filled, c.thickness, qRed(kInk), qGreen(kInk), qBlue(kInk));
    QImage expected = backgroundImage();
    for (int y = 0; y < kSurfaceHeight; ++y) {
      for (int x = 0; x < kSurfaceWidth; ++x) {
        if (boxCovers(c, x, y)) expected.setPixel(x, y, kInk);
      }
    }
    EXPECT_TRUE(sameImage(finishedSurface(*canvas), expected))
        << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2 << " filled " << c.filled << " thickness "
        << c.thickness;
  }
}

TEST(DrawBox, ExtremeArgumentsCoverTheSurfaceWithoutOverflow) {
  const BoxCase cases[] = {
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1, INT_MAX},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, INT_MIN},
      {0, 0, 0, 0, 1, INT_MAX},
  };
  for (const BoxCase& c : cases) {
    auto canvas = openCanvas({});
    canvas->DrawBox(c.x1, c.y1, c.x2, c.y2, c.filled, c.thickness, qRed(kInk), qGreen(kInk), qBlue(kInk));
    QImage expected(kSurfaceWidth, kSurfaceHeight, QImage::Format_ARGB32);
    expected.fill(kInk);
    EXPECT_TRUE(sameImage(finishedSurface(*canvas), expected)) << "thickness " << c.thickness;
  }
}

TEST(FillRect, CoversThePixelsWhoseCentresLieInsideAndBlendsByAlpha) {
  auto canvas = openCanvas({});
  canvas->FillRect(0xFF000000u, 356.666667, 417, 4, 100);
  canvas->FillRect(0x80FFFFFFu, 10, 20, -5, -10);  // the same quadrilateral as (5, 10, 5, 10)
  const QImage surface = finishedSurface(*canvas);
  QImage expected = backgroundImage();
  for (int y = 417; y < 517; ++y) {
    for (int x = 357; x < 361; ++x) expected.setPixel(x, y, qRgb(0, 0, 0));
  }
  const QRgb half = qRgb((255 * 128 + qRed(kBackground) * 127) / 255, (255 * 128 + qGreen(kBackground) * 127) / 255,
                         (255 * 128 + qBlue(kBackground) * 127) / 255);
  for (int y = 10; y < 20; ++y) {
    for (int x = 5; x < 10; ++x) {
      const QRgb pixel = surface.pixel(x, y);
      EXPECT_NEAR(qRed(pixel), qRed(half), 2);
      EXPECT_NEAR(qBlue(pixel), qBlue(half), 2);
      expected.setPixel(x, y, pixel);
    }
  }
  EXPECT_TRUE(sameImage(surface, expected));
}

double degreesOf(double dx, double dy) { return std::atan2(dy, dx) * 180 / std::numbers::pi; }

TEST(FillSector, CoversTheWedgeClockwiseFromTheStartAngleAndNothingLeftOfTheCentre) {
  auto canvas = openCanvas({});
  constexpr double cx = 500;
  constexpr double cy = 300;
  constexpr double radius = 200;
  canvas->FillSector(0xFF00FF00u, 1, cx, cy, radius, 47, 60);
  const QImage surface = finishedSurface(*canvas);
  int painted = 0;
  for (int y = 0; y < kSurfaceHeight; ++y) {
    for (int x = 0; x < kSurfaceWidth; ++x) {
      const double dx = x + 0.5 - cx;
      const double dy = y + 0.5 - cy;
      const double angle = degreesOf(dx, dy);
      const double distance = std::hypot(dx, dy);
      const bool isInk = surface.pixel(x, y) == kInk;
      painted += isInk;
      if (distance < radius - 3 && angle > 47.5 && angle < 59.5) {
        EXPECT_TRUE(isInk) << x << ", " << y;
      } else if (dx < 0 || distance > radius + 1 || angle < 46.5 || angle > 60.5) {
        EXPECT_FALSE(isInk) << x << ", " << y;
      }
      ASSERT_TRUE(isInk || surface.pixel(x, y) == kBackground) << x << ", " << y;
    }
  }
  EXPECT_NEAR(painted, radius * radius * (13 * std::numbers::pi / 180) / 2, 150);
}

TEST(FillSector, RadiusIsLimitedToOneThousand) {
  auto limited = openCanvas({});
  limited->FillSector(0xFF00FF00u, 1, 0, 0, 1500, 0, 30);
  auto atLimit = openCanvas({});
  atLimit->FillSector(0xFF00FF00u, 1, 0, 0, 1000, 0, 30);
  const QImage surface = finishedSurface(*limited);
  EXPECT_TRUE(sameImage(surface, finishedSurface(*atLimit)));
  EXPECT_EQ(surface.pixel(990, 100), kInk);        // 995 from the centre
  EXPECT_EQ(surface.pixel(1010, 50), kBackground);  // 1011 from the centre
}

TEST(FillSector, NegativeRadiusDrawsNothing) {
  auto canvas = openCanvas({});
  canvas->FillSector(0xFF00FF00u, 1, 500, 300, -200, 0, 360);
  EXPECT_TRUE(sameImage(finishedSurface(*canvas), backgroundImage()));
}

}  // namespace
}  // namespace mfi::test
