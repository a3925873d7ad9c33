#pragma once
// A frame of the flight page as data: its drawing operations in the order
// they were drawn, each with the values it was drawn with. Everything that
// shows a frame works from this list (the window's renderer, mfi-render,
// the tests, the browsers), so no consumer ever calls back into the page.
//
// A list that ends with an ErrorOp is a frame broken off where the error
// was raised; one that ends with an EndOp is whole.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "display/drawing_values.h"

namespace mfi {

// Equal operations draw equal pixels.
struct ClearOp { Colour colour; friend bool operator==(const ClearOp&, const ClearOp&) = default; };
struct BeginOp { friend bool operator==(const BeginOp&, const BeginOp&) = default; };
struct SmoothingOp { bool on; friend bool operator==(const SmoothingOp&, const SmoothingOp&) = default; };
// The window's fade, 0 (transparent) to 255: it changes no pixel of the picture.
struct OpacityOp { int value; friend bool operator==(const OpacityOp&, const OpacityOp&) = default; };
struct EndOp { friend bool operator==(const EndOp&, const EndOp&) = default; };
struct SpriteOp {
  Sprite sprite;  // its picture is never null
  friend bool operator==(const SpriteOp&, const SpriteOp&) = default;
};
struct TextOp {
  TextRenderer renderer;
  int x;
  int y;
  Colour colour;  // the renderer's colour when the text was drawn
  std::string text;
  friend bool operator==(const TextOp&, const TextOp&) = default;
};
struct BoxOp {
  int x1, y1, x2, y2, filled, thickness;
  std::uint8_t r, g, b;
  friend bool operator==(const BoxOp&, const BoxOp&) = default;
};
struct RectOp {
  Colour colour;
  double x, y, width, height;
  friend bool operator==(const RectOp&, const RectOp&) = default;
};
struct SectorOp {
  Colour colour;
  double centreX, centreY, radius, startAngle, endAngle;
  friend bool operator==(const SectorOp&, const SectorOp&) = default;
};
struct ErrorOp { std::string message; friend bool operator==(const ErrorOp&, const ErrorOp&) = default; };

using DrawOp = std::variant<ClearOp, BeginOp, SmoothingOp, OpacityOp, EndOp, SpriteOp, TextOp, BoxOp, RectOp,
                            SectorOp, ErrorOp>;

struct DrawList {
  std::vector<DrawOp> ops;

  // The fade the frame worked out; none when it broke off before it.
  std::optional<int> opacity() const;
  // Why the frame broke off; none for a whole frame.
  std::optional<std::string_view> error() const;

  friend bool operator==(const DrawList&, const DrawList&) = default;
};

// One JSON object, as `mfi-render --ops` prints it.
std::string OpToJson(const DrawOp& op);

}  // namespace mfi
