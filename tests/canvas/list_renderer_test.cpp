#include "display/qt/list_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>

#include "canvas_fixture.h"
#include "display/display_setup.h"
#include "display/frame.h"
#include "display/page_context.h"
#include "telemetry/flight_state.h"
#include "telemetry/telemetry_parser.h"
#include "tools/send/arrival_log.h"
#include "tools/send/demo_flight.h"

namespace mfi::test {
namespace {

// Any page but the flight page: a frame of the cleared surface alone.
constexpr int kOtherPage = kFlightPage + 1;

// The flight page with the real artwork, each frame's list drawn whole or
// only where it changed; each has sprites and a flight state of its own, as
// the frames write back into both.
class Display {
 public:
  explicit Display(bool partial) : renderer_({MFI_SOURCE_ASSETS_DIR}), partial_(partial) {
    ensureQtApplication();
    renderer_.openSurface();
    renderer_.loadArtwork();
    sprites_.emplace(StartFlightPage(canvas_));
    renderer_.setFonts(canvas_.Fonts());
    state.setStartValues();
  }

  // Runs one frame; the message of the error it raised, or nothing.
  std::optional<std::string> frame(int page = kFlightPage) {
    lastDrawn.reset();
    PageContext context{state, canvas_, *sprites_};
    const DrawList& list = DrawFrame(context, page);
    if (!partial_) {
      renderer_.drawWhole(list);
    } else if (QRegion drawn = renderer_.drawChanges(list); !drawn.isEmpty()) {
      lastDrawn = std::move(drawn);
    }
    if (const std::optional<std::string_view> error = list.error()) return std::string(*error);
    return std::nullopt;
  }

  const QImage& surface() const { return renderer_.surface(); }

  FlightState state;
  std::optional<QRegion> lastDrawn;  // where the last frame drew, if it drew

 private:
  Canvas canvas_;
  ListRenderer renderer_;
  bool partial_;
  std::optional<FlightPageSprites> sprites_;
};

::testing::AssertionResult samePixels(const QImage& partial, const QImage& whole) {
  for (int row = 0; row < whole.height(); ++row) {
    if (std::memcmp(partial.constScanLine(row), whole.constScanLine(row), static_cast<std::size_t>(whole.bytesPerLine())) != 0) {
      return sameImage(partial.convertToFormat(QImage::Format_ARGB32), whole.convertToFormat(QImage::Format_ARGB32));
    }
  }
  return ::testing::AssertionSuccess();
}

int pixelCount(const QRegion& region) {
  int count = 0;
  for (const QRect& rect : region) count += rect.width() * rect.height();
  return count;
}

// The range each telemetry field is drawn from: past every stop and clamp,
// far enough to move sprites off the surface and widen every readout.
struct FieldRange {
  int index;
  double low;
  double high;
};
constexpr FieldRange kFieldRanges[] = {
    {1, -1000, 40000}, {2, -100, 2000}, {3, 0, 120},     {4, -120, 120},   {5, -400, 400},   {7, -30, 60},
    {8, -4, 15},       {9, -400, 400},  {10, 0, 3.5},    {11, -60, 60},    {12, -200, 200},  {13, -720, 720},
    {14, -720, 720},   {15, -720, 720}, {16, -5, 5},     {17, 500, 900},   {18, -50, 2000},  {19, -3, 3},
    {20, -3, 3},       {21, 0, 120},    {22, -100, 1200}, {23, -100, 1200}, {24, 0, 6000},   {25, 0, 6000},
    {26, 0, 1000},     {27, 0, 900000}, {28, -0.5, 1.5}, {29, -0.5, 1.5},  {30, 0, 1},
};

class Flight {
 public:
  explicit Flight(unsigned seed) : random_(seed) {}

  void randomState(FlightState& state) {
    for (const FieldRange& range : kFieldRanges) state.field(range.index) = uniform(range.low, range.high);
    state.GearDown = chance(0.5) ? 1 : 0;
  }

