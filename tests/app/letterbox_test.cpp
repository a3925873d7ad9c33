#include "app/letterbox.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace mfi {
namespace {

constexpr int kMaxInt = std::numeric_limits<int>::max();
const QSize kPage(1024, 640);

std::string Described(const QRect& r) {
  return std::to_string(r.x()) + ", " + std::to_string(r.y()) + " " + std::to_string(r.width()) + " x " +
         std::to_string(r.height());
}

TEST(Letterbox, KeepsThePagesProportionsOnEveryScreen) {
  struct Case {
    QSize screen;
    QRect shown;
  };
  for (const Case& c : {
           Case{{1280, 800}, {0, 0, 1280, 800}},       // the page's own proportions: no bars
           Case{{1280, 1024}, {0, 112, 1280, 800}},    // taller: bars above and below
           Case{{1920, 1080}, {96, 0, 1728, 1080}},    // wider: bars left and right
           Case{{800, 480}, {16, 0, 768, 480}},        // a small panel
           Case{{1366, 768}, {68, 0, 1229, 768}},      // 1228.8 wide, centred by whole pixels
           Case{{1, 1000}, {0, 499, 1, 1}},            // a sliver: rounded, never nothing
           Case{{kMaxInt, 10}, {kMaxInt / 2 - 8, 0, 16, 10}},
           Case{{10, kMaxInt}, {0, kMaxInt / 2 - 3, 10, 6}},
       }) {
    EXPECT_EQ(Described(Letterboxed(kPage, c.screen)), Described(c.shown)) << c.screen.width() << " x " << c.screen.height();
  }
}

TEST(Letterbox, AnEmptyPictureOrWindowIsTheWholeWindow) {
  EXPECT_EQ(Described(Letterboxed(QSize(), QSize(800, 480))), Described(QRect(0, 0, 800, 480)));
  EXPECT_EQ(Described(Letterboxed(kPage, QSize(0, 480))), Described(QRect(0, 0, 0, 480)));
}

}  // namespace
}  // namespace mfi
