#include "app/frame_loop.h"
#include "display/artwork_directories.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QRegion>
#include <QWidget>

#include <string>
#include <vector>

#include "app/window_output.h"
#include "display/display_setup.h"

namespace mfi {
namespace {

// Frames on a window of the offscreen platform, which has no window frame:
// the outer size is the client size.
class FrameLoopTest : public testing::Test {
 protected:
  FrameLoopTest() {
    renderer.allowPlaceholders(true);
    renderer.openSurface();
    renderer.loadArtwork();
    sprites = StartFlightPage(canvas);
    renderer.setFonts(canvas.Fonts());
    state.setStartValues();
    window.resize(1040, 100);
    loop.addOutput(windowOutput);
    loop.start(PageContext{state, canvas, sprites}, kFlightPage);
  }
  ~FrameLoopTest() override { loop.stop(); }

  // Members are built in this order and destroyed in reverse. QApplication keeps references to
  // argc and argv, so these come before it, and a QWidget needs a living QApplication, so the
  // window comes after.
  int argc_ = 1;
  char name_[16] = "mfi_app_tests";
  char* argv_[2] = {name_, nullptr};
  QApplication app_{argc_, argv_};

  Canvas canvas;
  ListRenderer renderer{DefaultArtworkDirectories()};
  FlightPageSprites sprites;
  FlightState state;
  QWidget window;
  OuterSize outerSize{window};
  std::vector<std::string> reported;
  std::function<void()> whileBoxIsOpen;
  ErrorReport report{[this](const std::string& message) {
    reported.push_back(message);
    if (whileBoxIsOpen) whileBoxIsOpen();
  }};
  WindowOutput windowOutput{window, outerSize};
  FrameLoop loop{renderer, report};
};

TEST_F(FrameLoopTest, LocksTheWindowsHeightToItsWidth) {
  struct Case {
    int width;
    int height;
  };
  // The height is 0.625 of the width: 1040 gives 650 and 1000 gives 625, while 1044 gives 652.5
  // and must end as 652.
  for (const Case c : {Case{1040, 650}, Case{1044, 652}, Case{1000, 625}}) {
    window.resize(c.width, 100);
    loop.runFrame();
    EXPECT_EQ(window.height(), c.height) << c.width;
  }
}

TEST_F(FrameLoopTest, ShowsTheFadeAndBackToOpaque) {
  struct Case {
    double normalLoad;
    int opacity;
  };
  // The last case returns to a load of 1 after the strongest fade, so an opacity that stuck at 10
  // would be noticed.
  for (const Case c : {Case{7, 220}, Case{13, 10}, Case{1, 255}}) {
    state.NormalLoad = c.normalLoad;
    loop.runFrame();
    EXPECT_EQ(qRound(window.windowOpacity() * 255), c.opacity) << c.normalLoad;
  }
  EXPECT_TRUE(reported.empty());
}

TEST_F(FrameLoopTest, ShowsEachNewPictureAndKeepsOneThatStandsStill) {
  EXPECT_TRUE(loop.picture().isNull());
  loop.runFrame();
  ASSERT_FALSE(loop.picture().isNull());
  // Qt gives an image a new key when its pixels are replaced or altered, so an equal key means
  // that the picture was left alone.
  const qint64 first = loop.picture().cacheKey();
  loop.runFrame();
  EXPECT_EQ(loop.picture().cacheKey(), first) << "nothing changed, nothing to show";
  state.IndicatedAirspeed = 600;
  loop.runFrame();
  EXPECT_NE(loop.picture().cacheKey(), first);
  EXPECT_TRUE(reported.empty());
}

TEST_F(FrameLoopTest, AFailedFrameKeepsTheLastPictureItsFadeAppliesAndItsErrorIsReportedOnce) {
  loop.runFrame();
  // A deep copy, so that drawing on the loop's pixels could not change the reference too.
  const QImage before = loop.picture().copy();
  state.NormalLoad = 7;
  state.Flaps = 1e300;  // the flap bars' edge no longer fits a screen row
  loop.runFrame();
  EXPECT_EQ(loop.picture(), before);
  EXPECT_EQ(qRound(window.windowOpacity() * 255), 220);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].back(), '.');

