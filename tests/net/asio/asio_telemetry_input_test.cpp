/*
 * Tests TelemetryInput with the Asio listeners on the fixture's io_context, using real loopback
 * sockets. What a sender writes passes through the active listener into the input's own intake and
 * changes `state`, which the tests compare with StateAfter of the same line. Receiving needs `io`
 * to run, whereas a failed bind shows at once in the returned value and in `errors`.
 */
#include "telemetry/asio/asio_listener_maker.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "net/asio/asio_net_support.h"
#include "telemetry/socket_error_text.h"
#include "telemetry/telemetry_input.h"

namespace mfi::test {
namespace {

// The ports are declared before `input_` because its initializer reads them; `state` and `errors`
// belong to the base and so outlive it.
class AsioTelemetryInputTest : public AsioNetTest {
 protected:
  std::uint16_t tcpPort_ = FreeTcpPort();
  std::uint16_t udpPort_ = FreeUdpPort();
  TelemetryInput input_{AsioListenerMaker(io), state, recordError(),
                        {{Transport::Tcp, tcpPort_}, {Transport::Udp, udpPort_}}};
};

TEST_F(AsioTelemetryInputTest, EveryListenerStartsSwitchedOffOnItsPort) {
  for (const auto& [transport, port] : {std::pair{Transport::Tcp, tcpPort_}, std::pair{Transport::Udp, udpPort_}}) {
    EXPECT_FALSE(input_.isActive(transport));
    EXPECT_EQ(input_.port(transport), port);
  }
}

TEST_F(AsioTelemetryInputTest, ListeningOnlyOnUdpClosesTheTcpPortAndParsesDatagrams) {
  // TCP is switched on first so that listenOnly has an open port to close.
  ASSERT_TRUE(input_.setActive(Transport::Tcp, true));
  ASSERT_TRUE(input_.listenOnly(Transport::Udp));
  EXPECT_FALSE(input_.isActive(Transport::Tcp));
  boost::asio::io_context probeIo;
  tcp::socket probe(probeIo);
  boost::system::error_code refused;
  probe.connect(tcp::endpoint(kLoopback, tcpPort_), refused);
  EXPECT_EQ(refused, boost::asio::error::connection_refused);

  UdpSender sender;
  const std::string line = TelemetryLine(3);
  sender.send(line, udpPort_);
  ASSERT_TRUE(runUntil([&] { return state == StateAfter(line); }));
  EXPECT_EQ(input_.intake().lastText(), line);
  EXPECT_TRUE(errors.empty());
}

TEST_F(AsioTelemetryInputTest, ListeningOnlyOnTcpTakesLinesAndNoDatagrams) {
  ASSERT_TRUE(input_.listenOnly(Transport::Tcp));
  EXPECT_FALSE(input_.isActive(Transport::Udp));
  UdpSender datagrams;
  // The send succeeds although nobody listens, as UDP does not wait for a receiver.
  datagrams.send(TelemetryLine(5), udpPort_);
  TcpSender sender(tcpPort_);
  const std::string line = TelemetryLine(4);
  sender.send(line + "\r\n");
  ASSERT_TRUE(runUntil([&] { return state == StateAfter(line); }));
  // A datagram taken by mistake could be parsed after the line and leave values from 501 on
  // instead of 401 on, so the state is checked again after a pause.
  runFor(20ms);
  EXPECT_EQ(state, StateAfter(line));
}

TEST_F(AsioTelemetryInputTest, ListensOnTheGivenAddressOnlyOrOnEveryInterface) {
  // Another loopback address can take the same port only while the listener
  // keeps to its own address.
  const auto portTakenBeside = [&](std::uint16_t port) {
    // Opened without an endpoint, so address reuse stays off and the bind below meets a conflict
    // if the listener holds the port on every interface.
    tcp::acceptor beside(io, tcp::v4());
    boost::system::error_code failure;
    beside.bind(tcp::endpoint(boost::asio::ip::make_address_v4("127.0.0.2"), port), failure);
    return failure == boost::asio::error::address_in_use;
  };
  struct Case {
    std::optional<std::string> address;
    bool everyInterface;
  };
  for (const Case& c : {Case{"127.0.0.1", false}, Case{std::nullopt, true}}) {
    // A fresh port for each case keeps one case's sockets from affecting the next.
    const std::uint16_t port = FreeTcpPort();
    TelemetryInput input(AsioListenerMaker(io), state, recordError(), {{Transport::Tcp, port}}, c.address);
    ASSERT_TRUE(input.setActive(Transport::Tcp, true));
    EXPECT_EQ(portTakenBeside(port), c.everyInterface) << c.address.value_or("every interface");
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(AsioTelemetryInputTest, DisplaysInOneMulticastGroupShareTheUdpPortOnly) {
  const MulticastGroup group{"239.255.50.83", kLoopbackInterface};
  // Each input gets a TCP port of its own, which leaves the UDP port as the only thing they
  // contend for.
  const auto input = [&](std::optional<MulticastGroup> joining) {
    return std::make_unique<TelemetryInput>(
        AsioListenerMaker(io), state, recordError(),
        TelemetryInput::Ports{{Transport::Tcp, FreeTcpPort()}, {Transport::Udp, udpPort_}}, std::nullopt, joining);
  };
  const auto first = input(group);
  if (!first->setActive(Transport::Udp, true)) GTEST_SKIP() << kNoLoopbackMulticast;
  // This second member lasts only for the statement; `first` still holds the port when the input
  // without a group tries it next.
  EXPECT_TRUE(input(group)->setActive(Transport::Udp, true));
  EXPECT_FALSE(input(std::nullopt)->setActive(Transport::Udp, true));
  // Exactly one message: the second member joined silently, and only the input without a group was
  // refused.
  EXPECT_EQ(errors, std::vector<std::string>{kUdpBindErrorText});
}

TEST_F(AsioTelemetryInputTest, APortInUseIsReportedAndLeavesTheListenerOff) {
  // Bound without address sharing and held until the test ends, so the listener's bind has to
  // fail.
  udp::socket holder(io, udp::endpoint(boost::asio::ip::address_v4::any(), udpPort_));
  EXPECT_FALSE(input_.listenOnly(Transport::Udp));
  EXPECT_FALSE(input_.isActive(Transport::Udp));
  EXPECT_EQ(errors, std::vector<std::string>{kUdpBindErrorText});
}

}  // namespace
}  // namespace mfi::test
