#include "telemetry/qt/udp_listener.h"

#include <QByteArray>
#include <QHostAddress>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <string>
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

}  // namespace
}  // namespace mfi::test
