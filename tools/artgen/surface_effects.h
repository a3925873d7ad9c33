#pragma once
// What makes a drawn housing look made rather than drawn: soft shadows and a
// fine grain on its surfaces. Both are deterministic, so the pictures come out
// the same on every run.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRect>

#include <cstdint>

namespace mfi::art {

// The shadow a raised part casts: `shape` in `colour`, moved by `offset` and
// blurred over about `blurRadius` pixels, drawn under whatever comes next.
void DrawSoftShadow(QPainter& painter, const QPainterPath& shape, QPointF offset, int blurRadius,
                    const QColor& colour);

// Adds a fine grain of up to `amplitude` levels to the opaque pixels of
// `area`, with faint streaks along the rows, from a fixed seed.
void AddGrain(QImage& image, const QRect& area, int amplitude, std::uint32_t seed);

}  // namespace mfi::art
