/*
 * Drives telemetry input over real loopback sockets, first through TelemetryInput and then through
 * a UdpListener and a TcpListener directly. Bytes written by a sender socket reach a listener's
 * callback while spinUntil waits, pass into the intake and show up in the fixture's shared
 * `state`, which is compared with a state computed separately. The hostile part builds a list of
 * malformed arrivals and replays it over each transport. After an arrival it draws a frame, then
 * sends a sane line and expects a complete frame, so damage from one arrival cannot hide in the
 * next.
 */
#include "telemetry/telemetry_input.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "net/net_test_support.h"
#include "net/reliability_support.h"
#include "telemetry/qt/qt_listener_maker.h"
#include "telemetry/qt/tcp_listener.h"
#include "telemetry/qt/udp_listener.h"
#include "telemetry/socket_error_text.h"
#include "telemetry/tcp_line_framer.h"

namespace mfi::test {
namespace {

TEST(TransportWords, OnlyTheExactWordsNameATransport) {
  struct Case {
    std::string_view word;
    std::optional<Transport> transport;
  };
  // Matching is by the whole word: case, a blank on either side, a trailing tab or a missing
  // letter gives nullopt.
  for (const Case c : {Case{"tcp", Transport::Tcp}, Case{"udp", Transport::Udp}, Case{"UDP", std::nullopt},
                       Case{" udp", std::nullopt}, Case{"udp ", std::nullopt}, Case{"tcp\t", std::nullopt},
                       Case{"", std::nullopt}, Case{"ud", std::nullopt}}) {
    EXPECT_EQ(TransportNamed(c.word), c.transport) << '"' << c.word << '"';
  }
  // The word written to the settings must read back as the same transport, so the two mappings
  // have to change together.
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
    // A refused connection falls back to UnconnectedState, so waiting for either outcome ends the
    // wait early, and the state is then checked again to tell the two apart.
    const bool connected = spinUntil([&] {
      return probe.state() == QAbstractSocket::ConnectedState || probe.state() == QAbstractSocket::UnconnectedState;
    });
    return connected && probe.state() == QAbstractSocket::ConnectedState;
  }

  // Both ports must be declared before `input_`, whose initializer reads them; members are
  // initialized in declaration order.
  quint16 tcpPort_ = FreeTcpPort();
  quint16 udpPort_ = FreeUdpPort();
  TelemetryInput input_{MakeQtListener, state, recordError(), {{Transport::Tcp, tcpPort_}, {Transport::Udp, udpPort_}}};
};

TEST_F(TelemetryInputTest, EveryListenerStartsSwitchedOff) {
  EXPECT_FALSE(input_.isActive(Transport::Tcp));
  EXPECT_FALSE(input_.isActive(Transport::Udp));
}

TEST_F(TelemetryInputTest, ListeningOnlyOnUdpClosesTheTcpPortAndParsesDatagrams) {
  // TCP is switched on first so that listenOnly has an open port to close; otherwise the two TCP
  // checks below would pass without proving anything.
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

TEST_F(TelemetryInputTest, ListensOnTheGivenAddressOnlyOrOnEveryInterface) {
  // Another loopback address can take the same port only while the listener
  // keeps to its own address.
  const auto portTakenBeside = [](quint16 port) {
    QTcpServer beside;
    return !beside.listen(QHostAddress(QStringLiteral("127.0.0.2")), port);
  };
  struct Case {
    std::optional<std::string> address;
    bool everyInterface;
  };
  for (const Case& c : {Case{"127.0.0.1", false}, Case{std::nullopt, true}}) {
    const quint16 port = FreeTcpPort();
    TelemetryInput input(MakeQtListener, state, recordError(), {{Transport::Tcp, port}}, c.address);
    ASSERT_TRUE(input.setActive(Transport::Tcp, true));
    EXPECT_EQ(input.port(Transport::Tcp), port);
    EXPECT_EQ(portTakenBeside(port), c.everyInterface) << c.address.value_or("every interface");
  }
}

TEST_F(TelemetryInputTest, DisplaysInOneMulticastGroupShareTheUdpPortOnly) {
  const MulticastGroup group{"239.255.50.83", "lo"};
  const auto input = [&](std::optional<MulticastGroup> joining) {
    // Each input gets a TCP port of its own but the same `udpPort_`, so only the UDP bind can
    // collide.
    return std::make_unique<TelemetryInput>(MakeQtListener, state, recordError(),
                                            TelemetryInput::Ports{{Transport::Tcp, FreeTcpPort()}, {Transport::Udp, udpPort_}},
                                            std::nullopt, joining);
  };
  const auto first = input(group);
  // `first` stays alive to the end of the test and keeps holding the UDP port, while the inputs
  // made below are temporaries that are gone after their own statement.
  if (!first->setActive(Transport::Udp, true)) GTEST_SKIP() << "no multicast on the loopback interface here";
  EXPECT_TRUE(input(group)->setActive(Transport::Udp, true));
  EXPECT_FALSE(input(std::nullopt)->setActive(Transport::Udp, true));
  // Exactly one error is expected: the input outside the group reports its failed bind, and the
  // second group member must have added none.
  EXPECT_EQ(errors, std::vector<std::string>{kUdpBindErrorText});
}

TEST_F(TelemetryInputTest, APortInUseIsReportedAndLeavesTheListenerOff) {
  QUdpSocket holder;
  // DontShareAddress makes the holder's claim exclusive, so the listener's bind has to fail.
  ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, udpPort_, QAbstractSocket::DontShareAddress));
  EXPECT_FALSE(input_.listenOnly(Transport::Udp));
  EXPECT_FALSE(input_.isActive(Transport::Udp));
  EXPECT_EQ(errors, std::vector<std::string>{kUdpBindErrorText});
}

