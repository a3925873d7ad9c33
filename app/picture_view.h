#pragma once
// How the window shows the frames' picture: which part of it (the whole
// surface, or the screen inside the bezel alone), where (stretched over the
// window, or letterboxed in a window that fills a screen), and how bright.
// The picture itself is never changed: the dimmer darkens what is painted.

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <optional>

class QPainter;

namespace mfi {

class PictureView {
 public:
  // `part` of the picture is shown; letterboxed when `fillsScreen`.
  PictureView(const QRect& part, bool fillsScreen) : part_(part), fillsScreen_(fillsScreen) {}

  // Where in a window of `window` size the part is shown.
  QRect areaIn(QSize window) const;
  // The window's pixels that change when `changed` of the picture does.
  QRegion windowArea(const QRegion& changed, QSize window) const;
  // The pixel of the picture under a point of the window; nothing where the
  // part is not shown (the bars beside it).
  std::optional<QPointF> pictureAt(QPointF windowPoint, QSize window) const;

  int brightnessPercent() const { return brightnessPercent_; }
  void setBrightnessPercent(int percent) { brightnessPercent_ = percent; }

  // Paints `region` of a `window`-sized window: the bars black, the part of
  // `picture` stretched over its area and dimmed to the brightness.
  void paint(QPainter& painter, const QRegion& region, QSize window, const QImage& picture) const;
  // The bars alone, black.
  void paintBars(QPainter& painter, const QRegion& region, QSize window) const;

 private:
  QRect part_;
  bool fillsScreen_;
  int brightnessPercent_ = 100;
};

}  // namespace mfi
