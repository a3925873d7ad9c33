// The UDP listener under a sender that outpaces the frames: a thread sends
// while the GUI thread runs frame-like cycles (a 33 ms pause, then one pass
// of the event loop).

#include <QHostAddress>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "net/net_test_support.h"
#include "telemetry/qt/udp_listener.h"

namespace mfi::test {
namespace {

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
