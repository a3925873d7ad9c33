#pragma once
// Qt's raster engine hands a draw that spans many rows to its thread pool. On
// a machine shared with the simulator the hand-over costs more than the draw
// (it about doubles its CPU time), so large draws go in bands of rows small
// enough to stay on the calling thread.

#include <functional>

class QPainter;

namespace mfi {

inline constexpr int kBandRows = 64;

// Runs `draw` once per band of device rows [firstRow, endRow), clipped to the
// band and to columns [0, width), under the painter's world transform; a draw
// of one band's height or less runs once, unclipped.
void InRowBands(QPainter& painter, int firstRow, int endRow, int width, const std::function<void()>& draw);

}  // namespace mfi
