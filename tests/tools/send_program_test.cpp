// mfi-send as a program: recording, replaying and refusing, over loopback.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/stat.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "telemetry/telemetry_parser.h"
#include "tools/send/arrival_log.h"
#include "tools/send/demo_flight.h"
#include "free_port.h"

// POSIX leaves it to the program to declare this variable. It is handed to posix_spawn so that the
// child runs with the environment of the test.
extern char** environ;

namespace mfi::send {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// MFI_BINARY_DIR has to be a string literal, because the path is joined to it at compile time as
// adjacent literals.
constexpr const char* kProgram = MFI_BINARY_DIR "/tools/send/mfi-send";
// Both times are upper limits, not delays: a wait returns as soon as its event comes. This one is
// for single steps such as starting to listen or ending after an interrupt, kRunTime for a whole
// run.
constexpr milliseconds kStartTime{5000};
constexpr milliseconds kRunTime{20000};
// Cannot be mistaken for a real exit status, since WEXITSTATUS yields 0 to 255.
constexpr int kKilled = -1;

// A running mfi-send whose stderr the test reads.
class SendProcess {
 public:
  explicit SendProcess(const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    // Close-on-exec keeps both ends out of every program spawned later. A write end inherited by
    // another child would hold the pipe open after this one has ended. The copy made by dup2 below
    // does not carry the flag, so the child keeps its stderr.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    stderr_ = pipeEnds[0];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    std::vector<std::string> all = {kProgram};
    all.insert(all.end(), arguments.begin(), arguments.end());
    // posix_spawn wants a null-terminated array of mutable pointers. They point into the strings
    // of `all`, which therefore must not change until the spawn is done.
    std::vector<char*> argv;
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int status = posix_spawn(&pid_, kProgram, &actions, nullptr, argv.data(), environ);
    // The parent's own write end is closed right after this. While it stayed open, read would not
    // report the end of the pipe, and the loop in wait that drains the output would not finish.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (status != 0) throw std::runtime_error("cannot start " + std::string(kProgram));
  }

  ~SendProcess() {
    // A test that stops at a failed ASSERT may leave the program running. With no time allowed,
    // wait collects it if it has ended and otherwise kills it.
    if (pid_ > 0) wait(milliseconds(0));
    ::close(stderr_);
  }

  // A copy would kill, collect and close the same process and descriptor a second time.
  SendProcess(const SendProcess&) = delete;
  SendProcess& operator=(const SendProcess&) = delete;

  // Whether stderr shows `text` within the time.
  bool waitForOutput(const std::string& text, milliseconds timeout) {
    // With a timeout of zero the loop does not read at all and only the text collected so far is
    // searched. Tests use that after wait, which has already gathered the output.
    const Clock::time_point deadline = Clock::now() + timeout;
    // The collected text is searched first, so words read by an earlier call still count. Each
    // pass lasts about 20 ms at most, and a closed stderr ends the loop before the deadline.
    while (output_.find(text) == std::string::npos && Clock::now() < deadline && readOutput()) {
    }
    return output_.find(text) != std::string::npos;
  }

  // The exit status, or kKilled when the program had to be killed after the time.
  int wait(milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    while (true) {
      int status = 0;
      // WNOHANG makes waitpid return 0 while the program still runs and its pid once it has ended,
      // which also collects it.
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        // The system may reuse the pid once it is collected, so it is cleared to keep the
        // destructor from signalling a stranger.
        pid_ = 0;
        // The last words may still sit in the pipe after the exit. Reading up to its end makes
        // output() complete for the checks that follow.
        while (readOutput()) {
        }
        // A program that died of a signal of its own gives kKilled as well, so comparing with 0
        // catches crashes too.
        return WIFEXITED(status) ? WEXITSTATUS(status) : kKilled;
      }
      // After SIGKILL the blocking waitpid returns soon and leaves no zombie. The pipe is not
      // drained on this path, so output() may lack the last words.
      if (Clock::now() >= deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
        return kKilled;
      }
      // Reading while waiting keeps the pipe from filling up, which would block the program in its
      // own write. It is also the pause of this loop, up to 20 ms a pass.
      readOutput();
    }
  }

  // Call it only before wait: afterwards pid_ is 0, and kill with pid 0 signals the whole process
  // group, the test included.
  void interrupt() { ::kill(pid_, SIGINT); }
  const std::string& output() const { return output_; }

