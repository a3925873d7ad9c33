#include "app/window_placement.h"

#include <gtest/gtest.h>

#include <limits>

namespace mfi {
namespace {

constexpr int kMaxInt = std::numeric_limits<int>::max();
constexpr int kMinInt = std::numeric_limits<int>::min();

const QRect kMain(0, 0, 1280, 1024);
const QRect kSide(1280, 0, 800, 480);

TEST(WindowPlacement, AWidthIsHeldToASaneRange) {
  struct Case {
    int width;
    std::vector<QRect> screens;
    int held;
  };
  for (const Case& c : {Case{800, {kMain}, 800}, Case{160, {kMain}, 160}, Case{2560, {kMain}, 2560},
                        Case{-500, {kMain}, 160}, Case{0, {kMain}, 160}, Case{3, {kMain}, 160},
                        Case{kMinInt, {kMain}, 160}, Case{2561, {kMain}, 2560}, Case{2'000'000'000, {kMain}, 2560},
                        Case{kMaxInt, {kSide, kMain}, 2560}, Case{2000, {kSide}, 1600}, Case{5000, {}, 5000},
                        Case{0, {}, 160}}) {
    EXPECT_EQ(HeldOuterWidth(c.width, c.screens), c.held) << c.width << " on " << c.screens.size() << " screens";
  }
}

TEST(WindowPlacement, AWindowOffEveryScreenIsBroughtOntoThePrimaryOne) {
  struct Case {
    OuterFrame outer;
    QPoint placed;
  };
  const std::vector<QRect> screens = {kMain, kSide};
  for (const Case& c : {
           Case{{100, 50, 800, 500}, {100, 50}},             // seen: stays
           Case{{1500, 100, 400, 250}, {1500, 100}},         // on the second screen: stays
           Case{{-799, -499, 800, 500}, {-799, -499}},       // one pixel on screen is enough
           Case{{-800, 0, 800, 500}, {0, 0}},                // just off the left edge
           Case{{100000, -50000, 800, 500}, {480, 0}},       // far off: nearest place inside
           Case{{2080, 480, 800, 500}, {480, 480}},          // just right of the small screen
           Case{{kMaxInt, kMinInt, 2560, 1600}, {0, 0}},     // larger than the screen: its corner
       }) {
    EXPECT_EQ(OnAScreen(c.outer, screens, kMain), c.placed) << c.outer.left << ", " << c.outer.top;
  }
  EXPECT_EQ(OnAScreen({100000, 5, 800, 500}, {}, QRect()), QPoint(100000, 5)) << "no screen known: as read";
}

}  // namespace
}  // namespace mfi
