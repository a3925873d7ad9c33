// The altimeter, situation indicator, slip ball, engine and gear pictures:
// their sizes and transparency, and the marks that the instruments' curves
// and boxes rely on.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "display/artwork_catalogue.h"
#include "display/calibration.h"
#include "display/conversions.h"

namespace {

QImage LoadPicture(const std::string& name) {
  const QString path = QStringLiteral(MFI_SOURCE_ASSETS_DIR "/") + QString::fromStdString(name) + ".png";
  return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

const mfi::ArtworkEntry& CatalogueEntry(const std::string& name) {
  const auto entry = std::find_if(mfi::kArtworkCatalogue.begin(), mfi::kArtworkCatalogue.end(),
                                  [&](const mfi::ArtworkEntry& e) { return e.name == name; });
  EXPECT_NE(entry, mfi::kArtworkCatalogue.end()) << name;
  return *entry;
}

int AlphaAt(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)); }

// Alpha (0..1) at a fractional point, bilinear; 0 outside the picture.
double AlphaNear(const QImage& image, QPointF p) {
  const double fx = p.x() - 0.5;
  const double fy = p.y() - 0.5;
  const double x0 = std::floor(fx);
  const double y0 = std::floor(fy);
  double sum = 0;
  for (int dy = 0; dy <= 1; ++dy) {
    for (int dx = 0; dx <= 1; ++dx) {
      const double x = x0 + dx;
      const double y = y0 + dy;
      if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) continue;
      const double weight = (dx == 0 ? 1 - (fx - x0) : fx - x0) * (dy == 0 ? 1 - (fy - y0) : fy - y0);
      sum += weight * AlphaAt(image, mfi::CheckedInt32(x), mfi::CheckedInt32(y)) / 255.0;
    }
  }
  return sum;
}

// --- Sizes and transparency ---------------------------------------------------

struct PictureCase {
  std::string name;
  std::vector<QRect> transparent;  // every pixel alpha 0
  std::vector<QPoint> opaque;      // alpha 255
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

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

class SecondHalfPicture : public testing::TestWithParam<PictureCase> {};

TEST_P(SecondHalfPicture, HasItsCatalogueSizeAndTransparency) {
  const PictureCase& c = GetParam();
  const mfi::ArtworkEntry& entry = CatalogueEntry(c.name);
  const QImage image = LoadPicture(c.name);
  ASSERT_FALSE(image.isNull()) << c.name;
  EXPECT_EQ(image.width(), entry.width);
  EXPECT_EQ(image.height(), entry.height);
  EXPECT_EQ(
      QImage(QStringLiteral(MFI_SOURCE_ASSETS_DIR "/") + QString::fromStdString(c.name) + ".png").hasAlphaChannel(),
      entry.hasAlpha);
  for (const QRect& rect : c.transparent) {
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      for (int x = rect.left(); x <= rect.right(); ++x) ASSERT_EQ(AlphaAt(image, x, y), 0) << x << "," << y;
    }
  }
  for (const QPoint& point : c.opaque)
    EXPECT_EQ(AlphaAt(image, point.x(), point.y()), 255) << point.x() << "," << point.y();
}

INSTANTIATE_TEST_SUITE_P(Artwork, SecondHalfPicture, testing::ValuesIn(PictureCases()),
                         [](const testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

TEST(SecondHalfPicture, OpaquePicturesAreOpaqueEverywhere) {
  for (const std::string name : {"HSI_fon", "White_line"}) {
    const QImage image = LoadPicture(name);
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) ASSERT_EQ(AlphaAt(image, x, y), 255) << name << " " << x << "," << y;
    }
  }
}

// --- The slip ball at rest ------------------------------------------------------

