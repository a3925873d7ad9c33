// The engine scales' marks, where the pointers' curves send them.
#include <gtest/gtest.h>

#include <QImage>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "display/calibration.h"

#include "tests/artwork/picture_reading.h"

namespace mfi::test {
namespace {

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
    const double alpha = alphaNear(image, onRay);
    if (!inRun && alpha > 0.5) {
      inRun = true;
      mark.startBeyondTip = radius - kTipRadius;
    } else if (inRun && alpha < 0.3) {
      break;
    }
    if (!inRun) continue;
    mark.length = radius - kTipRadius - mark.startBeyondTip;
    // Only where the window's ends are clear: the mark alone, not a line across it.
    if (alphaNear(image, onRay - kHalfWindow * across) > 0.2 || alphaNear(image, onRay + kHalfWindow * across) > 0.2) {
      continue;
    }
    double mass = 0;
    double moment = 0;
    for (double t = -kHalfWindow; t <= kHalfWindow; t += kStep) {
      const double a = alphaNear(image, onRay + t * across);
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
  const QImage image = loadPicture(c.picture);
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

}  // namespace
}  // namespace mfi::test
