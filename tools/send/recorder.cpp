/*
 * Turns what arrives on a port into timed log lines until a stop is requested. One loop waits for
 * a readable socket or the next report, reads a bounded amount from each socket and hands the text
 * to the log. Datagrams are logged as they come, while TCP bytes first pass through a framer that
 * belongs to their connection. A requested stop leads to one last, larger round of reading before
 * the loop ends.
 */
#include "tools/send/recorder.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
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
#include "platform/stop_request.h"

namespace mfi::send {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kReportEvery = std::chrono::seconds(1);
// A UDP length is a 16-bit number, so no datagram is cut short by this buffer.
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
  // Opening empties an existing file. Binary mode keeps the line ends as logLine writes them on
  // every platform.
  explicit LogWriter(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "wb"), std::fclose) {
    if (!file_) throw IoError(path + ": cannot write: " + std::strerror(errno));
  }

  void write(std::string_view text, Clock::time_point arrived) {
    // The first arrival sets the zero of the log, not the start of the program: arrivals at 5.000
    // s and 5.250 s on the clock are logged at 0 and 250 ms.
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
  // Reads errno, so it must be called straight after the failing call, before anything else can
  // change it.
  [[noreturn]] void failed() const { throw IoError(path_ + ": cannot write: " + std::strerror(errno)); }

  std::string path_;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
  std::optional<Clock::time_point> first_;
  std::int64_t count_ = 0;
};

// Each connection needs its own framer, because a line may be spread over several reads and must
// not mix with another sender's bytes.
struct Connection {
  Socket socket;
  TcpLineFramer framer;
};

class Recorder {
 public:
  explicit Recorder(const SendOptions& options)
      : udp_(options.transport == Transport::Udp),
        listener_(udp_ ? listeningUdpSocket(options.listenPort) : listeningTcpSocket(options.listenPort)) {}

  // Records into the log until a stop is requested.
  void run(LogWriter& log) {
    Clock::time_point nextReport = Clock::now() + kReportEvery;
    std::int64_t reported = 0;
    while (true) {
      // Built anew each turn, since readAll adds and removes connections. The pointers hold
      // through the wait because nothing changes the list before it.
      std::vector<const Socket*> watched = {&listener_};
      for (const Connection& connection : connections_) watched.push_back(&connection.socket);
      // A stop that comes just before the wait is seen at the next report at the latest.
      const bool stopping = StopRequested();
      if (!stopping) {
        waitReadable(watched, std::chrono::duration_cast<std::chrono::milliseconds>(nextReport - Clock::now()));
      }
      readAll(stopping ? kReadsWhenStopping : kReadsPerTurn, log);
      if (stopping) return;
      if (Clock::now() >= nextReport) {
        log.flush();
        std::fprintf(stderr, "mfi-send: %lld arrivals, %lld in the last second\n", static_cast<long long>(log.count()),
                     static_cast<long long>(log.count() - reported));
        reported = log.count();
        // After a stall the missed reports are not made up one by one: due at 10.0 s but reached
        // at 13.2 s, the next is due at 13.2 s, not 11.0 s.
        nextReport = std::max(nextReport + kReportEvery, Clock::now());
      }
    }
  }

  // The TCP lines dropped for running past the framer's limit before their "$".
  std::uint64_t overlongLines() const {
    std::uint64_t count = overlongOfClosed_;
    for (const Connection& connection : connections_) count += connection.framer.overlongLines();
    return count;
  }

 private:
  void readAll(int reads, LogWriter& log) {
    if (udp_) {
      readDatagrams(reads, log);
      return;
    }
    acceptConnections();
    for (auto connection = connections_.begin(); connection != connections_.end();) {
      if (readLines(*connection, reads, log)) {
        ++connection;
      } else {
        // The count has to be saved before erase destroys the framer, or overlongLines would lose
        // it.
        overlongOfClosed_ += connection->framer.overlongLines();
        connection = connections_.erase(connection);
      }
    }
  }


  void readDatagrams(int reads, LogWriter& log) {
    for (int i = 0; i < reads; ++i) {
      const Received received = receiveSome(listener_, buffer_);
      if (received.status != Received::Status::Bytes) return;  // nothing more waiting
      log.write(std::string_view(buffer_.data(), received.size), Clock::now());
    }
  }

  void acceptConnections() {
    while (std::optional<Socket> socket = acceptConnection(listener_)) {
      // Connections beyond the limit are still accepted: left in the queue, they would keep the
      // listener readable and the wait would return at once every turn.
      if (connections_.size() < kMaxConnections) connections_.push_back({std::move(*socket), TcpLineFramer()});
    }
  }

  // Whether the connection is still open.
  bool readLines(Connection& connection, int reads, LogWriter& log) {
    for (int i = 0; i < reads; ++i) {
      const Received received = receiveSome(connection.socket, buffer_);
      // Nothing means open but without data for now. With any other status the caller removes the
      // connection, and an unfinished line goes with it.
      if (received.status != Received::Status::Bytes) return received.status == Received::Status::Nothing;
      // One time serves all lines that a read completes, so three lines in one read get the same
      // milliseconds.
      const Clock::time_point arrived = Clock::now();
      connection.framer.feed(std::string_view(buffer_.data(), received.size),
                             [&](std::string_view line) { log.write(line, arrived); });
    }
    return true;
  }

  // Must be declared before listener_, whose initializer reads it to choose the kind of socket.
  bool udp_;
  Socket listener_;
  std::list<Connection> connections_;
  std::uint64_t overlongOfClosed_ = 0;
  // Shared by all sockets: each read overwrites it, so its text must be used up before the next
  // receiveSome.
  std::array<char, kMaxDatagramBytes> buffer_{};
};

}  // namespace

void runRecord(const SendOptions& options) {
  CatchStopRequests();
  Recorder recorder(options);
  // Opened after the recorder has its port, so that an exception from the port leaves an earlier
  // recording in this file as it was.
  LogWriter log(options.file);
  std::fprintf(stderr, "mfi-send: recording %s port %d to %s; Ctrl+C stops\n",
               options.transport == Transport::Udp ? "UDP" : "TCP", options.listenPort, options.file.c_str());
  recorder.run(log);
  // A write error may only show when the buffer is emptied, and closing the file reports none.
  // This flush raises it before the recording is announced as done.
  log.flush();
  std::fprintf(stderr, "mfi-send: %lld arrivals recorded in %s\n", static_cast<long long>(log.count()),
               options.file.c_str());
  if (options.transport == Transport::Tcp) {
    std::fprintf(stderr, "mfi-send: %llu over-long lines (more than %zu bytes before \"$\") dropped\n",
                 static_cast<unsigned long long>(recorder.overlongLines()), TcpLineFramer::kMaxPendingBytes);
  }
}

}  // namespace mfi::send
