#pragma once
// What a picture's pixels cover, worked out once when it is loaded, so that
// drawing can leave out what would change nothing and the partial redraw can
// tell what a picture hides.

#include <QImage>
#include <QPolygonF>
#include <QRect>
#include <QRegion>

#include <vector>

namespace mfi {

// The bounding rectangle of the pixels that are not fully transparent: outside
// it, drawing the picture changes nothing. Empty for a picture that is
// transparent throughout.
QRect VisiblePixels(const QImage& picture);

// An outline that holds every pixel of the picture that is not fully
// transparent, grown by one pixel on every side (as far as the picture
// reaches), in the picture's coordinates: the bounding rectangle of those
// pixels with its corners cut at 45 degrees as far as they allow. Turned, its
// bounding box holds what the picture can change far more tightly than the
// turned rectangle's does when the picture is round. Empty for a picture
// that is transparent throughout. `visible` is VisiblePixels(picture), which
// the caller has at hand.
QPolygonF VisibleOutline(const QImage& picture, const QRect& visible);

// Rectangles of the picture, apart from each other, that hold every pixel that
// is not fully transparent, each with a frame of transparent pixels one pixel
// wide inside it and one outside it. Drawn resampled each on its own (clamped
// to its own edges), each reads at its edge the transparent pixels the whole
// picture has there, so together they draw the whole picture's pixels, less
// the transparent expanses between them, at a cost that follows their area.
// (Qt's resampler steps along each span of pixels from the span's start, so
// where a part's span starts elsewhere than the whole picture's a pixel may
// round differently; what draws a picture in parts must always draw it so.)
// Parts are split only along transparent rows or columns at least two wide,
// and only where that saves at least `leastSaving` pixels for each part added.
std::vector<QRect> ResampledParts(const QImage& picture, int leastSaving);

// Square blocks of the picture whose every pixel is opaque (a part of its
// opaque pixels: blocks along an edge that is not opaque are left out).
QRegion OpaqueBlocks(const QImage& picture);

// Columns [left, right) of a picture's band of rows; opaque when each of
// their pixels in each row of the band is.
struct ColumnSpan {
  int left = 0;
  int right = 0;
  bool opaque = false;
  bool operator==(const ColumnSpan&) const = default;
};

// For each band of `bandRows` rows of the picture, from its top: the column
// spans, left to right, that hold every pixel of the band that is not fully
// transparent. A transparent gap narrower than `narrowestGap` columns stays
// inside a span: drawing it costs less than drawing the two sides apart. A
// run of at least `narrowestOpaque` columns opaque throughout the band is a
// span of its own, marked opaque: it can be copied instead of blended.
std::vector<std::vector<ColumnSpan>> VisibleSpansByBand(const QImage& picture, int bandRows, int narrowestGap,
                                                        int narrowestOpaque);

}  // namespace mfi
