// The bezel's screen and push-buttons as the window takes them, checked on
// the bezel picture itself.
#include "app/bezel_layout.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

#include "tests/artwork/picture_reading.h"

namespace mfi {
namespace {

constexpr QRgb kScreenColour = qRgba(233, 233, 243, 255);

TEST(BezelLayout, TheScreenAreaIsTheBezelsScreenToItsEdges) {
  const QImage bezel = test::loadPicture("Main_minus_ADI");
  ASSERT_FALSE(bezel.isNull());
  const QRect& screen = kBezelScreenArea;
  EXPECT_EQ(screen.left(), 77);
  EXPECT_EQ(screen.right(), 950);
  EXPECT_EQ(screen.top(), 71);
  EXPECT_EQ(screen.bottom(), 570);
  // Its four corner pixels are the screen's colour, and the pixels just
  // outside each edge, half-way along it, are the housing's.
  for (const QPoint corner : {screen.topLeft(), screen.topRight(), screen.bottomLeft(), screen.bottomRight()}) {
    EXPECT_EQ(bezel.pixel(corner), kScreenColour) << corner.x() << ", " << corner.y();
  }
  const QPoint middle = screen.center();
  for (const QPoint outside : {QPoint(screen.left() - 1, middle.y()), QPoint(screen.right() + 1, middle.y()),
                               QPoint(middle.x() + 100, screen.top() - 1), QPoint(middle.x() + 100, screen.bottom() + 1)}) {
    EXPECT_NE(bezel.pixel(outside), kScreenColour) << outside.x() << ", " << outside.y();
  }
}

// How much darker than the screen a pixel is, 0 to 1.
double Darkness(const QImage& bezel, QPointF at) {
  const QRgb pixel = bezel.pixel(at.toPoint());
  return 1 - (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / double(233 + 233 + 243);
}

TEST(BezelLayout, TheBrightnessButtonsAreTheLastTwoOfTheTopRowAboveTheSun) {
  const QImage bezel = test::loadPicture("Main_minus_ADI");
  ASSERT_FALSE(bezel.isNull());
  for (const QPointF button : {kBrighterButton, kDimmerButton}) {
    // A button's cap: opaque housing, far from the screen's colour, and the
    // housing past its well on either side along the row.
    EXPECT_EQ(qAlpha(bezel.pixel(button.toPoint())), 255);
    EXPECT_GT(Darkness(bezel, button), 0.3) << button.x();
    EXPECT_LT(button.y() + kButtonReach, kBezelScreenArea.top());
  }
  // The buttons lie a button's spacing apart, the brighter one last at the right.
  EXPECT_NEAR(kBrighterButton.x() - kDimmerButton.x(), 87.4, 1e-9);
  EXPECT_GT(kBrighterButton.x() + kButtonReach, kBezelScreenArea.right() - 87.4 / 2);
  // The sun and МФИ are printed under the brighter one: dark marks in the
  // label row there, and none under the dimmer one, which has no label.
  const auto marksUnder = [&](QPointF button) {
    int dark = 0;
    for (int x = static_cast<int>(button.x()) - 30; x <= static_cast<int>(button.x()) + 30; ++x) {
      for (int y = 74; y <= 88; ++y) dark += Darkness(bezel, QPointF(x, y)) > 0.5 ? 1 : 0;
    }
    return dark;
  };
  EXPECT_GT(marksUnder(kBrighterButton), 40);
  EXPECT_EQ(marksUnder(kDimmerButton), 0);
}

TEST(BezelLayout, AWindowOfTheScreenAloneHasItsProportions) {
  struct Case {
    int width;
    int height;
  };
  for (const Case& c : {Case{874, 500}, Case{1748, 1000}, Case{437, 250}, Case{800, 458}, Case{1024, 586},
                        Case{160, 92}, Case{0, 0}}) {
    EXPECT_EQ(ScreenOnlyHeight(c.width), c.height) << c.width;
  }
}

}  // namespace
}  // namespace mfi
