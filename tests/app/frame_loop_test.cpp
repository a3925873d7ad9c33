#include "app/frame_loop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <string>
#include <vector>

#include "display/display_setup.h"

namespace mfi {
namespace {

// Frames on a window of the offscreen platform, which has no window frame:
// the outer size is the client size.
class FrameLoopTest : public testing::Test {
 protected:
  FrameLoopTest() {
    surface.allowPlaceholders(true);
    surface.OpenSurface();
    sprites = StartFlightPage(surface);
    state.setStartValues();
    window.resize(1040, 100);
    loop.start(PageContext{state, surface, sprites}, kFlightPage);
  }
  ~FrameLoopTest() override { loop.stop(); }

  int argc_ = 1;
  char name_[16] = "mfi_app_tests";
  char* argv_[2] = {name_, nullptr};
  QApplication app_{argc_, argv_};

  QPainterCanvas surface{DefaultArtworkDirectories()};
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
  FrameLoop loop{window, outerSize, surface, report};
};

TEST_F(FrameLoopTest, LocksTheWindowsHeightToItsWidth) {
  struct Case {
    int width;
    int height;
  };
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
    window.resize(1000, 1);
    loop.runFrame();
    heightWhileOpen = window.height();
  };
  state.Flaps = 1e300;
  loop.runFrame();
  EXPECT_EQ(heightWhileOpen, 1);
  EXPECT_EQ(reported.size(), 1u);
}

}  // namespace
}  // namespace mfi
