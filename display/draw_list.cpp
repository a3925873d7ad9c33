/*
 * Writes drawing operations as JSON text and answers two questions about a whole list: its opacity
 * and the error that ended it. OpToJson passes an operation to the JsonWriter overload for its
 * type, which joins fixed key text with values formatted by the small helpers. Strings from
 * outside the code, such as drawn text and error messages, go through jsonString so that they
 * cannot end the JSON string early.
 */
#include "display/draw_list.h"

#include <cstdio>

namespace mfi {
namespace {

std::string number(double value) {
  char buffer[32];
  // Nine significant digits are enough to get any float back exactly, so sprite fields lose
  // nothing, though a double may be shortened. The scale 0.26f, for instance, comes out as
  // 0.25999999.
  std::snprintf(buffer, sizeof buffer, "%.9g", value);
  return buffer;
}

std::string hexColour(Colour colour) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%08X", static_cast<unsigned>(colour));
  return buffer;
}

std::string jsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", byte);
      out += buffer;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// One overload for each alternative of DrawOp; std::visit does not compile if one is missing.
struct JsonWriter {
  std::string operator()(const ClearOp& op) const { return R"({"op":"clear","colour":")" + hexColour(op.colour) + "\"}"; }
  std::string operator()(const BeginOp&) const { return R"({"op":"begin"})"; }
  std::string operator()(const SmoothingOp& op) const {
    return std::string(R"({"op":"smoothing","on":)") + (op.on ? "true" : "false") + "}";
  }
  std::string operator()(const OpacityOp& op) const {
    return R"({"op":"opacity","value":)" + std::to_string(op.value) + "}";
  }
  std::string operator()(const EndOp&) const { return R"({"op":"end"})"; }
  std::string operator()(const SpriteOp& op) const {
    const Sprite& s = op.sprite;
    // Follows the picture pointer without a test, relying on the rule that a SpriteOp's picture is
    // never null.
    return R"({"op":"sprite","image":)" + jsonString(s.Image->name) + ",\"x\":" + number(s.X) + ",\"y\":" +
           number(s.Y) + ",\"offsetY\":" + number(s.OffsetY) + ",\"pivotX\":" + number(s.PivotX) + ",\"pivotY\":" +
           number(s.PivotY) + ",\"scaleX\":" + number(s.ScaleX) + ",\"scaleY\":" + number(s.ScaleY) +
           ",\"angle\":" + number(s.Angle) + "}";
  }
  std::string operator()(const TextOp& op) const {
    return R"({"op":"text","font":")" + std::string(TextRendererName(op.renderer)) + "\",\"x\":" +
           std::to_string(op.x) + ",\"y\":" + std::to_string(op.y) + ",\"colour\":\"" + hexColour(op.colour) +
           "\",\"text\":" + jsonString(op.text) + "}";
  }
  std::string operator()(const BoxOp& op) const {
    char rgb[8];
    std::snprintf(rgb, sizeof rgb, "%02X%02X%02X", op.r, op.g, op.b);
    return R"({"op":"box","x1":)" + std::to_string(op.x1) + ",\"y1\":" + std::to_string(op.y1) +
           ",\"x2\":" + std::to_string(op.x2) + ",\"y2\":" + std::to_string(op.y2) +
           ",\"filled\":" + std::to_string(op.filled) + ",\"thickness\":" + std::to_string(op.thickness) +
           ",\"rgb\":\"" + rgb + "\"}";
  }
  std::string operator()(const RectOp& op) const {
    return R"({"op":"rect","colour":")" + hexColour(op.colour) + "\",\"x\":" + number(op.x) + ",\"y\":" +
           number(op.y) + ",\"width\":" + number(op.width) + ",\"height\":" + number(op.height) + "}";
  }
  std::string operator()(const SectorOp& op) const {
    return R"({"op":"sector","colour":")" + hexColour(op.colour) + "\",\"cx\":" + number(op.centreX) +
           ",\"cy\":" + number(op.centreY) + ",\"radius\":" + number(op.radius) + ",\"start\":" +
           number(op.startAngle) + ",\"end\":" + number(op.endAngle) + "}";
  }
  std::string operator()(const ErrorOp& op) const {
    return R"({"op":"error","message":)" + jsonString(op.message) + "}";
  }
};

}  // namespace

std::string_view TextRendererName(TextRenderer renderer) {
  static constexpr std::array<std::string_view, kTextRendererCount> kNames = {
      "OmegaFont1", "OmegaFont2", "OmegaFont3", "OmegaFont4", "OmegaFont5",
      "OmegaFont6", "OmegaFont7", "OmegaFont8", "OmegaFont9"};
  // The names must stand in RendererIndex order. The view points at static text, so it stays valid
  // for the whole run.
  return kNames.at(RendererIndex(renderer));
}

std::optional<int> DrawList::opacity() const {
  for (const DrawOp& op : ops) {
    if (const auto* opacity = std::get_if<OpacityOp>(&op)) return opacity->value;
  }
  return std::nullopt;
}

std::optional<std::string_view> DrawList::error() const {
  if (ops.empty()) return std::nullopt;
  // Only the last operation counts, since an error ends its list. The view points into that
  // operation's message, so it must not outlive the list or a change to it.
  if (const auto* error = std::get_if<ErrorOp>(&ops.back())) return error->message;
  return std::nullopt;
}

std::string OpToJson(const DrawOp& op) { return std::visit(JsonWriter{}, op); }

}  // namespace mfi