 private:
  // Reads what stderr has within a moment; false once it is closed.
  bool readOutput() {
    pollfd watched = {stderr_, POLLIN, 0};
    // A quiet moment also returns true, so the result means "not closed yet" and not "something
    // was read".
    if (::poll(&watched, 1, 20) <= 0) return true;
    char buffer[4096];
    const ssize_t size = ::read(stderr_, buffer, sizeof buffer);
    // Once the write ends are closed, poll reports the hang-up and read returns 0, which is how
    // the end is noticed.
    if (size <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(size));
    return true;
  }

  // Zero means there is no program left to collect; wait and the destructor rely on that.
  pid_t pid_ = 0;
  int stderr_ = -1;
  std::string output_;
};

// The names are fixed, so tests that may run at the same time must each choose their own.
std::string tempPath(const std::string& name) { return testing::TempDir() + "mfi_send_" + name; }

// Records on a free port while `sender` (given everything but the port) sends there.
void recordWhileSending(const std::string& transport, std::vector<std::string> sender, const std::string& path,
                        std::vector<Arrival>& arrivals) {
  // TCP and UDP have separate port spaces, so the port has to be looked for with the socket type
  // that will be used.
  const std::string port = std::to_string(freePort(transport == "--udp" ? SOCK_DGRAM : SOCK_STREAM));
  SendProcess recorder({transport, "--record", path, "--listen-port", port});
  // Sending may start only once the recorder says it listens; a UDP datagram sent earlier would be
  // lost without a sign.
  ASSERT_TRUE(recorder.waitForOutput("recording", kStartTime)) << recorder.output();
  // With "--udp" and {"--replay", path} the sender is run as "--udp --replay path --port N".
  sender.insert(sender.begin(), transport);
  sender.insert(sender.end(), {"--port", port});
  SendProcess sending(sender);
  // The sender ends by itself, the recorder only when interrupted, so the order is fixed: sender
  // first, then the interrupt, then the log.
  ASSERT_EQ(sending.wait(kRunTime), 0) << sending.output();
  recorder.interrupt();
  ASSERT_EQ(recorder.wait(kStartTime), 0) << recorder.output();
  EXPECT_NE(recorder.output().find(" arrivals recorded in "), std::string::npos) << recorder.output();
  // The result goes through a reference because ASSERT needs a function returning void. A failed
  // ASSERT leaves only this function, so callers carry on with `arrivals` as it was.
  arrivals = readLog(path);
}

// The same texts in the same order; the worst difference of their times, in milliseconds.
std::int64_t worstTimeDifference(const std::vector<Arrival>& actual, const std::vector<Arrival>& expected) {
  EXPECT_EQ(actual.size(), expected.size());
  std::int64_t worst = 0;
  // A difference in size is already reported above; stopping at the shorter list still compares
  // the lines both have.
  for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
    EXPECT_EQ(actual[i].text, expected[i].text) << "arrival " << i;
    worst = std::max(worst, std::abs(actual[i].milliseconds - expected[i].milliseconds));
  }
  return worst;
}

// A log of distinct lines at an uneven pace, bursts included.
std::string handMadeLog() {
  // The gaps add up to 1070 ms, giving the times 0, 40, 40, 40, 160, 193 and so on. The zeros put
  // several lines on the same millisecond, where only their order tells them apart.
  const int gaps[] = {0, 40, 0, 0, 120, 33, 33, 34, 250, 5, 5, 400, 60, 0, 90};
  std::string log;
  std::int64_t time = 0;
  int line = 0;
  for (const int gap : gaps) {
    time += gap;
    // The running number makes a lost, doubled or swapped line visible. The comma, the sign and
    // the exponent must come back character for character, so a recorder that parsed and reprinted
    // numbers would fail.
    log += logLine(time, std::to_string(++line) + " 250,5 -0.5 1E3 $");
  }
  return log;
}

// Another program that keeps both cores busy can wake the sender or the
// recorder late now and then; a fault of the pacing shows on every try.
// The hand-made log spans over a second, so a sender that ignores the pace
// is far outside the tolerance.
constexpr int kPacingTries = 3;
constexpr std::int64_t kPacingTolerance = 100;  // milliseconds

