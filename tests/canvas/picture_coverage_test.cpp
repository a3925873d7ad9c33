/*
 * Checks how the visible, that is not fully transparent, pixels of a picture are found and
 * bounded: as column spans for each band of rows, as one bounding box, as separate rectangles to
 * resample and as an outline with cut corners. Small pictures are painted pixel by pixel, so the
 * expected spans and rectangles can be worked out by hand. Where the exact answer matters, tables
 * and single pictures compare it whole. Random pictures then check the rules that must hold for
 * whatever is painted. Their generators have fixed seeds, so the trial number in a failure message
 * is enough to find the picture again.
 */
#include "display/qt/picture_coverage.h"

#include <gtest/gtest.h>

#include <QTransform>

#include <cmath>
#include <random>
#include <vector>

namespace mfi::test {
namespace {

// A 100 x 10 picture, transparent but for the given columns of its first row.
QImage pictureWithColumns(std::initializer_list<int> columns) {
  QImage picture(100, 10, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  // Alpha 1 is the faintest a pixel can be without being transparent, so a threshold above zero
  // would lose these columns.
  for (const int column : columns) picture.setPixel(column, 0, qRgba(0, 0, 0, 1));
  return picture;
}

TEST(VisibleSpansByBand, CoverEveryPixelThatIsNotTransparentAndSkipOnlyWideGaps) {
  struct Case {
    const char* what;
    QImage picture;
    std::vector<ColumnSpan> firstBand;
  };
  // Spans are half open: column 7 alone is {7, 8}. Columns 0 and 31 have 30 transparent columns
  // between them, fewer than the 32 passed below, so they join into {0, 32}; columns 0 and 33 have
  // 32 between them and stay apart. The last picture's pixels are never set: its format alone
  // makes it opaque, and its 100 columns exceed the 50 asked of an opaque span.
  const Case cases[] = {
      {"transparent throughout", pictureWithColumns({}), {}},
      {"one pixel", pictureWithColumns({7}), {{7, 8}}},
      {"a gap narrower than the narrowest skipped", pictureWithColumns({0, 31}), {{0, 32}}},
      {"a gap as wide as the narrowest skipped", pictureWithColumns({0, 33}), {{0, 1}, {33, 34}}},
      {"both edges", pictureWithColumns({0, 99}), {{0, 1}, {99, 100}}},
      {"no alpha channel", QImage(100, 10, QImage::Format_RGB32), {{0, 100, true}}},
  };
  for (const Case& c : cases) {
    const std::vector<std::vector<ColumnSpan>> bands = VisibleSpansByBand(c.picture, 4, 32, 50);
    ASSERT_EQ(bands.size(), 3U) << c.what;  // rows 0-3, 4-7, 8-9
    EXPECT_EQ(bands[0], c.firstBand) << c.what;
    // Only row 0 was painted, so the lower bands of a picture with alpha are empty, while one
    // without alpha gives the same span in every band, the short last one included.
    const std::vector<ColumnSpan> below = c.picture.hasAlphaChannel() ? std::vector<ColumnSpan>{} : c.firstBand;
    EXPECT_EQ(bands[1], below) << c.what;
    EXPECT_EQ(bands[2], below) << c.what;
  }
}

TEST(VisibleSpansByBand, ABandTakesTheColumnsOfAllItsRows) {
  QImage picture(50, 6, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  picture.setPixel(3, 0, qRgba(0, 0, 0, 255));
  picture.setPixel(45, 2, qRgba(0, 0, 0, 255));
  picture.setPixel(20, 3, qRgba(0, 0, 0, 255));
  // Bands of three rows put row 2 in the first band and row 3 in the second. Columns 4 to 44
  // between the first band's two pixels are 41 wide, well over the gap of 10, so they are skipped.
  const std::vector<std::vector<ColumnSpan>> bands = VisibleSpansByBand(picture, 3, 10, 50);
  ASSERT_EQ(bands.size(), 2U);
  EXPECT_EQ(bands[0], (std::vector<ColumnSpan>{{3, 4}, {45, 46}}));
  EXPECT_EQ(bands[1], (std::vector<ColumnSpan>{{20, 21}}));
}

TEST(VisibleSpansByBand, WideRunsOfColumnsOpaqueThroughoutTheBandAreSpansOfTheirOwn) {
  // Band 0 (rows 0-1): translucent at 0-9, opaque at 10-29, translucent at
  // 30-31, opaque at 32-35 (too narrow to stand alone), transparent beyond.
  QImage picture(60, 4, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 36; ++column) picture.setPixel(column, row, qRgba(0, 0, 0, 128));
    for (int column = 10; column < 30; ++column) picture.setPixel(column, row, qRgba(0, 0, 0, 255));
    for (int column = 32; column < 36; ++column) picture.setPixel(column, row, qRgba(0, 0, 0, 255));
  }
  // Band 1 (rows 2-3): opaque at 10-29 in row 2 only, so not throughout.
  for (int column = 10; column < 30; ++column) picture.setPixel(column, 2, qRgba(0, 0, 0, 255));
  const std::vector<std::vector<ColumnSpan>> bands = VisibleSpansByBand(picture, 2, 8, 8);
  ASSERT_EQ(bands.size(), 2U);
  // Spans of different opacity meet without a gap. The run at 32-35 is opaque but 4 wide, under
  // the 8 required, so it stays in the translucent span that starts at 30.
  EXPECT_EQ(bands[0], (std::vector<ColumnSpan>{{0, 10, false}, {10, 30, true}, {30, 36, false}}));
  // One visible row is enough to put a column in a span, but an opaque span needs every row of the
  // band, and row 3 is transparent.
  EXPECT_EQ(bands[1], (std::vector<ColumnSpan>{{10, 30, false}}));
}

TEST(VisiblePixels, BoundThePixelsThatAreNotFullyTransparent) {
  QImage picture(40, 30, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  EXPECT_TRUE(VisiblePixels(picture).isEmpty());
  picture.setPixel(5, 20, qRgba(0, 0, 0, 1));
  EXPECT_EQ(VisiblePixels(picture), QRect(5, 20, 1, 1));
  picture.setPixel(30, 2, qRgba(0, 0, 0, 255));
  // The corners given to QRect are both inclusive. The box takes its left and bottom from the
  // first pixel and its top and right from the second.
  EXPECT_EQ(VisiblePixels(picture), QRect(QPoint(5, 2), QPoint(30, 20)));
  EXPECT_EQ(VisiblePixels(QImage(7, 3, QImage::Format_RGB32)), QRect(0, 0, 7, 3));
}

QImage transparentPicture(int width, int height) {
  QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so it must be filled before single pixels are
  // painted.
  picture.fill(Qt::transparent);
  return picture;
}

void paint(QImage& picture, const QRect& area) {
  // bottom() and right() are the last row and column inside a QRect, hence the <=. The area must
  // lie within the picture, as setPixel takes no coordinates outside it.
  for (int row = area.top(); row <= area.bottom(); ++row) {
    for (int column = area.left(); column <= area.right(); ++column) picture.setPixel(column, row, qRgba(0, 0, 0, 200));
  }
}

TEST(ResampledParts, SplitOnlyAlongCorridorsTwoWideWhereThatSavesEnough) {
  struct Case {
    const char* what;
    std::vector<QRect> painted;
    int leastSaving;
    std::vector<QRect> parts;
  };
  // Each part is its block grown by one pixel, cut at the picture's edge. Fin and wing together
  // take 100 x 54 = 5400 pixels; apart they take 12 x 41 + 100 x 12 = 1692. That saves 3708,
  // enough for a least saving of 0 but not of 4000. The vectors are compared in order, so the
  // cases also fix the order of the parts: top to bottom, left to right.
  const Case cases[] = {
      {"transparent throughout", {}, 0, {}},
      {"one block, framed", {QRect(10, 10, 5, 5)}, 0, {QRect(9, 9, 7, 7)}},
      {"the frame stops at the picture's edge", {QRect(0, 0, 5, 5)}, 0, {QRect(0, 0, 6, 6)}},
      // An aircraft symbol: a fin above a wide wing, two rows apart.
      {"a fin above a wing", {QRect(45, 0, 10, 40), QRect(0, 43, 100, 10)}, 0,
       {QRect(44, 0, 12, 41), QRect(0, 42, 100, 12)}},
      {"one transparent row between is too narrow", {QRect(45, 0, 10, 40), QRect(0, 41, 100, 10)}, 0,
       {QRect(0, 0, 100, 52)}},
      {"a split that saves too little", {QRect(45, 0, 10, 40), QRect(0, 43, 100, 10)}, 4000,
       {QRect(0, 0, 100, 54)}},
      {"three wings side by side", {QRect(0, 60, 30, 5), QRect(40, 60, 20, 5), QRect(70, 60, 30, 5)}, 0,
       {QRect(0, 59, 31, 7), QRect(39, 59, 22, 7), QRect(69, 59, 31, 7)}},
  };
  for (const Case& c : cases) {
    QImage picture = transparentPicture(100, 70);
    for (const QRect& area : c.painted) paint(picture, area);
    EXPECT_EQ(ResampledParts(picture, c.leastSaving), c.parts) << c.what;
  }
  EXPECT_EQ(ResampledParts(QImage(7, 3, QImage::Format_RGB32), 0), std::vector<QRect>{QRect(0, 0, 7, 3)});
}

QImage discPicture(int side) {
  QImage picture = transparentPicture(side, side);
  // The radius stops 3 pixels short of the edge, so the disc grown by one still fits in the
  // picture.
  const double centre = side / 2.0, radius = side / 2.0 - 3;
  for (int row = 0; row < side; ++row) {
    for (int column = 0; column < side; ++column) {
      if (std::hypot(column + 0.5 - centre, row + 0.5 - centre) <= radius) picture.setPixel(column, row, qRgba(0, 0, 0, 255));
    }
  }
  return picture;
}

QPolygonF outlineOf(const QImage& picture) { return VisibleOutline(picture, VisiblePixels(picture)); }

// Whether every visible pixel, grown by one on every side, lies within `outline`.
bool holdsVisiblePixelsGrownByOne(const QPolygonF& outline, const QImage& picture) {
  for (int row = 0; row < picture.height(); ++row) {
    for (int column = 0; column < picture.width(); ++column) {
      if (qAlpha(picture.pixel(column, row)) == 0) continue;
      // The grown square's corners, a hair inwards so that an edge through them counts as holding them.
      const QRectF grown = QRectF(column - 1, row - 1, 3, 3).adjusted(1e-6, 1e-6, -1e-6, -1e-6);
      for (const QPointF corner : {grown.topLeft(), grown.topRight(), grown.bottomLeft(), grown.bottomRight()}) {
        // Corners that fall beyond the picture are not asked for: a pixel in column 0 grows to
        // column -1, where there is nothing to hold.
        if (!picture.rect().adjusted(0, 0, 1, 1).contains(corner.toPoint())) continue;
        if (!outline.containsPoint(corner, Qt::OddEvenFill)) return false;
      }
    }
  }
  return true;
}

TEST(VisibleOutline, CutsTheCornersThatHoldNothing) {
  EXPECT_TRUE(outlineOf(transparentPicture(20, 20)).isEmpty());
  QImage block = transparentPicture(40, 30);
  paint(block, QRect(10, 5, 20, 10));
  // The block covers columns 10-29 and rows 5-14; grown by one it spans 9 to 31 and 4 to 16.
  // QPolygonF closes a rectangle by repeating its first point, which mid(0, 4) drops.
  EXPECT_EQ(outlineOf(block), QPolygonF(QRectF(9, 4, 22, 12)).mid(0, 4)) << "a full rectangle keeps its corners";
  const QImage disc = discPicture(100);
  const QPolygonF outline = outlineOf(disc);
  EXPECT_EQ(outline.size(), 8);
  EXPECT_TRUE(holdsVisiblePixelsGrownByOne(outline, disc));
  // Turned by 45 degrees, a disc's outline still bounds it about as tightly as unturned.
  const QRectF turned = QTransform().rotate(45).map(outline).boundingRect();
  // The disc is 94 pixels wide, 96 when grown. An uncut square of that side would be about 136
  // wide after the turn, so the limit of 110 fails unless the corners are cut.
  EXPECT_LT(turned.width(), 100 * 1.1);
}

TEST(VisibleOutline, HoldsEveryVisiblePixelGrownByOne) {
  std::mt19937 random(2028);
  for (int trial = 0; trial < 100; ++trial) {
    QImage picture = transparentPicture(60, 50);
    // The limit is drawn anew on each pass. It is at least 1 and at most 6, so a picture gets one
    // to six dots, which may coincide.
    for (int dot = 0; dot < 1 + static_cast<int>(random() % 6); ++dot) {
      picture.setPixel(static_cast<int>(random() % 60), static_cast<int>(random() % 50), qRgba(0, 0, 0, 1));
    }
    ASSERT_TRUE(holdsVisiblePixelsGrownByOne(outlineOf(picture), picture)) << "trial " << trial;
  }
}

// What drawing the parts apart relies on: they hold every visible pixel once,
// overlap nowhere, and each reads transparent pixels one row or column on
// either side of its edge, where resampling clamps to it.
TEST(ResampledParts, HoldEveryVisiblePixelOnceWithinTransparentFrames) {
  std::mt19937 random(2027);
  for (int trial = 0; trial < 200; ++trial) {
    QImage picture = transparentPicture(120, 90);
    const int blocks = 1 + static_cast<int>(random() % 8);
    for (int block = 0; block < blocks; ++block) {
      const int left = static_cast<int>(random() % 115), top = static_cast<int>(random() % 85);
      // A block can start at column 114 and be 30 wide, past the last column, 119, so it is cut to
      // the picture before painting.
      paint(picture, QRect(left, top, 1 + static_cast<int>(random() % 30), 1 + static_cast<int>(random() % 20)) &
                         picture.rect());
    }
    const std::vector<QRect> parts = ResampledParts(picture, static_cast<int>(random() % 2) * 200);
    for (std::size_t a = 0; a < parts.size(); ++a) {
      for (std::size_t b = a + 1; b < parts.size(); ++b) {
        ASSERT_FALSE(parts[a].intersects(parts[b])) << "trial " << trial;
      }
    }
    for (int row = 0; row < picture.height(); ++row) {
      for (int column = 0; column < picture.width(); ++column) {
        const QPoint pixel(column, row);
        const bool visible = qAlpha(picture.pixel(pixel)) != 0;
        int holding = 0;
        bool onAFrame = false;
        for (const QRect& part : parts) {
          holding += part.contains(pixel) ? 1 : 0;
          // At the picture's own edge both drawings clamp alike: no frame is needed there.
          const QRect inside = part.adjusted(part.left() > 0 ? 1 : 0, part.top() > 0 ? 1 : 0,
                                             part.right() < picture.width() - 1 ? -1 : 0,
                                             part.bottom() < picture.height() - 1 ? -1 : 0);
          // The frame is two pixels wide, one on either side of the part's edge. For a part over
          // rows 0-40 it is rows 40 and 41, so the next block may begin at row 42: two transparent
          // rows are just enough.
          if (part.adjusted(-1, -1, 1, 1).contains(pixel) && !inside.contains(pixel)) onAFrame = true;
        }
        // Transparent pixels may lie in a part or in none. A visible one held by no part would be
        // lost, and one held by two would be blended twice if translucent.
        if (visible) {
          ASSERT_EQ(holding, 1) << "trial " << trial << " pixel " << column << "," << row;
          ASSERT_FALSE(onAFrame) << "trial " << trial << " pixel " << column << "," << row;
        }
      }
    }
  }
}

}  // namespace
}  // namespace mfi::test
