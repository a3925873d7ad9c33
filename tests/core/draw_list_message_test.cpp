/*
 * Checks that the operation list of a drawn frame survives being turned into bytes and back, both
 * as a whole list and as changes against the previous one. Lines of telemetry go through the
 * intake into a flight state, a frame is drawn from that state, and its list is encoded, decoded
 * and compared. Changes make sense only against the list they were encoded from, so the test of a
 * running sequence keeps the sender's and the receiver's copies in step. Hand-written byte arrays
 * cover messages the decoder must refuse.
 */
#include "display/draw_list_message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "display/artwork_catalogue.h"
#include "display/canvas.h"
#include "display/display_setup.h"
#include "display/frame.h"
#include "telemetry/flight_state.h"
#include "telemetry/telemetry_intake.h"

namespace mfi {
namespace {

// Thirty values separated by blanks and closed by $; the other two lines have the same shape, so a
// value added to or dropped from one of them shifts those behind it.
constexpr const char* kCruise =
    "6240 742 91.5 4.2 -18.6 0 5.2 1.3 6.4 0.82 6 -10 310 250 300 0.15 760 0 -0.25 0.35 92.3 640 655 2310 1455 "
    "246.5 48600 0 0 0 $";
// Gear down: the gear's lamps add boxes to the list.
constexpr const char* kLandingWithGearDown =
    "200 300 70 -30 30 0 20 6.5 -5 0.3 -10 20 10 20 30 0.5 770 100 -0.5 0.5 70 400 400 400 380 90 1200 1 0.5 1 $";
// A value no frame can draw: the frame breaks off, so its list ends early in an error.
constexpr const char* kUndrawable = "1e300 1e300 1e300 1e300 1e300 1e300 1e300 1e300 1e300 1e300 1e300 1e300 1e300 "
                                    "1e300 1e300 1e300 1e300 1e300 1e300 1e300 1e300 1e300 1e300 1e300 1e300 1e300 "
                                    "1e300 1e300 1e300 1e300 $";

// The lists of consecutive frames of one display, each after its arrival.
class DisplayFrames {
 public:
  // sprites_ is made from canvas_, and page_ from the other three members, so the order of
  // declaration below is the order construction needs.
  DisplayFrames() : sprites_(StartFlightPage(canvas_)) { state_.setStartValues(); }

  // Canvas and state live on between calls, so successive calls give the lists of one running
  // display. The stale flag goes to DrawFrame only.
  DrawList after(const char* line, bool stale = false) {
    TelemetryIntake(state_).take(line);
    return DrawFrame(page_, kFlightPage, stale);
  }