  // One to three fields move by up to a fiftieth of their range; now and
  // then a field jumps anywhere in it, or nothing moves at all.
  void smallChange(FlightState& state) {
    if (chance(0.15)) return;
    const int fields = 1 + static_cast<int>(random_() % 3);
    for (int k = 0; k < fields; ++k) {
      const FieldRange& range = kFieldRanges[random_() % std::size(kFieldRanges)];
      const double span = range.high - range.low;
      double& value = state.field(range.index);
      value = chance(0.1) ? uniform(range.low, range.high) : value + uniform(-span, span) / 50;
    }
  }

  bool chance(double probability) { return std::uniform_real_distribution<double>(0, 1)(random_) < probability; }

 private:
  double uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }

  std::mt19937 random_;
};

// The pixels of `after` that differ from `before` all lie in `handed`.
::testing::AssertionResult changedOnlyIn(const QImage& before, const QImage& after, const QRegion& handed) {
  for (int row = 0; row < after.height(); ++row) {
    const auto* was = reinterpret_cast<const QRgb*>(before.constScanLine(row));
    const auto* now = reinterpret_cast<const QRgb*>(after.constScanLine(row));
    for (int column = 0; column < after.width(); ++column) {
      if (was[column] != now[column] && !handed.contains(QPoint(column, row))) {
        return ::testing::AssertionFailure() << "pixel (" << column << ", " << row << ") changed unannounced";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Random flights, each a random state followed by small changes, drawn both
// ways: after every frame the two surfaces agree in every pixel, the frames
// end or fail alike, and every pixel the partial frame changed lies where it
// says it drew.
TEST(PartialRedraw, EveryFrameEqualsAWholeRedraw) {
  constexpr int kFlights = 30;
  constexpr int kFramesAFlight = 12;
  Display whole(false);
  Display partial(true);
  for (int flight = 0; flight < kFlights; ++flight) {
    Flight random(static_cast<unsigned>(flight));
    random.randomState(whole.state);
    partial.state = whole.state;
    for (int frame = 0; frame < kFramesAFlight; ++frame) {
      const int page = random.chance(0.03) ? kOtherPage : kFlightPage;
      const std::optional<std::string> wholeError = whole.frame(page);
      const QImage before = partial.surface().copy();
      ASSERT_EQ(partial.frame(page), wholeError) << "flight " << flight << " frame " << frame;
      ASSERT_EQ(partial.state, whole.state) << "flight " << flight << " frame " << frame;
      ASSERT_TRUE(samePixels(partial.surface(), whole.surface())) << "flight " << flight << " frame " << frame;
      ASSERT_TRUE(changedOnlyIn(before, partial.surface(), partial.lastDrawn.value_or(QRegion())))
          << "flight " << flight << " frame " << frame;
      random.smallChange(whole.state);
      partial.state = whole.state;
    }
  }
}

// Every frame of a stretch of a flight drawn both ways, 30 frames a second:
// the surfaces agree in every pixel after each one.
template <typename StateAt>
::testing::AssertionResult flownAlike(double fromSecond, double toSecond, StateAt stateAt) {
  Display whole(false);
  Display partial(true);
  constexpr double kFramesPerSecond = 30;
  for (int frame = 0; frame / kFramesPerSecond < toSecond - fromSecond; ++frame) {
    const double second = fromSecond + frame / kFramesPerSecond;
    stateAt(second, whole.state);
    partial.state = whole.state;
    if (whole.frame() != partial.frame()) return ::testing::AssertionFailure() << "errors differ at " << second << " s";
    ::testing::AssertionResult same = samePixels(partial.surface(), whole.surface());
    if (!same) return same << " at " << second << " s";
  }
  return ::testing::AssertionSuccess();
}

TEST(PartialRedraw, TheDemoFlightEqualsWholeRedraws) {
  const send::DemoFlight demo;
  EXPECT_TRUE(flownAlike(0, demo.period(), [&](double second, FlightState& state) { state = demo.at(second); }));
}

// The recorded FlightGear flight, where nearly every value moves a little in
// every line: each frame shows every line that had arrived by its start.
TEST(PartialRedraw, TheRecordedFlightEqualsWholeRedraws) {
  const std::string log = std::string(MFI_BINARY_DIR) + "/flightgear_tour.log";
  const std::string unpack = "gzip -dc '" MFI_SOURCE_DIR "/bench/flights/flightgear_tour.log.gz' > '" + log + "'";
  ASSERT_EQ(std::system(unpack.c_str()), 0) << unpack;
  const std::vector<send::Arrival> arrivals = send::readLog(log);
  std::size_t next = 0;
  EXPECT_TRUE(flownAlike(0, 120, [&](double second, FlightState& state) {
    for (; next < arrivals.size() && arrivals[next].milliseconds <= second * 1000; ++next) Parse(arrivals[next].text, state);
  }));
}

// Frames that fail at some step between whole ones: the failed frame draws
// nothing (drawn whole, it leaves a broken-off picture), and the frames after
// it still equal whole redraws.
TEST(PartialRedraw, AFailedFrameDrawsNothingAndTheNextIsWhole) {
  Display whole(false);
  Display partial(true);
  struct Case {
    const char* what;
    int index;
    double value;
  };
  for (const Case& failing : {Case{"flaps beyond every float", 28, 1e300}, Case{"pitch beyond 32 bits", 4, 1e12}}) {
    whole.state.Pitch += 1;
    partial.state = whole.state;
    ASSERT_EQ(whole.frame(), std::nullopt);
    ASSERT_EQ(partial.frame(), std::nullopt);
    const QImage before = partial.surface().copy();

    whole.state.field(failing.index) = failing.value;
    whole.state.Bank += 3;  // drawn before the failing step
    partial.state = whole.state;
    const std::optional<std::string> error = whole.frame();
    ASSERT_TRUE(error.has_value()) << failing.what;
    EXPECT_EQ(partial.frame(), error) << failing.what;
    EXPECT_FALSE(partial.lastDrawn.has_value()) << failing.what;
    EXPECT_TRUE(samePixels(partial.surface(), before)) << failing.what;
    EXPECT_FALSE(samePixels(whole.surface(), before)) << failing.what;

    whole.state.setStartValues();
    whole.state.Bank = 20;
    partial.state = whole.state;
    ASSERT_EQ(whole.frame(), std::nullopt);
    ASSERT_EQ(partial.frame(), std::nullopt);
    EXPECT_TRUE(samePixels(partial.surface(), whole.surface())) << failing.what;
  }
}

// What the frames cost: nothing while the picture stands still, a small part
// of the page when one instrument moves (with the pictures drawn whole that
// meet it: the pitch tape's window takes in the aircraft symbol, the slip
// ball and the compass card below them).
TEST(PartialRedraw, DrawsOnlyWhereThePictureCanChange) {
  Display partial(true);
  ASSERT_EQ(partial.frame(), std::nullopt);
  EXPECT_EQ(partial.lastDrawn, QRegion(0, 0, kSurfaceWidth, kSurfaceHeight)) << "the first frame is drawn whole";
  ASSERT_EQ(partial.frame(), std::nullopt);
  EXPECT_FALSE(partial.lastDrawn.has_value()) << "an unchanged frame hands nothing on";

  struct Move {
    const char* what;
    int index;
    double by;
  };
  for (const Move move : {Move{"slip ball", 16, 0.3}, Move{"airspeed needle and readout", 2, 40},
                          Move{"pitch tape in its window", 4, 2}, Move{"engine temperature sector", 22, 50}}) {
    partial.state.field(move.index) += move.by;
    ASSERT_EQ(partial.frame(), std::nullopt);
    ASSERT_TRUE(partial.lastDrawn.has_value()) << move.what;
    EXPECT_LT(pixelCount(*partial.lastDrawn), kSurfaceWidth * kSurfaceHeight / 4) << move.what;
  }
}

}  // namespace
}  // namespace mfi::test
