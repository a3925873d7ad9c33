#pragma once
// Single lines of text laid out in one font, glyph for glyph as QTextLayout
// lays them out. Most lines the display draws are readouts (digits, a sign,
// a point, a unit) that are new in nearly every frame, and shaping a line
// costs many times what drawing it does. A line is therefore put together
// from its characters, each shaped alone once, when nothing in it can do
// more than move a glyph along the baseline from where its neighbour's
// advance ends: every character shapes alone as one glyph of the font, and
// every pair of neighbours shapes as those two glyphs, the second moved by
// the pair's kerning, if any (as "11" is in Liberation Sans). Any other line
// (a ligature, a mark, right-to-left text, a fallback font) is shaped whole.

#include <QChar>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <unordered_map>

namespace mfi {

// A line's glyphs laid out, with its measures; all from the line's top left
// corner, where QPainter::drawStaticText would put it.
struct LaidOutText {
  QList<QGlyphRun> glyphs;  // drawn with QPainter::drawGlyphRun, they are drawStaticText's pixels
  QRectF ink;               // the glyphs' outlines; null for a line of blanks
  qreal advance = 0;        // trailing blanks included: an underline's length
};

// `line` as QTextLayout lays it out whole in `font`, shaping it.
LaidOutText ShapedWhole(const QString& line, const QFont& font);

class LineLayout {
 public:
  explicit LineLayout(const QFont& font) : font_(font) {}

  // `line` laid out as ShapedWhole lays it out in the font.
  LaidOutText layOut(const QString& line);

  // Works out each of `characters` and each pair of them now, together,
  // rather than as lines of them first come: shaping them one after another
  // costs a small part of what shaping each in a different frame does, where
  // the shaper's tables have long left the caches.
  void learn(QStringView characters);

 private:
  // A character that shapes alone as one glyph of the font.
  struct Glyph {
    quint32 index = 0;
    qreal advance = 0;
    QRectF ink;  // from the glyph's origin on the baseline
  };

  // The character's glyph, or nothing when it shapes otherwise; worked out once.
  const std::optional<Glyph>& glyphOf(QChar character);
  // How far shaping the two together moves the second glyph from the end of
  // the first one's advance, when they shape as their own glyphs on the
  // baseline; nothing when they shape otherwise. Worked out once.
  std::optional<qreal> kerning(QChar first, QChar second);

  QFont font_;
  // The font and the baseline of the first character shaped alone: a line
  // is put together only from glyphs of this font on this baseline.
  std::optional<QRawFont> rawFont_;
  qreal baseline_ = 0;
  std::unordered_map<char16_t, std::optional<Glyph>> glyphs_;
  std::unordered_map<std::uint32_t, std::optional<qreal>> pairs_;
};

}  // namespace mfi
