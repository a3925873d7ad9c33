#pragma once
// Where one frame differs from the last, so that the window repaints, and
// hands to the window system, only the parts of its picture that changed: in
// flight about a tenth of the page changes from one frame to the next, and a
// standing picture needs no paint at all.

#include <QRegion>
#include <QSize>

class QImage;

namespace mfi {

// The tiles of `next` whose pixels differ from those of `previous`: nothing
// when the two are equal, the whole picture when `previous` is null or of
// another size or format.
QRegion ChangedTiles(const QImage& previous, const QImage& next);

// The pixels of a window showing a `picture`-sized picture stretched over
// its `window`-sized client area with bilinear sampling that change when
// `area` of the picture changes.
QRegion WindowArea(const QRegion& area, QSize picture, QSize window);

}  // namespace mfi
