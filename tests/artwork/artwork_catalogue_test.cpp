// Every picture in assets/ against its catalogue entry: its size, whether it
// has an alpha channel, and where it must be clear or opaque.
#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "display/artwork_catalogue.h"

#include "tests/artwork/picture_reading.h"

namespace mfi::test {
namespace {

// Compares stored pictures with their catalogue entries and samples their alpha. The names in this
// list go through one loop that checks width, height and alpha channel, while the PictureCases
// table feeds a parameterized test that makes the same checks and then reads chosen regions and
// points. Two further tests cover pictures that must be opaque throughout and shapes that must be
// clear around their edges. Pictures are read through loadPicture, and alpha through alphaAt,
// which takes column first, then row.
constexpr std::string_view kPictures[] = {
    "Plane",   "Main_minus_ADI", "Speed",         "Speed_arrow", "Vertical_speed", "Vertical_speed_arrow",
    "ADI_pitch", "G_meter",      "G_meter_arrow", "AOA",         "AOA_arrow",      "DRP",
    "DRB",     "Mach_meter"};

TEST(CataloguePictures, AttitudeAirspeedAndLeftScalePicturesHaveTheirSizeAndChannels) {
  for (std::string_view name : kPictures) {
    // The size and channel checks below print no name of their own, so the trace tells which
    // picture failed.
    SCOPED_TRACE(std::string(name));
    const QImage image = loadPicture(name);
    // ASSERT leaves the whole test, so the names after a picture that cannot be loaded are not
    // checked in that run.
    ASSERT_FALSE(image.isNull());
    const mfi::ArtworkEntry& entry = mfi::CatalogueEntry(name);
    EXPECT_EQ(image.width(), entry.width);
    EXPECT_EQ(image.height(), entry.height);
    EXPECT_EQ(image.hasAlphaChannel(), entry.hasAlpha);
  }
}

// --- Sizes and transparency ---------------------------------------------------

struct PictureCase {
  // The name is used three ways: as catalogue key, as file name without ".png", and as the suffix
  // of the test's name. GoogleTest therefore needs it unique and made of letters, digits and
  // underscores only.
  std::string name;
  std::vector<QRect> transparent;  // every pixel alpha 0
  std::vector<QPoint> opaque;      // alpha 255
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PictureCase; without it a failing case is printed as raw bytes.
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

// Rectangles are left, top, width, height: QRect(199, 191, 20, 20) covers columns 199 to 218 and
// rows 191 to 210. A case with both lists empty still has its size and alpha channel checked.
std::vector<PictureCase> PictureCases() {
  return {
      {"Alt", {QRect(0, 0, 20, 20), QRect(199, 191, 20, 20)}, {QPoint(109, 107), QPoint(109, 150)}},
      {"Alt_KM", {QRect(30, 30, 24, 15), QRect(0, 0, 20, 15)}, {QPoint(5, 40), QPoint(30, 20)}},
      {"Alt_M", {QRect(0, 0, 12, 40), QRect(20, 60, 15, 33)}, {QPoint(28, 4), QPoint(13, 50)}},
      {"HSI_fon", {}, {}},
      // Transparent inside the ring and outside it (corners).
      {"HSI_compass",
       {QRect(60, 60, 48, 49), QRect(0, 0, 12, 12), QRect(156, 157, 12, 12)},
       {QPoint(84 + 52, 84), QPoint(84, 84 + 80)}},
      // Nothing between the front and the tail, so the card's centre shows.
      {"ADF", {QRect(0, 31, 11, 105)}, {QPoint(5, 5), QPoint(5, 20), QPoint(5, 150)}},
      {"RMI", {QRect(0, 31, 13, 101)}, {QPoint(6, 1)}},
      {"Slide_ball",
       {QRect(0, 0, 5, 2), QRect(89, 0, 5, 2), QRect(0, 20, 6, 3), QRect(88, 20, 6, 3)},
       {QPoint(47, 14), QPoint(20, 12)}},
      {"Ball", {QRect(0, 0, 9, 188)}, {QPoint(4, 194)}},
      {"Engine_Fon", {QRect(0, 0, 40, 100)}, {}},
      // The 50 % ray carries no mark, so nothing stands in the bottom corners.
      {"Engine_Fon_2", {QRect(0, 0, 40, 100), QRect(2, 266, 13, 17), QRect(164, 266, 12, 17)}, {}},
      // Nothing but the pointer at the far end; the red ones have longer tails.
      {"Engine_Left_Arrow", {QRect(0, 0, 227, 16)}, {QPoint(240, 8)}},
      {"Engine_Right_Arrow", {QRect(25, 0, 227, 16)}, {QPoint(11, 8)}},
      {"Engine_Left_Arrow_Red", {QRect(0, 0, 219, 16)}, {QPoint(240, 8), QPoint(222, 8)}},
      {"Engine_Right_Arrow_Red", {QRect(33, 0, 219, 16)}, {QPoint(11, 8), QPoint(29, 8)}},
      {"PPI", {QRect(0, 0, 60, 12), QRect(150, 120, 50, 20)}, {}},
      {"White_line", {}, {}},
  };
}

class CataloguePicture : public testing::TestWithParam<PictureCase> {};

TEST_P(CataloguePicture, HasItsCatalogueSizeAndTransparency) {
  const PictureCase& c = GetParam();
  const mfi::ArtworkEntry& entry = mfi::CatalogueEntry(c.name);
  const QImage image = loadPicture(c.name);
  ASSERT_FALSE(image.isNull()) << c.name;
  EXPECT_EQ(image.width(), entry.width);
  EXPECT_EQ(image.height(), entry.height);
  EXPECT_EQ(
      QImage(QStringLiteral(MFI_SOURCE_ASSETS_DIR "/") + QString::fromStdString(c.name) + ".png").hasAlphaChannel(),
      entry.hasAlpha);
  for (const QRect& rect : c.transparent) {
    // QRect::bottom() and right() name the last row and column inside the rectangle, hence <=.
    // QRect(0, 0, 12, 12) is read from 0 to 11 both ways.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      // ASSERT stops at the first pixel that is not clear, so a shifted picture gives one message
      // rather than hundreds; the opaque points are then skipped.
      for (int x = rect.left(); x <= rect.right(); ++x) ASSERT_EQ(alphaAt(image, x, y), 0) << x << "," << y;
    }
  }
  for (const QPoint& point : c.opaque)
    EXPECT_EQ(alphaAt(image, point.x(), point.y()), 255) << point.x() << "," << point.y();
}

// Each table row becomes a test of its own, named by the lambda, so one picture's failure does not
// stop the others.
INSTANTIATE_TEST_SUITE_P(Artwork, CataloguePicture, testing::ValuesIn(PictureCases()),
                         [](const testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

// Reads every pixel of the two pictures whose lists in PictureCases are empty.
TEST(CataloguePicture, OpaquePicturesAreOpaqueEverywhere) {
  for (const std::string name : {"HSI_fon", "White_line"}) {
    const QImage image = loadPicture(name);
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) ASSERT_EQ(alphaAt(image, x, y), 255) << name << " " << x << "," << y;
    }
  }
}

TEST(CataloguePictures, NeedlesAndPointersAreClearAwayFromTheirShapes) {
  struct Clear { std::string_view picture; std::vector<Point> points; };
  const std::vector<Clear> cases = {
      {"Speed_arrow", {{82, 0}, {0, 43}, {40, 5}, {10, 30}, {78, 20}}},
      {"Vertical_speed_arrow", {{20, 0}, {20, 79}, {15, 40}, {0, 40}, {0, 79}}},
      {"G_meter_arrow", {{0, 0}, {0, 9}, {10, 1}, {10, 8}}},
      {"AOA_arrow", {{100, 30}, {170, 40}, {5, 40}, {60, 5}, {175, 0}}},
      {"Plane", {{0, 0}, {891, 0}, {200, 100}, {446, 180}, {0, 279}, {891, 279}}},
  };
  for (const Clear& c : cases) {
    const QImage image = loadPicture(c.picture);
    // A point must lie inside its picture, because QImage::pixel has no valid result outside it.
    // {891, 279} thus needs Plane to be at least 892 wide and 280 high.
    for (const Point& p : c.points) EXPECT_EQ(alphaAt(image, p.x, p.y), 0) << c.picture << " " << p.x << ", " << p.y;
  }
}

}  // namespace
}  // namespace mfi::test
