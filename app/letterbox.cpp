#include "app/letterbox.h"

#include <algorithm>
#include <cmath>

namespace mfi {
namespace {

// `across` scaled by numerator / denominator, rounded, and held to `limit`.
int Scaled(int across, int numerator, int denominator, int limit) {
  const double exact = static_cast<double>(across) * numerator / denominator;
  return static_cast<int>(std::clamp(std::round(exact), 0.0, static_cast<double>(limit)));
}

}  // namespace

QRect Letterboxed(QSize picture, QSize window) {
  if (picture.isEmpty() || window.isEmpty()) return QRect(QPoint(0, 0), window);
  // Wider than the picture: bars left and right; else above and below.
  if (static_cast<double>(window.width()) * picture.height() > static_cast<double>(window.height()) * picture.width()) {
    const int width = Scaled(window.height(), picture.width(), picture.height(), window.width());
    return {(window.width() - width) / 2, 0, width, window.height()};
  }
  const int height = Scaled(window.width(), picture.height(), picture.width(), window.height());
  return {0, (window.height() - height) / 2, window.width(), height};
}

}  // namespace mfi
