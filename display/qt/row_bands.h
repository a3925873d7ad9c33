#pragma once
// Qt's raster engine hands a draw that spans many rows to its thread pool. On
// a machine shared with the simulator the hand-over costs more than the draw
// (it about doubles its CPU time), so large draws go in bands of rows small
// enough to stay on the calling thread.

#include <QRect>

#include <functional>
#include <optional>

class QPainter;

namespace mfi {

inline constexpr int kBandRows = 64;

// Runs `draw` once per band of device rows [firstRow, endRow), clipped to the
// band, to columns [0, width) and to `area` when given, under the painter's
// world transform; bands outside `area` are skipped. A draw of one band's
// height or less runs once, clipped as the painter already is. `draw` is
// given the device pixels it may change: its band's, or all the rows', within
// the columns and `area`. Afterwards the painter is clipped to `area`, or not
// at all.
void InRowBands(QPainter& painter, int firstRow, int endRow, int width, const std::optional<QRect>& area,
                const std::function<void(const QRect& reach)>& draw);

}  // namespace mfi