TEST(SlipBall, RestsBetweenTheTubesMiddleLines) {
  // Ball sprite at (399, 160), turning about its top centre; tube at (356, 340).
  const QImage ball = LoadPicture("Ball");
  const QImage tube = LoadPicture("Slide_ball");
  int left = ball.width();
  int right = -1;
  for (int x = 0; x < ball.width(); ++x) {
    if (AlphaAt(ball, x, 194) > 128) {
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  const int ballRow = 194 + 160 - 340;  // the ball's middle row, in the tube picture
  // The white lines either side, the lavender tube between them and the ball.
  const auto brightness = [&](int screenX) { return qGray(tube.pixel(screenX - 356, ballRow)); };
  EXPECT_GT(brightness(399 + left - 1), 215);
  EXPECT_GT(brightness(399 + right + 1), 215);
  EXPECT_LT(brightness(399 + (left + right) / 2), 200);
  EXPECT_LT(brightness(399 + left - 5), 200);
  EXPECT_LT(brightness(399 + right + 5), 200);
}

// --- Engine scale marks ----------------------------------------------------------

struct MarkCase {
  std::string picture;
  QPointF screenOrigin;
  bool expanded;
  int rpm;
};

void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.picture << " at " << c.rpm << " %"; }

// The pointers turn about (502, 188) and (1157, 188) and reach 252 x 1.2 pixels out.
constexpr QPointF kLeftPivot(502, 188);
constexpr QPointF kRightPivot(1157, 188);
constexpr double kTipRadius = 252 * 1.2;

// Where a mark stands, seen along the ray from a pivot: the first dark run
// beyond the pointer tip (where it starts and how long it is), and the median
// sideways offset of the mark's middle from the ray where the mark stands alone.
struct MarkOnRay {
  double startBeyondTip = -1;
  double length = 0;
  double sidewaysOffset = 99;
};

MarkOnRay FindMark(const QImage& image, QPointF pivot, QPointF direction, QPointF origin) {
  const QPointF across(-direction.y(), direction.x());
  constexpr double kStep = 0.25;
  constexpr double kHalfWindow = 3;
  MarkOnRay mark;
  std::vector<double> offsets;
  bool inRun = false;
  for (double radius = kTipRadius; radius < kTipRadius + 30; radius += kStep) {
    const QPointF onRay = pivot + radius * direction - origin;
    const double alpha = AlphaNear(image, onRay);
    if (!inRun && alpha > 0.5) {
      inRun = true;
      mark.startBeyondTip = radius - kTipRadius;
    } else if (inRun && alpha < 0.3) {
      break;
    }
    if (!inRun) continue;
    mark.length = radius - kTipRadius - mark.startBeyondTip;
    // Only where the window's ends are clear: the mark alone, not a line across it.
    if (AlphaNear(image, onRay - kHalfWindow * across) > 0.2 || AlphaNear(image, onRay + kHalfWindow * across) > 0.2) {
      continue;
    }
    double mass = 0;
    double moment = 0;
    for (double t = -kHalfWindow; t <= kHalfWindow; t += kStep) {
      const double a = AlphaNear(image, onRay + t * across);
      mass += a;
      moment += a * t;
    }
    offsets.push_back(moment / mass);
  }
  if (offsets.size() >= 3) {
    std::sort(offsets.begin(), offsets.end());
    mark.sidewaysOffset = offsets[offsets.size() / 2];
  }
  return mark;
}

class EngineScaleMark : public testing::TestWithParam<MarkCase> {};

TEST_P(EngineScaleMark, StandsJustBeyondThePointerTipOnBothScales) {
  const MarkCase& c = GetParam();
  const QImage image = LoadPicture(c.picture);
  ASSERT_FALSE(image.isNull());
  const double radians = mfi::calibration::NeedleAngle(c.expanded, c.rpm) * std::numbers::pi / 180;
  // The left pointer points right at angle N; the right one is its mirror, turned by -N.
  const QPointF left(std::cos(radians), std::sin(radians));
  const QPointF right(-std::cos(radians), std::sin(radians));
  for (const auto& [pivot, direction] : {std::pair{kLeftPivot, left}, std::pair{kRightPivot, right}}) {
    const MarkOnRay mark = FindMark(image, pivot, direction, c.screenOrigin);
    SCOPED_TRACE(pivot == kLeftPivot ? "left" : "right");
    EXPECT_GE(mark.startBeyondTip, 0);
    EXPECT_LE(mark.startBeyondTip, 14);
    EXPECT_GE(mark.length, 6) << "a labelled or five-percent mark is longer than the fine ticks";
    EXPECT_LE(std::abs(mark.sidewaysOffset), 1.0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Artwork, EngineScaleMark,
    testing::Values(MarkCase{"Engine_Fon", {730, 155}, false, 0}, MarkCase{"Engine_Fon", {730, 155}, false, 60},
                    MarkCase{"Engine_Fon", {730, 155}, false, 80}, MarkCase{"Engine_Fon", {730, 155}, false, 100},
                    MarkCase{"Engine_Fon_2", {740, 155}, true, 65}, MarkCase{"Engine_Fon_2", {740, 155}, true, 80},
                    MarkCase{"Engine_Fon_2", {740, 155}, true, 100}),
    [](const testing::TestParamInfo<MarkCase>& info) {
      return info.param.picture + "_" + std::to_string(info.param.rpm);
    });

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
  const QImage image = LoadPicture("PPI");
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
    EXPECT_EQ(AlphaAt(image, p.x(), p.y()), 0) << "screen " << s.x() << "," << s.y();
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
