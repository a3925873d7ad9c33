#pragma once
// The look shared by every picture: palette, fonts and the small drawing
// helpers that dials, scales and needles are made of.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QString>

namespace mfi::art {

// Palette.
inline const QColor kScreenBackground(233, 233, 243);
inline const QColor kDialFace(240, 240, 248);
inline const QColor kScaleBacking(230, 230, 240);
inline const QColor kSky(134, 165, 219);
inline const QColor kGround(194, 159, 137);
inline const QColor kMarks(0, 0, 0);
inline const QColor kWarningRed(220, 0, 0);

// A fully transparent picture, or an opaque one filled with `fill`.
QImage TransparentImage(int width, int height);
QImage OpaqueImage(int width, int height, const QColor& fill);

// A painter with antialiasing on for lines, shapes and text.
void PrepareAntialiased(QPainter& painter);

// A bold sans-serif face at a pixel size.
QFont NumeralFont(double pixelSize, bool bold = true);

// The point at `radius` from `centre`, `degreesFromUp` clockwise from straight up.
QPointF PointOnDial(QPointF centre, double radius, double degreesFromUp);

// A radial tick between two radii.
void DrawRadialTick(QPainter& painter, QPointF centre, double innerRadius, double outerRadius,
                    double degreesFromUp, double width, const QColor& colour = kMarks);

// Text centred on a point.
void DrawCentredText(QPainter& painter, QPointF centre, const QString& text, const QFont& font,
                     const QColor& colour = kMarks);

}  // namespace mfi::art
