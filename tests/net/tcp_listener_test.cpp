#include "telemetry/qt/tcp_listener.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "net/net_test_support.h"

namespace mfi::test {
namespace {

class TcpListenerTest : public NetTest {
 protected:
  std::unique_ptr<QTcpSocket> connectSender() {
    auto sender = std::make_unique<QTcpSocket>();
    sender->connectToHost(QHostAddress::LocalHost, port_);
    EXPECT_TRUE(sender->waitForConnected(2000)) << sender->errorString().toStdString();
    return sender;
  }

  static void write(QTcpSocket& sender, const std::string& bytes) {
    ASSERT_EQ(sender.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
    ASSERT_TRUE(sender.flush());
  }

  bool arrived(std::size_t count) {
    return spinUntil([&] { return lines_.size() >= count; });
  }

  std::size_t connectionCount() const { return listener_.findChildren<QTcpSocket*>().size(); }

  quint16 port_ = FreeTcpPort();
  std::vector<std::string> lines_;
  TcpListener listener_{port_,
                        [this](std::string_view line) {
                          lines_.emplace_back(line);
                          intake.take(line);
                        },
                        recordError()};
};

TEST_F(TcpListenerTest, TwoSendersDeliverIntoTheSameState) {
  ASSERT_TRUE(listener_.setActive(true));
  std::unique_ptr<QTcpSocket> senders[] = {connectSender(), connectSender()};
  // Whose turn it is, and the line it sends.
  const std::pair<int, int> turns[] = {{0, 1}, {1, 2}, {0, 3}};
  for (const auto& [sender, seed] : turns) {
    write(*senders[sender], TelemetryLine(seed) + "\r\n");
    ASSERT_TRUE(arrived(lines_.size() + 1));
    EXPECT_EQ(lines_.back(), TelemetryLine(seed));
    EXPECT_EQ(state, StateAfter(TelemetryLine(seed)));
  }
  EXPECT_EQ(connectionCount(), 2u);
  EXPECT_TRUE(errors.empty());
}

TEST_F(TcpListenerTest, LineInThreePiecesWithPausesArrivesWhole) {
  ASSERT_TRUE(listener_.setActive(true));
  auto sender = connectSender();
  const std::string line = TelemetryLine(5);
  const std::size_t cuts[] = {0, line.size() / 3, line.size() * 2 / 3, line.size()};
  for (std::size_t piece = 0; piece < 3; ++piece) {
    EXPECT_TRUE(lines_.empty());
    write(*sender, line.substr(cuts[piece], cuts[piece + 1] - cuts[piece]));
    spinFor(50ms);
  }
  ASSERT_EQ(lines_, std::vector<std::string>{line});
  EXPECT_EQ(state, StateAfter(line));
}

TEST_F(TcpListenerTest, SeveralLinesInOneWriteLeaveTheNewest) {
  ASSERT_TRUE(listener_.setActive(true));
  auto sender = connectSender();
  write(*sender, TelemetryLine(1) + "\r\n" + TelemetryLine(2) + "\r\n" + TelemetryLine(3) + "\r\n");
  ASSERT_TRUE(arrived(3));
  EXPECT_EQ(lines_, (std::vector<std::string>{TelemetryLine(1), TelemetryLine(2), TelemetryLine(3)}));
  EXPECT_EQ(state, StateAfter(TelemetryLine(3)));
}

TEST_F(TcpListenerTest, TakenPortIsReportedWithTheSystemsErrorCode) {
  QTcpServer occupant;
  ASSERT_TRUE(occupant.listen(QHostAddress::AnyIPv4, port_));
  EXPECT_FALSE(listener_.setActive(true));
  EXPECT_FALSE(listener_.isActive());
  ASSERT_EQ(errors.size(), 1u);
  const std::regex text("Windows socket error: .+ \\(" + std::to_string(EADDRINUSE) + "\\), on API 'bind'");
  EXPECT_TRUE(std::regex_match(errors[0], text)) << errors[0];
}

TEST_F(TcpListenerTest, SwitchedOffClosesConnectionsAndRefusesNewOnes) {
  ASSERT_TRUE(listener_.setActive(true));
  auto sender = connectSender();
  ASSERT_TRUE(spinUntil([&] { return connectionCount() == 1; }));
  ASSERT_TRUE(listener_.setActive(false));
  EXPECT_TRUE(listener_.setActive(false));
  EXPECT_TRUE(spinUntil([&] { return sender->state() == QAbstractSocket::UnconnectedState; }));

  QTcpSocket late;
  late.connectToHost(QHostAddress::LocalHost, port_);
  EXPECT_FALSE(late.waitForConnected(2000));
  EXPECT_EQ(late.error(), QAbstractSocket::ConnectionRefusedError);
  EXPECT_TRUE(errors.empty());
}

TEST_F(TcpListenerTest, PeerCloseIsSilentAndFreesTheConnection) {
  ASSERT_TRUE(listener_.setActive(true));
  auto sender = connectSender();
  write(*sender, TelemetryLine(1) + TelemetryLine(2).substr(0, 20));
  sender->disconnectFromHost();
  ASSERT_TRUE(arrived(1));
  EXPECT_TRUE(spinUntil([&] { return connectionCount() == 0; }));
  EXPECT_EQ(lines_, std::vector<std::string>{TelemetryLine(1)});
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(listener_.isActive());
}

// Loopback cannot make a connection fail other than by closing, so these
// raise the connection's error the way Qt does.
TEST_F(TcpListenerTest, ErrorOnALiveConnectionIsReportedAndTheConnectionGoesOn) {
  ASSERT_TRUE(listener_.setActive(true));
  auto sender = connectSender();
  ASSERT_TRUE(spinUntil([&] { return connectionCount() == 1; }));
  QTcpSocket* accepted = listener_.findChild<QTcpSocket*>();
  emit accepted->errorOccurred(QAbstractSocket::NetworkError);
  ASSERT_TRUE(spinUntil([&] { return !errors.empty(); }));
  EXPECT_TRUE(std::regex_match(errors[0], std::regex("Asynchronous socket error -?[0-9]+"))) << errors[0];
  write(*sender, TelemetryLine(1));
  EXPECT_TRUE(arrived(1));
}

TEST_F(TcpListenerTest, FailedReceiveClosesTheConnectionAndIsReported) {
  ASSERT_TRUE(listener_.setActive(true));
  auto sender = connectSender();
  ASSERT_TRUE(spinUntil([&] { return connectionCount() == 1; }));
  QTcpSocket* accepted = listener_.findChild<QTcpSocket*>();
  // Qt gives the socket up when its receive fails, before it tells.
  accepted->blockSignals(true);
  accepted->abort();
  accepted->blockSignals(false);
  emit accepted->errorOccurred(QAbstractSocket::NetworkError);
  ASSERT_TRUE(spinUntil([&] { return !errors.empty(); }));
  EXPECT_TRUE(std::regex_match(errors[0], std::regex("Windows socket error: .+ \\(-?[0-9]+\\), on API 'recv'")))
      << errors[0];
  EXPECT_TRUE(spinUntil([&] { return connectionCount() == 0; }));
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(listener_.isActive());
}

}  // namespace
}  // namespace mfi::test
