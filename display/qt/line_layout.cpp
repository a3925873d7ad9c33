#include "display/qt/line_layout.h"

#include <QPointF>
#include <QTextLayout>
#include <QTextLine>

#include <utility>
#include <vector>

namespace mfi {
namespace {

// What is worked out of characters and pairs is kept up to this many: far
// more than the display's texts hold, and a bound on any others.
constexpr std::size_t kMostCharacters = 512;
constexpr std::size_t kMostPairs = 8192;

// A character that a line of left-to-right text lays out in its own place:
// no mark that sits on another, no control, no right-to-left direction, no
// half of a surrogate pair.
bool keepsItsPlace(QChar character) {
  if (character.isSurrogate() || character.isMark() || !character.isPrint()) return false;
  switch (character.direction()) {
    case QChar::DirL:
    case QChar::DirEN:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
    case QChar::DirWS:
    case QChar::DirON:
      return true;
    default:
      return false;
  }
}

}  // namespace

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

const std::optional<LineLayout::Glyph>& LineLayout::glyphOf(QChar character) {
  static const std::optional<Glyph> kNone;
  if (const auto found = glyphs_.find(character.unicode()); found != glyphs_.end()) return found->second;
  if (glyphs_.size() >= kMostCharacters) return kNone;
  std::optional<Glyph> glyph;
  if (keepsItsPlace(character)) {
    const LaidOutText alone = ShapedWhole(QString(character), font_);
    if (alone.glyphs.size() == 1 && alone.glyphs[0].glyphIndexes().size() == 1) {
      const QGlyphRun& run = alone.glyphs[0];
      const QPointF origin = run.positions()[0];
      if (!rawFont_) {
        rawFont_ = run.rawFont();
        baseline_ = origin.y();
      }
      if (origin.x() == 0 && origin.y() == baseline_ && run.rawFont() == *rawFont_) {
        const quint32 index = run.glyphIndexes()[0];
        glyph = Glyph{index, alone.advance, rawFont_->boundingRect(index)};
      }
    }
  }
  return glyphs_.emplace(character.unicode(), glyph).first->second;
}

std::optional<qreal> LineLayout::kerning(QChar first, QChar second) {
  const std::uint32_t key = (std::uint32_t{first.unicode()} << 16) | second.unicode();
  if (const auto found = pairs_.find(key); found != pairs_.end()) return found->second;
  if (pairs_.size() >= kMostPairs) return std::nullopt;
  const std::optional<Glyph>& left = glyphOf(first);
  const std::optional<Glyph>& right = glyphOf(second);
  std::optional<qreal> kerning;
  if (left && right) {
    const QChar both[] = {first, second};
    const LaidOutText pair = ShapedWhole(QString(both, 2), font_);
    if (pair.glyphs.size() == 1 && pair.glyphs[0].rawFont() == *rawFont_) {
      const QGlyphRun& run = pair.glyphs[0];
      const QList<QPointF> positions = run.positions();
      if (run.glyphIndexes() == QList<quint32>{left->index, right->index} && positions.size() == 2 &&
          positions[0] == QPointF(0, baseline_) && positions[1].y() == baseline_) {
        const qreal moved = positions[1].x() - left->advance;
        if (pair.advance == left->advance + moved + right->advance) kerning = moved;
      }
    }
  }
  pairs_.emplace(key, kerning);
  return kerning;
}

void LineLayout::learn(QStringView characters) {
  for (const QChar first : characters) {
    for (const QChar second : characters) kerning(first, second);
  }
}

LaidOutText LineLayout::layOut(const QString& line) {
  if (line.isEmpty()) return ShapedWhole(line, font_);
  std::vector<qreal> kernings(static_cast<std::size_t>(line.size()), 0);
  for (qsizetype k = 0; k < line.size(); ++k) {
    if (!glyphOf(line[k])) return ShapedWhole(line, font_);
    if (k == 0) continue;
    const std::optional<qreal> moved = kerning(line[k - 1], line[k]);
    if (!moved) return ShapedWhole(line, font_);
    kernings[static_cast<std::size_t>(k)] = *moved;
  }
  // Advances and kernings are whole 64ths of a pixel, so these sums are
  // exact: each glyph lands where shaping the whole line would put it.
  LaidOutText laidOut;
  QList<quint32> indexes;
  QList<QPointF> positions;
  indexes.reserve(line.size());
  positions.reserve(line.size());
  for (qsizetype k = 0; k < line.size(); ++k) {
    const Glyph& glyph = *glyphOf(line[k]);
    laidOut.advance += kernings[static_cast<std::size_t>(k)];
    indexes.push_back(glyph.index);
    positions.push_back(QPointF(laidOut.advance, baseline_));
    laidOut.ink |= glyph.ink.translated(positions.back());
    laidOut.advance += glyph.advance;
  }
  QGlyphRun run;
  run.setRawFont(*rawFont_);
  run.setGlyphIndexes(indexes);
  run.setPositions(positions);
  laidOut.glyphs.push_back(run);
  return laidOut;
}

}  // namespace mfi