// A realistic line that every instrument draws without an error.
constexpr std::string_view kSaneLine =
    "1000 250 80 2.5 -10 0 4 1 5 0.9 3 -5 40 50 60 0.1 760 300 0.2 -0.3 81 600 610 1200 1300 200 15000 0.5 0 1 $";
// The limit is inclusive: a datagram of 8192 bytes is still parsed, one of 8193 is expected to
// leave the state as it was.
constexpr std::size_t kUdpDatagramLimit = 8192;
// Sent after every arrival: it changes nothing, and once it is in, what was
// sent before it has been taken or dropped.
constexpr std::string_view kProbe = "$";

// ---------------------------------------------------------------- hostile input

struct HostileArrival {
  std::string name;
  std::string bytes;
};

// Splits kSaneLine at its blanks into 30 values. The closing "$" has no blank after it, so the
// loop ends before taking it and LineOf can add it back.
std::vector<std::string> SaneValues() {
  std::vector<std::string> values;
  std::string_view rest = kSaneLine;
  for (std::size_t blank = rest.find(' '); blank != std::string_view::npos; blank = rest.find(' ')) {
    values.emplace_back(rest.substr(0, blank));
    rest.remove_prefix(blank + 1);
  }
  return values;
}

// Puts a blank after each value and closes with "$": {"1", "2"} gives "1 2 $", and an empty list
// gives just "$".
std::string LineOf(const std::vector<std::string>& values) {
  std::string line;
  for (const std::string& value : values) line += value + ' ';
  return line + '$';
}

std::vector<HostileArrival> HostileArrivals() {
  std::vector<HostileArrival> arrivals;
  for (const auto& entry : std::filesystem::directory_iterator(MFI_FUZZ_SEEDS_DIR)) {
    std::ifstream file(entry.path(), std::ios::binary);
    arrivals.push_back({"fuzz seed " + entry.path().filename().string(),
                        std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>())});
  }
  arrivals.push_back({"8192 digits", std::string(8192, '7')});
  // 8190 digits plus a blank and "$" make 8192 bytes, the largest size that UDP still takes.
  arrivals.push_back({"one value of digits filling 8192 bytes", std::string(8190, '9') + " $"});
  arrivals.push_back({"8192 blanks", std::string(8192, ' ')});
  // The length is passed explicitly because a plain C string would end at the NUL: 4 digits, the
  // NUL, a blank, 3 digits, a blank and "$" are 11 bytes.
  arrivals.push_back({"NUL inside a value", std::string("1000\0 250 $", 11)});
  arrivals.push_back({"NUL bytes only", std::string(64, '\0') + '$'});
  arrivals.push_back({"invalid UTF-8 first", "\xff\xfe 250 $"});
  arrivals.push_back({"invalid UTF-8 inside", "1000 2\xc3\x28 80 $"});
  arrivals.push_back({"encoded surrogate and overlong slash", "\xed\xa0\x80 \xc0\xaf $"});
  // The 30 sane values are topped up with "31" to "45", giving a line with more values than the
  // sane one.
  std::vector<std::string> fortyFive = SaneValues();
  while (fortyFive.size() < 45) fortyFive.push_back(std::to_string(fortyFive.size() + 1));
  arrivals.push_back({"45 values", LineOf(fortyFive)});

  // Covers numbers too large or too small for floating point, integers wider than 64 bits, and
  // signs, separators and exponents without digits.
  const std::string hostileValues[] = {"1E308", "-1E308", "1E999", "-1E999", "1E-999", "99999999999999999999",
                                       "-99999999999999999999", "+", "-", ".", ",", "E5", "-E5",
                                       std::string(8192, '9')};
  for (const std::string& value : hostileValues) {
    // Keeps test output readable: the 8192-digit value is named "8192 digits", while the 21
    // characters of the longest other value are shown as they are.
    const std::string shown = value.size() > 24 ? std::to_string(value.size()) + " digits" : value;
    arrivals.push_back({shown + " in every field", LineOf(std::vector<std::string>(FlightState::kFieldCount, value))});
    for (int k = 1; k <= FlightState::kFieldCount; ++k) {
      std::vector<std::string> values = SaneValues();
      // Field numbers in the names start at 1, the index at 0. The sane line must hold at least
      // kFieldCount values, or this would write past the end.
      values[static_cast<std::size_t>(k - 1)] = value;
      arrivals.push_back({shown + " in field " + std::to_string(k), LineOf(values)});
    }
  }
  return arrivals;
}

