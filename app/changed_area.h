#pragma once
// Where one frame differs from the last, so that the window repaints, and
// hands to the window system, only the parts of its picture that changed: in
// flight about a tenth of the page changes from one frame to the next, and a
// standing picture needs no paint at all.

#include <QRegion>
#include <QSize>

class QImage;

namespace mfi {

// Brings `shown` up to date with `next` within `drawn` (where the frame drew:
// elsewhere the two are equal), copying the pixels that differ, and returns
// where they lie: in each tile of the picture that changed, the smallest
// rectangle holding its changed pixels, joined with those of the changed
// tiles beside it; nothing when the two are equal. A `shown` that is null or
// of another size or format, or not of 32-bit pixels, becomes a copy of
// `next`, all of it changed. `shown` keeps pixels of its own: the canvas
// draws its next frame on `next`'s.
QRegion TakeChangedTiles(QImage& shown, const QImage& next, const QRegion& drawn);

// The pixels of a window showing a `picture`-sized picture stretched over
// its `window`-sized client area with bilinear sampling that change when
// `area` of the picture changes.
QRegion WindowArea(const QRegion& area, QSize picture, QSize window);

}  // namespace mfi
