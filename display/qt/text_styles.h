#pragma once
// The nine text renderers as the renderer draws them: each one's font, its
// measures and the lines laid out in it. The fonts are the canvas's table,
// set once at start.

#include <QFont>
#include <QRect>

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "display/drawing_values.h"
#include "display/qt/laid_out_texts.h"

namespace mfi {

struct TextStyle {
  std::optional<QFont> font;  // none for a renderer without a font: it draws nothing
  LaidOutTexts texts;
  int ascent = 0;
  int lineHeight = 0;
  int widestCharacter = 0;
};

class TextStyles {
 public:
  TextStyles();

  // Each renderer's font from the table; its lines are laid out anew.
  void setFonts(const TextFonts& fonts);
  // The renderer's font and its laid-out lines; laying a line out only fills
  // the store that drawing it takes up.
  TextStyle& of(TextRenderer renderer) const;

  // A new frame begins (the last one ended or broke off): lines laid out
  // and not drawn since the frame before age by one frame.
  void startFrame();

  // Whether a line can reach the surface at all: a character takes at least
  // one byte of UTF-8, which bounds the line's width. A line that cannot is
  // neither laid out nor drawn.
  bool lineCanReachSurface(TextRenderer renderer, int x, int y, std::string_view text) const;
  // The surface pixels drawing the line can change.
  QRect textArea(TextRenderer renderer, int x, int y, std::string_view text) const;

 private:
  std::array<std::unique_ptr<TextStyle>, kTextRendererCount> styles_;
};

}  // namespace mfi