// A TCP sender ends what it sends with "$" and a line break.
std::string TcpBytes(std::string_view arrival) {
  return std::string(arrival) + (arrival.ends_with('$') ? "" : "$") + "\r\n";
}

class HostileTelemetryTest : public NetTest {
 protected:
  HostileTelemetryTest() {
    // These are EXPECTs because ASSERT macros return from the function, which a constructor does
    // not allow. The TCP listener must be on before the sender connects.
    EXPECT_TRUE(udp_.setActive(true));
    EXPECT_TRUE(tcp_.setActive(true));
    tcpSender_.connectToHost(QHostAddress::LocalHost, tcpPort_);
    EXPECT_TRUE(tcpSender_.waitForConnected(2000)) << tcpSender_.errorString().toStdString();
  }

  // Sends `arrival` as its transport carries it, then the probe; true once the probe is in.
  bool deliver(Transport transport, std::string_view arrival) {
    // The last arrival of an earlier call is also a probe, so without this count the wait could
    // end before anything new has come in.
    const std::size_t before = arrivals_.size();
    if (transport == Transport::Udp) {
      sendDatagram(arrival);
      sendDatagram(kProbe);
    } else {
      const std::string bytes = TcpBytes(arrival) + std::string(kProbe) + "\r\n";
      tcpSender_.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    return spinUntil([&] { return arrivals_.size() > before && arrivals_.back() == kProbe; });
  }

  // The flight state that `arrival` should leave behind `from`.
  static FlightState expectedAfter(Transport transport, std::string_view arrival, FlightState from) {
    if (transport == Transport::Udp) {
      if (arrival.size() <= kUdpDatagramLimit) Parse(arrival, from);
    } else {
      // A fresh framer splits the bytes into lines, and each line is parsed on top of the one
      // before, so an arrival with several "$" may change the state several times.
      TcpLineFramer framer;
      framer.feed(TcpBytes(arrival), [&](std::string_view line) { Parse(line, from); });
    }
    return from;
  }

  // Every hostile arrival, each followed by a frame and then by the sane line
  // and a frame that must be complete.
  void replay(Transport transport) {
    const std::vector<HostileArrival> hostile = HostileArrivals();
    int reported = 0;
    for (const HostileArrival& arrival : hostile) {
      SCOPED_TRACE(arrival.name);
      // Must be computed before delivery, which changes `state`.
      const FlightState expected = expectedAfter(transport, arrival.bytes, state);
      ASSERT_TRUE(deliver(transport, arrival.bytes));
      EXPECT_EQ(state, expected);
      const FrameOutcome outcome = rig_.run();
      // A frame may report an error on hostile values, but it must not break.
      EXPECT_NE(outcome, FrameOutcome::kBroken);
      reported += outcome == FrameOutcome::kReported ? 1 : 0;

      ASSERT_TRUE(deliver(transport, kSaneLine));
      // The sane line has to wipe out whatever the hostile arrival left, so the next arrival
      // starts from a known state.
      EXPECT_EQ(state, StateAfter(kSaneLine));
      EXPECT_EQ(rig_.run(), FrameOutcome::kComplete);
    }
    std::printf("%s: %zu hostile arrivals, %d of their frames reported an error\n",
                transport == Transport::Udp ? "udp" : "tcp", hostile.size(), reported);
    // Without frames that fail, the report path would go untested.
    EXPECT_GT(reported, 0);
    EXPECT_TRUE(errors.empty());
    // One connection carries the whole TCP replay, so no arrival may cause it to be dropped.
    EXPECT_EQ(tcpSender_.state(), QAbstractSocket::ConnectedState);
  }

 private:
  void sendDatagram(std::string_view datagram) {
    udpSender_.writeDatagram(datagram.data(), static_cast<qint64>(datagram.size()), QHostAddress::LocalHost, udpPort_);
  }

  quint16 udpPort_ = FreeUdpPort();
  quint16 tcpPort_ = FreeTcpPort();
  // Declared before the listeners because their callbacks append to it; it is therefore also
  // destroyed after them.
  std::vector<std::string> arrivals_;
  UdpListener udp_{udpPort_,
                   [this](std::string_view datagram) {
                     arrivals_.emplace_back(datagram);
                     intake.take(datagram);
                   },
                   recordError()};
  TcpListener tcp_{tcpPort_,
                   [this](std::string_view line) {
                     arrivals_.emplace_back(line);
                     intake.take(line);
                   },
                   recordError()};
  QUdpSocket udpSender_;
  QTcpSocket tcpSender_;
  FrameRig rig_{state, false};
};

// Lines holding the 8192-digit value exceed the datagram limit here, so they are expected to
// change nothing.
TEST_F(HostileTelemetryTest, UdpDatagramsNeverStopTheDisplay) { replay(Transport::Udp); }

TEST_F(HostileTelemetryTest, TcpLinesNeverStopTheDisplay) { replay(Transport::Tcp); }

}  // namespace
}  // namespace mfi::test
