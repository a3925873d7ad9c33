#pragma once
// A flight page on a canvas, set up as the display starts it: the text
// renderers in their start-up colours, the sprites created and the flight
// state at its start values. Tests set flight-state fields, run steps and
// read the operations listed.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "display/display_setup.h"
#include "display/flight_page.h"
#include "display/page_context.h"
#include "display/canvas.h"
#include "telemetry/flight_state.h"

namespace mfi {

// What an op draws and where, without the values that move: the sprite's
// picture, the text's renderer, place, colour and text, the box's corners.
inline std::string Signature(const DrawOp& op) {
  char buffer[160];
  if (const auto* sprite = std::get_if<SpriteOp>(&op)) return "sprite " + std::string(sprite->sprite.Image->name);
  if (const auto* text = std::get_if<TextOp>(&op)) {
    std::snprintf(buffer, sizeof buffer, "text %s %d,%d %08X ", std::string(TextRendererName(text->renderer)).c_str(),
                  text->x, text->y, static_cast<unsigned>(text->colour));
    return buffer + text->text;
  }
  if (const auto* box = std::get_if<BoxOp>(&op)) {
    std::snprintf(buffer, sizeof buffer, "box %d,%d,%d,%d filled %d thickness %d %02X%02X%02X", box->x1, box->y1,
                  box->x2, box->y2, box->filled, box->thickness, box->r, box->g, box->b);
    return buffer;
  }
  if (const auto* rect = std::get_if<RectOp>(&op)) {
    std::snprintf(buffer, sizeof buffer, "rect %08X", static_cast<unsigned>(rect->colour));
    return buffer;
  }
  if (const auto* sector = std::get_if<SectorOp>(&op)) {
    std::snprintf(buffer, sizeof buffer, "sector %08X %g,%g r %g end %g", static_cast<unsigned>(sector->colour),
                  sector->centreX, sector->centreY, sector->radius, sector->endAngle);
    return buffer;
  }
  return OpToJson(op);
}

// The signature of a text drawn with `renderer` at (x, y) in `colour`.
inline std::string TextSignature(TextRenderer renderer, int x, int y, Colour colour, std::string_view text) {
  return Signature(TextOp{renderer, x, y, colour, std::string(text)});
}

class PageFixture : public ::testing::Test {
 protected:
  PageFixture() : sprites(startUp(canvas)) { state.setStartValues(); }

  // Runs the page's steps of one instrument, in their page order, each with
  // what it holds in the flight state afterwards.
  void drawInstrument(std::string_view instrument) {
    for (const FlightPageStep& step : kFlightPageSteps) {
      if (step.instrument != instrument) continue;
      step.draw(page);
      if (step.holdAfter != nullptr) step.holdAfter(state);
    }
  }

  // The recorded operations of one kind, in draw order.
  template <typename Op>
  std::vector<Op> recorded() const {
    std::vector<Op> found;
    for (const DrawOp& op : canvas.list().ops) {
      if (const Op* match = std::get_if<Op>(&op)) found.push_back(*match);
    }
    return found;
  }

  std::vector<std::string> signatures() const {
    std::vector<std::string> found;
    for (const DrawOp& op : canvas.list().ops) found.push_back(Signature(op));
    return found;
  }

  // The signature of the one text recorded; fails the test if there is not exactly one.
  std::string onlyText() const {
    const std::vector<TextOp> found = recorded<TextOp>();
    EXPECT_EQ(found.size(), 1u);
    return found.size() == 1 ? Signature(found.front()) : std::string();
  }

  std::vector<std::string> texts() const {
    std::vector<std::string> found;
    for (const TextOp& op : recorded<TextOp>()) found.push_back(op.text);
    return found;
  }

  // Picture names of the recorded sprites, in draw order.
  std::vector<std::string> drawnPictures() const {
    std::vector<std::string> names;
    for (const SpriteOp& op : recorded<SpriteOp>()) names.emplace_back(op.sprite.Image->name);
    return names;
  }

  // The sprite as drawn with `picture`, which must have been drawn exactly once.
  Sprite drawn(std::string_view picture) const {
    std::vector<Sprite> found;
    for (const SpriteOp& op : recorded<SpriteOp>()) {
      if (op.sprite.Image->name == picture) found.push_back(op.sprite);
    }
    EXPECT_EQ(found.size(), 1u) << picture;
    return found.empty() ? Sprite{} : found.front();
  }

  // The last drawn sprite with that picture; fails the test if there is none.
  SpriteOp lastSprite(std::string_view image) const {
    const std::vector<SpriteOp> sprites = recorded<SpriteOp>();
    for (auto it = sprites.rbegin(); it != sprites.rend(); ++it) {
      if (it->sprite.Image->name == image) return *it;
    }
    ADD_FAILURE() << "no sprite " << image << " drawn";
    return SpriteOp{};
  }

  Canvas canvas;
  FlightPageSprites sprites;
  FlightState state;
  PageContext page{state, canvas, sprites};
  // Each instrument's own view of the page, as its steps get it.
  AttitudeContext attitudePage{state, canvas, sprites.attitude};
  AirspeedContext airspeedPage{state, canvas, sprites.airspeed};
  VerticalSpeedContext verticalSpeedPage{state, canvas, sprites.verticalSpeed};
  LoadFactorContext loadFactorPage{state, canvas, sprites.loadFactor};
  AngleOfAttackContext angleOfAttackPage{state, canvas, sprites.angleOfAttack};
  AltimeterContext altimeterPage{state, canvas, sprites.altimeter};
  NavigationContext navigationPage{state, canvas, sprites.navigation};
  EngineContext enginePage{state, canvas, sprites.engines};
  FlapsGearContext flapsGearPage{state, canvas, sprites.flapsGear};

 private:
  static FlightPageSprites startUp(Canvas& canvas) {
    return StartFlightPage(canvas);
  }
};

// Curve values are checked to the two decimals they are calibrated to.
inline constexpr double kCurveTolerance = 0.005;

// Start-up colour of the grey readouts, and the colour of the small green digits.
inline constexpr Colour kGrey = ColourFromRgba(50, 50, 50, 255);
inline constexpr Colour kDigitGreen = ColourFromRgba(50, 60, 50, 255);

}  // namespace mfi