  state.Flaps = 0.5;
  loop.runFrame();
  EXPECT_NE(loop.picture(), before);
  EXPECT_EQ(reported.size(), 1u);
}

TEST_F(FrameLoopTest, NoFrameRunsWhileTheErrorBoxIsOpen) {
  int heightWhileOpen = 0;
  whileBoxIsOpen = [&] {
    // At width 1000 a frame would set the height to 625. It stays 1 because the nested runFrame()
    // does nothing while the box is open.
    window.resize(1000, 1);
    loop.runFrame();
    heightWhileOpen = window.height();
  };
  state.Flaps = 1e300;
  loop.runFrame();
  EXPECT_EQ(heightWhileOpen, 1);
  EXPECT_EQ(reported.size(), 1u);
}

// Frames go on failing quietly behind the closed box while the bad value
// stays, with the last good picture shown; one good frame, and the next
// failure has its box again.
TEST_F(FrameLoopTest, AClosedBoxComesBackOnlyAfterAFrameHasSucceeded) {
  loop.runFrame();
  const QImage good = loop.picture().copy();
  state.Flaps = 1e300;
  for (int frame = 0; frame < 10; ++frame) loop.runFrame();
  EXPECT_EQ(reported.size(), 1u);
  EXPECT_EQ(loop.picture(), good);
  state.Flaps = 0.5;
  loop.runFrame();
  state.Flaps = 1e300;
  loop.runFrame();
  EXPECT_EQ(reported.size(), 2u);
}

// An output that keeps what each frame told it.
struct RecordedFrames : FrameOutput {
  void show(const FinishedFrame& frame) override {
    changed.push_back(frame.changed);
    opacities.push_back(frame.opacity);
    stale.push_back(frame.stale);
    // Copied deeply, because the comparison of neighbouring frames below needs each picture as it
    // was when shown.
    pictures.push_back(frame.picture.copy());
  }
  std::vector<QRegion> changed;
  std::vector<int> opacities;
  std::vector<bool> stale;
  std::vector<QImage> pictures;
};

// Every frame reaches every output, in frame order, as one value: where the
// picture changed since the last frame (exactly: outside it no pixel moved),
// the fade and the stale mark. A failed frame changes nothing but its fade.
TEST_F(FrameLoopTest, HandsEachFinishedFrameToEveryOutput) {
  RecordedFrames output;
  loop.addOutput(output);
  bool staleNow = false;
  loop.start(PageContext{state, canvas, sprites}, kFlightPage, [&] { return staleNow; });

  loop.runFrame();
  state.IndicatedAirspeed = 600;
  loop.runFrame();
  loop.runFrame();
  state.NormalLoad = 7;
  state.Flaps = 1e300;
  loop.runFrame();
  state.NormalLoad = 1;
  state.Flaps = 0;
  staleNow = true;
  loop.runFrame();

  ASSERT_EQ(output.changed.size(), 5u);
  EXPECT_EQ(output.changed[0], QRegion(0, 0, kSurfaceWidth, kSurfaceHeight)) << "the first frame is all new";
  EXPECT_FALSE(output.changed[1].isEmpty());
  EXPECT_TRUE(output.changed[2].isEmpty()) << "nothing moved";
  EXPECT_TRUE(output.changed[3].isEmpty()) << "a failed frame changes no pixel";
  EXPECT_FALSE(output.changed[4].isEmpty()) << "the stale mark and the flaps";
  EXPECT_EQ(output.opacities, (std::vector<int>{255, 255, 255, 220, 255}));
  EXPECT_EQ(output.stale, (std::vector<bool>{false, false, false, false, true}));
  for (std::size_t k = 1; k < output.pictures.size(); ++k) {
    const QRegion unchanged = QRegion(0, 0, kSurfaceWidth, kSurfaceHeight) - output.changed[k];
    for (const QRect& rect : unchanged) {
      ASSERT_EQ(output.pictures[k].copy(rect), output.pictures[k - 1].copy(rect)) << "frame " << k;
    }
  }
  EXPECT_EQ(output.pictures.back(), loop.picture());
}

}  // namespace
}  // namespace mfi
