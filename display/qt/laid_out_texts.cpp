/*
 * Hands out laid-out lines from two maps that age by frame. A lookup tries this frame's map, then
 * moves the text over from the last frame's, and lays it out anew when neither has it; endFrame
 * drops what was not asked for again.
 */
#include "display/qt/laid_out_texts.h"

#include <QFontMetricsF>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <cmath>
#include <utility>

namespace mfi {
namespace {

// What the readouts' changing figures are made of.
constexpr QStringView kReadoutCharacters = u"0123456789.- ";

}  // namespace

void LaidOutTexts::setFont(const QFont& font) {
  QFont glyphFont = font;
  glyphFont.setUnderline(false);
  lines_.emplace(glyphFont);
  lines_->learn(kReadoutCharacters);
  underline_.reset();
  if (font.underline()) {
    const QFontMetricsF exact(font);
    // Qt keeps the line off the glyphs above it, but within the descent.
    qreal offset = std::ceil(exact.underlinePos()) + 0.5;
    // With a position of 2.4 and a descent of 3, the offset is first 3.5 and is then held to 2.5.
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
    // The emptied entry stays behind in lastFrame_, but thisFrame_ is searched first and hides it.
    return thisFrame_.emplace(key, std::move(kept->second)).first->second;
  }
  LaidOutText laidOut;
  if (lines_) laidOut = lines_->layOut(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  return thisFrame_.emplace(key, std::move(laidOut)).first->second;
}

void LaidOutTexts::endFrame() {
  lastFrame_ = std::move(thisFrame_);
  thisFrame_.clear();
}

}  // namespace mfi
