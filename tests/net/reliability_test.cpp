// Both listeners under hostile telemetry and under heavy TCP load, with frames
// of the flight page run on the recording canvas in between: the process
// keeps running, a frame that cannot be drawn reports its error once, the
// next sane line restores the page, memory stays bounded and frames keep
// coming. The load tests print what they measured.

#include <QHostAddress>
#include <QTcpSocket>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "net/net_test_support.h"
#include "net/reliability_support.h"
#include "telemetry/qt/tcp_listener.h"
#include "telemetry/qt/udp_listener.h"
#include "telemetry/tcp_line_framer.h"

namespace mfi::test {
namespace {

// AddressSanitizer makes everything several times slower: the long load is
// shortened there, and every assertion still runs.
#if defined(__SANITIZE_ADDRESS__)
constexpr auto kManySendersTime = 5s;
#else
constexpr auto kManySendersTime = 20s;
#endif

// A realistic line that every instrument draws without an error.
constexpr std::string_view kSaneLine =
    "1000 250 80 2.5 -10 0 4 1 5 0.9 3 -5 40 50 60 0.1 760 300 0.2 -0.3 81 600 610 1200 1300 200 15000 0.5 0 1 $";
constexpr std::size_t kUdpDatagramLimit = 8192;
// Sent after every arrival: it changes nothing, and once it is in, what was
// sent before it has been taken or dropped.
constexpr std::string_view kProbe = "$";
// The slowest pace that still counts as frames coming.
constexpr double kLeastFrameRate = 5;
// What the heap may grow by under a load; a kept flood or a connection's
// leftovers kept for each of hundreds of connections go beyond it.
constexpr std::size_t kHeapGrowthLimit = 4 << 20;

// ---------------------------------------------------------------- hostile input

struct HostileArrival {
  std::string name;
  std::string bytes;
};

std::vector<std::string> SaneValues() {
  std::vector<std::string> values;
  std::string_view rest = kSaneLine;
  for (std::size_t blank = rest.find(' '); blank != std::string_view::npos; blank = rest.find(' ')) {
    values.emplace_back(rest.substr(0, blank));
    rest.remove_prefix(blank + 1);
  }
  return values;
}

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
  arrivals.push_back({"one value of digits filling 8192 bytes", std::string(8190, '9') + " $"});
  arrivals.push_back({"8192 blanks", std::string(8192, ' ')});
  arrivals.push_back({"NUL inside a value", std::string("1000\0 250 $", 11)});
  arrivals.push_back({"NUL bytes only", std::string(64, '\0') + '$'});
  arrivals.push_back({"invalid UTF-8 first", "\xff\xfe 250 $"});
  arrivals.push_back({"invalid UTF-8 inside", "1000 2\xc3\x28 80 $"});
  arrivals.push_back({"encoded surrogate and overlong slash", "\xed\xa0\x80 \xc0\xaf $"});
  std::vector<std::string> fortyFive = SaneValues();
  while (fortyFive.size() < 45) fortyFive.push_back(std::to_string(fortyFive.size() + 1));
  arrivals.push_back({"45 values", LineOf(fortyFive)});

  const std::string hostileValues[] = {"1E308", "-1E308", "1E999", "-1E999", "1E-999", "99999999999999999999",
                                       "-99999999999999999999", "+", "-", ".", ",", "E5", "-E5",
                                       std::string(8192, '9')};
  for (const std::string& value : hostileValues) {
    const std::string shown = value.size() > 24 ? std::to_string(value.size()) + " digits" : value;
    arrivals.push_back({shown + " in every field", LineOf(std::vector<std::string>(FlightState::kFieldCount, value))});
    for (int k = 1; k <= FlightState::kFieldCount; ++k) {
      std::vector<std::string> values = SaneValues();
      values[static_cast<std::size_t>(k - 1)] = value;
      arrivals.push_back({shown + " in field " + std::to_string(k), LineOf(values)});
    }
  }
  return arrivals;
}

enum class Transport { kUdp, kTcp };

// A TCP sender ends what it sends with "$" and a line break.
std::string TcpBytes(std::string_view arrival) {
  return std::string(arrival) + (arrival.ends_with('$') ? "" : "$") + "\r\n";
}

class HostileTelemetryTest : public NetTest {
 protected:
  HostileTelemetryTest() {
    EXPECT_TRUE(udp_.setActive(true));
    EXPECT_TRUE(tcp_.setActive(true));
    tcpSender_.connectToHost(QHostAddress::LocalHost, tcpPort_);
    EXPECT_TRUE(tcpSender_.waitForConnected(2000)) << tcpSender_.errorString().toStdString();
  }

