#include "display/qt/laid_out_texts.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <utility>

namespace mfi {

void LaidOutTexts::setFont(const QFont& font) {
  glyphFont_ = font;
  glyphFont_.setUnderline(false);
  underlined_.reset();
  underline_.reset();
  if (font.underline()) {
    const QFontMetricsF& exact = underlined_.emplace(font);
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
  const QString line = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  LaidOutText laidOut{QStaticText(line)};
  laidOut.glyphs.setTextFormat(Qt::PlainText);
  laidOut.glyphs.setPerformanceHint(QStaticText::AggressiveCaching);
  laidOut.glyphs.prepare(QTransform(), glyphFont_);
  if (underlined_) {
    // The laid-out line's width is its advance, but for trailing blanks,
    // which it leaves out: only then is the line measured again.
    const bool trailingBlank = !line.isEmpty() && line.back().isSpace();
    laidOut.advance = trailingBlank ? underlined_->horizontalAdvance(line) : laidOut.glyphs.size().width();
  }
  return thisFrame_.emplace(key, std::move(laidOut)).first->second;
}

void LaidOutTexts::endFrame() {
  lastFrame_ = std::move(thisFrame_);
  thisFrame_.clear();
}

}  // namespace mfi
