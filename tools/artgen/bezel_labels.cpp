// The labels of the top buttons, printed along the top of the screen: the
// page names, the page shown framed, and the display's own name at the right
// after a small sun (the brightness button).
#include <QFontMetricsF>
#include <QString>

#include <array>

#include "tools/artgen/art_style.h"
#include "tools/artgen/bezel_parts.h"

namespace mfi::art {
namespace {

enum class LabelStyle { Framed, Plain, Italic, BoldSerif };

struct TopLabel {
  int button;
  const char16_t* text;
  LabelStyle style;
};

constexpr std::array<TopLabel, 7> kLabels = {{
    {0, u"ПИЛ", LabelStyle::Framed},
    {1, u"ТО", LabelStyle::Plain},
    {2, u"РЭП", LabelStyle::Plain},
    {3, u"ОЛС", LabelStyle::Italic},
    {4, u"ИЛС", LabelStyle::Plain},
    {5, u"ПИЛ", LabelStyle::BoldSerif},
    {6, u"ПУМ", LabelStyle::Plain},
}};
constexpr int kNameButton = kButtonsAcross - 1;
const QString kDisplayName = QStringLiteral(u"МФИ");

constexpr double kLabelRow = 81;   // the middle of the labels' letters
constexpr double kLabelSize = 14;
constexpr double kFrameMargin = 3;
constexpr double kFrameWidth = 1;
constexpr double kSunRadius = 3;
constexpr double kSunRayInner = 4.5;
constexpr double kSunRayOuter = 7;
constexpr int kSunRays = 8;
constexpr double kSunRayWidth = 1.2;
constexpr double kSunGap = 5;       // between the sun's rays and the name

QFont labelFont(LabelStyle style) {
  QFont font = NumeralFont(kLabelSize, style == LabelStyle::BoldSerif);
  if (style == LabelStyle::Italic) font.setItalic(true);
  if (style == LabelStyle::BoldSerif) {
    font.setFamily(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
  }
  return font;
}

void drawLabel(QPainter& painter, const TopLabel& label) {
  const QString text = QString::fromUtf16(label.text);
  const QFont font = labelFont(label.style);
  const QPointF centre(TopButtonCentre(label.button).x(), kLabelRow);
  DrawCentredText(painter, centre, text, font);
  if (label.style != LabelStyle::Framed) return;
  QRectF frame = QFontMetricsF(font).tightBoundingRect(text);
  frame.moveCenter(centre);
  painter.setPen(QPen(kMarks, kFrameWidth));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(frame.adjusted(-kFrameMargin, -kFrameMargin, kFrameMargin, kFrameMargin));
}

void drawSun(QPainter& painter, QPointF centre) {
  painter.setPen(QPen(kMarks, kSunRayWidth));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(centre, kSunRadius, kSunRadius);
  for (int i = 0; i < kSunRays; ++i) {
    DrawRadialTick(painter, centre, kSunRayInner, kSunRayOuter, 360.0 * i / kSunRays, kSunRayWidth);
  }
}

// The sun and the name, centred together under the last button.
void drawDisplayName(QPainter& painter) {
  const QFont font = labelFont(LabelStyle::Plain);
  const double nameWidth = QFontMetricsF(font).tightBoundingRect(kDisplayName).width();
  const double sunWidth = 2 * kSunRayOuter;
  const double left = TopButtonCentre(kNameButton).x() - (sunWidth + kSunGap + nameWidth) / 2;
  drawSun(painter, QPointF(left + kSunRayOuter, kLabelRow));
  DrawCentredText(painter, QPointF(left + sunWidth + kSunGap + nameWidth / 2, kLabelRow), kDisplayName, font);
}

}  // namespace

void DrawTopLabels(QPainter& painter) {
  for (const TopLabel& label : kLabels) drawLabel(painter, label);
  drawDisplayName(painter);
}

}  // namespace mfi::art
