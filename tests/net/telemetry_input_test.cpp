#include "telemetry/qt/telemetry_input.h"

#include <QTcpSocket>

#include "net_test_support.h"
#include "telemetry/qt/socket_error_text.h"

namespace mfi::test {
namespace {

TEST(TransportWords, OnlyTheExactWordsNameATransport) {
  struct Case {
    std::string_view word;
    std::optional<Transport> transport;
  };
  for (const Case c : {Case{"tcp", Transport::Tcp}, Case{"udp", Transport::Udp}, Case{"UDP", std::nullopt},
                       Case{" udp", std::nullopt}, Case{"udp ", std::nullopt}, Case{"tcp\t", std::nullopt},
                       Case{"", std::nullopt}, Case{"ud", std::nullopt}}) {
    EXPECT_EQ(TransportNamed(c.word), c.transport) << '"' << c.word << '"';
  }
  for (const Transport transport : {Transport::Tcp, Transport::Udp}) {
    EXPECT_EQ(TransportNamed(SettingsWord(transport)), transport);
  }
  EXPECT_EQ(DefaultPort(Transport::Tcp), 20081);
  EXPECT_EQ(DefaultPort(Transport::Udp), 20083);
}

class TelemetryInputTest : public NetTest {
 protected:
  bool tcpAccepts() {
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, tcpPort_);
    const bool connected = spinUntil([&] {
      return probe.state() == QAbstractSocket::ConnectedState || probe.state() == QAbstractSocket::UnconnectedState;
    });
    return connected && probe.state() == QAbstractSocket::ConnectedState;
  }

  quint16 tcpPort_ = FreeTcpPort();
  quint16 udpPort_ = FreeUdpPort();
  TelemetryInput input_{state, recordError(), {{Transport::Tcp, tcpPort_}, {Transport::Udp, udpPort_}}};
};

TEST_F(TelemetryInputTest, EveryListenerStartsSwitchedOff) {
  EXPECT_FALSE(input_.isActive(Transport::Tcp));
  EXPECT_FALSE(input_.isActive(Transport::Udp));
}

TEST_F(TelemetryInputTest, ListeningOnlyOnUdpClosesTheTcpPortAndParsesDatagrams) {
  ASSERT_TRUE(input_.setActive(Transport::Tcp, true));
  ASSERT_TRUE(input_.listenOnly(Transport::Udp));
  EXPECT_FALSE(input_.isActive(Transport::Tcp));
  EXPECT_FALSE(tcpAccepts());

  QUdpSocket sender;
  const std::string line = TelemetryLine(3);
  sender.writeDatagram(line.data(), static_cast<qint64>(line.size()), QHostAddress::LocalHost, udpPort_);
  ASSERT_TRUE(spinUntil([&] { return state == StateAfter(line); }));
  EXPECT_EQ(input_.intake().lastText(), line);
  EXPECT_TRUE(errors.empty());
}

TEST_F(TelemetryInputTest, ListeningOnlyOnTcpTakesLinesFromItsPort) {
  ASSERT_TRUE(input_.listenOnly(Transport::Tcp));
  EXPECT_FALSE(input_.isActive(Transport::Udp));
  QTcpSocket sender;
  sender.connectToHost(QHostAddress::LocalHost, tcpPort_);
  const std::string line = TelemetryLine(4);
  sender.write(line.data(), static_cast<qint64>(line.size()));
  ASSERT_TRUE(spinUntil([&] { return state == StateAfter(line); }));
}

TEST_F(TelemetryInputTest, APortInUseIsReportedAndLeavesTheListenerOff) {
  QUdpSocket holder;
  ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, udpPort_, QAbstractSocket::DontShareAddress));
  EXPECT_FALSE(input_.listenOnly(Transport::Udp));
  EXPECT_FALSE(input_.isActive(Transport::Udp));
  EXPECT_EQ(errors, std::vector<std::string>{kUdpBindErrorText});
}

}  // namespace
}  // namespace mfi::test
