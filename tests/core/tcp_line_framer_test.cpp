/*
 * Checks how a byte stream, cut into reads at arbitrary places, is turned back into lines that end
 * in "$". The framer keeps an unfinished line between calls of feed and hands each finished one to
 * a callback, so one framer has to see all reads of a stream in order. Lines beyond the pending
 * limit are dropped and counted. Some tests pass the lines on to TelemetryIntake to compare the
 * resulting state.
 */
#include "telemetry/tcp_line_framer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "telemetry/telemetry_intake.h"

namespace mfi {
namespace {

const std::string kLine = "1000 250 80 2.5 -10 0 4 1 5 0.9 3 -5 40 50 60 0.1 760 300 0.2 -0.3 81 600 610 1200 1300 "
                          "200 15000 0.5 0 1 $";

// Each view is copied into a string, so the result does not depend on the framer's buffer.
std::vector<std::string> frame(TcpLineFramer& framer, const std::vector<std::string>& reads) {
  std::vector<std::string> lines;
  for (const std::string& read : reads) framer.feed(read, [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

TEST(TcpLineFramer, ALineCutAnywhereArrivesWhole) {
  FlightState whole;
  whole.setStartValues();
  TelemetryIntake(whole).take(kLine);
  // Both ends are included, so the first or the second read is also empty once. A fresh state per
  // cut keeps values from an earlier round from hiding a loss.
  for (std::size_t cut = 0; cut <= kLine.size(); ++cut) {
    FlightState state;
    state.setStartValues();
    TelemetryIntake intake(state);
    TcpLineFramer framer;
    const auto lines = frame(framer, {kLine.substr(0, cut), kLine.substr(cut)});
    ASSERT_EQ(lines.size(), 1u) << "cut at " << cut;
    intake.take(lines[0]);
    EXPECT_EQ(state, whole) << "cut at " << cut;
    EXPECT_EQ(framer.pendingBytes(), 0u);
  }
}

TEST(TcpLineFramer, SeveralLinesInOneReadAreAllHandedOverInOrder) {
  TcpLineFramer framer;
  const auto lines = frame(framer, {"1 $\r\n2 $\n3 $4 "});
  EXPECT_EQ(lines, (std::vector<std::string>{"1 $", "2 $", "3 $"}));
  // The "4 " left over from the first read is completed here.
  EXPECT_EQ(frame(framer, {"$\r\n"}), (std::vector<std::string>{"4 $"}));

  FlightState state;
  state.setStartValues();
  TelemetryIntake intake(state);
  for (const std::string& line : lines) intake.take(line);
  EXPECT_EQ(state.Altitude, 3);  // the newest line wins
  EXPECT_EQ(intake.lastText(), "3 $");
}

TEST(TcpLineFramer, LineEndsSplitAcrossReadsAreDropped) {
  TcpLineFramer framer;
  // A line end kept by mistake would start the next line, and the parser stores nothing from a
  // line that starts with LF.
  EXPECT_EQ(frame(framer, {"1 $\r", "\n", "2 $"}), (std::vector<std::string>{"1 $", "2 $"}));
}

TEST(TcpLineFramer, AStreamWithoutDollarStaysBoundedAndRecoversAtTheNextLine) {
  TcpLineFramer framer;
  const std::string junk(1000, '7');
  std::vector<std::string> lines;
  for (int i = 0; i < 10'000; ++i) {
    framer.feed(junk, [&](std::string_view line) { lines.emplace_back(line); });
    ASSERT_LE(framer.pendingBytes(), TcpLineFramer::kMaxPendingBytes);
  }
  EXPECT_TRUE(lines.empty());
  // The overlong line ends at its "$" and is dropped; the next one arrives.
  framer.feed("7 $5 $", [&](std::string_view line) { lines.emplace_back(line); });
  EXPECT_EQ(lines, (std::vector<std::string>{"5 $"}));
  EXPECT_EQ(framer.pendingBytes(), 0u);
}

TEST(TcpLineFramer, ALineOfExactlyTheLimitPassesAndOneMoreByteDoesNot) {
  // The limit counts the bytes before "$", not the "$" itself. One byte more is dropped whether
  // the "$" comes in the same read or the next.
  const std::string longest(TcpLineFramer::kMaxPendingBytes, ' ');
  TcpLineFramer framer;
  EXPECT_EQ(frame(framer, {longest.substr(0, 100), longest.substr(100) + "$"}).size(), 1u);
  EXPECT_TRUE(frame(framer, {longest + " ", "$"}).empty());
  EXPECT_TRUE(frame(framer, {longest + " $"}).empty());
}

TEST(TcpLineFramer, CountsEachOverlongLineOnceWhereverItIsCut) {
  const std::string longer(TcpLineFramer::kMaxPendingBytes + 1, ' ');
  // An overlong line counts as soon as it passes the limit, as "unfinished" has no "$" yet.
  // Further reads of the same line add nothing until its "$" arrives.
  const struct {
    const char* name;
    std::vector<std::string> reads;
    std::uint64_t overlong;
  } cases[] = {
      {"none", {"1 $", "2 $"}, 0},
      {"one read", {longer + "$1 $"}, 1},
      {"many reads", {longer.substr(0, 10), longer.substr(10), longer, "$", "1 $"}, 1},
      {"two lines", {longer + "$", longer + "$"}, 2},
      {"unfinished", {"1 $", longer}, 1},
  };
  for (const auto& c : cases) {
    TcpLineFramer framer;
    frame(framer, c.reads);
    EXPECT_EQ(framer.overlongLines(), c.overlong) << c.name;
  }
}

}  // namespace
}  // namespace mfi
