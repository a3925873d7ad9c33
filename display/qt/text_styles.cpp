/*
 * Keeps one font, its measures and its laid-out lines for each text renderer, and works out which
 * pixels a line of text can change. setFonts fills the styles and must run before a line can have
 * an area, since a style without a font reaches nothing. textArea first asks lineCanReachSurface,
 * a cheap bound from the byte count, and only then lays the line out in the style's own store.
 * startFrame ages those stores.
 */
#include "display/qt/text_styles.h"

#include <QFontMetrics>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "display/conversions.h"
#include "display/qt/surface_pixels.h"

namespace mfi {
namespace {

constexpr double kScreenDotsPerInch = 96;
constexpr double kPointsPerInch = 72;
// Pixels beyond a line's font metrics that its glyphs' rendering may still touch.
constexpr int kTextMargin = 3;

QFont fontOf(const TextFont& text) {
  QFont font(QString::fromStdString(text.face));
  // Set in pixels, so the size does not depend on the screen's own resolution: 12 points give 12 *
  // 96 / 72 = 16 pixels. Qt refuses a pixel size below 1, and 0.375 points would round from 0.5 to
  // 0, hence the lower limit.
  font.setPixelSize(std::max(1, CheckedInt32(RoundHalfEven(text.points * kScreenDotsPerInch / kPointsPerInch))));
  font.setWeight(text.style == FontStyle::Bold ? QFont::Bold : QFont::Normal);
  font.setUnderline(text.style == FontStyle::Underline);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

}  // namespace

TextStyles::TextStyles() {
  for (auto& style : styles_) style = std::make_unique<TextStyle>();
}

void TextStyles::setFonts(const TextFonts& fonts) {
  for (std::size_t index = 0; index < fonts.size(); ++index) {
    TextStyle& style = *styles_[index];
    // Drops the old font, measures and lines together, so a renderer missing from the new table
    // keeps nothing. The object stays in place, so references from of() remain valid.
    style = TextStyle{};
    if (!fonts[index]) continue;
    const QFont font = fontOf(*fonts[index]);
    style.font = font;
    style.texts.setFont(font);
    const QFontMetrics metrics(font);
    style.ascent = metrics.ascent();
    style.lineHeight = metrics.height();
    style.widestCharacter = metrics.maxWidth();
  }
}

TextStyle& TextStyles::of(TextRenderer renderer) const { return *styles_.at(RendererIndex(renderer)); }

void TextStyles::startFrame() {
  for (auto& style : styles_) style->texts.endFrame();
}

bool TextStyles::lineCanReachSurface(TextRenderer renderer, int x, int y, std::string_view text) const {
  const TextStyle& style = of(renderer);
  if (!style.font) return false;
  // In 64 bits, so a long text cannot overflow. With 10 bytes, a widest character of 20 and a line
  // height of 30 the reach is 230: x = -229 passes, x = -230 does not.
  const std::int64_t reach = static_cast<std::int64_t>(text.size()) * style.widestCharacter + style.lineHeight;
  return x < kSurfaceWidth && y < kSurfaceHeight && x + reach > 0 && std::int64_t{y} + style.lineHeight > 0;
}

QRect TextStyles::textArea(TextRenderer renderer, int x, int y, std::string_view text) const {
  if (!lineCanReachSurface(renderer, x, y, text)) return {};
  TextStyle& style = of(renderer);
  // The ink of the glyphs, and the line's cell (which holds the underline).
  const LaidOutText& line = style.texts.laidOut(text);
  // Offsets from the line's origin, starting with the cell and widened by the ink where it
  // overhangs. At x = 100, an advance of 50.2 and ink starting at -1.5 give columns from 100 - 2 -
  // 3 = 95 up to, not including, 100 + 51 + 3 = 154.
  std::int64_t left = 0, top = 0, right = CheckedInt32(std::ceil(line.advance)), bottom = style.lineHeight;
  if (!line.ink.isNull()) {
    left = std::min<std::int64_t>(left, CheckedInt32(std::floor(line.ink.left())));
    top = std::min<std::int64_t>(top, CheckedInt32(std::floor(line.ink.top())));
    right = std::max<std::int64_t>(right, CheckedInt32(std::ceil(line.ink.right())));
    bottom = std::max<std::int64_t>(bottom, CheckedInt32(std::ceil(line.ink.bottom())));
  }
  return SurfacePixels(x + left - kTextMargin, y + top - kTextMargin, x + right + kTextMargin,
                       y + bottom + kTextMargin);
}

}  // namespace mfi
