/*
 * Keeps a frame as a growing list of plain values, one struct for each kind of operation, held
 * together in the RecordedOp variant. The drawing overrides append to the list in call order,
 * recordOpacity and recordError add entries that have no drawing call behind them, and ops() reads
 * the list until clearOps() empties it.
 */
#pragma once
// A canvas that records every operation with its arguments, for tests and for
// `mfi-render --ops`. It draws nothing itself; given another canvas, it
// passes every operation on to it, so one frame can be both seen and listed.

#include <array>
#include <string>
#include <variant>
#include <vector>

#include "display/canvas.h"

namespace mfi {

// Equal operations draw equal pixels.
struct ClearOp { Colour colour; friend bool operator==(const ClearOp&, const ClearOp&) = default; };
struct BeginOp { friend bool operator==(const BeginOp&, const BeginOp&) = default; };
struct SmoothingOp { bool on; friend bool operator==(const SmoothingOp&, const SmoothingOp&) = default; };
struct OpacityOp { int value; friend bool operator==(const OpacityOp&, const OpacityOp&) = default; };
struct EndOp { friend bool operator==(const EndOp&, const EndOp&) = default; };
// Carries the image name as text of its own, so the JSON does not need the artwork that
// sprite.Image points to.
struct SpriteOp {
  std::string image;
  Sprite sprite;
  friend bool operator==(const SpriteOp&, const SpriteOp&) = default;
};
struct TextOp {
  TextRenderer renderer;
  int x;
  int y;
  // The renderer's colour at the time of the call, not an argument of DrawText.
  Colour colour;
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

using RecordedOp = std::variant<ClearOp, BeginOp, SmoothingOp, OpacityOp, EndOp, SpriteOp, TextOp, BoxOp, RectOp,
                                SectorOp, ErrorOp>;

// One JSON object, as `mfi-render --ops` prints it.
std::string OpToJson(const RecordedOp& op);

class RecordingCanvas : public Canvas {
 public:
  explicit RecordingCanvas(Canvas* drawOn = nullptr);

  void LoadArtwork() override;
  const ArtworkImage* FindImage(std::string_view name) const override;

  void ClearFrame(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) override;
  void BeginFrame() override;
  void SetSmoothing(bool on) override;
  void EndFrame() override;
  void DrawSprite(const Sprite& sprite) override;
  void SetFont(TextRenderer renderer, std::string_view face, int points, FontStyle style) override;
  void SetTextColour(TextRenderer renderer, Colour colour) override;
  void DrawText(TextRenderer renderer, int x, int y, std::string_view text) override;
  void DrawBox(int x1, int y1, int x2, int y2, int filled, int thickness, std::uint8_t r, std::uint8_t g,
               std::uint8_t b) override;
  void FillRect(Colour colour, double x, double y, double width, double height) override;
  void FillSector(Colour colour, int closed, double centreX, double centreY, double radius, double startAngle,
                  double endAngle) override;

  // Window-side events that belong in the record of a frame.
  void recordOpacity(int value) { ops_.push_back(OpacityOp{value}); }
  // Goes only into the list; nothing is passed to the other canvas.
  void recordError(std::string message) { ops_.push_back(ErrorOp{std::move(message)}); }

  // Refers to the live list: later calls add to it and clearOps() empties it, so copy it to keep a
  // frame.
  const std::vector<RecordedOp>& ops() const { return ops_; }
  // Leaves text colours and artwork alone, so a colour set in one frame still applies in the next.
  void clearOps() { ops_.clear(); }
  Colour textColour(TextRenderer renderer) const;

 private:
  // Not owned, and must outlive its use here; null means record only.
  Canvas* drawOn_;
  // Filled only when drawOn_ is null. FindImage hands out pointers into it, which the next
  // LoadArtwork invalidates.
  std::vector<ArtworkImage> images_;
  // Indexed by renderer value minus one.
  std::array<Colour, kTextRendererCount> colours_{};
  std::vector<RecordedOp> ops_;
};

}  // namespace mfi
