#pragma once
// A filled sector's outline on the surface, and where two sectors of one
// colour that share an edge leave different pixels: a gauge's bar that grows
// by a few pixels changes only the wedge its moving edge swept.

#include <QPolygonF>
#include <QRect>
#include <QRegion>

#include <optional>

#include "display/draw_list.h"

namespace mfi {

// The sector's outline (its centre, then its rim from the start angle to the
// end angle), or nothing when it lies off the surface or has a negative
// radius. The sector is one the canvas listed.
std::optional<QPolygonF> SectorOutline(const SectorOp& sector);

// The surface pixels filling the outline can change.
QRect SectorArea(const std::optional<QPolygonF>& outline);

// A rectangle within the bounds of `within` that holds every pixel of
// `within` that one of the two sectors fills and the other does not, each
// filled as the renderer fills it: drawn in one colour, they leave different
// pixels only there. Where only one of the two angles moved and `within`
// keeps clear of the rim, that is the wedge the moved edge swept; otherwise
// all of `within`'s bounds.
QRect SectorsDiffer(const SectorOp& a, const SectorOp& b, const QRegion& within);

}  // namespace mfi
