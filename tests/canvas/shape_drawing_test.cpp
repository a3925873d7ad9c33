/*
 * Draws boxes, rectangles and sectors on a canvas and checks the finished surface. The DrawBox and
 * FillRect tests compare it with an expected image, while the wedge test works out each pixel's
 * angle and distance and leaves a margin at the edges, where a pixel may be ink or background but
 * nothing between. SectorsDiffer is checked by drawing both sectors and requiring each changed
 * pixel of the area to lie in its rectangle. finishedSurface ends the frame, so all drawing comes
 * before it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <random>

#include "canvas_fixture.h"
#include "display/qt/sector_geometry.h"

namespace mfi::test {
namespace {

// The same value as the 0xFF00FF00u given to FillSector, so a sector's pixels can be compared with
// it.
constexpr QRgb kInk = qRgb(0, 255, 0);

// Both corners belong to the box: x from 20 to 29 is ten pixels.
struct BoxCase {
  int x1, y1, x2, y2, filled, thickness;
};

// Whether DrawBox paints the pixel (x, y), from the box's definition.
bool boxCovers(const BoxCase& c, int x, int y) {
  const auto within = [&](long long grow) {
    return x >= c.x1 - grow && x <= c.x2 + grow && y >= c.y1 - grow && y <= c.y2 + grow;
  };
  // Without this a crossed box could still get a frame: x from 21 to 20 with thickness 2 would
  // cover 19 to 22.
  if (c.x2 < c.x1 || c.y2 < c.y1) return false;
  const bool inside = within(0);
  // A thickness of -2 shrinks 20..29 to 22..27, leaving columns 20, 21, 28 and 29 as frame; a 3 x
  // 3 box shrinks to nothing and is frame throughout. Zero leaves no frame.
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
  // In the second case the inner rectangle would run from 0 to -1, so it is empty and the frame
  // fills the whole box. In the third the fill is one pixel and the frame outside it covers the
  // rest.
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
  // Runs from x 356.67 to 360.67: the centre 356.5 lies outside and 360.5 inside, so columns 357
  // to 360 are black.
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
      // Taking the blended pixels from the surface leaves the exact comparison below to judge the
      // black bar and all that lies outside both rectangles.
      expected.setPixel(x, y, pixel);
    }
  }
  EXPECT_TRUE(sameImage(surface, expected));
}

// y grows downwards, so angles run clockwise from the right: (0, 1) gives 90.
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
  // A wedge of 13 degrees and radius 200 has an area of about 4538 pixels.
  EXPECT_NEAR(painted, radius * radius * (13 * std::numbers::pi / 180) / 2, 150);
}

QImage sectorDrawn(DrawnCanvas& canvas, const SectorOp& sector) {
  canvas.StartList();
  canvas.ClearFrame(qRed(kBackground), qGreen(kBackground), qBlue(kBackground), 255);
  canvas.BeginFrame();
  canvas.FillSector(sector.colour, 1, sector.centreX, sector.centreY, sector.radius, sector.startAngle,
                    sector.endAngle);
  canvas.EndFrame();
  // A deep copy, as the first sector's picture is still needed after the second is drawn on the
  // same canvas.
  return canvas.surface().copy();
}

// Two sectors, one angle moved by a little or a lot: every pixel of the area
// asked about that one fills and the other does not lies in the rectangle
// given, whether the area meets the rim, the moved edge or neither.
TEST(SectorsDiffer, HoldsEveryPixelTheTwoSectorsFillDifferently) {
  std::mt19937 random(31);
  const auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
  const auto anyRect = [&] {
    return QRect(static_cast<int>(uniform(-50, 1000)), static_cast<int>(uniform(-50, 620)),
                 static_cast<int>(uniform(1, 200)), static_cast<int>(uniform(1, 200)));
  };
  const auto canvas = openCanvas({});
  int narrowed = 0;
  constexpr int kTrials = 160;
  for (int trial = 0; trial < kTrials; ++trial) {
    SectorOp a{0xFF00FF00u, uniform(-100, 1100), uniform(-100, 750),
                                  trial % 10 == 0 ? uniform(0, 3) : uniform(20, 700), uniform(-400, 400), 0};
    a.endAngle = a.startAngle + uniform(-350, 350);
    SectorOp b = a;
    double& moved = trial % 2 == 0 ? b.startAngle : b.endAngle;
    moved += trial % 3 == 0 ? uniform(-90, 90) : uniform(-2, 2);
    const QRegion within = trial % 4 == 0 ? QRegion(0, 0, kSurfaceWidth, kSurfaceHeight) : QRegion(anyRect()) + anyRect();
    const QRect differ = SectorsDiffer(a, b, within);
    const QImage before = sectorDrawn(*canvas, a);
    const QImage after = sectorDrawn(*canvas, b);
    for (const QRect& part : within) {
      // QRect's bottom and right are the last row and column inside it, hence <=; the clamp keeps
      // the row pointers within the image.
      for (int y = std::max(0, part.top()); y <= std::min(kSurfaceHeight - 1, part.bottom()); ++y) {
        const auto* was = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* now = reinterpret_cast<const QRgb*>(after.constScanLine(y));
        for (int x = std::max(0, part.left()); x <= std::min(kSurfaceWidth - 1, part.right()); ++x) {
          if (was[x] != now[x]) {
            ASSERT_TRUE(differ.contains(x, y)) << "trial " << trial << " pixel " << x << "," << y;
          }
        }
      }
    }
    // Returning the whole area would pass the check above, so the trials with another answer are
    // counted: more than 40 of the 160 must give one.
    if (differ != (within.boundingRect() & QRect(0, 0, kSurfaceWidth, kSurfaceHeight))) ++narrowed;
  }
  EXPECT_GT(narrowed, kTrials / 4) << "the wedge alone is seldom enough";
}

TEST(FillSector, RadiusIsLimitedToOneThousand) {
  auto limited = openCanvas({});
  limited->FillSector(0xFF00FF00u, 1, 0, 0, 1500, 0, 30);
  auto atLimit = openCanvas({});
  atLimit->FillSector(0xFF00FF00u, 1, 0, 0, 1000, 0, 30);
  const QImage surface = finishedSurface(*limited);
  EXPECT_TRUE(sameImage(surface, finishedSurface(*atLimit)));
  // Both pixels lie between 0 and 30 degrees, at about 6 and 3, so the radius alone decides.
  EXPECT_EQ(surface.pixel(990, 100), kInk);        // 995 from the centre
  EXPECT_EQ(surface.pixel(1010, 50), kBackground);  // 1011 from the centre
}

TEST(FillSector, NegativeRadiusDrawsNothing) {
  auto canvas = openCanvas({});
  // The angles span a full turn, so a radius taken as 200 would show as a disc.
  canvas->FillSector(0xFF00FF00u, 1, 500, 300, -200, 0, 360);
  EXPECT_TRUE(sameImage(finishedSurface(*canvas), backgroundImage()));
}

}  // namespace
}  // namespace mfi::test
