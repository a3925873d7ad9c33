#pragma once
// Single lines of text laid out in one font, glyph for glyph as QTextLayout
// lays them out. Most lines the display draws are readouts (digits, a sign,
// a point, a unit) that are new in nearly every frame, and shaping a line
// costs many times what drawing it does. A line is therefore put together
// from its characters, each shaped alone once, when nothing in it can move
// a glyph off its neighbour's advance: every character shapes alone as one
// glyph of the font, and every pair of neighbours shapes as those two glyphs
// side by side (no kerning, no ligature). Any other line is shaped whole.

#include <QChar>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QRawFont>
#include <QRectF>
#include <QString>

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

 private:
  // A character that shapes alone as one glyph of the font.
  struct Glyph {
    quint32 index = 0;
    qreal advance = 0;
    QRectF ink;  // from the glyph's origin on the baseline
  };

  // The character's glyph, or nothing when it shapes otherwise; worked out once.
  const std::optional<Glyph>& glyphOf(QChar character);
  // Whether the two shape side by side, each as its own glyph; worked out once.
  bool sideBySide(QChar first, QChar second);

  QFont font_;
  // The font and the baseline of the first character shaped alone: a line
  // is put together only from glyphs of this font on this baseline.
  std::optional<QRawFont> rawFont_;
  qreal baseline_ = 0;
  std::unordered_map<char16_t, std::optional<Glyph>> glyphs_;
  std::unordered_map<std::uint32_t, bool> pairs_;
};

}  // namespace mfi
