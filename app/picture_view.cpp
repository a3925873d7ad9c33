#include "app/picture_view.h"

#include <QColor>
#include <QPainter>

#include <algorithm>

#include "app/brightness.h"
#include "app/changed_area.h"
#include "app/letterbox.h"
#include "display/qt/row_bands.h"

namespace mfi {

QRect PictureView::areaIn(QSize window) const {
  return fillsScreen_ ? Letterboxed(part_.size(), window) : QRect(QPoint(0, 0), window);
}

QRegion PictureView::windowArea(const QRegion& changed, QSize window) const {
  const QRect shownIn = areaIn(window);
  const QRegion inPart = changed.intersected(part_).translated(-part_.topLeft());
  return WindowArea(inPart, part_.size(), shownIn.size()).translated(shownIn.topLeft());
}

std::optional<QPointF> PictureView::pictureAt(QPointF windowPoint, QSize window) const {
  const QRect shownIn = areaIn(window);
  if (shownIn.isEmpty() || !QRectF(shownIn).contains(windowPoint)) return std::nullopt;
  const QPointF within = windowPoint - shownIn.topLeft();
  return QPointF(part_.x() + within.x() * part_.width() / shownIn.width(),
                 part_.y() + within.y() * part_.height() / shownIn.height());
}

void PictureView::paintBars(QPainter& painter, const QRegion& region, QSize window) const {
  for (const QRect& bar : region.subtracted(areaIn(window))) painter.fillRect(bar, Qt::black);
}

void PictureView::paint(QPainter& painter, const QRegion& region, QSize window, const QImage& picture) const {
  paintBars(painter, region, window);
  const QRect shownIn = areaIn(window);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const int dimming = DimmingAlpha(brightnessPercent_);
  // Only what changed is stretched, rectangle by rectangle in bands of rows:
  // a draw clipped to one such rectangle has too few spans for the raster
  // engine to hand it to its threads, which would cost more than the draw.
  for (const QRect& part : region.intersected(shownIn)) {
    for (int top = part.top(); top <= part.bottom(); top += kBandRows) {
      const QRect band(part.left(), top, part.width(), std::min(kBandRows, part.bottom() + 1 - top));
      painter.setClipRect(band);
      // The picture is opaque: copying it is the same as blending it, and cheaper.
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      painter.drawImage(shownIn, picture, part_);
      if (dimming == 0) continue;
      painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
      painter.fillRect(band, QColor(0, 0, 0, dimming));
    }
  }
}

}  // namespace mfi