  // Sends `arrival` as its transport carries it, then the probe; true once the probe is in.
  bool deliver(Transport transport, std::string_view arrival) {
    const std::size_t before = arrivals_.size();
    if (transport == Transport::kUdp) {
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
    if (transport == Transport::kUdp) {
      if (arrival.size() <= kUdpDatagramLimit) Parse(arrival, from);
    } else {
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
      const FlightState expected = expectedAfter(transport, arrival.bytes, state);
      ASSERT_TRUE(deliver(transport, arrival.bytes));
      EXPECT_EQ(state, expected);
      const FrameOutcome outcome = rig_.run();
      EXPECT_NE(outcome, FrameOutcome::kBroken);
      reported += outcome == FrameOutcome::kReported ? 1 : 0;

      ASSERT_TRUE(deliver(transport, kSaneLine));
      EXPECT_EQ(state, StateAfter(kSaneLine));
      EXPECT_EQ(rig_.run(), FrameOutcome::kComplete);
    }
    std::printf("%s: %zu hostile arrivals, %d of their frames reported an error\n",
                transport == Transport::kUdp ? "udp" : "tcp", hostile.size(), reported);
    // Without frames that fail, the report path would go untested.
    EXPECT_GT(reported, 0);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(tcpSender_.state(), QAbstractSocket::ConnectedState);
  }

 private:
  void sendDatagram(std::string_view datagram) {
    udpSender_.writeDatagram(datagram.data(), static_cast<qint64>(datagram.size()), QHostAddress::LocalHost, udpPort_);
  }

  quint16 udpPort_ = FreeUdpPort();
  quint16 tcpPort_ = FreeTcpPort();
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

TEST_F(HostileTelemetryTest, UdpDatagramsNeverStopTheDisplay) { replay(Transport::kUdp); }

TEST_F(HostileTelemetryTest, TcpLinesNeverStopTheDisplay) { replay(Transport::kTcp); }

// ---------------------------------------------------------------- load

// The lengths of `lines`, for a failure message that would otherwise print megabytes.
std::string Lengths(const std::vector<std::string>& lines) {
  std::string lengths;
  for (const std::string& line : lines) lengths += std::to_string(line.size()) + ' ';
  return lengths;
}

// Frames at the display's pace (the 33 ms pause, the page, then one pass of
// the event loop) while sender threads load the TCP listener.
class TcpLoadTest : public NetTest {
 protected:
  TcpLoadTest() { EXPECT_TRUE(listener_.setActive(true)); }

  ~TcpLoadTest() override { joinSenders(); }

  // The senders use the test's locals: every test joins them before it ends.
  void joinSenders() {
    for (std::thread& sender : senders_) {
      if (sender.joinable()) sender.join();
    }
  }

  void frameCycle() {
    EXPECT_NE(rig_.run(), FrameOutcome::kBroken);
    processEvents();
    heap_.sample();
    ++frames_;
  }

  // Runs frame cycles until `done` holds or `limit` has passed; returns done().
  bool cycleUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline) frameCycle();
    return done();
  }

  // Frames a second from `since`, when the count stood at `framesSince`.
  double frameRate(std::chrono::steady_clock::time_point since, int framesSince) const {
    const std::chrono::duration<double> span = std::chrono::steady_clock::now() - since;
    return (frames_ - framesSince) / span.count();
  }

  std::size_t connectionCount() const { return listener_.findChildren<QTcpSocket*>().size(); }