 private:
  Canvas canvas_;
  FlightPageSprites sprites_;
  FlightState state_;
  PageContext page_{state_, canvas_, sprites_};
};

// The view does not own the bytes: the message has to outlive it.
std::basic_string_view<std::uint8_t> bytes(const DrawListMessage& message) { return {message.data(), message.size()}; }

// Without a last list the message is applied to an empty one, which suits a whole list; changes
// need the list they were encoded against.
DrawList decoded(const DrawListMessage& message, const DrawList& last = {}) {
  return ApplyDrawListMessage(bytes(message), last);
}

TEST(DrawListMessage, AWholeFrameComesBackOperationForOperation) {
  DisplayFrames display;
  for (const char* line : {kCruise, kLandingWithGearDown}) {
    for (const bool stale : {false, true}) {
      const DrawList list = display.after(line, stale);
      const DrawListMessage message = EncodeWholeList(list);
      ASSERT_EQ(message.front(), kDrawListMessageVersion);
      EXPECT_EQ(decoded(message), list) << line << (stale ? " stale" : "");
      // Small enough to send every frame: a few bytes an operation on average.
      EXPECT_LT(message.size(), list.ops.size() * 40) << line;
    }
  }
}

TEST(DrawListMessage, ExtremeValuesComeBackBitForBit) {
  constexpr int kLeast = std::numeric_limits<int>::min();
  constexpr int kMost = std::numeric_limits<int>::max();
  const double infinity = std::numeric_limits<double>::infinity();
  const Sprite sprite{&CatalogueEntry("Engine_Left_Arrow_Red"), -1e38f, 3.4028235e38f, 0.2599999905f, -0.0f, 1, 0, -std::numeric_limits<float>::infinity(),
                      -593.193420f};
  // Positions matter: the checks below pick the sprite at index 7 and the sector at index 12. The
  // error text of 300 characters needs a length of two bytes, as one byte carries seven bits and
  // so 127 at most.
  const DrawList list{{
      ClearOp{0xFFFFFFFFu},
      BeginOp{},
      SmoothingOp{false},
      SmoothingOp{true},
      OpacityOp{kLeast},
      OpacityOp{kMost},
      OpacityOp{0},
      SpriteOp{sprite},
      TextOp{TextRenderer::BankAndRpm, kLeast, kMost, 0x00000000u, "Топливо \"Ж\"\\\n"},
      TextOp{TextRenderer::BankScaleLabels, -1, 1, 0x80FF00FFu, ""},
      BoxOp{kLeast, kMost, -1, 0, 1, -2, 0, 255, 128},
      RectOp{0x7F000000u, 356.66666666666669, -1e-300, infinity, -infinity},
      SectorOp{0xFF00FF00u, 550, 188, 1500, 47.053571428571431, -0.0},
      EndOp{},
      ErrorOp{std::string(300, 'x')},
  }};
  const DrawList back = decoded(EncodeWholeList(list));
  EXPECT_EQ(back, list);
  // Equal compares -0 with 0 alike; the bits must come back too.
  EXPECT_TRUE(std::signbit(std::get<SpriteOp>(back.ops[7]).sprite.PivotY));
  EXPECT_TRUE(std::signbit(std::get<SectorOp>(back.ops[12]).endAngle));
}

TEST(DrawListMessage, ChangesAppliedToTheLastListGiveTheNewOne) {
  DisplayFrames display;
  struct Step {
    const char* line;
    bool stale;
  };
  // Level, a list that grows (gear down), one that ends early in an error,
  // one that grows back, the stale mark on and off.
  const std::vector<Step> steps = {{kCruise, false},   {kCruise, false},         {kLandingWithGearDown, false},
                                   {kUndrawable, false}, {kCruise, false},        {kCruise, true},
                                   {kCruise, false},   {kLandingWithGearDown, true}};
  DrawList sent;      // what the display last sent
  DrawList received;  // what the browser holds
  for (const Step& step : steps) {
    const DrawList current = display.after(step.line, step.stale);
    // These changes are checked against the receiver's list but do not advance it; only the
    // message from EncodeNextList does, further down.
    const DrawListMessage changes = EncodeChanges(sent, current);
    ASSERT_EQ(decoded(changes, received), current) << step.line << (step.stale ? " stale" : "");
    const DrawListMessage next = EncodeNextList(sent, current);
    // The next message may be either form, so it must be no larger than the smaller of the two.
    EXPECT_LE(next.size(), std::min(changes.size(), EncodeWholeList(current).size())) << step.line;
    received = decoded(next, received);
    ASSERT_EQ(received, current) << step.line << (step.stale ? " stale" : "");
    // The next changes are encoded against this list; if it fell out of step with `received`, they
    // would be applied to the wrong base.
    sent = current;
  }
}

TEST(DrawListMessage, AnUnchangedFrameIsAFewBytes) {
  DisplayFrames display;
  const DrawList first = display.after(kCruise);
  const DrawList second = display.after(kCruise);
  const DrawListMessage changes = EncodeChanges(first, second);
  // One byte each for version, kind, length and number of changes; the length fits in one byte
  // while the list has fewer than 128 operations.
  EXPECT_LE(changes.size(), 4u);
  EXPECT_EQ(decoded(changes, first), second);
}

// A whole list of one sprite showing the picture `name`, its fields all zero.
DrawListMessage picture(std::string_view name) {
  // Version 1, kind 0 (whole list), one operation, operation code 5 (sprite), then the length of
  // the name. The eight floats follow the name as zero bytes.
  DrawListMessage message = {1, 0, 1, 5, static_cast<std::uint8_t>(name.size())};
  for (const char c : name) message.push_back(static_cast<std::uint8_t>(c));
  message.resize(message.size() + 8 * sizeof(float), 0);
  return message;
}

TEST(DrawListMessage, RefusesMalformedMessagesWhole) {
  DisplayFrames display;
  const DrawList list = display.after(kCruise);
  const DrawListMessage whole = EncodeWholeList(list);
  // Every message cut short is refused, however short.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    EXPECT_THROW(ApplyDrawListMessage(bytes(whole).substr(0, length), {}), DrawListMessageError) << length;
  }
  const DrawList three{{BeginOp{}, SmoothingOp{true}, EndOp{}}};
  struct Case {
    const char* what;
    DrawListMessage message;
  };
  // After version and kind (0 whole, 1 changes) come numbers of seven bits a byte, lowest first,
  // the top bit marking that more follow. FF FF FF FF 0F is thus 28 + 4 bits, 4294967295, while a
  // last byte of 1F sets a 33rd bit. Changes give the new length, the number of changes, then an
  // index and an operation for each.
  const std::vector<Case> cases = {
      {"another version", {2, 0, 0}},
      {"an unknown kind of message", {1, 2, 0}},
      {"an unknown operation", {1, 0, 1, 11}},
      {"a smoothing switch of 2", {1, 0, 1, 2, 2}},
      {"text renderer 0", {1, 0, 1, 6, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"text renderer 10", {1, 0, 1, 6, 10, 0, 0, 0, 0, 0, 0, 0}},
      {"a count beyond the message", {1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 1}},
      {"a number of six bytes", {1, 0, 0x81, 0x80, 0x80, 0x80, 0x80, 0x00}},
      {"a number past 32 bits", {1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x1F}},
      {"a string beyond the message", {1, 0, 1, 10, 5, 'a'}},
      {"a picture not in the catalogue", picture("Ball2")},
      {"a picture named in another case", picture("ball")},
      {"bytes after the last operation", {1, 0, 1, 1, 1}},
      {"a list grown past what the message holds", {1, 1, 200, 0}},
      {"a new operation left out", {1, 1, 4, 0}},
      {"a gap among new operations", {1, 1, 5, 1, 4, 1}},
      {"changes out of order", {1, 1, 3, 2, 2, 4, 1, 1}},
      {"a change at the same index twice", {1, 1, 3, 2, 1, 1, 1, 1}},
      {"a change past the new length", {1, 1, 2, 1, 2, 4}},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(ApplyDrawListMessage(bytes(c.message), three), DrawListMessageError) << c.what;
  }
  // The same shapes, well formed, are taken.
  EXPECT_EQ(decoded({1, 1, 4, 1, 3, 3, 0}, three), (DrawList{{BeginOp{}, SmoothingOp{true}, EndOp{}, OpacityOp{0}}}));
  // New length 1 and no changes: the list is cut to its first operation.
  EXPECT_EQ(decoded({1, 1, 1, 0}, three), (DrawList{{BeginOp{}}}));
  // Length 3, one change: index 1 gets operation code 2 (smoothing) with the value 0, and its
  // neighbours stay.
  EXPECT_EQ(decoded({1, 1, 3, 1, 1, 2, 0}, three), (DrawList{{BeginOp{}, SmoothingOp{false}, EndOp{}}}));
  const DrawList ball = decoded(picture("Ball"));
  ASSERT_EQ(ball.ops.size(), 1u);
  // Compared by address: the decoded sprite must point at the catalogue's own entry, not at a copy
  // with the same name.
  EXPECT_EQ(std::get<SpriteOp>(ball.ops[0]).sprite.Image, &CatalogueEntry("Ball"));
}

}  // namespace
}  // namespace mfi
