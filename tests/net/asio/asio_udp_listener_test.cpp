#include "telemetry/asio/udp_listener.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/ip/multicast.hpp>
#include <boost/asio/steady_timer.hpp>

#include "net/asio/asio_net_support.h"

namespace mfi::test {
namespace {

class AsioUdpListenerTest : public AsioNetTest {
 protected:
  bool arrived(std::size_t count) {
    return runUntil([&] { return seen_.size() >= count; });
  }

  std::uint16_t port_ = FreeUdpPort();
  std::vector<std::string> seen_;
  // Extra time each datagram holds the thread, as on a busy machine.
  std::chrono::microseconds handlerCost_{0};
  AsioUdpListener listener_{io, port_,
                            [this](std::string_view datagram) {
                              const auto until = std::chrono::steady_clock::now() + handlerCost_;
                              while (std::chrono::steady_clock::now() < until) {
                              }
                              seen_.emplace_back(datagram);
                              intake.take(datagram);
                            },
                            recordError()};
  UdpSender sender_;
};

TEST_F(AsioUdpListenerTest, EachDatagramArrivesWholeUpToEightKibibytes) {
  // What follows "$" is ignored by the parse, so padding sets the size.
  const auto padded = [](int seed, std::size_t size) {
    std::string datagram = TelemetryLine(seed);
    datagram.resize(size, ' ');
    return datagram;
  };
  struct Case {
    std::string datagram;
    bool arrives;
  };
  const Case cases[] = {{TelemetryLine(1), true}, {padded(2, 8192), true}, {padded(3, 8193), false},
                        {padded(4, 60000), false}, {"", true}, {TelemetryLine(5), true}};
  ASSERT_TRUE(listener_.setActive(true));
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    sender_.send(c.datagram, port_);
    if (c.arrives) expected.push_back(c.datagram);
  }
  // Arrival order: once the last is in, the others have been taken or dropped.
  ASSERT_TRUE(runUntil([&] { return !seen_.empty() && seen_.back() == TelemetryLine(5); }));
  EXPECT_EQ(seen_, expected);
  EXPECT_EQ(state, StateAfter(TelemetryLine(5)));
  EXPECT_TRUE(errors.empty());
}

TEST_F(AsioUdpListenerTest, BurstWhileTheThreadIsBusyIsKeptWhole) {
  // Nothing runs the io_context while all of these arrive, as during a
  // frame's pause; the system's default receive buffer holds only part of them.
  constexpr int kBurst = 1000;
  ASSERT_TRUE(listener_.setActive(true));
  for (int seed = 1; seed <= kBurst; ++seed) sender_.send(TelemetryLine(seed), port_);
  ASSERT_TRUE(arrived(kBurst));
  EXPECT_EQ(seen_.front(), TelemetryLine(1));
  EXPECT_EQ(seen_.back(), TelemetryLine(kBurst));
}

TEST_F(AsioUdpListenerTest, TakenPortIsReported) {
  udp::socket occupant(io, udp::endpoint(boost::asio::ip::address_v4::any(), port_));
  EXPECT_FALSE(listener_.setActive(true));
  EXPECT_FALSE(listener_.isActive());
  EXPECT_EQ(errors, std::vector<std::string>{"Could not bind socket. Address and port are already in use."});
}

TEST_F(AsioUdpListenerTest, SwitchedOffReceivesNothingAndFreesThePort) {
  ASSERT_TRUE(listener_.setActive(true));
  sender_.send(TelemetryLine(1), port_);
  ASSERT_TRUE(arrived(1));
  ASSERT_TRUE(listener_.setActive(false));
  EXPECT_TRUE(listener_.setActive(false));
  {
    // Without sharing, only a port nobody holds can be bound.
    udp::socket successor(io, udp::v4());
    boost::system::error_code failure;
    successor.bind(udp::endpoint(boost::asio::ip::address_v4::any(), port_), failure);
    EXPECT_FALSE(failure) << failure.message();
  }
  sender_.send(TelemetryLine(2), port_);
  runFor(50ms);
  ASSERT_TRUE(listener_.setActive(true));
  EXPECT_TRUE(listener_.setActive(true));
  sender_.send(TelemetryLine(3), port_);
  ASSERT_TRUE(arrived(2));
  runFor(50ms);
  EXPECT_EQ(seen_, (std::vector<std::string>{TelemetryLine(1), TelemetryLine(3)}));
  EXPECT_TRUE(errors.empty());
}

// ---------------------------------------------------------------- multicast
// Two listeners in one group on this computer's loopback interface, on one
// port: a datagram sent to the group reaches both.

constexpr const char* kGroup = "239.255.50.83";

class AsioUdpMulticastTest : public AsioNetTest {
 protected:
  AsioUdpListener& member(std::vector<std::string>& seen, const std::string& interfaceName = kLoopbackInterface) {
    members_.push_back(std::make_unique<AsioUdpListener>(
        io, port_, [&seen](std::string_view datagram) { seen.emplace_back(datagram); }, recordError(),
        MulticastGroup{kGroup, interfaceName}));
    return *members_.back();
  }

