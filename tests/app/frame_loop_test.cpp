#include "app/frame_loop.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "display/frame_error.h"
#include "display/recording_canvas.h"

namespace mfi {
namespace {

constexpr int kTacticalPage = 2;

// A window that records what the frame does to it, and when: the number of
// canvas operations already recorded at that moment.
class FakeWindow : public FrameWindow {
 public:
  explicit FakeWindow(RecordingCanvas& canvas) : canvas_(canvas) {}

  int width = 1040;
  std::optional<int> height;
  std::size_t heightAtOp = 0;
  std::optional<std::chrono::milliseconds> paused;
  std::size_t pauseAtOp = 0;

  int outerWidth() const override { return width; }
  void setOuterHeight(int value) override {
    height = value;
    heightAtOp = canvas_.ops().size();
  }
  void setOpacity(int value) override { canvas_.recordOpacity(value); }
  void pauseThenDraw(std::chrono::milliseconds duration, const std::function<void()>& draw) override {
    paused = duration;
    pauseAtOp = canvas_.ops().size();
    draw();
  }

 private:
  RecordingCanvas& canvas_;
};

// Fails once, at the chosen call, the way a value out of range fails a step.
class FailingCanvas : public RecordingCanvas {
 public:
  std::optional<std::string> failSmoothing;
  bool failWithStandardError = false;

  void SetSmoothing(bool on) override {
    if (failSmoothing) {
      const std::string message = *failSmoothing;
      failSmoothing.reset();
      if (failWithStandardError) throw std::out_of_range(message);
      throw FrameError(message);
    }
    RecordingCanvas::SetSmoothing(on);
  }
};

class FrameLoop : public testing::Test {
 protected:
  FrameLoop() {
    canvas.LoadArtwork();
    SetUpTextRenderers(canvas);
    sprites = CreateSprites(canvas);
    state.setStartValues();
  }

  std::vector<std::string> frame(int currentPage = kFlightPage) {
    canvas.clearOps();
    PageContext page{state, canvas, sprites};
    RunReportedFrame(window, page, currentPage, report);
    std::vector<std::string> json;
    for (const RecordedOp& op : canvas.ops()) json.push_back(OpToJson(op));
    return json;
  }

  FailingCanvas canvas;
  FlightPageSprites sprites;
  FlightState state;
  FakeWindow window{canvas};
  std::vector<std::string> reported;
  std::function<void()> whileBoxIsOpen;
  ErrorReport report{[this](const std::string& message) {
    reported.push_back(message);
    if (whileBoxIsOpen) whileBoxIsOpen();
  }};
};

const std::vector<std::string> kClearOnly = {
    R"({"op":"clear","colour":"FFFFFFFF"})", R"({"op":"begin"})", R"({"op":"smoothing","on":true})",
    R"({"op":"opacity","value":255})", R"({"op":"end"})"};

TEST_F(FrameLoop, AnyPageButTheFlightPageDrawsTheClearedSurfaceOnly) {
  EXPECT_EQ(frame(kTacticalPage), kClearOnly);
  EXPECT_EQ(frame(0), kClearOnly);
  EXPECT_TRUE(reported.empty());
}

TEST_F(FrameLoop, LocksTheHeightThenPausesBeforeDrawing) {
  struct Case {
    int width;
    int height;
  };
  for (const Case c : {Case{1040, 650}, Case{1044, 652}, Case{1000, 625}}) {
    window.width = c.width;
    frame();
    EXPECT_EQ(window.height, c.height) << c.width;
    EXPECT_EQ(window.heightAtOp, 0u);
    EXPECT_EQ(window.paused, kFramePause);
    EXPECT_EQ(window.pauseAtOp, 0u);
  }
}

TEST_F(FrameLoop, FadesTheWindowAboveSixG) {
  struct Case {
    double normalLoad;
    int opacity;
  };
  for (const Case c : {Case{6.0, 255}, Case{6.5, 238}, Case{7, 220}, Case{13, 10}, Case{14, 0}}) {
    state.NormalLoad = c.normalLoad;
    const std::vector<std::string> ops = frame(kTacticalPage);
    ASSERT_EQ(ops.size(), kClearOnly.size());
    EXPECT_EQ(ops[3], R"({"op":"opacity","value":)" + std::to_string(c.opacity) + "}") << c.normalLoad;
  }
}

TEST_F(FrameLoop, AFailedFrameStopsWhereItFailedIsReportedOnceAndTheNextIsWhole) {
  for (const bool standardError : {false, true}) {
    reported.clear();
    canvas.failSmoothing = "Value out of range";
    canvas.failWithStandardError = standardError;
    const std::vector<std::string> whole = kClearOnly;
    EXPECT_EQ(frame(kTacticalPage), std::vector<std::string>(whole.begin(), whole.begin() + 2));
    EXPECT_EQ(reported, std::vector<std::string>{"Value out of range."});
    EXPECT_EQ(frame(kTacticalPage), whole);
    EXPECT_EQ(reported.size(), 1u);
  }
}

TEST_F(FrameLoop, AValueOutOfRangeEndsTheFlightPageAtItsStep) {
  state.Flaps = 1e300;  // the flap bars' edge no longer fits a screen row
  const std::vector<std::string> failed = frame();
  ASSERT_FALSE(failed.empty());
  EXPECT_NE(failed.back().find(R"("image":"PPI")"), std::string::npos) << failed.back();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].back(), '.');

  state.Flaps = 0.5;
  const std::vector<std::string> whole = frame();
  ASSERT_GT(whole.size(), failed.size());
  EXPECT_EQ(std::vector<std::string>(whole.begin(), whole.begin() + static_cast<long>(failed.size())), failed);
  EXPECT_EQ(whole.back(), R"({"op":"end"})");
  EXPECT_EQ(reported.size(), 1u);
}

TEST_F(FrameLoop, NoFrameStartsWhileTheErrorBoxIsOpen) {
  std::vector<std::string> drawnWhileOpen = {"not run"};
  whileBoxIsOpen = [&] { drawnWhileOpen = frame(); };
  canvas.failSmoothing = "Value out of range";
  frame();
  EXPECT_EQ(drawnWhileOpen, std::vector<std::string>{});
  EXPECT_EQ(reported.size(), 1u);
}

}  // namespace
}  // namespace mfi
