#include "telemetry/qt/udp_listener.h"

#include <QByteArray>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QUdpSocket>
#include <QVariant>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/net_test_support.h"

namespace mfi::test {
namespace {

class UdpListenerTest : public NetTest {
 protected:
  void send(const std::string& datagram) {
    const qint64 written = sender_.writeDatagram(datagram.data(), static_cast<qint64>(datagram.size()),
                                                 QHostAddress::LocalHost, port_);
    ASSERT_EQ(written, static_cast<qint64>(datagram.size()));
  }

  bool arrived(std::size_t count) {
    return spinUntil([&] { return seen_.size() >= count; });
  }

  quint16 port_ = FreeUdpPort();
  std::vector<std::string> seen_;
  UdpListener listener_{port_,
                        [this](std::string_view datagram) {
                          seen_.emplace_back(datagram);
                          intake.take(datagram);
                        },
                        recordError()};

 private:
  QUdpSocket sender_;
};

TEST_F(UdpListenerTest, LineReachesTheFlightState) {
  ASSERT_TRUE(listener_.setActive(true));
  send(TelemetryLine(7));
  ASSERT_TRUE(arrived(1));
  EXPECT_EQ(state, StateAfter(TelemetryLine(7)));
  EXPECT_EQ(intake.lastText(), TelemetryLine(7));
  EXPECT_TRUE(errors.empty());
}

TEST_F(UdpListenerTest, DatagramOverEightKibibytesIsDroppedSilently) {
  // What follows "$" is ignored by the parse, so padding sets the size.
  const auto padded = [](int seed, std::size_t size) {
    std::string datagram = TelemetryLine(seed);
    datagram.resize(size, ' ');
    return datagram;
  };
  ASSERT_TRUE(listener_.setActive(true));
  send(padded(1, 8192));
  send(padded(2, 8193));
  send(TelemetryLine(3));  // arrival order: once it is in, the others have been taken
  ASSERT_TRUE(arrived(2));
  spinFor(50ms);
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[0], padded(1, 8192));
  EXPECT_EQ(seen_[1], TelemetryLine(3));
  EXPECT_TRUE(errors.empty());
}

TEST_F(UdpListenerTest, EmptyDatagramArrivesEmptyAndChangesNothing) {
  ASSERT_TRUE(listener_.setActive(true));
  send(TelemetryLine(4));
  ASSERT_TRUE(arrived(1));
  const FlightState before = state;
  send("");
  ASSERT_TRUE(arrived(2));
  EXPECT_EQ(seen_[1], "");
  EXPECT_EQ(intake.lastText(), "");
  EXPECT_EQ(state, before);
}

TEST_F(UdpListenerTest, BurstDuringAFramePauseIsKeptWhole) {
  // The GUI thread is busy while all of these arrive, as in a frame's pause;
  // the system's default receive buffer holds only part of them.
  constexpr int kBurst = 1000;
  ASSERT_TRUE(listener_.setActive(true));
  for (int seed = 1; seed <= kBurst; ++seed) send(TelemetryLine(seed));
  ASSERT_TRUE(arrived(kBurst));
  EXPECT_EQ(seen_.back(), TelemetryLine(kBurst));
  EXPECT_EQ(state, StateAfter(TelemetryLine(kBurst)));
}

TEST_F(UdpListenerTest, TakenPortIsReported) {
  QUdpSocket occupant;
  ASSERT_TRUE(occupant.bind(QHostAddress::AnyIPv4, port_, QAbstractSocket::DontShareAddress));
  EXPECT_FALSE(listener_.setActive(true));
  EXPECT_FALSE(listener_.isActive());
  EXPECT_EQ(errors, std::vector<std::string>{"Could not bind socket. Address and port are already in use."});
}

TEST_F(UdpListenerTest, SwitchedOffReceivesNothingAndFreesThePort) {
  ASSERT_TRUE(listener_.setActive(true));
  send(TelemetryLine(1));
  ASSERT_TRUE(arrived(1));
  ASSERT_TRUE(listener_.setActive(false));
  EXPECT_TRUE(listener_.setActive(false));
  send(TelemetryLine(2));
  spinFor(50ms);
  ASSERT_TRUE(listener_.setActive(true));
  EXPECT_TRUE(listener_.setActive(true));
  send(TelemetryLine(3));
  ASSERT_TRUE(arrived(2));
  spinFor(50ms);
  EXPECT_EQ(seen_, (std::vector<std::string>{TelemetryLine(1), TelemetryLine(3)}));
  EXPECT_TRUE(errors.empty());
}

// ---------------------------------------------------------------- multicast
// Two listeners in one group on this computer's loopback interface, on one
// port: a datagram sent to the group reaches both.

constexpr const char* kGroup = "239.255.50.83";

class UdpMulticastTest : public NetTest {
 protected:
  UdpListener& member(std::vector<std::string>& seen, const std::string& interfaceName = "lo") {
    members_.push_back(std::make_unique<UdpListener>(
        port_, [&seen](std::string_view datagram) { seen.emplace_back(datagram); }, recordError(),
        MulticastGroup{kGroup, interfaceName}));
    return *members_.back();
  }

