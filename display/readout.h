#pragma once
// What every digital readout is made of: a text at a fixed place in one text
// renderer, and the thin black frame drawn around it.

#include <string_view>

#include "display/canvas.h"

namespace mfi {

// Top-left corner of the text's cell.
struct ReadoutPlace {
  TextRenderer renderer;
  int x;
  int y;
};

inline void DrawReadout(Canvas& canvas, const ReadoutPlace& place, std::string_view text) {
  canvas.DrawText(place.renderer, place.x, place.y, text);
}

// A fixed text at a fixed place.
struct Label {
  ReadoutPlace place;
  std::string_view text;
};

inline void DrawLabel(Canvas& canvas, const Label& label) { DrawReadout(canvas, label.place, label.text); }

// Columns x1..x2 and rows y1..y2 inclusive; a positive thickness frames the
// rectangle from outside, a negative one from inside.
struct ReadoutBox {
  int x1;
  int y1;
  int x2;
  int y2;
  int thickness;
};

inline void DrawReadoutBox(Canvas& canvas, const ReadoutBox& box) {
  canvas.DrawBox(box.x1, box.y1, box.x2, box.y2, 0, box.thickness, 0, 0, 0);
}

}  // namespace mfi
