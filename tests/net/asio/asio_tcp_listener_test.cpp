/*
 * Drives AsioTcpListener over real loopback connections. In the fixture tests, arriving lines go
 * into `lines_` and then through the intake into `state`. The listener makes progress only while
 * the test runs `io` through runUntil or runFor, so each step that depends on it waits for a count
 * or a condition first. The senders use blocking calls on an io_context of their own and can
 * therefore connect and write while `io` stands still.
 */
#include "telemetry/asio/tcp_listener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/steady_timer.hpp>

#include "net/asio/asio_net_support.h"

namespace mfi::test {
namespace {

// Member order matters: `port_` must be chosen before `listener_` is built from it, and `lines_`
// and `handlerCost_`, which the handler uses, are destroyed only after the listener.
class AsioTcpListenerTest : public AsioNetTest {
 protected:
  // True as soon as at least `count` lines are in, so a surplus line goes unnoticed here; tests
  // that need an exact number run on for a while and compare `lines_` afterwards.
  bool arrived(std::size_t count) {
    return runUntil([&] { return lines_.size() >= count; });
  }

  // The lines that came, of those whose seeds are in `seeds`, in arrival order.
  std::vector<std::string> linesOf(const std::vector<int>& seeds) const {
    std::vector<std::string> picked;
    for (const std::string& line : lines_) {
      // Whole lines are compared, so a line joined from pieces of two connections matches no seed
      // and is left out.
      const bool wanted = std::any_of(seeds.begin(), seeds.end(), [&](int seed) { return line == TelemetryLine(seed); });
      if (wanted) picked.push_back(line);
    }
    return picked;
  }

