// The bridge's side of the conversation, against a fake X-Plane that reads
// RREF requests and answers with RREF replies as X-Plane does.

#include "tools/send/xplane_session.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "telemetry/telemetry_parser.h"
#include "tools/send/rref_packets.h"

namespace mfi::send {
namespace {

using Clock = XPlaneSession::Clock;
using std::chrono::milliseconds;

// Builds the value from the highest byte down, so the result does not depend on the host's byte
// order: 1E 00 00 00 gives 30. The cast to unsigned char keeps bytes of 0x80 and above from being
// sign-extended over the rest. The caller must make sure that four bytes exist from `at`.
std::uint32_t readLittleEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

// The inverse of readLittleEndian: the lowest byte goes first, at shifts 0, 8, 16 and 24.
void appendLittleEndian(std::string& bytes, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((value >> shift) & 0xFF);
}

// X-Plane as far as RREF goes: it keeps the subscriptions it was asked for and
// answers with the current value of each subscribed dataref.
class FakeXPlane {
 public:
  struct Subscription {
    std::int32_t timesPerSecond;
    std::string dataref;
  };

  explicit FakeXPlane(std::map<std::string, float> datarefs) : datarefs_(std::move(datarefs)) {}

  // Reads a request as X-Plane does; a malformed one fails the test.
  void take(const std::string& request) {
    // 5 bytes of header, 4 of rate, 4 of index and 400 of path make 413. A failed ASSERT returns
    // from take() alone, so the subscriptions stay as they were and the calling test goes on,
    // marked as failed.
    ASSERT_EQ(request.size(), 413u);
    // The explicit length keeps the zero byte in the expected header; without it the string would
    // stop after "RREF".
    ASSERT_EQ(request.substr(0, 5), std::string("RREF\0", 5));
    const auto timesPerSecond = static_cast<std::int32_t>(readLittleEndian(request, 5));
    const auto index = static_cast<std::int32_t>(readLittleEndian(request, 9));
    const std::string path = request.substr(13);
    const std::size_t end = path.find('\0');
    ASSERT_NE(end, std::string::npos) << "the path must end in a zero byte";
    ASSERT_EQ(path.find_first_not_of('\0', end), std::string::npos) << "the path must be zero-padded";
    // A rate of zero cancels the subscription, and cancelling an index that is not held does
    // nothing.
    if (timesPerSecond == 0) {
      subscriptions_.erase(index);
    } else {
      // Asking again for an index that is already held replaces its entry, so repeated requests
      // never add up.
      subscriptions_[index] = {timesPerSecond, path.substr(0, end)};
    }
  }

  const std::map<std::int32_t, Subscription>& subscriptions() const { return subscriptions_; }
  void set(const std::string& dataref, float value) { datarefs_[dataref] = value; }

  // One round of replies, at most `perPacket` values a packet.
  std::vector<std::string> round(std::size_t perPacket = 183) const {
    std::vector<std::string> packets;
    for (const auto& [index, subscription] : subscriptions_) {
      // A packet is a 5-byte header followed by 8-byte pairs, so (size - 5) / 8 counts the pairs
      // in it. With perPacket 3 and five subscriptions, the first packet is full at 29 bytes and
      // the second carries the other two. The map is walked by rising index, which fixes which
      // pairs share a packet. Without subscriptions no packet is made at all.
      if (packets.empty() || (packets.back().size() - 5) / 8 == perPacket) packets.push_back("RREF,");
      const auto found = datarefs_.find(subscription.dataref);
      // A subscribed dataref that the fake does not know is answered with 0 rather than left out,
      // so the round stays complete.
      packets.back() += pair(index, found == datarefs_.end() ? 0.0f : found->second);
    }
    return packets;
  }

  static std::string pair(std::int32_t index, float value) {
    std::uint32_t bits = 0;
    // Copies the float's bit pattern instead of converting its value, so NaN and the infinities
    // travel unchanged.
    std::memcpy(&bits, &value, sizeof bits);
    std::string bytes;
    appendLittleEndian(bytes, static_cast<std::uint32_t>(index));
    appendLittleEndian(bytes, bits);
    return bytes;
  }

