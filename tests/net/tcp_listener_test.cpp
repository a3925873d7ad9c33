#include "telemetry/qt/tcp_listener.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <memory>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "net/net_test_support.h"
#include "net/reliability_support.h"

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
  // As Linux tells it, not as Qt or Windows would.
  EXPECT_EQ(errors[0], "bind: Address already in use");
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
  EXPECT_TRUE(std::regex_match(errors[0], std::regex("recv: .+"))) << errors[0];
  EXPECT_TRUE(spinUntil([&] { return connectionCount() == 0; }));
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(listener_.isActive());
}


// AddressSanitizer makes everything several times slower: the long load is
// shortened there, and every assertion still runs.
#if defined(__SANITIZE_ADDRESS__)
constexpr auto kManySendersTime = 5s;
#else
constexpr auto kManySendersTime = 20s;
#endif

// The slowest pace that still counts as frames coming.
constexpr double kLeastFrameRate = 5;
// What the heap may grow by under a load; a kept flood or a connection's
// leftovers kept for each of hundreds of connections go beyond it.
constexpr std::size_t kHeapGrowthLimit = 4 << 20;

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
