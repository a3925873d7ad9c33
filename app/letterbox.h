#pragma once
// Where a full-screen window shows its picture: the largest rectangle of the
// picture's own proportions, centred, with bars beside it or above and below
// it. A screen of other proportions never stretches the page out of shape.

#include <QRect>
#include <QSize>

namespace mfi {

// The whole window when either size is empty.
QRect Letterboxed(QSize picture, QSize window);

}  // namespace mfi
