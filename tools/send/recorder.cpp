#include "tools/send/recorder.h"

#include <poll.h>
#include <sys/signalfd.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "telemetry/tcp_line_framer.h"
#include "tools/send/arrival_log.h"
#include "tools/send/socket_io.h"

namespace mfi::send {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kReportEvery = std::chrono::seconds(1);
constexpr std::size_t kMaxDatagramBytes = 65536;
// Reads per socket in one turn of the loop, so that one busy sender cannot
// hold up the others, the report or the stop.
constexpr int kReadsPerTurn = 256;
// Reads per socket when stopping: enough for everything already buffered.
constexpr int kReadsWhenStopping = 100000;
// Beyond this many connections at once, new ones are closed straight away.
constexpr std::size_t kMaxConnections = 64;

// The log file: every arrival with its time since the first one.
class LogWriter {
 public:
  explicit LogWriter(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "wb"), std::fclose) {
    if (!file_) throw IoError(path + ": cannot write: " + systemError());
  }

  void write(std::string_view text, Clock::time_point arrived) {
    if (!first_) first_ = arrived;
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(arrived - *first_);
    const std::string line = logLine(since.count(), text);
    if (std::fwrite(line.data(), 1, line.size(), file_.get()) != line.size()) failed();
    ++count_;
  }

  void flush() {
    if (std::fflush(file_.get()) != 0) failed();
  }

  std::int64_t count() const { return count_; }

 private:
  [[noreturn]] void failed() const { throw IoError(path_ + ": cannot write: " + systemError()); }

  std::string path_;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
  std::optional<Clock::time_point> first_;
  std::int64_t count_ = 0;
};

struct Connection {
  FileDescriptor socket;
  TcpLineFramer framer;
};

class Recorder {
 public:
  explicit Recorder(const SendOptions& options)
      : udp_(options.transport == Transport::Udp), listener_(listeningSocket(options.transport, options.listenPort)) {}

  // Records into the log until a stop signal arrives on `signals`.
  void run(int signals, LogWriter& log) {
    Clock::time_point nextReport = Clock::now() + kReportEvery;
    std::int64_t reported = 0;
    while (true) {
      std::vector<pollfd> watched = {{signals, POLLIN, 0}, {listener_.get(), POLLIN, 0}};
      for (const Connection& connection : connections_) watched.push_back({connection.socket.get(), POLLIN, 0});
      const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextReport - Clock::now());
      const int timeout = wait.count() > 0 ? static_cast<int>(wait.count()) : 0;
      if (::poll(watched.data(), watched.size(), timeout) < 0 && errno != EINTR) {
        throw IoError("cannot wait for arrivals: " + systemError());
      }
      const bool stopping = (watched[0].revents & POLLIN) != 0;
      readAll(stopping ? kReadsWhenStopping : kReadsPerTurn, log);
      if (stopping) return;
      if (Clock::now() >= nextReport) {
        log.flush();
        std::fprintf(stderr, "mfi-send: %lld arrivals, %lld in the last second\n", static_cast<long long>(log.count()),
                     static_cast<long long>(log.count() - reported));
        reported = log.count();
        nextReport = std::max(nextReport + kReportEvery, Clock::now());
      }
    }
  }

 private:
  void readAll(int reads, LogWriter& log) {
    if (udp_) {
      readDatagrams(reads, log);
      return;
    }
    acceptConnections();
    for (auto connection = connections_.begin(); connection != connections_.end();) {
      connection = readLines(*connection, reads, log) ? std::next(connection) : connections_.erase(connection);
    }
  }

  void readDatagrams(int reads, LogWriter& log) {
    for (int i = 0; i < reads; ++i) {
      const ssize_t size = ::recv(listener_.get(), buffer_.data(), buffer_.size(), 0);
      if (size < 0) return;  // nothing more waiting
      log.write(std::string_view(buffer_.data(), static_cast<std::size_t>(size)), Clock::now());
    }
  }

  void acceptConnections() {
    while (true) {
      FileDescriptor socket(::accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
      if (socket.get() < 0) return;
      if (connections_.size() < kMaxConnections) connections_.push_back({std::move(socket), TcpLineFramer()});
    }
  }

  // Whether the connection is still open.
  bool readLines(Connection& connection, int reads, LogWriter& log) {
    for (int i = 0; i < reads; ++i) {
      const ssize_t size = ::recv(connection.socket.get(), buffer_.data(), buffer_.size(), 0);
      if (size == 0) return false;
      if (size < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
      const Clock::time_point arrived = Clock::now();
      connection.framer.feed(std::string_view(buffer_.data(), static_cast<std::size_t>(size)),
                             [&](std::string_view line) { log.write(line, arrived); });
    }
    return true;
  }

  bool udp_;
  FileDescriptor listener_;
  std::list<Connection> connections_;
  std::array<char, kMaxDatagramBytes> buffer_{};
};

// Stop signals arrive as readable bytes instead of interrupting.
FileDescriptor stopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  if (sigprocmask(SIG_BLOCK, &signals, nullptr) != 0) throw IoError("cannot catch signals: " + systemError());
  FileDescriptor descriptor(signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC));
  if (descriptor.get() < 0) throw IoError("cannot catch signals: " + systemError());
  return descriptor;
}

}  // namespace

void runRecord(const SendOptions& options) {
  const FileDescriptor signals = stopSignals();
  Recorder recorder(options);
  LogWriter log(options.file);
  std::fprintf(stderr, "mfi-send: recording %s port %d to %s; Ctrl+C stops\n",
               options.transport == Transport::Udp ? "UDP" : "TCP", options.listenPort, options.file.c_str());
  recorder.run(signals.get(), log);
  log.flush();
  std::fprintf(stderr, "mfi-send: %lld arrivals recorded in %s\n", static_cast<long long>(log.count()),
               options.file.c_str());
}

}  // namespace mfi::send