  quint16 port_ = FreeTcpPort();
  // Read by the sender threads to pace themselves.
  std::atomic<int> handled_{0};
  std::function<void(std::string_view)> inspect_ = [](std::string_view) {};
  TcpListener listener_{port_,
                        [this](std::string_view line) {
                          inspect_(line);
                          intake.take(line);
                          handled_.fetch_add(1);
                        },
                        recordError()};
  FrameRig rig_{state, true};
  int frames_ = 0;
  HeapWatch heap_;
  std::vector<std::thread> senders_;
};

TEST_F(TcpLoadTest, FiveHundredShortConnectionsLeaveNothingBehind) {
  constexpr int kConnections = 500;
  // Complete lines the sender lets wait unread. No connection is accepted
  // during a frame's pause, and one attempt beyond the six that the system
  // queues meanwhile waits a second for its retransmission; with the
  // connections that bring only half a line, three stays clear of that.
  constexpr int kUnread = 3;
  std::vector<std::string> lines;
  inspect_ = [&](std::string_view line) { lines.emplace_back(line); };
  std::vector<std::string> sentLines;  // written by the sender, read after it has been joined
  std::atomic<int> failedConnections{0};
  std::atomic<bool> senderDone{false};

  frameCycle();
  heap_.restart();
  const std::size_t residentBefore = ProcessStatusBytes("VmRSS");
  ASSERT_TRUE(ResetPeakResidentSet());
  const auto start = std::chrono::steady_clock::now();
  senders_.emplace_back([&, port = port_] {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    for (int i = 0; i < kConnections && std::chrono::steady_clock::now() < deadline; ++i) {
      while (handled_.load() < static_cast<int>(sentLines.size()) - kUnread &&
             std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(200us);
      }
      PlainConnection connection(port);
      if (!connection.connected()) {
        failedConnections.fetch_add(1);
        continue;
      }
      const std::string line = TelemetryLine(i + 1);
      const std::string half = TelemetryLine(i + 2).substr(0, line.size() / 2);
      switch (i % 5) {
        case 3:  // a line, then half of the next one
          if (connection.send(line + "\r\n" + half)) sentLines.push_back(line);
          break;
        case 4:  // half a line, then a reset
          connection.send(half);
          connection.reset();
          break;
        default:
          if (connection.send(line + "\r\n")) sentLines.push_back(line);
      }
    }
    senderDone = true;
  });
  cycleUntil([&] { return senderDone.load(); }, 90s);
  const double rate = frameRate(start, 0);
  joinSenders();
  EXPECT_TRUE(cycleUntil([&] { return lines.size() >= sentLines.size() && connectionCount() == 0; }, 10s));
  std::printf("500 connections: %.1f frames/s; heap between frames %.1f MiB before, %.1f at most; "
              "RSS %.1f MiB before, peak %.1f MiB\n",
              rate, Mebibytes(heap_.start()), Mebibytes(heap_.peak()), Mebibytes(residentBefore),
              Mebibytes(ProcessStatusBytes("VmHWM")));
  EXPECT_EQ(failedConnections.load(), 0);
  EXPECT_EQ(sentLines.size(), 400u);
  // Each connection's half line goes with it: nothing joins another connection's line.
  std::sort(lines.begin(), lines.end());
  std::sort(sentLines.begin(), sentLines.end());
  EXPECT_EQ(lines, sentLines);
  EXPECT_EQ(connectionCount(), 0u);
  EXPECT_LT(heap_.peak(), heap_.start() + kHeapGrowthLimit);
  EXPECT_GE(rate, kLeastFrameRate);
  EXPECT_TRUE(errors.empty());
}

TEST_F(TcpLoadTest, TenMebibytesWithoutALineEndKeepMemoryAndFramesGoing) {
  constexpr std::size_t kFloodBytes = 10 << 20;
  constexpr std::size_t kChunkBytes = 64 << 10;
  std::vector<std::string> lines;
  inspect_ = [&](std::string_view line) { lines.emplace_back(line); };
  std::atomic<bool> floodSent{false};
  std::atomic<bool> senderDone{false};
  std::atomic<bool> sendFailed{false};
  const std::string lostLine = TelemetryLine(1);
  const std::string goodLine = TelemetryLine(2);

  frameCycle();
  heap_.restart();
  const std::size_t residentBefore = ProcessStatusBytes("VmRSS");
  ASSERT_TRUE(ResetPeakResidentSet());
  const int framesBefore = frames_;
  const auto start = std::chrono::steady_clock::now();
  senders_.emplace_back([&, port = port_] {
    PlainConnection connection(port);
    std::string chunk;
    while (chunk.size() < kChunkBytes) chunk += "1234567 ";
    bool ok = connection.connected();
    for (std::size_t sent = 0; ok && sent < kFloodBytes; sent += chunk.size()) ok = connection.send(chunk);
    floodSent = true;
    // The first "$" ends the flood's line, which is dropped with the line it ends.
    ok = ok && connection.send(lostLine + "\r\n" + goodLine + "\r\n");
    sendFailed = !ok;
    senderDone = true;
  });
  cycleUntil([&] { return floodSent.load(); }, 60s);
  const std::chrono::duration<double> floodTime = std::chrono::steady_clock::now() - start;
  const int floodFrames = frames_ - framesBefore;
  EXPECT_TRUE(cycleUntil([&] { return senderDone && !lines.empty(); }, 10s));
  joinSenders();

  std::printf("10 MiB without \"$\": %.2f s, %d frames (%.1f/s); heap between frames %.1f MiB before, %.1f at most; "
              "RSS %.1f MiB before, peak %.1f MiB\n",
              floodTime.count(), floodFrames, floodFrames / floodTime.count(), Mebibytes(heap_.start()),
              Mebibytes(heap_.peak()), Mebibytes(residentBefore), Mebibytes(ProcessStatusBytes("VmHWM")));
  EXPECT_FALSE(sendFailed.load());
  EXPECT_TRUE(lines == std::vector<std::string>{goodLine}) << "lines of " << Lengths(lines) << " bytes";
  EXPECT_EQ(state, StateAfter(goodLine));
  // What a read takes from the system is let go again; the unfinished line is not kept.
  EXPECT_LT(heap_.peak(), heap_.start() + kHeapGrowthLimit);
  // At least one frame, however short the flood.
  EXPECT_GE(floodFrames, 1 + static_cast<int>(floodTime.count() * kLeastFrameRate));
  EXPECT_TRUE(errors.empty());
}

// The seed of a line written by TelemetryLine, from its first value.
int SeedOf(std::string_view line) {
  int first = 0;
  std::from_chars(line.data(), line.data() + line.size(), first);
  return (first - 1) / 100;
}

TEST_F(TcpLoadTest, FiftySendersAtSixtyLinesASecondAreAllParsed) {
  constexpr int kSenders = 50;
  constexpr auto kLineInterval = std::chrono::duration_cast<std::chrono::microseconds>(1s) / 60;
  constexpr int kSeedsPerSender = 10'000;
  int malformed = 0;
  inspect_ = [&](std::string_view line) { malformed += line == TelemetryLine(SeedOf(line)) ? 0 : 1; };
  std::atomic<int> sent{0};
  std::atomic<int> sendersDone{0};
  std::atomic<bool> sendFailed{false};

  const auto restStart = std::chrono::steady_clock::now();
  cycleUntil([&] { return std::chrono::steady_clock::now() - restStart >= 1s; }, 2s);
  const double restRate = frameRate(restStart, 0);

  std::vector<PlainConnection> connections;
  for (int s = 0; s < kSenders; ++s) {
    connections.emplace_back(port_);
    ASSERT_TRUE(connections.back().connected());
    ASSERT_TRUE(spinUntil([&] { return connectionCount() == connections.size(); }));
  }
  const auto start = std::chrono::steady_clock::now() + 50ms;
  const auto end = start + kManySendersTime;
  for (int s = 0; s < kSenders; ++s) {
    senders_.emplace_back([&, s, connection = std::move(connections[static_cast<std::size_t>(s)])]() mutable {
      for (int k = 0; start + k * kLineInterval < end; ++k) {
        std::this_thread::sleep_until(start + k * kLineInterval);
        if (!connection.send(TelemetryLine(s * kSeedsPerSender + k + 1) + "\r\n")) {
          sendFailed = true;
          break;
        }
        sent.fetch_add(1);
      }
      sendersDone.fetch_add(1);
    });
  }
  const auto loadStart = std::chrono::steady_clock::now();
  const int framesBefore = frames_;
  cycleUntil([&] { return sendersDone.load() == kSenders; }, kManySendersTime + 10s);
  const double loadRate = frameRate(loadStart, framesBefore);
  joinSenders();
  EXPECT_TRUE(cycleUntil([&] { return handled_.load() >= sent.load(); }, 10s));

  std::printf("50 senders x 60 lines/s for %lld s: %d lines sent, %d parsed; %.1f frames/s (at rest %.1f); "
              "peak RSS %.1f MiB\n",
              static_cast<long long>(kManySendersTime.count()), sent.load(), handled_.load(), loadRate, restRate,
              Mebibytes(ProcessStatusBytes("VmHWM")));
  EXPECT_FALSE(sendFailed.load());
  EXPECT_GE(sent.load(), kSenders * 60 * static_cast<int>(kManySendersTime.count()));
  EXPECT_EQ(handled_.load(), sent.load());
  EXPECT_EQ(malformed, 0);
  EXPECT_GE(loadRate, kLeastFrameRate);
  // The senders have closed their connections.
  EXPECT_TRUE(cycleUntil([&] { return connectionCount() == 0; }, 10s));
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace mfi::test
