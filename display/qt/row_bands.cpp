#include "display/qt/row_bands.h"

#include <QPainter>
#include <QRect>
#include <QTransform>

#include <algorithm>

namespace mfi {

void InRowBands(QPainter& painter, int firstRow, int endRow, int width, const std::function<void()>& draw) {
  if (endRow - firstRow <= kBandRows) {
    draw();
    return;
  }
  // The clip is given in device pixels, whatever the world transform.
  const QTransform world = painter.transform();
  for (int row = firstRow; row < endRow; row += kBandRows) {
    painter.resetTransform();
    painter.setClipRect(QRect(0, row, width, std::min(kBandRows, endRow - row)));
    painter.setTransform(world);
    draw();
  }
  painter.setClipping(false);
}

}  // namespace mfi
