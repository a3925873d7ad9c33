#pragma once
// A filled polygon with many vertices costs the raster engine the same
// whatever the clip: it scan-converts every edge over every row the polygon
// spans, then drops the spans the clip leaves out. The temperature sectors
// are 300-point pies seen only through two slits in the bezel, so most of
// that work is thrown away. A polygon trimmed to the clip draws the same
// pixels there at a fraction of the cost.

#include <QPolygonF>
#include <QRect>
#include <QRectF>

namespace mfi {

// A polygon whose aliased fill (either fill rule) draws the same pixels as
// `polygon`'s within `clip`; empty when `polygon` lies wholly beyond one of
// the clip's sides. Each run of consecutive vertices that lie together
// beyond one side of `clip` (with a margin) is replaced by the straight edge
// between the run's ends. The edges that cross the clip's rows are kept as
// they are, vertex for vertex, so each is scan-converted exactly as before;
// an edge beyond the clip's top, bottom or right side adds nothing inside it,
// and a run beyond its left side crosses each row as often, in the same
// senses, as the edge that replaces it. Returns `polygon` itself when
// trimming would leave a shape the painter fills by another route (an
// upright rectangle).
QPolygonF TrimmedToClip(const QPolygonF& polygon, const QRect& clip);

// The part of a convex `polygon` where a * x + b * y <= c.
QPolygonF ClippedBy(const QPolygonF& polygon, double a, double b, double c);
// The part of a convex `polygon` within `rect`, edges included.
QPolygonF ClippedToRect(const QPolygonF& polygon, const QRectF& rect);

}  // namespace mfi
