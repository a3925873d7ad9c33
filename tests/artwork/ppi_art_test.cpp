// The flaps, airbrake and gear picture's blocks under their bars and lamps.
#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRect>

#include <ostream>
#include <string>

#include "tests/artwork/picture_reading.h"

namespace mfi::test {
namespace {

// --- Flaps, airbrake and gear blocks -------------------------------------------------

// A block of the picture and the bar or lamp drawn over it, as inclusive
// screen pixel ranges; the picture is drawn at 0.9 from (745, 415). Around
// the lamp's free sides nothing of the picture may show.
struct BlockCase {
  std::string name;
  QRect block;
  QRect cover;  // at its largest (flaps and airbrake fully out)
  bool leftFree;
  bool rightFree;
  bool bottomFree;
};

void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

QPoint PicturePixel(double screenX, double screenY) {
  return {mfi::CheckedInt32(std::floor((screenX - 745) / 0.9)), mfi::CheckedInt32(std::floor((screenY - 415) / 0.9))};
}

class GearBlock : public testing::TestWithParam<BlockCase> {};

TEST_P(GearBlock, LiesUnderItsBarOrLamp) {
  const BlockCase& c = GetParam();
  const QImage image = loadPicture("PPI");
  ASSERT_FALSE(image.isNull());
  // Dark grey and opaque inside, a pixel in from its edges.
  for (int y = c.block.top() + 1; y < c.block.bottom(); ++y) {
    for (int x = c.block.left() + 1; x < c.block.right(); ++x) {
      const QPoint p = PicturePixel(x + 0.5, y + 0.5);
      const QRgb pixel = image.pixel(p);
      ASSERT_EQ(qAlpha(pixel), 255) << x << "," << y;
      ASSERT_NEAR(qGray(pixel), 56, 6) << x << "," << y;
    }
  }
  // Clear from 1.5 to 3 screen pixels beyond the cover's free sides.
  std::vector<QPointF> around;
  for (double d = 1.5; d <= 3; d += 0.5) {
    for (double y = c.cover.top(); y <= c.cover.bottom() + 1; y += 0.5) {
      if (c.leftFree) around.emplace_back(c.cover.left() - d, y);
      if (c.rightFree) around.emplace_back(c.cover.right() + 1 + d, y);
    }
    for (double x = c.cover.left(); x <= c.cover.right() + 1 && c.bottomFree; x += 0.5) {
      around.emplace_back(x, c.cover.bottom() + 1 + d);
    }
  }
  for (const QPointF& s : around) {
    const QPoint p = PicturePixel(s.x(), s.y());
    if (!image.rect().contains(p)) continue;
    EXPECT_EQ(alphaAt(image, p.x(), p.y()), 0) << "screen " << s.x() << "," << s.y();
  }
}

INSTANTIATE_TEST_SUITE_P(Artwork, GearBlock,
                         testing::Values(BlockCase{"airbrake", QRect(QPoint(826, 415), QPoint(845, 428)),
                                                   QRect(QPoint(826, 415), QPoint(845, 430)), true, true, false},
                                         BlockCase{"left_flap", QRect(QPoint(749, 499), QPoint(785, 512)),
                                                   QRect(QPoint(749, 499), QPoint(785, 511)), true, false, true},
                                         BlockCase{"right_flap", QRect(QPoint(884, 499), QPoint(920, 512)),
                                                   QRect(QPoint(884, 499), QPoint(920, 511)), false, true, true},
                                         BlockCase{"nose_gear", QRect(QPoint(829, 515), QPoint(840, 535)),
                                                   QRect(QPoint(829, 515), QPoint(840, 535)), true, true, true},
                                         BlockCase{"left_main_gear", QRect(QPoint(799, 548), QPoint(810, 568)),
                                                   QRect(QPoint(799, 548), QPoint(810, 568)), true, true, true},
                                         BlockCase{"right_main_gear", QRect(QPoint(860, 548), QPoint(871, 568)),
                                                   QRect(QPoint(860, 548), QPoint(871, 568)), true, true, true}),
                         [](const testing::TestParamInfo<BlockCase>& info) { return info.param.name; });


}  // namespace
}  // namespace mfi::test
