/*
 * Checks that the angle-of-attack scale is drawn before its pointer and that the pointer's angle
 * stops at both ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/angle_of_attack.h"
#include "tests/core/page_fixture.h"

namespace mfi {
namespace {

using AngleOfAttack = PageFixture;

// 29 and -9 still follow the curve; 30 and 40 both give 41, and -10 and -11 both give -28.
TEST_F(AngleOfAttack, PointerFollowsItsCurveBetweenTheLimits) {
  const struct {
    double angleOfAttack;
    double angle;
  } cases[] = {{0, -10.94}, {10, 5.86}, {20, 23.78}, {25, 32.74}, {29, 39.49},
               {30, 41},    {40, 41},   {-9, -26.19}, {-10, -28}, {-11, -28}};
  for (const auto& c : cases) {
    canvas.StartList();
    state.AngleOfAttack = c.angleOfAttack;
    angle_of_attack::DrawScaleAndPointer(angleOfAttackPage);
    EXPECT_EQ(drawnPictures(), (std::vector<std::string>{"AOA", "AOA_arrow"}));
    EXPECT_NEAR(drawn("AOA_arrow").Angle, c.angle, kCurveTolerance) << "AngleOfAttack " << c.angleOfAttack;
  }
}

}  // namespace
}  // namespace mfi
