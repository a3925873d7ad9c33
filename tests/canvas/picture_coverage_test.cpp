#include "display/qt/picture_coverage.h"

#include <gtest/gtest.h>

#include <vector>

namespace mfi::test {
namespace {

// A 100 x 10 picture, transparent but for the given columns of its first row.
QImage pictureWithColumns(std::initializer_list<int> columns) {
  QImage picture(100, 10, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  for (const int column : columns) picture.setPixel(column, 0, qRgba(0, 0, 0, 1));
  return picture;
}

TEST(VisibleSpansByBand, CoverEveryPixelThatIsNotTransparentAndSkipOnlyWideGaps) {
  struct Case {
    const char* what;
    QImage picture;
    std::vector<ColumnSpan> firstBand;
  };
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
  EXPECT_EQ(bands[0], (std::vector<ColumnSpan>{{0, 10, false}, {10, 30, true}, {30, 36, false}}));
  EXPECT_EQ(bands[1], (std::vector<ColumnSpan>{{10, 30, false}}));
}

TEST(VisiblePixels, BoundThePixelsThatAreNotFullyTransparent) {
  QImage picture(40, 30, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  EXPECT_TRUE(VisiblePixels(picture).isEmpty());
  picture.setPixel(5, 20, qRgba(0, 0, 0, 1));
  EXPECT_EQ(VisiblePixels(picture), QRect(5, 20, 1, 1));
  picture.setPixel(30, 2, qRgba(0, 0, 0, 255));
  EXPECT_EQ(VisiblePixels(picture), QRect(QPoint(5, 2), QPoint(30, 20)));
  EXPECT_EQ(VisiblePixels(QImage(7, 3, QImage::Format_RGB32)), QRect(0, 0, 7, 3));
}

}  // namespace
}  // namespace mfi::test
