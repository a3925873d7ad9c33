#include "tools/artgen/art_style.h"

#include <QFontMetricsF>
#include <QPen>

#include <cmath>
#include <numbers>

namespace mfi::art {

QImage TransparentImage(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

QImage OpaqueImage(int width, int height, const QColor& fill) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(fill);
  return image;
}

void PrepareAntialiased(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QFont NumeralFont(double pixelSize, bool bold) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(static_cast<int>(std::lround(pixelSize)));
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

QPointF PointOnDial(QPointF centre, double radius, double degreesFromUp) {
  const double radians = degreesFromUp * std::numbers::pi / 180.0;
  return {centre.x() + radius * std::sin(radians), centre.y() - radius * std::cos(radians)};
}

void DrawRadialTick(QPainter& painter, QPointF centre, double innerRadius, double outerRadius,
                    double degreesFromUp, double width, const QColor& colour) {
  QPen pen(colour, width);
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  painter.drawLine(PointOnDial(centre, innerRadius, degreesFromUp), PointOnDial(centre, outerRadius, degreesFromUp));
}

void DrawCentredText(QPainter& painter, QPointF centre, const QString& text, const QFont& font,
                     const QColor& colour) {
  painter.setFont(font);
  painter.setPen(colour);
  const QFontMetricsF metrics(font);
  const QRectF bounds = metrics.tightBoundingRect(text);
  painter.drawText(QPointF(centre.x() - bounds.center().x(), centre.y() - bounds.center().y()), text);
}

}  // namespace mfi::art
