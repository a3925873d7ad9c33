#include "app/letterbox.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "display/canvas.h"

namespace mfi {
namespace {

constexpr int kMaxInt = std::numeric_limits<int>::max();
const QSize kPage(kSurfaceWidth, kSurfaceHeight);

std::string Described(const QRect& r) {
  return std::to_string(r.x()) + ", " + std::to_string(r.y()) + " " + std::to_string(r.width()) + " x " +
         std::to_string(r.height());
}

TEST(Letterbox, KeepsThePicturesProportionsOnEveryScreen) {
  struct Case {
    QSize screen;
    QRect shown;
  };
  for (const Case& c : {
           Case{{1024, 650}, {0, 0, 1024, 650}},       // the page's own size: no bars
           Case{{2048, 1300}, {0, 0, 2048, 1300}},     // twice as large: no bars
           Case{{1280, 800}, {10, 0, 1260, 800}},      // 1.6 to 1 is a little wider than the page
           Case{{1280, 1024}, {0, 105, 1280, 813}},    // taller: bars above and below, 812.5 rounded
           Case{{1920, 1080}, {109, 0, 1701, 1080}},   // wider: bars left and right
           Case{{800, 480}, {22, 0, 756, 480}},        // a small panel
           Case{{1366, 768}, {78, 0, 1210, 768}},
           Case{{1, 1000}, {0, 499, 1, 1}},            // a sliver: rounded, never nothing
           Case{{kMaxInt, 10}, {kMaxInt / 2 - 8, 0, 16, 10}},
           Case{{10, kMaxInt}, {0, kMaxInt / 2 - 3, 10, 6}},
       }) {
    EXPECT_EQ(Described(Letterboxed(kPage, c.screen)), Described(c.shown))
        << c.screen.width() << " x " << c.screen.height();
  }
}

TEST(Letterbox, AnEmptyPictureOrWindowIsTheWholeWindow) {
  EXPECT_EQ(Described(Letterboxed(QSize(), QSize(800, 480))), Described(QRect(0, 0, 800, 480)));
  EXPECT_EQ(Described(Letterboxed(kPage, QSize(0, 480))), Described(QRect(0, 0, 0, 480)));
}

}  // namespace
}  // namespace mfi
