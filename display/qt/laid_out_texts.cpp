#include "display/qt/laid_out_texts.h"

#include <QFontMetricsF>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <QTextLayout>
#include <QTextLine>

#include <algorithm>
#include <cmath>
#include <utility>

namespace mfi {

LaidOutText ShapedWhole(const QString& line, const QFont& font) {
  LaidOutText laidOut;
  QTextLayout layout(line, font);
  // Kept after the line is laid out, so that its glyphs are not shaped again.
  layout.setCacheEnabled(true);
  layout.beginLayout();
  const QTextLine textLine = layout.createLine();
  layout.endLayout();
  if (!textLine.isValid()) return laidOut;
  laidOut.advance = textLine.horizontalAdvance();
  laidOut.glyphs = layout.glyphRuns();
  for (const QGlyphRun& run : laidOut.glyphs) {
    const QRawFont font = run.rawFont();
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype glyph = 0; glyph < indexes.size(); ++glyph) {
      laidOut.ink |= font.boundingRect(indexes[glyph]).translated(positions[glyph]);
    }
  }
  return laidOut;
}


void LaidOutTexts::setFont(const QFont& font) {
  QFont glyphFont = font;
  glyphFont.setUnderline(false);
  glyphFont_ = glyphFont;
  underline_.reset();
  if (font.underline()) {
    const QFontMetricsF exact(font);
    // Qt keeps the line off the glyphs above it, but within the descent.
    qreal offset = std::ceil(exact.underlinePos()) + 0.5;
    if (exact.underlinePos() <= exact.descent()) offset = std::min(offset, exact.descent() - 0.5);
    underline_ = Underline{exact.lineWidth(), offset};
  }
  thisFrame_.clear();
  lastFrame_.clear();
}

const LaidOutText& LaidOutTexts::laidOut(std::string_view text) {
  const std::string key(text);
  if (const auto found = thisFrame_.find(key); found != thisFrame_.end()) return found->second;
  if (const auto kept = lastFrame_.find(key); kept != lastFrame_.end()) {
    return thisFrame_.emplace(key, std::move(kept->second)).first->second;
  }
  LaidOutText laidOut;
  if (glyphFont_) laidOut = ShapedWhole(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), *glyphFont_);
  return thisFrame_.emplace(key, std::move(laidOut)).first->second;
}

void LaidOutTexts::endFrame() {
  lastFrame_ = std::move(thisFrame_);
  thisFrame_.clear();
}

}  // namespace mfi
