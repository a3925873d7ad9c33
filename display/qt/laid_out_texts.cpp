#include "display/qt/laid_out_texts.h"

#include <QTransform>

#include <utility>

namespace mfi {

void LaidOutTexts::setFont(const QFont& font) {
  font_ = font;
  thisFrame_.clear();
  lastFrame_.clear();
}

const QStaticText& LaidOutTexts::laidOut(std::string_view text) {
  const std::string key(text);
  if (const auto found = thisFrame_.find(key); found != thisFrame_.end()) return found->second;
  if (const auto kept = lastFrame_.find(key); kept != lastFrame_.end()) {
    return thisFrame_.emplace(key, std::move(kept->second)).first->second;
  }
  QStaticText laidOut(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  laidOut.setTextFormat(Qt::PlainText);
  laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
  laidOut.prepare(QTransform(), font_);
  return thisFrame_.emplace(key, std::move(laidOut)).first->second;
}

void LaidOutTexts::endFrame() {
  lastFrame_ = std::move(thisFrame_);
  thisFrame_.clear();
}

}  // namespace mfi
