#pragma once
// The texts one text renderer draws, laid out once and kept while they are
// drawn: most readouts show the same text frame after frame, and laying a
// line out costs several times what drawing its glyphs does. A text that was
// not drawn in this frame or the last is forgotten, so changing readouts
// never make the store grow.

#include <QFont>
#include <QStaticText>
#include <QString>

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace mfi {

class LaidOutTexts {
 public:
  // Forgets every text: they were laid out for another font.
  void setFont(const QFont& font);

  // `text` (UTF-8) laid out in the font, ready to draw; from the store when
  // it was drawn in this frame or the last.
  const QStaticText& laidOut(std::string_view text);

  // Ends a frame, whole or broken off: what it did not draw ages by one frame.
  void endFrame();

  // How many texts are laid out and kept.
  std::size_t kept() const { return thisFrame_.size() + lastFrame_.size(); }

 private:
  QFont font_;
  std::unordered_map<std::string, QStaticText> thisFrame_;
  std::unordered_map<std::string, QStaticText> lastFrame_;
};

}  // namespace mfi