void expectRecordThenReplayReproduces(const std::string& transport) {
  // "--udp" becomes "udp", which gives the two transports separate files.
  const std::string name = transport.substr(2);
  const std::string original = tempPath(name + "_original.log");
  const std::string recordedPath = tempPath(name + "_recorded.log");
  // The temporary stream is destroyed at the end of the statement, so the log is flushed and
  // closed before a program opens it.
  std::ofstream(original) << handMadeLog();
  std::int64_t worst = 0;
  for (int attempt = 0; attempt < kPacingTries; ++attempt) {
    std::vector<Arrival> recorded;
    // Two rounds: the hand-made log is replayed into a recording, then that recording is replayed
    // into another. The second shows that what the recorder writes is itself a log that can be
    // replayed.
    recordWhileSending(transport, {"--replay", original}, recordedPath, recorded);
    std::vector<Arrival> replayed;
    recordWhileSending(transport, {"--replay", recordedPath}, tempPath(name + "_replayed.log"), replayed);
    // Each round is measured against its own input, so lateness from the first does not count
    // again in the second. `worst` is overwritten on every try, so one try within the tolerance is
    // enough.
    worst = std::max(worstTimeDifference(recorded, readLog(original)), worstTimeDifference(replayed, recorded));
    // Only lateness earns another try; a wrong text or a failed program ends the loop at once.
    if (testing::Test::HasFailure() || worst <= kPacingTolerance) break;
  }
  EXPECT_LE(worst, kPacingTolerance);
}

TEST(SendProgram, RecordThenReplayOverUdpReproducesLinesAndPacing) { expectRecordThenReplayReproduces("--udp"); }

TEST(SendProgram, RecordThenReplayOverTcpReproducesLinesAndPacing) { expectRecordThenReplayReproduces("--tcp"); }

TEST(SendProgram, DemoSendsTheFlightAtItsRate) {
  std::vector<Arrival> arrivals;
  recordWhileSending("--udp", {"--demo", "--seconds", "4", "--rate", "10"}, tempPath("demo.log"), arrivals);
  // 4 seconds at 10 a second make 40 lines, the first at 0 s and the last at 3.9 s.
  ASSERT_EQ(arrivals.size(), 40u);
  // 39 steps of 100 ms. Times count from the first arrival, which a busy
  // machine can deliver late, shortening the span; a sender that ignored
  // the rate would send all forty at once.
  EXPECT_GE(arrivals.back().milliseconds, 3900 * 3 / 4);
  // Together the two bounds accept a span from 2925 to 7800 ms.
  EXPECT_LE(arrivals.back().milliseconds, 2 * 3900);
  // Line k is the flight at k / 10 s, the engines starting towards the end.
  const DemoFlight flight;
  for (std::size_t k = 0; k < arrivals.size(); ++k) {
    FlightState received;
    Parse(arrivals[k].text, received);
    const FlightState sent = flight.at(static_cast<double>(k) / 10);
    // The fields are numbered from 1, so the count itself is a valid number. Comparing all of them
    // catches values sent in the wrong place.
    for (int field = 1; field <= FlightState::kFieldCount; ++field) {
      EXPECT_NEAR(received.field(field), sent.field(field), 1e-4) << "line " << k << ", field " << field;
    }
  }
  // Makes sure the last line, at 3.9 s, carries a running engine; otherwise the comparison above
  // might match only zeros there.
  EXPECT_GT(flight.at(3.9).EngineRpmLeft, 0);
}