 private:
  std::map<std::string, float> datarefs_;
  std::map<std::int32_t, Subscription> subscriptions_;
};

// Six rows but five datarefs: the Spare6 row names none and always yields its offset, 7. The
// datarefs get indices 0 to 4 in row order, which the tests rely on when they use an index
// directly. The two Fuel1 rows add up to one field.
const char* const kMap =
    "Altitude   sim/alt_ft  0.3048  0  as-is\n"
    "Heading    sim/hdg     1       0  ccw\n"
    "AdfBearing sim/adf     1       0  ccw-from-nose\n"
    "Spare6     -           1       7  as-is\n"
    "Fuel1      sim/fuel[0] 1       0  as-is\n"
    "Fuel1      sim/fuel[1] 1       0  as-is\n";

const std::map<std::string, float> kWorld = {
    {"sim/alt_ft", 1000}, {"sim/hdg", 90}, {"sim/adf", 45}, {"sim/fuel[0]", 300}, {"sim/fuel[1]", 200}};

// Drops Parse's result, so a field that the line lacks shows up as its start value. Tests that
// care whether the whole line was read call Parse themselves.
FlightState parsed(const std::string& line) {
  FlightState state;
  state.setStartValues();
  Parse(line, state);
  return state;
}

class XPlaneSessionTest : public testing::Test {
 protected:
  // Sends the session's due requests to X-Plane.
  void requestsAt(Clock::time_point now, FakeXPlane& xplane) {
    for (const std::string& request : session_.requestsDue(now)) xplane.take(request);
  }

  void deliver(const std::vector<std::string>& packets, Clock::time_point now) {
    for (const std::string& packet : packets) session_.receive(packet, now);
  }

