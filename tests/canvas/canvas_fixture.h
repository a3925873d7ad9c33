#pragma once
// Shared by the canvas and renderer tests: the Qt application, test
// pictures written as PNGs under catalogue names, and a canvas whose list a
// renderer draws, with a frame begun on a known background.

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/canvas.h"
#include "display/qt/list_renderer.h"

namespace mfi::test {

inline constexpr QRgb kBackground = qRgb(10, 20, 30);

inline void ensureQtApplication() {
  static int argc = 1;
  static char name[] = "mfi_canvas_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication application(argc, argv);
}

class PictureDirectory {
 public:
  void write(const std::string& name, const QImage& picture) const {
    ASSERT_TRUE(picture.save(QString::fromStdString(path() + "/" + name + ".png"), "png")) << name;
  }
  std::string path() const { return directory_.path().toStdString(); }

 private:
  QTemporaryDir directory_;
};

// A canvas whose list so far a renderer over `directories` draws whole, with
// placeholders for every picture they do not hold.
class DrawnCanvas : public Canvas {
 public:
  explicit DrawnCanvas(std::vector<std::string> directories,
                       std::unique_ptr<SurfacePainter> painter = std::make_unique<SurfacePainter>())
      : renderer(std::move(directories), std::move(painter)) {
    ensureQtApplication();
    renderer.allowPlaceholders(true);
    renderer.openSurface();
    renderer.loadArtwork();
  }

  // The picture of the list as it stands, drawn whole with the canvas's fonts.
  const QImage& surface() {
    renderer.setFonts(Fonts());
    renderer.drawWhole(list());
    return renderer.surface();
  }

  ListRenderer renderer;
};

// A canvas over `directories`, its list begun: the surface cleared to
// kBackground and a frame begun, smoothing as given.
inline std::unique_ptr<DrawnCanvas> openCanvas(std::vector<std::string> directories, bool smoothing = true) {
  auto canvas = std::make_unique<DrawnCanvas>(std::move(directories));
  canvas->ClearFrame(qRed(kBackground), qGreen(kBackground), qBlue(kBackground), 255);
  canvas->BeginFrame();
  canvas->SetSmoothing(smoothing);
  return canvas;
}

// The surface after the frame has ended.
inline QImage finishedSurface(DrawnCanvas& canvas) {
  canvas.EndFrame();
  return canvas.surface().convertToFormat(QImage::Format_ARGB32);
}

inline QImage backgroundImage() {
  QImage image(kSurfaceWidth, kSurfaceHeight, QImage::Format_ARGB32);
  image.fill(kBackground);
  return image;
}

inline int differingPixels(const QImage& actual, const QImage& expected) {
  int differences = 0;
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x) differences += actual.pixel(x, y) != expected.pixel(x, y);
  }
  return differences;
}

inline ::testing::AssertionResult sameImage(const QImage& actual, const QImage& expected) {
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x) {
      if (actual.pixel(x, y) != expected.pixel(x, y)) {
        return ::testing::AssertionFailure() << differingPixels(actual, expected) << " pixels differ, the first at ("
                                             << x << ", " << y << "): " << std::hex << actual.pixel(x, y)
                                             << " instead of " << expected.pixel(x, y);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace mfi::test