TEST(SendProgram, DemoGoesToEveryDisplayNamed) {
  std::vector<std::string> ports;
  std::vector<std::unique_ptr<SendProcess>> recorders;
  for (const char* name : {"left", "right"}) {
    // The next port is chosen only after the previous recorder listens, so the second search finds
    // the first port taken.
    ports.push_back(std::to_string(freePort(SOCK_STREAM)));
    // SendProcess can be neither copied nor moved, so the vector holds pointers to it.
    recorders.push_back(std::make_unique<SendProcess>(
        std::vector<std::string>{"--tcp", "--record", tempPath(name), "--listen-port", ports.back()}));
    ASSERT_TRUE(recorders.back()->waitForOutput("recording", kStartTime)) << recorders.back()->output();
  }
  // One display is given by number and one by name, so resolving localhost is tried as well.
  SendProcess demo({"--tcp", "--demo", "--seconds", "2", "--rate", "10", "--to", "127.0.0.1:" + ports[0], "--to",
                    "localhost:" + ports[1]});
  ASSERT_EQ(demo.wait(kRunTime), 0) << demo.output();
  for (const auto& recorder : recorders) {
    recorder->interrupt();
    ASSERT_EQ(recorder->wait(kStartTime), 0) << recorder->output();
  }
  const std::vector<Arrival> left = readLog(tempPath("left"));
  const std::vector<Arrival> right = readLog(tempPath("right"));
  // Both displays must get the same lines, but not necessarily all 20 of the run; two are enough
  // to compare.
  ASSERT_EQ(left.size(), right.size());
  EXPECT_GE(left.size(), 2u);
  const DemoFlight flight;
  for (std::size_t k = 0; k < left.size(); ++k) {
    EXPECT_EQ(left[k].text, right[k].text) << "line " << k;
    FlightState received;
    Parse(left[k].text, received);
    // Line k is compared with the flight at k / 10 s, so the log has to start with the first line
    // of the flight and have no gap.
    EXPECT_NEAR(received.Heading, flight.at(static_cast<double>(k) / 10).Heading, 1e-4) << "line " << k;
  }
}

TEST(SendProgram, ADisplayThatClosesStopsNeitherTheSenderNorTheOthers) {
  std::vector<std::string> ports;
  std::vector<std::unique_ptr<SendProcess>> recorders;
  for (const char* name : {"closing", "staying"}) {
    ports.push_back(std::to_string(freePort(SOCK_STREAM)));
    recorders.push_back(std::make_unique<SendProcess>(
        std::vector<std::string>{"--tcp", "--record", tempPath(name), "--listen-port", ports.back()}));
    ASSERT_TRUE(recorders.back()->waitForOutput("recording", kStartTime)) << recorders.back()->output();
  }
  SendProcess demo({"--tcp", "--demo", "--seconds", "3", "--rate", "10", "--to", "127.0.0.1:" + ports[0], "--to",
                    "127.0.0.1:" + ports[1]});
  // Waits for the status text that reports arrivals, so that the display is closed in the middle
  // of the flight and not before it was connected.
  ASSERT_TRUE(recorders[0]->waitForOutput("in the last second", kStartTime)) << recorders[0]->output();
  recorders[0]->interrupt();
  ASSERT_EQ(recorders[0]->wait(kStartTime), 0) << recorders[0]->output();
  // The demo must still end normally at its own time although one of its connections broke.
  EXPECT_EQ(demo.wait(kRunTime), 0) << demo.output();
  EXPECT_TRUE(demo.waitForOutput("connecting again", milliseconds(0))) << demo.output();
  recorders[1]->interrupt();
  ASSERT_EQ(recorders[1]->wait(kStartTime), 0) << recorders[1]->output();
  // 3 seconds at 10 a second make 30 lines. The closed display must have missed some, while the
  // other must have every one, so trouble with the first cost the second nothing.
  EXPECT_LT(readLog(tempPath("closing")).size(), 30u);
  EXPECT_EQ(readLog(tempPath("staying")).size(), 30u);
}

