#pragma once
// A flight page on the recording canvas, set up as the display starts it: the
// artwork loaded, the text renderers in their start-up colours and the
// sprites created. Tests set flight-state fields, run steps and read the ops.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "display/display_setup.h"
#include "display/page_context.h"
#include "display/recording_canvas.h"
#include "telemetry/flight_state.h"

namespace mfi {

class PageFixture : public ::testing::Test {
 protected:
  PageFixture() : sprites(startUp(canvas)) {}

  // The recorded operations of one kind, in draw order.
  template <typename Op>
  std::vector<Op> recorded() const {
    std::vector<Op> found;
    for (const RecordedOp& op : canvas.ops()) {
      if (const Op* match = std::get_if<Op>(&op)) found.push_back(*match);
    }
    return found;
  }

  // Picture names of the recorded sprites, in draw order.
  std::vector<std::string> drawnPictures() const {
    std::vector<std::string> names;
    for (const SpriteOp& op : recorded<SpriteOp>()) names.push_back(op.image);
    return names;
  }

  // The sprite as drawn with `picture`, which must have been drawn exactly once.
  Sprite drawn(std::string_view picture) const {
    std::vector<Sprite> found;
    for (const SpriteOp& op : recorded<SpriteOp>()) {
      if (op.image == picture) found.push_back(op.sprite);
    }
    EXPECT_EQ(found.size(), 1u) << picture;
    return found.empty() ? Sprite{} : found.front();
  }

  RecordingCanvas canvas;
  FlightPageSprites sprites;
  FlightState state;
  PageContext page{state, canvas, sprites};

 private:
  static FlightPageSprites startUp(RecordingCanvas& canvas) {
    canvas.LoadArtwork();
    SetUpTextRenderers(canvas);
    return CreateSprites(canvas);
  }
};

// Start-up colour of the grey readouts, and the colour of the small green digits.
inline constexpr Colour kGrey = ColourFromRgba(50, 50, 50, 255);
inline constexpr Colour kDigitGreen = ColourFromRgba(50, 60, 50, 255);

}  // namespace mfi
