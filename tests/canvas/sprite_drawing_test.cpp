/*
 * Draws generated pictures as sprites on a DrawnCanvas and checks the painted pixels for
 * placement, turning, scaling, alpha and large pictures. In each test the picture is first written
 * to a PictureDirectory, then a canvas is opened on that directory, the sprite gets its Image from
 * that canvas's FindImage, and DrawSprite is followed by finishedSurface to read the pixels back.
 * The placement, turn and band tests compare the whole surface with an image worked out
 * separately; the scale and alpha tests probe part of it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <QPainter>
#include <QTransform>

#include "canvas_fixture.h"

namespace mfi::test {
namespace {

// G_meter_arrow is 33 x 10; every pixel gets a colour of its own.
constexpr int kWidth = 33;
constexpr int kHeight = 10;

// The factors keep the channels in range, at most 32 * 7 = 224 and 9 * 25 = 225; a larger picture
// would need smaller ones.
QRgb patternColour(int column, int row) { return qRgb(column * 7, row * 25, 200); }

QImage patternPicture() {
  QImage picture(kWidth, kHeight, QImage::Format_ARGB32);
  for (int row = 0; row < kHeight; ++row) {
    for (int column = 0; column < kWidth; ++column) picture.setPixel(column, row, patternColour(column, row));
  }
  return picture;
}

class SpriteDrawing : public ::testing::Test {
 protected:
  void SetUp() override { pictures_.write("G_meter_arrow", patternPicture()); }

  std::unique_ptr<DrawnCanvas> canvas(bool smoothing = true) { return openCanvas({pictures_.path()}, smoothing); }

  Sprite sprite(const DrawnCanvas& canvas) const {
    Sprite s;
    s.Image = canvas.FindImage("G_meter_arrow");
    return s;
  }

  // The pattern laid out unrotated with its top-left pixel at (x, y).
  static QImage patternAt(int x, int y) {
    QImage expected = backgroundImage();
    for (int row = 0; row < kHeight; ++row) {
      for (int column = 0; column < kWidth; ++column) {
        if (expected.valid(x + column, y + row)) expected.setPixel(x + column, y + row, patternColour(column, row));
      }
    }
    return expected;
  }

 private:
  PictureDirectory pictures_;
};

struct PlacementCase {
  float x, y, offsetY, pivotX, pivotY;
  int left, top;
};

TEST_F(SpriteDrawing, UnturnedUnscaledPictureCoversItsSizeFromTheRoundedCornerWhateverThePivot) {
  // Halves round away from zero: 10.5 gives 11, -10.5 gives -11 and 0 - 0.5 gives -1. Y and
  // OffsetY add up, so 16 - 593.2 = -577.2 gives -577, which puts the ten rows wholly above the
  // surface and leaves plain background.
  const PlacementCase cases[] = {
      {100, 200, 0, 0, 0, 100, 200},          {100, 200, 0, 0.5f, 0.5f, 100, 200},
      {100, 200, 0, 1, 1, 100, 200},          {100, 200, 0, 0.82f, 0.05f, 100, 200},
      {0, 0, -0.5f, 0, 0, 0, -1},             {10.5f, 16, -593.2f, 0.25f, 1, 11, -577},
      {-10.5f, 0.5f, 0, 0, 0, -11, 1},        {1020, 645, 0.4f, 0.5f, 0.5f, 1020, 645},
  };
  for (const PlacementCase& c : cases) {
    auto painter = canvas();
    Sprite s = sprite(*painter);
    s.X = c.x;
    s.Y = c.y;
    s.OffsetY = c.offsetY;
    s.PivotX = c.pivotX;
    s.PivotY = c.pivotY;
    painter->DrawSprite(s);
    EXPECT_TRUE(sameImage(finishedSurface(*painter), patternAt(c.left, c.top)))
        << "X " << c.x << " Y " << c.y << " OffsetY " << c.offsetY << " pivot " << c.pivotX << ", " << c.pivotY;
  }
}

struct TurnCase {
  float angle;
  float scale;
  float pivotX, pivotY;
  bool smoothing;
};

// Where the pixel (column, row) of the picture lands when the picture is
// laid out at (x, y) and turned by a multiple of 90 degrees about its pivot.
QPoint turnedPixel(int column, int row, int x, int y, const TurnCase& c) {
  const double pivotX = x + kWidth * double{c.pivotX};
  const double pivotY = y + kHeight * double{c.pivotY};
  // The half moves from the pixel's corner to its centre, so the turned point falls inside the
  // target pixel and floor picks it. For pixel (0, 0) at (300, 200), a 90 degree turn about the
  // top-left corner gives x = 300 - 0.5 = 299.5 and y = 200 + 0.5 = 200.5, so (299, 200).
  const double dx = x + column + 0.5 - pivotX;
  const double dy = y + row + 0.5 - pivotY;
  const double radians = c.angle * std::numbers::pi / 180;
  // At quarter turns the exact cosine and sine are -1, 0 or 1, and rounding restores them; at
  // other angles it would give a wrong position.
  const double cosine = std::round(std::cos(radians));
  const double sine = std::round(std::sin(radians));
  return {static_cast<int>(std::floor(pivotX + dx * cosine - dy * sine)),
          static_cast<int>(std::floor(pivotY + dx * sine + dy * cosine))};
}

TEST_F(SpriteDrawing, QuarterTurnsGoClockwiseAboutThePivotAndScaleZeroIsDrawnAsOne) {
  // Where the picture is turned, its pivot lies on a pixel corner, such as (333, 210) for pivot 1,
  // 1, so pixel centres land on pixel centres and smoothing must not blend anything. Scale 0
  // shares its expected image with scale 1, since turnedPixel ignores the scale.
  const TurnCase cases[] = {
      {90, 1, 0, 0, false},  {90, 1, 0, 0, true},   {90, 0, 0, 0, true},   {90, 1, 1, 1, true},
      {-90, 1, 0, 0, true},  {-90, 0, 0, 0.5f, true}, {180, 1, 0, 0, false}, {0, 0, 0.5f, 0.5f, true},
  };
  constexpr int x = 300;
  constexpr int y = 200;
  for (const TurnCase& c : cases) {
    auto painter = canvas(c.smoothing);
    Sprite s = sprite(*painter);
    s.X = x;
    s.Y = y;
    s.Angle = c.angle;
    s.ScaleX = c.scale;
    s.ScaleY = c.scale;
    s.PivotX = c.pivotX;
    s.PivotY = c.pivotY;
    painter->DrawSprite(s);
    QImage expected = backgroundImage();
    for (int row = 0; row < kHeight; ++row) {
      for (int column = 0; column < kWidth; ++column) {
        const QPoint at = turnedPixel(column, row, x, y, c);
        expected.setPixel(at, patternColour(column, row));
      }
    }
    EXPECT_TRUE(sameImage(finishedSurface(*painter), expected))
        << "angle " << c.angle << " scale " << c.scale << " pivot " << c.pivotX << ", " << c.pivotY
        << (c.smoothing ? " smooth" : " nearest");
  }
}

TEST_F(SpriteDrawing, ScaleShrinksAboutThePivot) {
  auto painter = canvas(false);
  Sprite s = sprite(*painter);
  s.X = 100;
  s.Y = 100;
  s.PivotX = 1;
  s.PivotY = 1;
  s.ScaleX = 0.5f;
  s.ScaleY = 0.5f;
  painter->DrawSprite(s);
  const QImage surface = finishedSurface(*painter);
  // The pivot (133, 110) stays put; the picture shrinks towards it to 16.5 x 5.
  QRect ink;
  for (int y = 90; y < 130; ++y) {
    for (int x = 90; x < 150; ++x) {
      if (surface.pixel(x, y) != kBackground) ink |= QRect(x, y, 1, 1);
    }
  }
  // QRect's right and bottom name the last pixel inside, one less than the pivot's coordinates.
  // The left edge falls at 133 - 16.5 = 116.5, in the middle of a pixel, so a width of 16 or 17
  // passes.
  EXPECT_EQ(ink.right(), 132);
  EXPECT_EQ(ink.bottom(), 109);
  EXPECT_NEAR(ink.width(), 16.5, 0.5);
  EXPECT_EQ(ink.height(), 5);
}

// Ball is 9 x 201: columns 0-2 transparent red, 3-5 half-transparent white,
// 6-8 opaque blue.
QImage alphaPicture() {
  QImage picture(9, 201, QImage::Format_ARGB32);
  for (int row = 0; row < picture.height(); ++row) {
    for (int column = 0; column < picture.width(); ++column) {
      // The red under zero alpha would show up if the alpha were ignored.
      const QRgb colour = column < 3 ? qRgba(255, 0, 0, 0) : column < 6 ? qRgba(255, 255, 255, 128) : qRgb(0, 0, 255);
      picture.setPixel(column, row, colour);
    }
  }
  return picture;
}

TEST(SpriteAlpha, TransparentPixelsLetTheBackgroundThroughAndPartialAlphaBlends) {
  PictureDirectory pictures;
  pictures.write("Ball", alphaPicture());
  // Unturned (a plain blit) and half-turned (the transformed path) about the top-left corner.
  for (const float angle : {0.0f, 180.0f}) {
    auto canvas = openCanvas({pictures.path()});
    Sprite ball;
    ball.Image = canvas->FindImage("Ball");
    ball.X = 50;
    ball.Y = 300;
    ball.Angle = angle;
    canvas->DrawSprite(ball);
    const QImage surface = finishedSurface(*canvas);
    // Unturned, column 0 is at x = 50 and row 400 is picture row 100. Half-turned about (50, 300),
    // the picture covers x 41 to 49 and y 99 to 299, so column 0 is at x = 49, the columns run
    // leftwards and row 250 is picture row 49.
    const int direction = angle == 0 ? 1 : -1;
    const int first = angle == 0 ? 50 : 49;
    const int row = angle == 0 ? 400 : 250;
    for (int column = 0; column < 9; ++column) {
      const QRgb pixel = surface.pixel(first + direction * column, row);
      if (column < 3) {
        EXPECT_EQ(pixel, kBackground) << "angle " << angle << " column " << column;
      } else if (column < 6) {
        // Alpha 128 weighs white by 128 and the background by 127, out of 255: a background
        // channel of 100 would give (32640 + 12700) / 255 = 177. The tolerance of 2 leaves room
        // for rounding.
        EXPECT_NEAR(qRed(pixel), (255 * 128 + qRed(kBackground) * 127) / 255, 2) << "angle " << angle;
        EXPECT_NEAR(qBlue(pixel), (255 * 128 + qBlue(kBackground) * 127) / 255, 2) << "angle " << angle;
      } else {
        // Turned, the bilinear sampler leaks about 1/256 of the neighbouring column.
        EXPECT_LE(qRed(pixel) + qGreen(pixel), 1) << "angle " << angle << " column " << column;
        EXPECT_GE(qBlue(pixel), 254) << "angle " << angle << " column " << column;
      }
    }
  }
}


// Alt is 219 x 211, taller than the row bands that large pictures are drawn
// in; its pixels are translucent so that a row drawn twice would show.
QImage translucentPicture() {
  QImage picture(219, 211, QImage::Format_ARGB32);
  for (int row = 0; row < picture.height(); ++row) {
    for (int column = 0; column < picture.width(); ++column) {
      // Alpha stays within 40 to 239, so no pixel is clear or opaque; the product is wrapped to
      // fit its channel.
      picture.setPixel(column, row, qRgba(column, row, (column * row) % 256, 40 + (column + row) % 200));
    }
  }
  return picture;
}

TEST(SpriteBands, LargePicturesLookAsOneUnbrokenDraw) {
  PictureDirectory pictures;
  const QImage picture = translucentPicture();
  pictures.write("Alt", picture);
  struct Pose {
    float angle, scale, offsetY;
  };
  for (const Pose pose : {Pose{0, 1, -30}, Pose{37, 1.7f, 0}, Pose{-90, 1, 500}}) {
    auto canvas = openCanvas({pictures.path()});
    Sprite alt;
    alt.Image = canvas->FindImage("Alt");
    alt.X = 400;
    alt.Y = 100;
    alt.PivotX = 0.5f;
    alt.PivotY = 0.5f;
    alt.Angle = pose.angle;
    alt.ScaleX = pose.scale;
    alt.ScaleY = pose.scale;
    alt.OffsetY = pose.offsetY;
    canvas->DrawSprite(alt);

    QImage expected(kSurfaceWidth, kSurfaceHeight, QImage::Format_ARGB32_Premultiplied);
    expected.fill(kBackground);
    QPainter painter(&expected);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF pivot(400 + 109.5, std::round(100 + pose.offsetY) + 105.5);
    const QImage premultiplied = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (pose.angle == -90) {
      // A quarter turn about a pixel's centre only moves the pixels: the
      // turned picture, 211 x 219, centred on the pivot.
      painter.drawImage(QPointF(pivot.x() - 105.5, pivot.y() - 109.5), premultiplied.transformed(QTransform().rotate(-90)));
    } else {
      QTransform transform;
      // QTransform applies the last call first: the picture's centre moves to the origin, is
      // scaled and turned there, then moves to the pivot. Another order could scale or turn about
      // a different point.
      transform.translate(pivot.x(), pivot.y()).rotate(pose.angle).scale(pose.scale, pose.scale).translate(-109.5, -105.5);
      painter.setTransform(transform);
      painter.drawImage(QPointF(0, 0), premultiplied);
    }
    painter.end();
    // A band's clip may decide a pixel centred on the picture's slanted edge
    // differently; a band drawn twice or left out would differ by thousands.
    EXPECT_LE(differingPixels(finishedSurface(*canvas), expected.convertToFormat(QImage::Format_ARGB32)),
              pose.angle == 0 ? 0 : 2)
        << "angle " << pose.angle << " scale " << pose.scale;
  }
}

}  // namespace
}  // namespace mfi::test
