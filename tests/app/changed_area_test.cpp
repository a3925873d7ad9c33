#include "app/changed_area.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace mfi {
namespace {

constexpr QSize kSurface{1024, 650};

// A picture with something in every pixel, as the flight page has.
QImage Picture() {
  QImage picture(kSurface, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
  }
  return picture;
}

QImage WithPixels(QImage picture, const std::vector<QPoint>& points) {
  for (const QPoint& point : points) picture.setPixel(point, ~picture.pixel(point) | 0xFF000000u);
  return picture;
}

// The picture stretched over a window as the main window paints it.
QImage Stretched(const QImage& picture, QSize window) {
  QImage shown(window, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&shown);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(shown.rect(), picture);
  return shown;
}

const QRegion kWholeSurface(0, 0, kSurface.width(), kSurface.height());

TEST(TakeChangedTiles, EqualPicturesChangeNothingAndAFirstPictureChangesEverything) {
  const QImage picture = Picture();
  QImage shown = picture.copy();
  EXPECT_TRUE(TakeChangedTiles(shown, picture, kWholeSurface).isEmpty());
  for (QImage first : {QImage(), picture.scaled(512, 325)}) {
    EXPECT_EQ(TakeChangedTiles(first, picture, QRegion(0, 0, 64, 16)), kWholeSurface);
    EXPECT_EQ(first, picture);
    EXPECT_NE(first.constBits(), picture.constBits()) << "the canvas draws its next frame on these pixels";
  }
}

// In each changed tile, the box of its changed pixels, joined with the boxes
// of the changed tiles beside it; the pixels are copied.
TEST(TakeChangedTiles, ChangedPixelsMarkTheirBoxesInTheirTilesAndAreCopied) {
  const QImage before = Picture();
  // Two tiles side by side in the first row of tiles (64 to 127), a tile
  // apart from them and one far away in the last row of tiles.
  const QImage after = WithPixels(before, {{70, 3}, {72, 5}, {100, 15}, {200, 8}, {205, 9}, {1023, 649}});
  QImage shown = before.copy();
  const QRegion expected = QRegion(70, 3, 31, 13) + QRegion(200, 8, 6, 2) + QRegion(1023, 649, 1, 1);
  EXPECT_EQ(TakeChangedTiles(shown, after, kWholeSurface), expected);
  EXPECT_EQ(shown, after);
  // Pixels shared with another image are parted from it, not written through.
  QImage sharing = before;
  EXPECT_EQ(TakeChangedTiles(sharing, after, kWholeSurface), expected);
  EXPECT_EQ(sharing, after);
  EXPECT_EQ(before, Picture());
}

// The canvas says where it drew; pixels elsewhere, beside it or between two
// places it drew in, are neither compared nor copied.
TEST(TakeChangedTiles, LooksOnlyWhereTheFrameDrew) {
  const QImage before = Picture();
  const QImage after = WithPixels(before, {{70, 3}, {250, 300}, {500, 300}, {900, 295}});
  QImage shown = before.copy();
  const QRegion drawn = QRegion(490, 290, 20, 20) + QRegion(880, 280, 40, 20) + QRegion(20, 296, 10, 4);
  EXPECT_EQ(TakeChangedTiles(shown, after, drawn), QRegion(500, 300, 1, 1) + QRegion(900, 295, 1, 1));
  EXPECT_EQ(shown.pixel(500, 300), after.pixel(500, 300));
  EXPECT_EQ(shown.pixel(900, 295), after.pixel(900, 295));
  EXPECT_EQ(shown.pixel(70, 3), before.pixel(70, 3));
  EXPECT_EQ(shown.pixel(250, 300), before.pixel(250, 300));
}

TEST(WindowArea, UnstretchedAreaGrowsByThePixelsSampledBesideIt) {
  const QRegion area(64, 16, 64, 16);
  EXPECT_EQ(WindowArea(area, kSurface, kSurface), QRegion(63, 15, 66, 18));
  EXPECT_EQ(WindowArea(QRegion(0, 0, 64, 16), kSurface, kSurface), QRegion(0, 0, 65, 17));
  EXPECT_TRUE(WindowArea(area, kSurface, QSize()).isEmpty());
}

// Every window pixel that a changed picture pixel alters lies in the area,
// for window sizes a cockpit uses: smaller, larger, and unstretched.
TEST(WindowArea, HoldsEveryWindowPixelThatChanges) {
  const QImage before = Picture();
  const QImage after = WithPixels(before, {{0, 0}, {63, 15}, {64, 16}, {500, 300}, {1023, 0}, {0, 649}, {1023, 649}});
  QImage shown = before.copy();
  const QRegion changed = TakeChangedTiles(shown, after, kWholeSurface);
  for (const QSize window : {QSize(1022, 615), QSize(1024, 640), QSize(800, 500), QSize(1900, 1187), kSurface}) {
    const QImage shownBefore = Stretched(before, window);
    const QImage shownAfter = Stretched(after, window);
    const QRegion area = WindowArea(changed, kSurface, window);
    int changedPixels = 0;
    for (int y = 0; y < window.height(); ++y) {
      for (int x = 0; x < window.width(); ++x) {
        if (shownBefore.pixel(x, y) == shownAfter.pixel(x, y)) continue;
        ++changedPixels;
        ASSERT_TRUE(area.contains(QPoint(x, y))) << window.width() << "x" << window.height() << " at " << x << "," << y;
      }
    }
    EXPECT_GT(changedPixels, 0);
  }
}

// The window area of many changed rectangles, overlapping once grown and
// scaled, is the union of the areas of each: the same region, rectangle for
// rectangle, as a region builds it.
TEST(WindowArea, OfManyRectanglesIsTheUnionOfEach) {
  std::mt19937 random(11);
  const auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  for (int trial = 0; trial < 200; ++trial) {
    QRegion changed;
    for (int rect = uniform(1, 30); rect > 0; --rect) {
      changed += QRect(uniform(0, 1000), uniform(0, 640), uniform(1, 40), uniform(1, 20)) & kWholeSurface.boundingRect();
    }
    const QSize window = trial % 3 == 0 ? kSurface : QSize(uniform(300, 2000), uniform(200, 1300));
    QRegion expected;
    for (const QRect& rect : changed) expected += WindowArea(QRegion(rect), kSurface, window);
    const QRegion area = WindowArea(changed, kSurface, window);
    ASSERT_EQ(area, expected) << "trial " << trial;
    ASSERT_EQ(area.rectCount(), expected.rectCount()) << "trial " << trial;
  }
}

}  // namespace
}  // namespace mfi
