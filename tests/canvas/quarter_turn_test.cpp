/*
 * Checks when a turned picture is to be drawn from a copy already turned by a right angle, and
 * that drawing from the copy gives the same result. The first test fixes which transforms call for
 * a copy and in which direction. The second reads a copy back pixel by pixel, and the third draws
 * one picture directly and from its copy and compares the two. Both rely on FromQuarterTurned
 * leading from the copy's coordinates to the picture's.
 */
#include "display/qt/quarter_turn.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace mfi::test {
namespace {

QTransform turnedAndScaled(double angle, double scale) { return QTransform().rotate(angle).scale(scale, scale); }

TEST(QuarterTurn, OnlyTurnsNearARightAngleLeaveQtsFastPathAndAreTurnedTowardsIt) {
  struct Case {
    double angle;
    double scale;
    std::optional<QuarterTurn> turn;
  };
  // The inverse's diagonal is the cosine of the angle over the scale: 0.087 at 85 degrees and
  // 0.174 at 80, of which only the first calls for a copy. Shrinking to 0.26 lifts 85 degrees to
  // 0.335, while 89 degrees stays at 0.067.
  const Case cases[] = {
      {0, 1, std::nullopt},        {30, 1, std::nullopt},        {80, 1, std::nullopt},
      {85, 1, QuarterTurn::Clockwise}, {90, 1, QuarterTurn::Clockwise}, {95, 1, QuarterTurn::Clockwise},
      {100, 1, std::nullopt},      {180, 1, std::nullopt},       {265, 1, QuarterTurn::Anticlockwise},
      {-90, 1, QuarterTurn::Anticlockwise}, {-86, 1.2, QuarterTurn::Anticlockwise},
      // Shrunk to a quarter, the inverse's diagonal is four times the cosine.
      {89, 0.26, QuarterTurn::Clockwise}, {85, 0.26, std::nullopt},
      // A scale alone has Qt's paths for scales, however small its diagonal.
      {0, 9, std::nullopt},
  };
  for (const Case& c : cases) {
    const QTransform transform = turnedAndScaled(c.angle, c.scale);
    EXPECT_EQ(ResamplesSlowly(transform), c.turn.has_value()) << c.angle << " degrees, scale " << c.scale;
    EXPECT_EQ(QuarterTurnOffTheSlowHelper(transform), c.turn) << c.angle << " degrees, scale " << c.scale;
  }
}

// 5 x 3, every pixel a colour of its own.
QImage numberedPicture() {
  QImage picture(5, 3, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgba(40 * x, 80 * y, 7, 255));
  }
  return picture;
}

TEST(QuarterTurn, TheCopyHoldsThePicturesPixelsWhereItsMappingPutsThem) {
  const QImage picture = numberedPicture();
  for (const QuarterTurn turn : {QuarterTurn::Clockwise, QuarterTurn::Anticlockwise}) {
    const ResampledPicture copy = QuarterTurned(picture, turn, 1024);
    ASSERT_EQ(copy.pixels.size(), picture.size().transposed());
    const QTransform toPicture = FromQuarterTurned(picture.size(), turn);
    for (int y = 0; y < copy.pixels.height(); ++y) {
      for (int x = 0; x < copy.pixels.width(); ++x) {
        // Centres are mapped, not corners: the copy's corner (0, 0) maps to (0, 3) or (5, 0), on
        // the picture's far edge, where flooring would name a pixel outside it.
        const QPointF centre = toPicture.map(QPointF(x + 0.5, y + 0.5));
        const QPoint pixel(static_cast<int>(std::floor(centre.x())), static_cast<int>(std::floor(centre.y())));
        EXPECT_EQ(copy.pixels.pixel(x, y), picture.pixel(pixel)) << x << ", " << y;
      }
    }
    // Opaque throughout: one part, the whole copy.
    EXPECT_EQ(copy.parts, std::vector<QRect>{copy.pixels.rect()});
  }
}

TEST(QuarterTurn, APictureDrawnFromItsCopyLandsWhereTheTurnedPictureWould) {
  // A soft disc, so that resampling along either path shows where it lands.
  QImage picture(40, 24, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  {
    // The painter must be destroyed, and so have ended, before the picture is copied below.
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(200, 30, 30));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(4, 2, 30, 20));
  }
  for (const double angle : {88.0, -93.0}) {
    // Turns the 40 x 24 picture about its centre and sets that centre at (60, 50), the middle of
    // the target, so no corner is cut off.
    const QTransform transform = QTransform().translate(60, 50).rotate(angle).translate(-20, -12);
    const QuarterTurn turn = *QuarterTurnOffTheSlowHelper(transform);
    const ResampledPicture copy = QuarterTurned(picture, turn, 1024);
    QImage direct(120, 100, QImage::Format_ARGB32_Premultiplied);
    direct.fill(Qt::white);
    QImage fromCopy = direct;
    const auto draw = [](QImage& on, const QTransform& at, const QImage& pixels) {
      QPainter painter(&on);
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.setTransform(at);
      painter.drawImage(QPointF(0, 0), pixels);
    };
    draw(direct, transform, picture);
    // Qt applies the left factor first: copy to picture, then picture to target. At 88 degrees
    // only a turn of -2 is left for the copy.
    draw(fromCopy, FromQuarterTurned(picture.size(), turn) * transform, copy.pixels);
    // The two paths sample at the same points and round apart by a few levels.
    int largest = 0;
    for (int y = 0; y < direct.height(); ++y) {
      for (int x = 0; x < direct.width(); ++x) {
        const QRgb a = direct.pixel(x, y);
        const QRgb b = fromCopy.pixel(x, y);
        largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                            std::abs(qBlue(a) - qBlue(b))});
      }
    }
    EXPECT_LE(largest, 8) << angle << " degrees";
  }
}

}  // namespace
}  // namespace mfi::test