  quint16 port_ = FreeUdpPort();
  std::vector<std::unique_ptr<UdpListener>> members_;
};

TEST_F(UdpMulticastTest, EveryMemberReceivesEachDatagramSentToTheGroup) {
  std::vector<std::string> first, second;
  if (!member(first).setActive(true)) GTEST_SKIP() << "no multicast on the loopback interface here: " << errors.front();
  ASSERT_TRUE(member(second).setActive(true)) << errors.front();

  QUdpSocket sender;
  ASSERT_TRUE(sender.bind(QHostAddress::AnyIPv4, 0));
  sender.setMulticastInterface(QNetworkInterface::interfaceFromName("lo"));
  sender.setSocketOption(QAbstractSocket::MulticastLoopbackOption, QVariant(1));
  for (int seed : {1, 2}) {
    const std::string line = TelemetryLine(seed);
    ASSERT_EQ(sender.writeDatagram(line.data(), static_cast<qint64>(line.size()), QHostAddress(kGroup), port_),
              static_cast<qint64>(line.size()));
  }
  ASSERT_TRUE(spinUntil([&] { return first.size() >= 2 && second.size() >= 2; }));
  const std::vector<std::string> sent = {TelemetryLine(1), TelemetryLine(2)};
  EXPECT_EQ(first, sent);
  EXPECT_EQ(second, sent);
  EXPECT_TRUE(errors.empty());
}

TEST_F(UdpMulticastTest, AnUnknownInterfaceIsReported) {
  std::vector<std::string> seen;
  UdpListener& listener = member(seen, "no-such-if9");
  EXPECT_FALSE(listener.setActive(true));
  EXPECT_FALSE(listener.isActive());
  EXPECT_EQ(errors, std::vector<std::string>{"Could not join multicast group 239.255.50.83: no network interface "
                                             "named no-such-if9"});
}

// ---------------------------------------------------------------- load
// The UDP listener under a sender that outpaces the frames: a thread sends
// while the GUI thread runs frame-like cycles (a 33 ms pause, then one pass
// of the event loop).

constexpr auto kFramePause = 33ms;

class UdpLoadTest : public NetTest {
 protected:
  // Sends `next(i)` for i = 0, 1, ... from a thread of its own while
  // `more(i)` holds; counts the datagrams the system accepted.
  template <typename Next, typename More>
  void startSender(Next next, More more) {
    sender_ = std::thread([this, port = port_, next, more] {
      QUdpSocket socket;
      for (int i = 0; more(i); ++i) {
        const std::string datagram = next(i);
        if (socket.writeDatagram(datagram.data(), static_cast<qint64>(datagram.size()), QHostAddress::LocalHost,
                                 port) == static_cast<qint64>(datagram.size())) {
          sent_.fetch_add(1);
        }
      }
      senderDone_ = true;
    });
  }

  void frameCycle() {
    std::this_thread::sleep_for(kFramePause);
    processEvents();
  }

  // Runs cycles until the sender has stopped and a cycle takes no datagram.
  void drain() {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    std::size_t before = 0;
    do {
      before = parsed_;
      frameCycle();
    } while ((parsed_ != before || !senderDone_) && std::chrono::steady_clock::now() < deadline);
  }

  ~UdpLoadTest() override {
    if (sender_.joinable()) sender_.join();
  }

  quint16 port_ = FreeUdpPort();
  std::size_t parsed_ = 0;
  std::string lastSeen_;
  std::atomic<int> sent_{0};
  std::atomic<bool> senderDone_{false};
  // Extra time each datagram holds the GUI thread, as on a busy machine.
  std::chrono::microseconds handlerCost_{0};
  UdpListener listener_{port_,
                        [this](std::string_view datagram) {
                          const auto until = std::chrono::steady_clock::now() + handlerCost_;
                          while (std::chrono::steady_clock::now() < until) {
                          }
                          ++parsed_;
                          lastSeen_.assign(datagram);
                          intake.take(datagram);
                        },
                        recordError()};

 private:
  std::thread sender_;
};

TEST_F(UdpLoadTest, EveryDatagramAtTwoThousandASecondIsParsed) {
  constexpr int kDatagrams = 20000;
  constexpr auto kInterval = std::chrono::microseconds(500);
  ASSERT_TRUE(listener_.setActive(true));
  const auto start = std::chrono::steady_clock::now();
  startSender(
      [start, kInterval](int i) {
        std::this_thread::sleep_until(start + i * kInterval);
        return TelemetryLine(i + 1);
      },
      [](int i) { return i < kDatagrams; });
  drain();
  std::printf("sent %d, parsed %zu, peak RSS %zu kB\n", sent_.load(), parsed_,
              ProcessStatusBytes("VmHWM") / 1024);
  EXPECT_EQ(sent_.load(), kDatagrams);
  EXPECT_EQ(parsed_, static_cast<std::size_t>(kDatagrams));
  EXPECT_EQ(lastSeen_, TelemetryLine(kDatagrams));
  EXPECT_EQ(state, StateAfter(TelemetryLine(kDatagrams)));
  EXPECT_TRUE(errors.empty());
}

TEST_F(UdpLoadTest, FloodDoesNotStarveTheFrames) {
  constexpr auto kFlood = 2s;
  // An unbounded handler lets one or two cycles through in the flood's time.
  constexpr int kLeastCycles = 20;
  // A loopback sender alone cannot outpace the reading; a handler that costs
  // 20 us per datagram lets it, as a slower machine would.
  handlerCost_ = 20us;
  ASSERT_TRUE(listener_.setActive(true));
  const auto end = std::chrono::steady_clock::now() + kFlood;
  startSender([](int i) { return TelemetryLine(i + 1); },
              [end](int) { return std::chrono::steady_clock::now() < end; });
  int cycles = 0;
  while (!senderDone_ && std::chrono::steady_clock::now() < end + 1s) {
    frameCycle();
    ++cycles;
  }
  drain();
  std::printf("flood: sent %d, parsed %zu, %d cycles\n", sent_.load(), parsed_, cycles);
  EXPECT_GE(cycles, kLeastCycles);
  ASSERT_GT(parsed_, 0u);
  EXPECT_EQ(state, StateAfter(lastSeen_));
}

}  // namespace
}  // namespace mfi::test
