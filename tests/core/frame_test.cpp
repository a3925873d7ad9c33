/*
 * Checks the frame around the page: its height, its fade under load, its opening and closing
 * operations, and how errors are reported. DrawFrame returns the opacity and an optional error
 * message instead of letting the exception out, so the tests read both from the returned value and
 * the operations from the canvas. The order is clear, begin, smoothing, fade, page, end; where an
 * error strikes decides which of these are present. A canvas that fails once on request shows that
 * the following frame is whole again.
 */
#include "display/frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "display/display_setup.h"
#include "display/frame_error.h"
#include "display/recording_canvas.h"

namespace mfi {
namespace {

constexpr int kTacticalPage = 2;

// The height is five eighths of the width. 1044 x 0.625 = 652.5 goes to the even 652; the other
// rows come out whole.
TEST(FrameHeightLock, FollowsTheOuterWidthHalvesToEven) {
  struct Case {
    int width;
    int height;
  };
  for (const Case c : {Case{1040, 650}, Case{1044, 652}, Case{1000, 625}, Case{1024, 640}, Case{0, 0}}) {
    EXPECT_EQ(LockedHeight(c.width), c.height) << c.width;
  }
}

// The rows follow 255 - 35 x (load - 6): 6.5 gives 237.5, rounded to 238, and 13 gives 10. At 14
// the result would be -25 and is held at 0. Not-a-number stays opaque, like loads up to 6.
TEST(FrameFade, OpaqueUpToSixGThenFadesToFullyTransparent) {
  struct Case {
    double normalLoad;
    int opacity;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  for (const Case c : {Case{-3, 255}, Case{6.0, 255}, Case{6.5, 238}, Case{7, 220}, Case{13, 10}, Case{14, 0},
                       Case{1e300, 0}, Case{infinity, 0}, Case{-infinity, 255}, Case{nan, 255}}) {
    EXPECT_EQ(FadeOpacity(c.normalLoad), c.opacity) << c.normalLoad;
  }
}

// Fails once, at smoothing, the way a value out of range fails a step.
class FailingCanvas : public RecordingCanvas {
 public:
  // Holds the message of the next failure; empty means that smoothing works normally.
  std::optional<std::string> failSmoothing;
  bool failWithStandardError = false;

  void SetSmoothing(bool on) override {
    if (failSmoothing) {
      // The message is copied out first because reset() destroys it, and the reset must come
      // before the throw so that only one frame fails.
      const std::string message = *failSmoothing;
      failSmoothing.reset();
      if (failWithStandardError) throw std::out_of_range(message);
      throw FrameError(message);
    }
    // Reached only without a failure, so a failed call leaves no smoothing operation in the
    // recording.
    RecordingCanvas::SetSmoothing(on);
  }
};

class DrawnFrame : public testing::Test {
 protected:
  // The sprites come from the canvas they are drawn on, so setup runs before any frame.
  DrawnFrame() {
    sprites = StartFlightPage(canvas);
    state.setStartValues();
  }

  // The frame's operations; its result in `frame`.
  std::vector<std::string> draw(int pageNumber = kFlightPage) {
    // Leaves only this frame's operations in the returned list.
    canvas.clearOps();
    PageContext page{state, canvas, sprites};
    frame = DrawFrame(page, pageNumber);
    std::vector<std::string> json;
    for (const RecordedOp& op : canvas.ops()) json.push_back(OpToJson(op));
    return json;
  }

  FailingCanvas canvas;
  FlightPageSprites sprites;
  FlightState state;
  Frame frame;
};

// What a frame records when no page is drawn: clearing comes before begin, and end closes it.
const std::vector<std::string> kClearOnly = {R"({"op":"clear","colour":"FFFFFFFF"})", R"({"op":"begin"})",
                                             R"({"op":"smoothing","on":true})", R"({"op":"end"})"};

TEST_F(DrawnFrame, AnyPageButTheFlightPageDrawsTheClearedSurfaceOnly) {
  for (const int pageNumber : {kTacticalPage, 0, -1}) {
    EXPECT_EQ(draw(pageNumber), kClearOnly) << pageNumber;
    EXPECT_EQ(frame.opacity, kOpaque);
    EXPECT_EQ(frame.error, std::nullopt);
  }
}

TEST_F(DrawnFrame, GivesTheFadeOfTheLoadFactorItDrew) {
  for (const double normalLoad : {1.0, 6.5, 7.0, 13.0}) {
    state.NormalLoad = normalLoad;
    draw();
    EXPECT_EQ(frame.opacity, FadeOpacity(normalLoad));
    EXPECT_EQ(frame.error, std::nullopt);
  }
}

TEST_F(DrawnFrame, AStaleFrameEndsWithTheNoDataMarkOverThePage) {
  const std::vector<std::string> plain = draw();
  for (const int pageNumber : {kFlightPage, kTacticalPage}) {
    canvas.clearOps();
    PageContext page{state, canvas, sprites};
    // Calls DrawFrame directly because the helper does not pass the stale flag.
    frame = DrawFrame(page, pageNumber, true);
    std::vector<std::string> ops;
    for (const RecordedOp& op : canvas.ops()) ops.push_back(OpToJson(op));
    // The subtractions below are unsigned and would wrap on a shorter list.
    ASSERT_GE(ops.size(), 3u);
    EXPECT_NE(ops[ops.size() - 3].find(R"("op":"box")"), std::string::npos) << ops[ops.size() - 3];
    EXPECT_NE(ops[ops.size() - 2].find(R"("colour":"FFFFFFFF","text":"НЕТ ДАННЫХ")"), std::string::npos)
        << ops[ops.size() - 2];
    EXPECT_EQ(ops.back(), R"({"op":"end"})");
    if (pageNumber == kFlightPage) {
      // The mark adds a box and a text before end, so three operations are cut from the stale
      // frame and one from the plain frame.
      EXPECT_EQ(std::vector<std::string>(ops.begin(), ops.end() - 3),
                std::vector<std::string>(plain.begin(), plain.end() - 1))
          << "the page under the mark is the page without it";
    }
  }
  EXPECT_EQ(draw(), plain) << "the mark goes with the next frame that is fed";
}

TEST_F(DrawnFrame, AnErrorStopsTheFrameWhereItWasRaisedAndTheNextIsWhole) {
  for (const bool standardError : {false, true}) {
    canvas.failSmoothing = "Value out of range";
    canvas.failWithStandardError = standardError;
    // Clear and begin remain, but there is no end: the error skips everything after the failing
    // call. Both exception types must give the same result.
    EXPECT_EQ(draw(kTacticalPage), std::vector<std::string>(kClearOnly.begin(), kClearOnly.begin() + 2));
    EXPECT_EQ(frame.error, "Value out of range");
    EXPECT_EQ(frame.opacity, std::nullopt) << "the fade comes after smoothing";
    EXPECT_EQ(draw(kTacticalPage), kClearOnly);
    EXPECT_EQ(frame.error, std::nullopt);
  }
}

TEST_F(DrawnFrame, AValueOutOfRangeEndsTheFlightPageAtItsStepAfterTheFade) {
  // A load of 7 fades to 255 - 35 = 220. The fade is settled before the page is drawn, so the
  // frame carries an opacity as well as an error.
  state.NormalLoad = 7;
  state.Flaps = 1e300;  // the flap bars' edge no longer fits a screen row
  const std::vector<std::string> failed = draw();
  ASSERT_FALSE(failed.empty());
  EXPECT_NE(failed.back().find(R"("image":"PPI")"), std::string::npos) << failed.back();
  EXPECT_TRUE(frame.error.has_value());
  EXPECT_EQ(frame.opacity, 220);

  state.Flaps = 0.5;
  const std::vector<std::string> whole = draw();
  // Guards the range below, which takes as many operations from the whole frame as the failed one
  // recorded.
  ASSERT_GT(whole.size(), failed.size());
  EXPECT_EQ(std::vector<std::string>(whole.begin(), whole.begin() + static_cast<long>(failed.size())), failed);
  EXPECT_EQ(whole.back(), R"({"op":"end"})");
  EXPECT_EQ(frame.error, std::nullopt);
}

}  // namespace
}  // namespace mfi
