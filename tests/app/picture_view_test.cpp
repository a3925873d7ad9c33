#include "app/picture_view.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <string>

#include "app/bezel_layout.h"
#include "app/brightness.h"
#include "display/canvas.h"

namespace mfi {
namespace {

const QRect kWholeSurface(0, 0, kSurfaceWidth, kSurfaceHeight);

std::string Described(const QRect& r) {
  return std::to_string(r.x()) + ", " + std::to_string(r.y()) + " " + std::to_string(r.width()) + " x " +
         std::to_string(r.height());
}

// A surface-sized picture in which every pixel differs from its neighbours
// and every channel takes many values, so that a pixel shown from the wrong
// place or a channel dimmed wrongly shows.
QImage PatternPicture() {
  QImage picture(kSurfaceWidth, kSurfaceHeight, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 5 + x * 3) % 256, (x ^ y) % 256));
  }
  return picture;
}

QImage Painted(const PictureView& view, QSize window, const QImage& picture) {
  QImage shown(window, QImage::Format_ARGB32_Premultiplied);
  shown.fill(Qt::magenta);
  QPainter painter(&shown);
  view.paint(painter, QRegion(QRect(QPoint(0, 0), window)), window, picture);
  return shown;
}

// Every pixel of `shown` is `part` of `picture` at `percent` of its
// brightness, each channel to within one level.
void ExpectDimmedPixelByPixel(const QImage& shown, const QImage& picture, const QRect& part, int percent) {
  ASSERT_EQ(shown.size(), part.size());
  int wrong = 0;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      const QRgb is = shown.pixel(x, y);
      const QRgb was = picture.pixel(part.x() + x, part.y() + y);
      const auto off = [&](int (*channel)(QRgb)) {
        return std::abs(channel(is) * 100 - channel(was) * percent) > 100;
      };
      if (off(qRed) || off(qGreen) || off(qBlue) || qAlpha(is) != 255) {
        if (++wrong <= 5) ADD_FAILURE() << "at " << x << ", " << y << ": " << std::hex << is << " from " << was;
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels not at " << percent << " %";
}

TEST(PictureView, ShowsThePartItIsGivenOneToOneAtFullBrightness) {
  const QImage picture = PatternPicture();
  for (const QRect& part : {kWholeSurface, kBezelScreenArea}) {
    const QImage shown = Painted(PictureView(part, false), part.size(), picture);
    EXPECT_EQ(shown, picture.copy(part)) << Described(part);
  }
}

TEST(PictureView, DimsEveryPixelToTheChosenBrightness) {
  const QImage picture = PatternPicture();
  for (const QRect& part : {kWholeSurface, kBezelScreenArea}) {
    for (const int percent : {90, 50, 30, kDimmestPercent}) {
      PictureView view(part, false);
      view.setBrightnessPercent(percent);
      ExpectDimmedPixelByPixel(Painted(view, part.size(), picture), picture, part, percent);
    }
  }
}

TEST(PictureView, DimsTheBarsNeverAndTheLetterboxedPictureToo) {
  const QImage picture = PatternPicture();
  PictureView view(kBezelScreenArea, true);
  view.setBrightnessPercent(30);
  // 874 x 500 in 1000 x 500: bars of 63 columns left and right.
  const QImage shown = Painted(view, QSize(1000, 500), picture);
  EXPECT_EQ(Described(view.areaIn(QSize(1000, 500))), "63, 0 874 x 500");
  for (const int x : {0, 62, 937, 999}) EXPECT_EQ(shown.pixel(x, 250), qRgb(0, 0, 0)) << x;
  ExpectDimmedPixelByPixel(shown.copy(63, 0, 874, 500), picture, kBezelScreenArea, 30);
}

TEST(PictureView, StretchesOverTheWindowOrLetterboxesInAScreen) {
  struct Case {
    QRect part;
    bool fillsScreen;
    QSize window;
    QRect shownIn;
  };
  for (const Case& c : {
           Case{kWholeSurface, false, {800, 500}, {0, 0, 800, 500}},
           Case{kBezelScreenArea, false, {800, 458}, {0, 0, 800, 458}},
           Case{kWholeSurface, true, {1280, 1024}, {0, 105, 1280, 813}},
           // The screen alone is wider than the page: smaller bars above and below.
           Case{kBezelScreenArea, true, {1280, 1024}, {0, 146, 1280, 732}},
           Case{kBezelScreenArea, true, {800, 600}, {0, 71, 800, 458}},
           Case{kBezelScreenArea, true, {1920, 1080}, {16, 0, 1888, 1080}},
       }) {
    EXPECT_EQ(Described(PictureView(c.part, c.fillsScreen).areaIn(c.window)), Described(c.shownIn))
        << Described(c.part) << " in " << c.window.width() << " x " << c.window.height();
  }
}

TEST(PictureView, RepaintsWhereAChangeInItsPartIsShownAndNothingForOneOutside) {
  // One to one, the screen alone: a change shows 77 columns and 71 rows up
  // and to the left, with the pixel around it that smoothing reaches.
  const PictureView screen(kBezelScreenArea, false);
  EXPECT_EQ(screen.windowArea(QRegion(100, 100, 10, 10), QSize(874, 500)).boundingRect(), QRect(22, 28, 12, 12));
  EXPECT_TRUE(screen.windowArea(QRegion(0, 0, 70, 70), QSize(874, 500)).isEmpty());
  EXPECT_TRUE(screen.windowArea(QRegion(960, 600, 20, 20), QSize(874, 500)).isEmpty());
  // Letterboxed, the change lies in the picture's area, not over the bars.
  const PictureView full(kBezelScreenArea, true);
  const QRect changed = full.windowArea(QRegion(kBezelScreenArea), QSize(1000, 500)).boundingRect();
  EXPECT_EQ(Described(changed), "63, 0 874 x 500");
}

TEST(PictureView, FindsThePicturePixelUnderAPointOfTheWindow) {
  const PictureView whole(kWholeSurface, false);
  // 512 x 325: half the page each way.
  EXPECT_EQ(whole.pictureAt(QPointF(256, 100), QSize(512, 325)), QPointF(512, 200));
  const PictureView screen(kBezelScreenArea, true);
  EXPECT_EQ(screen.pictureAt(QPointF(63, 0), QSize(1000, 500)), QPointF(77, 71));
  EXPECT_EQ(screen.pictureAt(QPointF(10, 250), QSize(1000, 500)), std::nullopt);  // on a bar
  EXPECT_EQ(screen.pictureAt(QPointF(-1, -1), QSize(1000, 500)), std::nullopt);
  EXPECT_EQ(whole.pictureAt(QPointF(5, 5), QSize(0, 0)), std::nullopt);
}

}  // namespace
}  // namespace mfi
