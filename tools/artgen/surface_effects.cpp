/*
 * Casts a blurred shadow for a shape and roughens the pixels of a picture. DrawSoftShadow paints
 * the shape into an off-screen mask, blurs only its alpha values as plain integers, tints the
 * result and hands it to the painter. AddGrain instead changes the image it is given, in place.
 */
#include "tools/artgen/surface_effects.h"

#include <algorithm>
#include <random>
#include <vector>

namespace mfi::art {
namespace {

// Three box blurs in a row come close to a Gaussian.
constexpr int kBlurPasses = 3;
constexpr int kOpaque = 255;

// One box-blur pass along rows (step 1) or columns (step = width) of `values`.
void boxBlur(std::vector<int>& values, int lines, int length, int lineStep, int step, int radius) {
  // The line is copied first, because the results overwrite `values` while the running sum still
  // needs the old numbers.
  std::vector<int> line(static_cast<std::size_t>(length));
  // Dividing by the full window even at the ends counts what lies outside the line as zero: with
  // radius 1, 90 0 0 becomes 30 30 0.
  const int window = 2 * radius + 1;
  for (int l = 0; l < lines; ++l) {
    for (int i = 0; i < length; ++i) {
      line[static_cast<std::size_t>(i)] = values[static_cast<std::size_t>(l * lineStep + i * step)];
    }
    int sum = 0;
    for (int i = 0; i <= std::min(radius, length - 1); ++i) sum += line[static_cast<std::size_t>(i)];
    for (int i = 0; i < length; ++i) {
      values[static_cast<std::size_t>(l * lineStep + i * step)] = sum / window;
      const int entering = i + radius + 1;
      const int leaving = i - radius;
      if (entering < length) sum += line[static_cast<std::size_t>(entering)];
      if (leaving >= 0) sum -= line[static_cast<std::size_t>(leaving)];
    }
  }
}

int clampLevel(int value) { return std::clamp(value, 0, kOpaque); }

}  // namespace

void DrawSoftShadow(QPainter& painter, const QPainterPath& shape, QPointF offset, int blurRadius,
                    const QColor& colour) {
  // Room for the blur to spread: a blurRadius of 8 gives three passes of radius 4, so 12 pixels,
  // within a margin of 18.
  const int margin = 2 * blurRadius + 2;
  const QRect area = shape.boundingRect().translated(offset).toAlignedRect().adjusted(-margin, -margin, margin, margin);
  QImage mask(area.size(), QImage::Format_ARGB32_Premultiplied);
  mask.fill(Qt::transparent);
  {
    QPainter maskPainter(&mask);
    maskPainter.setRenderHint(QPainter::Antialiasing, true);
    maskPainter.translate(offset - QPointF(area.topLeft()));
    maskPainter.fillPath(shape, Qt::black);
  }
  const int width = area.width();
  const int height = area.height();
  std::vector<int> alpha(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
    for (int x = 0; x < width; ++x) alpha[static_cast<std::size_t>(y * width + x)] = qAlpha(row[x]);
  }
  const int passRadius = std::max(1, blurRadius / 2);
  for (int pass = 0; pass < kBlurPasses; ++pass) {
    boxBlur(alpha, height, width, width, 1, passRadius);
    // Down the columns: lines start 1 apart and their values lie `width` apart.
    boxBlur(alpha, width, height, 1, width, passRadius);
  }
  for (int y = 0; y < height; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(mask.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const int a = alpha[static_cast<std::size_t>(y * width + x)] * colour.alpha() / kOpaque;
      // The mask's format is premultiplied, so each channel is scaled by `a`: coverage 128 with
      // colour alpha 100 gives 50, and red 200 becomes 39.
      row[x] = qRgba(colour.red() * a / kOpaque, colour.green() * a / kOpaque, colour.blue() * a / kOpaque, a);
    }
  }
  painter.drawImage(area.topLeft(), mask);
}

void AddGrain(QImage& image, const QRect& area, int amplitude, std::uint32_t seed) {
  std::minstd_rand random(seed);
  // Gives -spread to spread: for 3, the remainder by 7 is 0 to 6, less 3.
  const auto noise = [&random](int spread) {
    return static_cast<int>(random() % static_cast<unsigned>(2 * spread + 1)) - spread;
  };
  const QRect clipped = area.intersected(image.rect());
  for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
    const int streak = noise(std::max(1, amplitude / 2));
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = clipped.left(); x <= clipped.right(); ++x) {
      // Skipped pixels draw no number, so moving this test below the noise would change the
      // pattern for a given seed.
      if (qAlpha(row[x]) != kOpaque) continue;
      const int shift = streak + noise(amplitude);
      row[x] = qRgba(clampLevel(qRed(row[x]) + shift), clampLevel(qGreen(row[x]) + shift),
                     clampLevel(qBlue(row[x]) + shift), kOpaque);
    }
  }
}

}  // namespace mfi::art