  std::uint16_t port_ = FreeUdpPort();
  std::vector<std::unique_ptr<AsioUdpListener>> members_;
};

TEST_F(AsioUdpMulticastTest, EveryMemberReceivesEachDatagramSentToTheGroupAndTheyAloneShareThePort) {
  std::vector<std::string> first, second, outsider;
  if (!member(first).setActive(true)) GTEST_SKIP() << kNoLoopbackMulticast << ": " << errors.front();
  ASSERT_TRUE(member(second).setActive(true)) << errors.front();
  AsioUdpListener alone(io, port_, [&](std::string_view datagram) { outsider.emplace_back(datagram); }, recordError());
  EXPECT_FALSE(alone.setActive(true));
  EXPECT_EQ(errors, std::vector<std::string>{"Could not bind socket. Address and port are already in use."});

  UdpSender sender;
  sender.socket().set_option(boost::asio::ip::multicast::outbound_interface(kLoopback));
  sender.socket().set_option(boost::asio::ip::multicast::enable_loopback(true));
  for (int seed : {1, 2}) {
    const std::string line = TelemetryLine(seed);
    sender.socket().send_to(boost::asio::buffer(line),
                            udp::endpoint(boost::asio::ip::make_address_v4(kGroup), port_));
  }
  ASSERT_TRUE(runUntil([&] { return first.size() >= 2 && second.size() >= 2; }));
  const std::vector<std::string> sent = {TelemetryLine(1), TelemetryLine(2)};
  EXPECT_EQ(first, sent);
  EXPECT_EQ(second, sent);
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(AsioUdpMulticastTest, AnUnknownInterfaceIsReported) {
  std::vector<std::string> seen;
  AsioUdpListener& listener = member(seen, "no-such-if9");
  EXPECT_FALSE(listener.setActive(true));
  EXPECT_FALSE(listener.isActive());
  EXPECT_EQ(errors, std::vector<std::string>{"Could not join multicast group 239.255.50.83: no network interface "
                                             "named no-such-if9"});
}

// ---------------------------------------------------------------- flood
// A sender thread outpaces the handler while a timer ticks on the same
// io_context, as the frame timer does beside the listener.

TEST_F(AsioUdpListenerTest, FloodDoesNotStarveATimerOnTheSameIoContext) {
  constexpr int kFloodDatagrams = 100'000;
  // A loopback sender alone cannot outpace the reading; a handler that costs
  // 20 us per datagram lets it, as a slower machine would. A listener that
  // read until nothing waits would then hold the thread for the whole flood.
  handlerCost_ = 20us;
  ASSERT_TRUE(listener_.setActive(true));

  std::atomic<bool> flooding{true};
  int ticksDuringFlood = 0;
  boost::asio::steady_timer timer(io);
  std::function<void()> tick = [&] {
    timer.expires_after(1ms);
    timer.async_wait([&](const boost::system::error_code& failure) {
      if (failure) return;
      if (flooding) ++ticksDuringFlood;
      tick();
    });
  };
  tick();
  std::thread sender([&] {
    UdpSender flood;
    for (int i = 0; i < kFloodDatagrams; ++i) flood.send(TelemetryLine(i + 1), port_);
    flooding = false;
  });
  runUntil([&] { return !flooding; }, 60s);
  sender.join();
  std::printf("flood: %d datagrams sent, %zu taken while flooding, %d timer ticks\n", kFloodDatagrams, seen_.size(),
              ticksDuringFlood);
  EXPECT_GE(ticksDuringFlood, 1);
  EXPECT_FALSE(seen_.empty());
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace mfi::test