  std::uint16_t port_ = FreeTcpPort();
  std::vector<std::string> lines_;
  // Extra time each line holds the thread, as on a busy machine.
  std::chrono::microseconds handlerCost_{0};
  AsioTcpListener listener_{io, port_,
                            [this](std::string_view line) {
                              // Spins instead of sleeping, because a sleep of a few microseconds
                              // can last far longer; with a cost of zero the loop ends at once.
                              const auto until = std::chrono::steady_clock::now() + handlerCost_;
                              while (std::chrono::steady_clock::now() < until) {
                              }
                              lines_.emplace_back(line);
                              intake.take(line);
                            },
                            recordError()};
};

TEST_F(AsioTcpListenerTest, TwoConnectionsAtOnceDeliverLinesFramedAndInOrderEach) {
  ASSERT_TRUE(listener_.setActive(true));
  TcpSender first(port_);
  TcpSender second(port_);
  // A connect succeeds once the system has queued the connection, before the listener has accepted
  // it, so both are awaited before any bytes are cut.
  ASSERT_TRUE(runUntil([&] { return listener_.connectionCount() == 2; }));
  const std::string cutLine = TelemetryLine(1);
  const std::size_t cut = cutLine.size() / 2;
  // The first connection's line is cut by the second's lines: a framer
  // shared between connections would join the pieces with them.
  first.send(cutLine.substr(0, cut));
  // Lets the listener read the half line before the other connection's lines arrive.
  runFor(20ms);
  second.send(TelemetryLine(2) + "\r\n" + TelemetryLine(4) + "\r\n");
  ASSERT_TRUE(arrived(2));
  first.send(cutLine.substr(cut) + "\r\n" + TelemetryLine(3) + "\r\n");
  second.send(TelemetryLine(6) + "\r\n");
  ASSERT_TRUE(arrived(5));
  // Gives a surplus or wrongly split sixth line time to show up before the count is checked.
  runFor(20ms);
  EXPECT_EQ(lines_.size(), 5u);
  EXPECT_EQ(linesOf({1, 3}), (std::vector<std::string>{TelemetryLine(1), TelemetryLine(3)}));
  EXPECT_EQ(linesOf({2, 4, 6}), (std::vector<std::string>{TelemetryLine(2), TelemetryLine(4), TelemetryLine(6)}));
  // The order between the two connections is not fixed, so the expected state comes from whichever
  // line arrived last.
  EXPECT_EQ(state, StateAfter(lines_.back()));
  EXPECT_TRUE(errors.empty());
}

TEST_F(AsioTcpListenerTest, TakenPortIsReportedWithTheSystemsErrorCode) {
  // This constructor binds and listens at once, so the port is held before the listener tries it.
  tcp::acceptor occupant(io, tcp::endpoint(boost::asio::ip::address_v4::any(), port_));
  EXPECT_FALSE(listener_.setActive(true));
  EXPECT_FALSE(listener_.isActive());
  // Each system's own words for the taken port, worded as the window's
  // listener words them there.
#if defined(_WIN32)
  const std::string windowsText =
      "Windows socket error: Only one usage of each socket address (protocol/network address/port) is normally "
      "permitted (10048), on API 'bind'";
  // Wine's FormatMessage knows no Winsock code: the code stands alone there.
  const std::string wineText = "Windows socket error: Unknown error (10048), on API 'bind'";
  // The bare wording passes only under Wine and only as the sole error; otherwise the full Windows
  // text is required.
  const bool wineLacksTheText = RunningUnderWine() && errors == std::vector<std::string>{wineText};
  EXPECT_EQ(errors, std::vector<std::string>{wineLacksTheText ? wineText : windowsText});
#else
  EXPECT_EQ(errors, std::vector<std::string>{"bind: Address already in use"});
#endif
}

TEST_F(AsioTcpListenerTest, SwitchedOffClosesConnectionsAndFreesThePort) {
  ASSERT_TRUE(listener_.setActive(true));
  TcpSender sender(port_);
  ASSERT_TRUE(runUntil([&] { return listener_.connectionCount() == 1; }));
  ASSERT_TRUE(listener_.setActive(false));
  EXPECT_TRUE(listener_.setActive(false));
  EXPECT_FALSE(listener_.isActive());
  // closedByPeer() does not wait and reports false while nothing has arrived, so it is polled
  // while `io` runs.
  EXPECT_TRUE(runUntil([&] { return sender.closedByPeer(); }));

  boost::asio::io_context lateIo;
  // A bare socket is used because TcpSender's constructor would count the refused connect as a
  // failure.
  tcp::socket late(lateIo);
  boost::system::error_code refused;
  late.connect(tcp::endpoint(kLoopback, port_), refused);
  EXPECT_EQ(refused, boost::asio::error::connection_refused);

  // The port is free to be listened on again, by this listener or another.
  ASSERT_TRUE(listener_.setActive(true));
  TcpSender again(port_);
  again.send(TelemetryLine(7) + "\r\n");
  ASSERT_TRUE(arrived(1));
  EXPECT_EQ(lines_, std::vector<std::string>{TelemetryLine(7)});
  EXPECT_TRUE(errors.empty());
}

TEST_F(AsioTcpListenerTest, PeerCloseOrResetIsSilentAndFreesTheConnection) {
  ASSERT_TRUE(listener_.setActive(true));
  TcpSender orderly(port_);
  TcpSender crashing(port_);
  ASSERT_TRUE(runUntil([&] { return listener_.connectionCount() == 2; }));
  orderly.send(TelemetryLine(1) + TelemetryLine(2).substr(0, 20));
  ASSERT_TRUE(arrived(1));
  orderly.close();
  // A reset reaches the listener as a read error, not as an end of stream; neither ending may be
  // reported.
  crashing.reset();
  EXPECT_TRUE(runUntil([&] { return listener_.connectionCount() == 0; }));
  EXPECT_EQ(lines_, std::vector<std::string>{TelemetryLine(1)});
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(listener_.isActive());
}

TEST_F(AsioTcpListenerTest, FloodingConnectionDoesNotStarveATimerOnTheSameIoContext) {
  constexpr std::size_t kFloodLines = 50'000;
  // Each line holds the thread 20 us, so megabytes wait in the connection
  // while it is read; a listener that read until nothing waits would hold the
  // thread until the last line.
  handlerCost_ = 20us;
  ASSERT_TRUE(listener_.setActive(true));
  // Ticks count only between the first and the last line; one before or after the flood would
  // prove nothing about sharing the thread.
  const auto flooding = [&] { return !lines_.empty() && lines_.size() < kFloodLines; };
  int ticksDuringFlood = 0;
  boost::asio::steady_timer timer(io);
  // The wait's handler calls `tick` again, so `tick` has to be a named object that outlives the
  // run. The wait still pending at the end is harmless to the locals, as `io` is not run again.
  std::function<void()> tick = [&] {
    timer.expires_after(1ms);
    timer.async_wait([&](const boost::system::error_code& failure) {
      if (failure) return;
      if (flooding()) ++ticksDuringFlood;
      tick();
    });
  };
  tick();
  std::string flood;
  for (std::size_t i = 0; i < kFloodLines; ++i) flood += TelemetryLine(static_cast<int>(i) + 1) + "\r\n";
  // Needs its own thread: a blocking write of this many megabytes fills the socket buffers and
  // would wait forever if the reading thread were the one writing.
  std::thread sender([&, port = port_] { TcpSender(port).send(flood); });
  // The handler alone takes 50,000 × 20 us = 1 s, so the default limit of 3 s would leave little
  // room on a slow machine.
  ASSERT_TRUE(runUntil([&] { return lines_.size() >= kFloodLines; }, 60s));
  sender.join();
  std::printf("flood: %zu lines, %d timer ticks while they were taken\n", kFloodLines, ticksDuringFlood);
  EXPECT_GE(ticksDuringFlood, 1);
  EXPECT_EQ(lines_.back(), TelemetryLine(static_cast<int>(kFloodLines)));
  EXPECT_TRUE(errors.empty());
}

// Does without the fixture, whose listener is a plain member, because here the handler destroys
// the listener that is calling it.
TEST(AsioTcpListenerHandlers, AHandlerThatSwitchesTheListenerOffGetsNoFurtherLine) {
  boost::asio::io_context io;
  const std::uint16_t port = FreeTcpPort();
  std::vector<std::string> lines;
  std::unique_ptr<AsioTcpListener> listener;
  // Declared first and assigned here, since the handler refers to `listener` itself.
  listener = std::make_unique<AsioTcpListener>(
      io, port,
      [&](std::string_view line) {
        // The line is copied before the reset, which may take both the handler and the bytes
        // behind `line` with it; nothing may follow the reset.
        lines.emplace_back(line);
        listener.reset();
      },
      [](const std::string&) {});
  ASSERT_TRUE(listener->setActive(true));
  TcpSender sender(port);
  sender.send(TelemetryLine(1) + TelemetryLine(2) + TelemetryLine(3));
  const auto deadline = std::chrono::steady_clock::now() + 3s;
  while (lines.empty() && std::chrono::steady_clock::now() < deadline) io.run_one_for(5ms);
  // With the listener gone `io` may have run out of work and stopped; without a restart run_for
  // would return at once and miss a late line.
  io.restart();
  io.run_for(20ms);
  EXPECT_EQ(lines, std::vector<std::string>{TelemetryLine(1)});
}

}  // namespace
}  // namespace mfi::test