  Clock::time_point start_ = Clock::now();
  XPlaneSession session_{parseDatarefMap(kMap, "map.txt")};
  FakeXPlane xplane_{kWorld};
};

TEST_F(XPlaneSessionTest, SubscribesEveryDatarefOnceThirtyTimesASecond) {
  requestsAt(start_, xplane_);
  ASSERT_EQ(xplane_.subscriptions().size(), 5u);
  const std::vector<std::string> expected = {"sim/alt_ft", "sim/hdg", "sim/adf", "sim/fuel[0]", "sim/fuel[1]"};
  for (std::int32_t index = 0; index < 5; ++index) {
    EXPECT_EQ(xplane_.subscriptions().at(index).dataref, expected[static_cast<std::size_t>(index)]);
    EXPECT_EQ(xplane_.subscriptions().at(index).timesPerSecond, 30);
  }
  deliver(xplane_.round(), start_ + milliseconds(30));
  // Less than five seconds after the reply at 30 ms, so the session has no reason to ask again.
  EXPECT_TRUE(session_.requestsDue(start_ + milliseconds(4000)).empty());
}

TEST_F(XPlaneSessionTest, AReplyWithSeveralIndicesBecomesOneLineInTheDisplaysUnits) {
  requestsAt(start_, xplane_);
  EXPECT_FALSE(session_.lineDue(start_));
  deliver(xplane_.round(), start_);
  const std::optional<std::string> line = session_.lineDue(start_);
  ASSERT_TRUE(line);
  const FlightState state = parsed(*line);
  EXPECT_NEAR(state.Altitude, 304.8, 1e-3);
  // Counter-clockwise turns 90 into 360 - 90 = 270.
  EXPECT_EQ(state.Heading, 270);
  EXPECT_EQ(state.AdfBearing, 225);  // 135 on the compass, counted counter-clockwise
  // No dataref feeds this field, so the constant must not hold the round back.
  EXPECT_EQ(state.Spare6, 7);
  // The sum of both tanks, 300 + 200.
  EXPECT_EQ(state.Fuel1, 500);
  EXPECT_FALSE(session_.lineDue(start_ + milliseconds(100))) << "one line a round";
}

TEST_F(XPlaneSessionTest, AReplySplitOverTwoPacketsMakesOneLineOnceBothHaveCome) {
  requestsAt(start_, xplane_);
  // Three pairs fit a packet, so indices 0 to 2 come in the first and the two Fuel1 indices in the
  // second.
  const std::vector<std::string> packets = xplane_.round(3);
  ASSERT_EQ(packets.size(), 2u);
  // The packets go in back to front: a round is complete when every index has come, whatever the
  // order.
  session_.receive(packets[1], start_);
  EXPECT_FALSE(session_.lineDue(start_)) << "half a round";
  session_.receive(packets[0], start_);
  const std::optional<std::string> line = session_.lineDue(start_);
  ASSERT_TRUE(line);
  EXPECT_EQ(parsed(*line).Fuel1, 500);
  EXPECT_EQ(parsed(*line).Heading, 270);
}

TEST_F(XPlaneSessionTest, UnknownIndicesAndOtherDatagramsChangeNothing) {
  requestsAt(start_, xplane_);
  std::vector<std::string> packets = xplane_.round();
  // One index just past the last, one negative and one huge, all in an otherwise valid packet. If
  // any were taken for a real one, 1e6 would spoil a field or the lookup would leave its range.
  packets[0] += FakeXPlane::pair(5, 1e6f) + FakeXPlane::pair(-1, 1e6f) + FakeXPlane::pair(1 << 30, 1e6f);
  // Index 0 is valid here, but the header is not RREF's, so the whole datagram must be ignored.
  packets.insert(packets.begin(), "DATA*" + FakeXPlane::pair(0, 1e6f));
  deliver(packets, start_);
  const std::optional<std::string> line = session_.lineDue(start_);
  ASSERT_TRUE(line);
  EXPECT_NEAR(parsed(*line).Altitude, 304.8, 1e-3);
  EXPECT_EQ(parsed(*line).Fuel1, 500);
}

TEST_F(XPlaneSessionTest, ARoundWithAValueMissingEndsWhenTheNextRoundBegins) {
  requestsAt(start_, xplane_);
  // Rate 0 cancels index 2 in the fake alone. The session still expects five values and gets four.
  xplane_.take(rrefRequest(0, 2, "sim/adf"));  // as if X-Plane never sends this one
  deliver(xplane_.round(), start_);
  EXPECT_FALSE(session_.lineDue(start_));
  xplane_.set("sim/alt_ft", 2000);
  // Index 0 arriving a second time shows that a new round has begun, which closes the incomplete
  // one. The line therefore carries 1000 ft as 304.8, not the 609.6 of the new 2000 ft.
  deliver(xplane_.round(), start_ + milliseconds(40));
  const std::optional<std::string> line = session_.lineDue(start_ + milliseconds(40));
  ASSERT_TRUE(line);
  EXPECT_NEAR(parsed(*line).Altitude, 304.8, 1e-3) << "the line of the first round";
}

TEST_F(XPlaneSessionTest, ANonFiniteFieldKeepsItsLastFiniteValueOrItsStartValue) {
  // The heading also feeds AdfBearing, so a NaN heading makes that field non-finite although
  // sim/adf stays at 45. In the last row 180 + 45 = 225 on the compass, which is sent as 360 - 225
  // = 135.
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // One round after another, each with X-Plane's values and what the line carries.
  const struct {
    const char* name;
    float altitudeFeet;
    float heading;
    double altitude;
    double headingSent;
    double adfBearing;  // follows the heading
  } rounds[] = {
      {"NaN before any finite value: the start values", kNan, kNan, 0, 0, 0},
      {"finite", 1000, 90, 304.8, 270, 225},
      {"NaN: the last finite values", kNan, kNan, 304.8, 270, 225},
      {"infinity", kInfinity, -kInfinity, 304.8, 270, 225},
      {"finite again", 2000, 180, 609.6, 180, 135},
  };
  requestsAt(start_, xplane_);
  Clock::time_point now = start_;
  for (const auto& round : rounds) {
    SCOPED_TRACE(round.name);
    xplane_.set("sim/alt_ft", round.altitudeFeet);
    xplane_.set("sim/hdg", round.heading);
    // Rounds lie 40 ms apart, longer than a thirtieth of a second, so the limit on lines never
    // withholds one here.
    now += milliseconds(40);
    deliver(xplane_.round(), now);
    const std::optional<std::string> line = session_.lineDue(now);
    ASSERT_TRUE(line);
    FlightState state;
    state.setStartValues();
    // Parse must accept the entire line, so a non-finite value may not reach it as text.
    EXPECT_TRUE(Parse(*line, state)) << "read whole: " << *line;
    EXPECT_NEAR(state.Altitude, round.altitude, 1e-3);
    EXPECT_EQ(state.Heading, round.headingSent);
    EXPECT_EQ(state.AdfBearing, round.adfBearing);
    // Fuel1 has finite inputs throughout, so a bad value in one field must not disturb another.
    EXPECT_EQ(state.Fuel1, 500);
  }
}

TEST(XPlaneSession, AScaleThatOverflowsKeepsTheLastFiniteValue) {
  XPlaneSession session(parseDatarefMap("Altitude sim/alt 1e300 0 as-is\n", "map.txt"));
  FakeXPlane xplane({{"sim/alt", 1}});
  for (const std::string& request : session.requestsDue(Clock::now())) xplane.take(request);
  const Clock::time_point start = Clock::now();
  // Plays one full round at the given time and returns the altitude the resulting line carries.
  const auto lineAfter = [&](float value, milliseconds when) {
    xplane.set("sim/alt", value);
    for (const std::string& packet : xplane.round()) session.receive(packet, start + when);
    return parsed(session.lineDue(start + when).value_or("")).Altitude;
  };
  EXPECT_EQ(lineAfter(1, milliseconds(0)), 1e300);
  // The float 1e10 is finite by itself. Only the product with the scale, 1e310, passes the largest
  // double of about 1.8e308, so the finite check has to look at the scaled result.
  EXPECT_EQ(lineAfter(1e10f, milliseconds(40)), 1e300) << "1e310 is no double";
}

TEST_F(XPlaneSessionTest, SendsAtMostThirtyLinesASecondTheLatestRoundEach) {
  requestsAt(start_, xplane_);
  int lines = 0;
  std::optional<std::string> last;
  for (int ms = 0; ms < 1000; ms += 10) {  // rounds a hundred times a second
    const Clock::time_point now = start_ + milliseconds(ms);
    // The altitude is the time in milliseconds, so each line tells which round it was made from. A
    // queued older round would fail the comparison below.
    xplane_.set("sim/alt_ft", static_cast<float>(ms));
    deliver(xplane_.round(), now);
    if (std::optional<std::string> line = session_.lineDue(now)) {
      ++lines;
      last = line;
      EXPECT_NEAR(parsed(*line).Altitude, ms * 0.3048, 1e-3);
    }
  }
  // The range leaves room for the 10 ms grid. Lines kept at least a thirtieth of a second apart
  // fall on every fourth round, which makes 25, while a schedule that catches up can reach 30.
  EXPECT_GE(lines, 20);
  EXPECT_LE(lines, 30);
}

TEST_F(XPlaneSessionTest, SubscribesAgainAfterFiveSecondsOfSilenceUntilARestartedXPlaneAnswers) {
  requestsAt(start_, xplane_);
  deliver(xplane_.round(), start_);
  ASSERT_TRUE(session_.lineDue(start_));

  // X-Plane quits at 1 s and comes back without the subscriptions.
  const Clock::time_point quit = start_ + milliseconds(1000);
  deliver(xplane_.round(), quit);
  ASSERT_TRUE(session_.lineDue(quit));
  FakeXPlane restarted(kWorld);
  // A heading of 180 is sent as 180, unlike the 270 of the first X-Plane, so the final check
  // proves that the line came from new data.
  restarted.set("sim/hdg", 180);
  requestsAt(quit + milliseconds(4900), restarted);
  EXPECT_TRUE(restarted.subscriptions().empty()) << "not silent long enough";
  // A caller that sleeps until nextDue must wake no later than the moment the requests are due.
  EXPECT_LE(session_.nextDue(), quit + milliseconds(5000));
  requestsAt(quit + milliseconds(5000), restarted);
  EXPECT_EQ(restarted.subscriptions().size(), 5u);

  // Still starting: nothing for another 5 s, so the requests go again.
  FakeXPlane ready(kWorld);
  ready.set("sim/hdg", 180);
  // This is 4900 ms after the second asking. The wait runs from the last requests as well as from
  // the last reply, or the session would ask again on each call once X-Plane fell silent.
  requestsAt(quit + milliseconds(9900), ready);
  EXPECT_TRUE(ready.subscriptions().empty());
  requestsAt(quit + milliseconds(10000), ready);
  ASSERT_EQ(ready.subscriptions().size(), 5u);
  deliver(ready.round(), quit + milliseconds(10100));
  const std::optional<std::string> line = session_.lineDue(quit + milliseconds(10100));
  ASSERT_TRUE(line);
  EXPECT_EQ(parsed(*line).Heading, 180);
  // The reply at 10100 ms restarted the wait, so 3900 ms later nothing is due.
  EXPECT_TRUE(session_.requestsDue(quit + milliseconds(14000)).empty());
}

TEST_F(XPlaneSessionTest, KeepsAskingEveryFiveSecondsUntilAnXPlaneStartedLaterAnswers) {
  // Takes the first requests but never replies, which to the session looks the same as no X-Plane
  // at all.
  FakeXPlane notRunning(kWorld);
  requestsAt(start_, notRunning);
  for (const int seconds : {5, 10, 15}) {
    const Clock::time_point asked = start_ + std::chrono::seconds(seconds);
    EXPECT_EQ(session_.nextDue(), asked);
    // A new fake for each asking, so its subscriptions show what was sent at that moment and
    // nothing from earlier.
    FakeXPlane xplane(kWorld);
    requestsAt(asked - milliseconds(1), xplane);
    EXPECT_TRUE(xplane.subscriptions().empty()) << seconds;
    requestsAt(asked, xplane);
    EXPECT_EQ(xplane.subscriptions().size(), 5u) << seconds;
  }
}

TEST(XPlaneSession, SendsManySubscriptionsInBatchesOfAHundred) {
  std::string map;
  for (int i = 0; i < 250; ++i) {
    // Gives 250 different datarefs, from sim/tank0[0] to sim/tank15[9], so that each needs a
    // request of its own.
    map += "Fuel1 sim/tank" + std::to_string(i / 16) + "[" + std::to_string(i % 16) + "] 1 0 as-is\n";
  }
  XPlaneSession session(parseDatarefMap(map, "map.txt"));
  const Clock::time_point start = Clock::now();
  EXPECT_EQ(session.requestsDue(start).size(), 100u);
  EXPECT_EQ(session.nextDue(), start + milliseconds(100));
  // Halfway between two batches nothing may go out, even though 150 requests are still waiting.
  EXPECT_TRUE(session.requestsDue(start + milliseconds(50)).empty());
  EXPECT_EQ(session.requestsDue(start + milliseconds(100)).size(), 100u);
  // The remainder, 250 - 2 * 100. After it the session falls quiet until the wait for a reply runs
  // out.
  EXPECT_EQ(session.requestsDue(start + milliseconds(200)).size(), 50u);
  EXPECT_TRUE(session.requestsDue(start + milliseconds(300)).empty());
}

}  // namespace
}  // namespace mfi::send