TEST(SendProgram, RecordSaysHowManyOverlongLinesItDropped) {
  const int port = freePort(SOCK_STREAM);
  SendProcess recorder({"--tcp", "--record", tempPath("overlong.log"), "--listen-port", std::to_string(port)});
  ASSERT_TRUE(recorder.waitForOutput("recording", kStartTime)) << recorder.output();
  const int connection = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  ASSERT_EQ(::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Two good lines, "1 $" and "2 $", stand between two runs of 9000 digits, each above the limit
  // of 8192. The first run ends with "$" and the second only with the connection, and both must
  // count as dropped. "2 $" directly behind the first shows that reading picks up again at the
  // next line.
  const std::string bytes = "1 $" + std::string(9000, '7') + " $2 $" + std::string(9000, '8');
  ASSERT_EQ(::write(connection, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(connection);
  // The count has to appear before the interrupt, or the recorder might be stopped before it has
  // read everything.
  ASSERT_TRUE(recorder.waitForOutput("mfi-send: 2 arrivals", kRunTime)) << recorder.output();
  recorder.interrupt();
  ASSERT_EQ(recorder.wait(kStartTime), 0) << recorder.output();
  EXPECT_TRUE(recorder.waitForOutput("2 over-long lines (more than 8192 bytes before \"$\") dropped", milliseconds(0)))
      << recorder.output();
  EXPECT_EQ(readLog(tempPath("overlong.log")).size(), 2u);
}

// A listener of the test's own on IPv6 loopback, for a display reached as [::1].
TEST(SendProgram, SendsToAnIpv6Address) {
  const int listener = ::socket(AF_INET6, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  // The port stays 0, so bind picks a free one and getsockname below tells which.
  sockaddr_in6 address{};
  address.sin6_family = AF_INET6;
  address.sin6_addr = in6addr_loopback;
  socklen_t size = sizeof address;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Listening before the demo starts lets the system queue its connection until accept is called.
  ASSERT_EQ(::listen(listener, 1), 0);
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
  const std::string port = std::to_string(ntohs(address.sin6_port));
  SendProcess demo({"--tcp", "--demo", "--seconds", "1", "--rate", "10", "--to", "[::1]:" + port});
  pollfd waiting = {listener, POLLIN, 0};
  // accept would block for good if the demo did not connect; poll puts a limit on that wait.
  ASSERT_EQ(::poll(&waiting, 1, static_cast<int>(kStartTime.count())), 1) << demo.output();
  const int connection = ::accept(listener, nullptr, nullptr);
  ASSERT_GE(connection, 0);
  std::string received;
  char buffer[4096];
  // read returns 0 when the demo closes the connection at the end of its second, so this loop
  // lasts as long as the demo sends.
  for (ssize_t got = 0; (got = ::read(connection, buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<std::size_t>(got));
  ::close(connection);
  ::close(listener);
  EXPECT_EQ(demo.wait(kRunTime), 0) << demo.output();
  FlightState state;
  // The first line is what stands before the first carriage return; the rest of the stream is left
  // out of the parse.
  EXPECT_TRUE(Parse(received.substr(0, received.find('\r')), state)) << received.substr(0, 200);
}

// A loopback TCP port that nothing listens on, held bound for as long as it
// lives, so that no test running beside this one starts listening there.
class PortNobodyListensOn {
 public:
  // The socket is bound but listen is not called, so a connection attempt is refused although the
  // port is taken.
  PortNobodyListensOn() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
  }
  ~PortNobodyListensOn() { ::close(socket_); }
  PortNobodyListensOn(const PortNobodyListensOn&) = delete;
  PortNobodyListensOn& operator=(const PortNobodyListensOn&) = delete;
  int port() const { return port_; }

 private:
  int socket_;
  int port_ = 0;
};

TEST(SendProgram, WaitingForATcpDisplayEndsWithItsSecondsAndSaysWhy) {
  // Declared before the demo and so destroyed after it: the port stays held while the program
  // runs.
  const PortNobodyListensOn held;
  const std::string port = std::to_string(held.port());
  SendProcess demo({"--tcp", "--port", port, "--seconds", "1"});
  EXPECT_EQ(demo.wait(kRunTime), 1);
  EXPECT_NE(demo.output().find("nothing listens on TCP 127.0.0.1:" + port), std::string::npos) << demo.output();
}

// X-Plane for the bridge: answers every subscription with one value a round.
TEST(SendProgram, BridgesXPlaneToTheDisplayAndUnsubscribesWhenDone) {
  const std::string mapPath = tempPath("map.txt");
  std::ofstream(mapPath) << "Altitude sim/alt_ft 0.3048 0 as-is\nHeading sim/hdg 1 0 ccw\n";
  // The order follows the lines of the map: index 0 is the altitude, 1000 * 0.3048 = 304.8, and
  // index 1 the heading, where ccw turns 90 into 360 - 90 = 270.
  const float values[] = {1000, 90};  // by subscription index

  // Non-blocking, because recvfrom is also called when poll timed out; it must then return at once
  // so that the next round goes out.
  const int xplane = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ASSERT_EQ(::bind(xplane, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::getsockname(xplane, reinterpret_cast<sockaddr*>(&address), &size);
  const std::string xplanePort = std::to_string(ntohs(address.sin_port));

  const std::string displayPort = std::to_string(freePort(SOCK_DGRAM));
  SendProcess display({"--udp", "--record", tempPath("bridged.log"), "--listen-port", displayPort});
  ASSERT_TRUE(display.waitForOutput("recording", kStartTime)) << display.output();
  SendProcess bridge({"--udp", "--from-xplane", "--xplane", "127.0.0.1:" + xplanePort, "--map", mapPath, "--to",
                      "127.0.0.1:" + displayPort, "--seconds", "2"});

  // Serve rounds to whoever subscribed until both subscriptions are ended.
  std::vector<std::string> subscribed(2);
  bool everSubscribed = false;
  sockaddr_in client{};
  const Clock::time_point giveUp = Clock::now() + kRunTime;
  // Both names are empty at the start as well as at the end, so everSubscribed is needed to tell
  // the two apart. The time limit keeps a bridge that does not unsubscribe from hanging the test.
  while (Clock::now() < giveUp && (!everSubscribed || subscribed != std::vector<std::string>(2))) {
    pollfd watched = {xplane, POLLIN, 0};
    ::poll(&watched, 1, 33);
    char request[1024];
    socklen_t clientSize = sizeof client;
    const ssize_t got = ::recvfrom(xplane, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&client), &clientSize);
    // A request is 413 bytes: 5 for "RREF" with its zero byte, 4 for the frequency, 4 for the
    // index and 400 for the name. The length 5 is given explicitly because a plain literal would
    // stop at the zero.
    if (got == 413 && std::string(request, 5) == std::string("RREF\0", 5)) {
      std::int32_t frequency = 0;
      std::int32_t index = 0;
      std::memcpy(&frequency, request + 5, 4);  // little-endian, as this machine
      std::memcpy(&index, request + 9, 4);
      ASSERT_TRUE(index == 0 || index == 1) << index;
      // A frequency of 0 ends a subscription, so the name is cleared and the rounds below leave
      // that index out.
      subscribed[static_cast<std::size_t>(index)] = frequency > 0 ? std::string(request + 13) : "";
      everSubscribed = true;
      // Goes back for further requests first, so a round is sent only when none is waiting.
      continue;
    }
    if (!everSubscribed) continue;
    // An answer is a header of 5 bytes followed by 8 for each value: the index, then the float.
    // With both subscribed it is 21 bytes long.
    std::string round = "RREF,";
    for (std::int32_t index = 0; index < 2; ++index) {
      if (subscribed[static_cast<std::size_t>(index)].empty()) continue;
      round.append(reinterpret_cast<const char*>(&index), 4);
      round.append(reinterpret_cast<const char*>(&values[index]), 4);
    }
    ::sendto(xplane, round.data(), round.size(), 0, reinterpret_cast<sockaddr*>(&client), sizeof client);
  }
  ::close(xplane);
  EXPECT_EQ(bridge.wait(kRunTime), 0) << bridge.output();
  display.interrupt();
  ASSERT_EQ(display.wait(kStartTime), 0) << display.output();

  const std::vector<Arrival> lines = readLog(tempPath("bridged.log"));
  ASSERT_FALSE(lines.empty());
  for (const Arrival& line : lines) {
    // A fresh state for each line, so a value missing from one cannot be covered by the line
    // before.
    FlightState state;
    state.setStartValues();
    Parse(line.text, state);
    EXPECT_NEAR(state.Altitude, 304.8, 1e-3) << line.text;
    EXPECT_EQ(state.Heading, 270) << line.text;
  }
}

// A UDP socket on loopback that a display would be.
class UdpReceiver {
 public:
  // Close-on-exec keeps the program under test from inheriting the socket of its own display.
  UdpReceiver() : socket_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // ASSERT cannot be used in a constructor, hence the exception. From here on the system queues
    // datagrams, so a test may let the sender finish before it calls receive.
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) throw std::runtime_error("bind");
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = std::to_string(ntohs(address.sin_port));
  }
  ~UdpReceiver() { ::close(socket_); }
  UdpReceiver(const UdpReceiver&) = delete;
  UdpReceiver& operator=(const UdpReceiver&) = delete;

  const std::string& port() const { return port_; }
  // The next datagram within the time; nothing when none comes.
  std::optional<std::string> receive(milliseconds timeout) {
    pollfd watched = {socket_, POLLIN, 0};
    if (::poll(&watched, 1, static_cast<int>(timeout.count())) <= 0) return std::nullopt;
    // Larger than any UDP datagram can be, so nothing is cut off; the string is then shortened to
    // what came.
    std::string datagram(65536, '\0');
    const ssize_t size = ::recv(socket_, datagram.data(), datagram.size(), 0);
    if (size < 0) return std::nullopt;
    datagram.resize(static_cast<std::size_t>(size));
    return datagram;
  }

 private:
  int socket_;
  std::string port_;
};

TEST(SendProgram, MalformedReplayFileGivesItsLineNumberAndSendsNothing) {
  const std::string path = tempPath("malformed.log");
  // The third line is well formed, but its time goes back from 0.100 to 0.050.
  std::ofstream(path) << "0.000\t1 2 3 $\n0.100\t4 5 6 $\n0.050\t7 8 9 $\n";
  UdpReceiver display;
  SendProcess replay({"--udp", "--replay", path, "--port", display.port()});
  EXPECT_EQ(replay.wait(kRunTime), 1);
  EXPECT_NE(replay.output().find("mfi-send: " + path + ":3: "), std::string::npos) << replay.output();
  // The two lines before the bad one are good, yet none may have gone out: a regular file has to
  // be checked to its end before the first is sent. The program has already exited, so there is
  // nothing to wait for.
  EXPECT_EQ(display.receive(milliseconds(0)), std::nullopt);
}

// A datagram holds at most 64 KiB: a longer line goes unsent, the replay on.
TEST(SendProgram, ReplaySkipsALineTooLongForADatagramAndCountsIt) {
  const std::string path = tempPath("too_long.log");
  // An IPv4 datagram carries at most 65535 - 20 - 8 = 65507 bytes, so 65530 digits do not fit.
  // With its time the line is 65536 bytes, still below the 65600 at which reading a log gives up.
  std::ofstream(path) << "0.000\tfirst $\n0.010\t" << std::string(65530, '7') << "\n0.020\tlast $\n";
  UdpReceiver display;
  SendProcess replay({"--udp", "--replay", path, "--port", display.port()});
  EXPECT_EQ(replay.wait(kRunTime), 0) << replay.output();
  EXPECT_NE(replay.output().find("mfi-send: 1 lines too long for a datagram skipped"), std::string::npos)
      << replay.output();
  // The display gets the text alone, without the time, the tab or the newline.
  EXPECT_EQ(display.receive(kStartTime), "first $");
  EXPECT_EQ(display.receive(kStartTime), "last $");
}

// Through a pipe, each line goes out as it comes, long before the log ends.
TEST(SendProgram, ReplayFromAPipePlaysAsTheLogComes) {
  const std::string path = tempPath("replay.fifo");
  ::unlink(path.c_str());
  // mkfifo fails if the name exists, which is why one left by an earlier run is removed first.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  UdpReceiver display;
  SendProcess replay({"--udp", "--replay", path, "--port", display.port()});
  // Opening a pipe for writing blocks until someone opens it for reading, so the replay has to be
  // started before this.
  const int writer = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  const std::string line = "0.000\tfirst $\n";
  ASSERT_EQ(::write(writer, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  // The writer is still open here, so a replay that read to the end of the log before sending
  // would not deliver this line. Closing it afterwards is what ends the replay.
  EXPECT_EQ(display.receive(kStartTime), "first $");
  ::close(writer);
  EXPECT_EQ(replay.wait(kRunTime), 0) << replay.output();
  ::unlink(path.c_str());
}

// A "log" that never ends holds no line: it is refused at its first line at once.
TEST(SendProgram, ReplayOfAnEndlessFileStopsAtItsFirstLine) {
  UdpReceiver display;
  // /dev/zero gives zero bytes without end and no newline, so only a limit on the length of a line
  // can stop the reading.
  SendProcess replay({"--udp", "--replay", "/dev/zero", "--port", display.port()});
  EXPECT_EQ(replay.wait(kStartTime), 1);
  EXPECT_NE(replay.output().find("mfi-send: /dev/zero:1: longer than 65600 bytes"), std::string::npos)
      << replay.output();
}

TEST(SendProgram, BadArgumentsGiveTheUsage) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--demo", "--rate", "fast"}, std::vector<std::string>{"--replay"}}) {
    SendProcess send(arguments);
    // Bad arguments exit with 2, while runs that fail later, such as a malformed log, exit with 1.
    // One list has a value that is not a number, the other lacks its value.
    EXPECT_EQ(send.wait(kRunTime), 2);
    EXPECT_NE(send.output().find("usage: mfi-send"), std::string::npos) << send.output();
  }
}

}  // namespace
}  // namespace mfi::send
