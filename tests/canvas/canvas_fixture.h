#pragma once
// Shared by the canvas tests: the Qt application, test pictures written as
// PNGs under catalogue names, and a canvas with a frame begun on a known
// background.

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/qt/qpainter_canvas.h"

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

// A canvas over `directories` with placeholders for every other picture, its
// surface cleared to kBackground and a frame begun, smoothing as given.
inline std::unique_ptr<QPainterCanvas> openCanvas(std::vector<std::string> directories, bool smoothing = true) {
  ensureQtApplication();
  auto canvas = std::make_unique<QPainterCanvas>(std::move(directories));
  canvas->allowPlaceholders(true);
  canvas->OpenSurface();
  canvas->LoadArtwork();
  canvas->ClearFrame(qRed(kBackground), qGreen(kBackground), qBlue(kBackground), 255);
  canvas->BeginFrame();
  canvas->SetSmoothing(smoothing);
  return canvas;
}

// The surface after the frame has ended.
inline QImage finishedSurface(QPainterCanvas& canvas) {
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
