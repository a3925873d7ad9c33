#pragma once
// Reading the artwork pictures as the generator leaves them in assets/:
// loading by name, alpha at a pixel or between pixels, and the middle of a
// mark along a row or column.

#include <QImage>
#include <QPointF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "display/conversions.h"

namespace mfi::test {

// The picture as stored, in its own pixel format; a null image when missing.
inline QImage loadPicture(std::string_view name) {
  return QImage(QStringLiteral(MFI_SOURCE_ASSETS_DIR "/") +
                QString::fromUtf8(name.data(), static_cast<int>(name.size())) + QStringLiteral(".png"));
}

inline int alphaAt(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)); }

// Alpha (0..1) at a fractional point, bilinear; 0 outside the picture.
inline double alphaNear(const QImage& image, QPointF p) {
  const double fx = p.x() - 0.5;
  const double fy = p.y() - 0.5;
  const double x0 = std::floor(fx);
  const double y0 = std::floor(fy);
  double sum = 0;
  for (int dy = 0; dy <= 1; ++dy) {
    for (int dx = 0; dx <= 1; ++dx) {
      const double x = x0 + dx;
      const double y = y0 + dy;
      if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) continue;
      const double weight = (dx == 0 ? 1 - (fx - x0) : fx - x0) * (dy == 0 ? 1 - (fy - y0) : fy - y0);
      sum += weight * alphaAt(image, CheckedInt32(x), CheckedInt32(y)) / 255.0;
    }
  }
  return sum;
}

// Weighted middle of the pixels along a row or column segment, each weighted by
// `weight` of its colour; nullopt when nothing weighs.
template <typename Weight>
inline std::optional<double> weightedMiddle(const QImage& image, bool alongColumn, int fixed, int from, int to,
                                     Weight weight) {
  double sum = 0;
  double weighted = 0;
  for (int i = from; i <= to; ++i) {
    const QRgb pixel = alongColumn ? image.pixel(fixed, i) : image.pixel(i, fixed);
    const double w = weight(pixel);
    sum += w;
    weighted += w * i;
  }
  if (sum <= 0) return std::nullopt;
  return weighted / sum;
}

// How white a pixel is: zero for anything with a channel below 225.
inline double whiteness(QRgb pixel) {
  return std::max(0, std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) - 225);
}
// How dark an opaque mark is.
inline double darkness(QRgb pixel) {
  return qAlpha(pixel) * std::max(0, 128 - std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)})) / 255.0;
}

struct Point {
  int x, y;
};

}  // namespace mfi::test
