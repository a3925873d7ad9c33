#pragma once
// The texts one text renderer draws, laid out once and kept while they are
// drawn: most readouts show the same text frame after frame, and laying a
// line out costs several times what drawing its glyphs does. One layout
// gives a changed text both its place on the surface and its glyphs. A
// text not laid out or drawn in this frame or the last is forgotten, so
// changing readouts never make the store grow. Before setFont, every text
// is laid out empty.

#include <QFont>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "display/qt/line_layout.h"

namespace mfi {

// An underlined font's line, as QPainter::drawText draws it: this thick,
// this far below the baseline, from the line's start to its advance.
struct Underline {
  qreal thickness = 0;
  qreal offset = 0;
};

class LaidOutTexts {
 public:
  // Forgets every text: they were laid out for another font. The glyphs are
  // laid out in `font` without its underline, which a laid-out text would
  // draw other than QPainter::drawText does.
  void setFont(const QFont& font);
  // The font's underline, drawn apart from the glyphs; none when it has none.
  const std::optional<Underline>& underline() const { return underline_; }

  // `text` (UTF-8) laid out in the font, ready to measure and draw; from the
  // store when it was laid out in this frame or the last.
  const LaidOutText& laidOut(std::string_view text);

  // Ends a frame, whole or broken off: what it did not draw ages by one frame.
  void endFrame();

  // How many texts are laid out and kept.
  std::size_t kept() const { return thisFrame_.size() + lastFrame_.size(); }

 private:
  std::optional<LineLayout> lines_;  // in the font without its underline
  std::optional<Underline> underline_;
  std::unordered_map<std::string, LaidOutText> thisFrame_;
  std::unordered_map<std::string, LaidOutText> lastFrame_;
};

}  // namespace mfi
