/*
 * Splits a tall draw into strips of at most 64 rows, setting the painter's clip and restoring its
 * world transform around each call of the callback. A short draw goes straight through and leaves
 * the painter untouched.
 */
#include "display/qt/row_bands.h"

#include <QPainter>
#include <QRect>
#include <QTransform>

#include <algorithm>

namespace mfi {

void InRowBands(QPainter& painter, int firstRow, int endRow, int width, const std::optional<QRect>& area,
                const std::function<void(const QRect& reach)>& draw) {
  const auto within = [&](const QRect& rows) { return area ? *area & rows : rows; };
  if (endRow - firstRow <= kBandRows) {
    draw(within(QRect(0, firstRow, width, endRow - firstRow)));
    return;
  }
  // The clip is given in device pixels, whatever the world transform.
  const QTransform world = painter.transform();
  for (int row = firstRow; row < endRow; row += kBandRows) {
    const QRect band(0, row, width, std::min(kBandRows, endRow - row));
    if (area && !area->intersects(band)) continue;
    painter.resetTransform();
    painter.setClipRect(within(band));
    painter.setTransform(world);
    draw(within(band));
  }
  // Drops the last band's clip, which would otherwise cut off whatever the painter draws next.
  painter.resetTransform();
  if (area) {
    painter.setClipRect(*area);
  } else {
    painter.setClipping(false);
  }
  painter.setTransform(world);
}

}  // namespace mfi
