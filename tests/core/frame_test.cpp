/*
 * Checks the frame around the page: the locked window height, the fade under load, the mark for
 * stale data and the way an error ends a list. Fixture tests draw a frame from a state, keep its
 * list, and compare the operations as JSON text. A frame opens with clear, begin, smoothing and
 * opacity, then come the page's items and, if stale, the mark. It closes with an end operation or,
 * after a failure, with an error in its place.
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
#include "display/canvas.h"

namespace mfi {
namespace {

constexpr int kTacticalPage = 2;

TEST(FrameHeightLock, FollowsTheOuterWidthHalvesToEven) {
  struct Case {
    int width;
    int height;
  };
  // The height is five eighths of the width: 1044 gives 652.5, which goes to the even 652.
  for (const Case c : {Case{1040, 650}, Case{1044, 652}, Case{1000, 625}, Case{1024, 640}, Case{0, 0}}) {
    EXPECT_EQ(LockedHeight(c.width), c.height) << c.width;
  }
}

TEST(FrameFade, OpaqueUpToSixGThenFadesToFullyTransparent) {
  struct Case {
    double normalLoad;
    int opacity;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  // Above 6 the opacity falls by 35 for each unit of load: 6.5 gives 237.5 and so 238, 7 gives
  // 220, 13 gives 10. At 14 the result would be -25 and is held at 0. NaN counts as no fade.
  for (const Case c : {Case{-3, 255}, Case{6.0, 255}, Case{6.5, 238}, Case{7, 220}, Case{13, 10}, Case{14, 0},
                       Case{1e300, 0}, Case{infinity, 0}, Case{-infinity, 255}, Case{nan, 255}}) {
    EXPECT_EQ(FadeOpacity(c.normalLoad), c.opacity) << c.normalLoad;
  }
}

class DrawnFrame : public testing::Test {
 protected:
  // The canvas member already exists when the body runs, so the sprites can be made from it here.
  DrawnFrame() {
    sprites = StartFlightPage(canvas);
    state.setStartValues();
  }

  // The frame's operations; its list in `frame`.
  std::vector<std::string> draw(int pageNumber = kFlightPage, bool stale = false) {
    PageContext page{state, canvas, sprites};
    frame = DrawFrame(page, pageNumber, stale);
    std::vector<std::string> json;
    for (const DrawOp& op : frame.ops) json.push_back(OpToJson(op));
    return json;
  }

  Canvas canvas;
  FlightPageSprites sprites;
  FlightState state;
  DrawList frame;
};

// The four opening operations also begin a frame that fails at its first step, and the error test
// below reuses them.
const std::vector<std::string> kClearOnly = {R"({"op":"clear","colour":"FFFFFFFF"})", R"({"op":"begin"})",
                                             R"({"op":"smoothing","on":true})", R"({"op":"opacity","value":255})",
                                             R"({"op":"end"})"};

TEST_F(DrawnFrame, AnyPageButTheFlightPageDrawsTheClearedSurfaceOnly) {
  for (const int pageNumber : {kTacticalPage, 0, -1}) {
    EXPECT_EQ(draw(pageNumber), kClearOnly) << pageNumber;
    EXPECT_EQ(frame.opacity(), kOpaque);
    EXPECT_EQ(frame.error(), std::nullopt);
  }
}

TEST_F(DrawnFrame, GivesTheFadeOfTheLoadFactorItDrew) {
  for (const double normalLoad : {1.0, 6.5, 7.0, 13.0}) {
    state.NormalLoad = normalLoad;
    draw();
    EXPECT_EQ(frame.opacity(), FadeOpacity(normalLoad));
    EXPECT_EQ(frame.error(), std::nullopt);
  }
}

TEST_F(DrawnFrame, AStaleFrameEndsWithTheNoDataMarkOverThePage) {
  const std::vector<std::string> plain = draw();
  for (const int pageNumber : {kFlightPage, kTacticalPage}) {
    const std::vector<std::string> ops = draw(pageNumber, true);
    // The mark adds a box and a text before the closing end, so the last three operations are
    // looked at from the back.
    ASSERT_GE(ops.size(), 3u);
    EXPECT_NE(ops[ops.size() - 3].find(R"("op":"box")"), std::string::npos) << ops[ops.size() - 3];
    EXPECT_NE(ops[ops.size() - 2].find(R"("colour":"FFFFFFFF","text":"НЕТ ДАННЫХ")"), std::string::npos)
        << ops[ops.size() - 2];
    EXPECT_EQ(ops.back(), R"({"op":"end"})");
    if (pageNumber == kFlightPage) {
      // Three operations are dropped here, the mark and the end, but just the end from the plain
      // frame.
      EXPECT_EQ(std::vector<std::string>(ops.begin(), ops.end() - 3),
                std::vector<std::string>(plain.begin(), plain.end() - 1))
          << "the page under the mark is the page without it";
    }
  }
  EXPECT_EQ(draw(), plain) << "the mark goes with the next frame that is fed";
}

TEST_F(DrawnFrame, AnErrorEndsTheListWhereItWasRaisedAndTheNextIsWhole) {
  state.Pitch = std::numeric_limits<double>::quiet_NaN();  // the first step draws the pitch tape
  const std::vector<std::string> failed = draw();
  // Four opening operations and the error: the very first step failed, so no item of the page is
  // present, and no end operation follows.
  ASSERT_EQ(failed.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(failed.begin(), failed.begin() + 4),
            std::vector<std::string>(kClearOnly.begin(), kClearOnly.begin() + 4));
  EXPECT_EQ(failed.back(), R"({"op":"error","message":"Invalid floating point operation"})");
  EXPECT_EQ(frame.error(), "Invalid floating point operation");
  EXPECT_EQ(frame.opacity(), kOpaque);
  state.Pitch = 0;
  const std::vector<std::string> whole = draw();
  EXPECT_EQ(whole.back(), R"({"op":"end"})");
  EXPECT_EQ(frame.error(), std::nullopt);
}

TEST_F(DrawnFrame, AValueOutOfRangeEndsTheFlightPageAtItsStepAfterTheFade) {
  state.NormalLoad = 7;
  state.Flaps = 1e300;  // the flap bars' edge no longer fits a screen row
  const std::vector<std::string> failed = draw();
  // Needed before the second-last operation is read below.
  ASSERT_GE(failed.size(), 2u);
  // The picture is drawn a step before the flap bars, so it is the last item to get through.
  EXPECT_NE(failed[failed.size() - 2].find(R"("image":"PPI")"), std::string::npos) << failed[failed.size() - 2];
  EXPECT_NE(failed.back().find(R"("op":"error")"), std::string::npos) << failed.back();
  EXPECT_TRUE(frame.error().has_value());
  // 255 - 35 x (7 - 6). The opacity is recorded ahead of the page's items, so it survives the
  // error further on.
  EXPECT_EQ(frame.opacity(), 220);

  state.Flaps = 0.5;
  const std::vector<std::string> whole = draw();
  // Also keeps the range taken from `whole` below within its bounds.
  ASSERT_GT(whole.size(), failed.size());
  // With its final error removed, the failed list must be an exact beginning of the good one: the
  // failure took nothing back and changed nothing already drawn.
  EXPECT_EQ(std::vector<std::string>(whole.begin(), whole.begin() + static_cast<long>(failed.size()) - 1),
            std::vector<std::string>(failed.begin(), failed.end() - 1));
  EXPECT_EQ(whole.back(), R"({"op":"end"})");
  EXPECT_EQ(frame.error(), std::nullopt);
}

}  // namespace
}  // namespace mfi
