// What the browser server costs and sends, on a recorded flight: the CPU
// each browser adds and the bytes a second it is sent, with and without
// compression. The frames stand in for the stream's messages: each frame's
// drawing operations as `mfi-render --ops` prints them, the whole list or
// the operations that changed. A binary list is smaller; the proportions
// between the runs are what this shows.
//   stream_server_bench FLIGHT_LOG [SECONDS]

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "display/display_setup.h"
#include "display/frame.h"
#include "display/canvas.h"
#include "telemetry/telemetry_intake.h"
#include "web/browser_server.h"

namespace {

using namespace mfi;
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

constexpr int kFramesPerSecond = 30;
// main subtracts the first run's CPU from the second's and divides by 16 - 1 = 15, so it relies on
// two entries in ascending order.
constexpr int kClientCounts[] = {1, 16};

// A frame's operations, one JSON object each.
class OpsFrame : public StreamFrame {
 public:
  explicit OpsFrame(std::vector<std::string> ops) : ops_(std::move(ops)) {
    // Joined once here, so wholeMessage can hand out a view that stays valid as long as the frame
    // lives.
    for (const std::string& op : ops_) whole_ += op + "\n";
  }
  std::string_view wholeMessage() const override { return whole_; }
  // Operations are compared by position: from {A, B, C} to {A, X} the message is "2", then "1 X".
  // One operation inserted early therefore resends each later one that no longer matches its
  // index. `previous` must be an OpsFrame, since the cast is unchecked.
  std::optional<std::string> changeMessage(const StreamFrame& previous) const override {
    const auto& before = static_cast<const OpsFrame&>(previous).ops_;
    std::string changes = std::to_string(ops_.size()) + "\n";
    // A list that only got shorter has no differing line, yet must be sent: {A, B, C} to {A, B}
    // gives just the count "2".
    bool changed = before.size() != ops_.size();
    for (std::size_t i = 0; i < ops_.size(); ++i) {
      if (i < before.size() && before[i] == ops_[i]) continue;
      changes += std::to_string(i) + " " + ops_[i] + "\n";
      changed = true;
    }
    if (!changed) return std::nullopt;
    return changes;
  }

 private:
  std::vector<std::string> ops_;
  std::string whole_;
};

struct Arrival {
  double seconds;
  std::string line;
};

// Splits each line at its first tab into seconds and telemetry text; later tabs stay in the text,
// and lines without a tab are skipped.
std::vector<Arrival> ReadFlight(const char* path) {
  std::vector<Arrival> arrivals;
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    double seconds = 0;
    std::from_chars(line.data(), line.data() + tab, seconds);
    arrivals.push_back({seconds, line.substr(tab + 1)});
  }
  return arrivals;
}

// The flight's frames at the frame rate, drawn as the display draws them.
std::vector<std::shared_ptr<const StreamFrame>> DrawFlight(const std::vector<Arrival>& arrivals, int seconds) {
  FlightState state;
  state.setStartValues();
  TelemetryIntake intake(state);
  Canvas canvas;
  FlightPageSprites sprites = StartFlightPage(canvas);
  PageContext page{state, canvas, sprites};
  std::vector<std::shared_ptr<const StreamFrame>> frames;
  std::size_t next = 0;
  for (int frame = 0; frame < seconds * kFramesPerSecond; ++frame) {
    // Frame 45 takes the lines stamped up to 1.5 s. `next` only moves forward, so a line stamped
    // out of order waits for those before it in the log.
    const double until = static_cast<double>(frame) / kFramesPerSecond;
    while (next < arrivals.size() && arrivals[next].seconds <= until) intake.take(arrivals[next++].line);
    // Each frame owns its operations as strings, so later drawing on the shared canvas cannot
    // alter a frame already kept.
    std::vector<std::string> ops;
    for (const DrawOp& op : DrawFrame(page, kFlightPage).ops) ops.push_back(OpToJson(op));
    frames.push_back(std::make_shared<OpsFrame>(std::move(ops)));
  }
  return frames;
}

struct ClientReport {
  long long wireBytes = 0;
};

// In a process of its own: `count` browsers reading the stream on `port`
// until the server ends it; their reports go to `reportPipe`. Past the
// handshake they count the bytes that arrive and decode nothing.
[[noreturn]] void RunBrowsers(std::uint16_t port, int count, int reportPipe) {
  // Sized before the threads start and never resized, because each thread holds a reference to its
  // own element; none shares one, so no lock is needed.
  std::vector<ClientReport> reports(static_cast<std::size_t>(count));
  std::vector<std::thread> browsers;
  for (int i = 0; i < count; ++i) {
    browsers.emplace_back([port, &report = reports[static_cast<std::size_t>(i)]] {
      asio::io_context context;
      websocket::stream<tcp::socket> socket(context);
      beast::error_code error;
      socket.next_layer().connect({asio::ip::make_address("127.0.0.1"), port}, error);
      const std::string host = "127.0.0.1:" + std::to_string(port);
      // Beast adds no Origin header by itself, as a browser would; this one names the same host
      // and port as the handshake.
      socket.set_option(websocket::stream_base::decorator(
          [host](websocket::request_type& request) { request.set(beast::http::field::origin, "http://" + host); }));
      // Deflate is offered in each run, so compressStream on the server is what separates the
      // plain runs from the compressed ones.
      websocket::permessage_deflate deflate;
      deflate.client_enable = true;
      socket.set_option(deflate);
      socket.handshake(host, kFrameStreamPath, error);
      // Reads go to the TCP socket beneath the WebSocket layer, so frame headers and still
      // compressed payloads are counted as sent. The loop ends with the error that the closing
      // connection raises.
      char sink[64 * 1024];
      while (!error) report.wireBytes += static_cast<long long>(socket.next_layer().read_some(asio::buffer(sink), error));
    });
  }
  for (std::thread& browser : browsers) browser.join();
  const ssize_t size = static_cast<ssize_t>(reports.size() * sizeof(ClientReport));
  // _exit skips the stdio flush: figures the parent had buffered before the fork would otherwise
  // be printed a second time.
  _exit(write(reportPipe, reports.data(), static_cast<std::size_t>(size)) == size ? 0 : 1);
}

// User plus system time over all threads of this process. RUSAGE_SELF leaves out children, so the
// browsers' own work is not charged to the server.
double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct RunResult {
  double cpuPercent;
  double bytesPerSecondEach;
};

RunResult Run(const std::vector<std::shared_ptr<const StreamFrame>>& frames, bool compress, int clients) {
  BrowserServerOptions options;
  options.address = "127.0.0.1";
  options.compressStream = compress;
  options.keepAliveMessage = "K";
  // The browsers here never answer a ping.
  options.streamSilenceTimeout = std::chrono::hours(1);
  // Both pipes must exist before the fork so that the two processes share them: the port goes to
  // the child, the reports come back.
  int reportPipe[2];
  if (pipe(reportPipe) != 0) std::exit(1);
  int portPipe[2];
  if (pipe(portPipe) != 0) std::exit(1);
  // Before the server's thread starts: the child is a process of one thread.
  const pid_t child = fork();
  if (child == 0) {
    std::uint16_t port = 0;
    // Blocks until the parent has started its server and knows the port.
    if (read(portPipe[0], &port, sizeof port) != sizeof port) _exit(1);
    RunBrowsers(port, clients, reportPipe[1]);
  }
  std::vector<ClientReport> reports(static_cast<std::size_t>(clients));
  double cpuSeconds = 0;
  double seconds = 0;
  {
    // The inner scope destroys the server before the reports are read: the browsers write them
    // only once their streams have ended.
    BrowserServer server(options, ServedFiles());
    if (const auto failure = server.start()) std::exit(1);
    const std::uint16_t port = server.port();
    if (write(portPipe[1], &port, sizeof port) != sizeof port) std::exit(1);
    while (server.streamCount() < clients) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Taken once all browsers are streaming, so start-up and handshakes stay out of the figure.
    const double cpuBefore = ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < frames.size(); ++i) {
      server.publish(frames[i]);
      // Each deadline counts from `start`, so a slow publish does not delay the later ones: i = 0
      // waits until 33,333 µs, i = 29 until exactly 1 s.
      std::this_thread::sleep_until(start + std::chrono::microseconds(1'000'000 * (i + 1) / kFramesPerSecond));
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Read while the server still lives, so closing the streams is not counted.
    cpuSeconds = ProcessCpuSeconds() - cpuBefore;
  }
  const ssize_t size = static_cast<ssize_t>(reports.size() * sizeof(ClientReport));
  if (read(reportPipe[0], reports.data(), static_cast<std::size_t>(size)) != size) std::exit(1);
  waitpid(child, nullptr, 0);
  close(reportPipe[0]);
  close(reportPipe[1]);
  close(portPipe[0]);
  close(portPipe[1]);
  double bytes = 0;
  for (const ClientReport& report : reports) bytes += static_cast<double>(report.wireBytes);
  // CPU is a share of one core: 0.5 s used over 20 s gives 2.5. Bytes are the mean for one
  // browser.
  return {100 * cpuSeconds / seconds, bytes / clients / seconds};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: stream_server_bench FLIGHT_LOG [SECONDS]\n");
    return 2;
  }
  int seconds = 20;
  if (argc > 2) std::from_chars(argv[2], argv[2] + std::char_traits<char>::length(argv[2]), seconds);
  // All frames are drawn before the first run, which keeps drawing out of the measured CPU; the
  // default 20 s makes 600 frames.
  const std::vector<std::shared_ptr<const StreamFrame>> frames = DrawFlight(ReadFlight(argv[1]), seconds);
  double wholeBytes = 0;
  double changeBytes = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    wholeBytes += static_cast<double>(frames[i]->wholeMessage().size());
    // The first frame has no predecessor, hence the divisor one smaller below; an unchanged frame
    // adds 0 bytes to the average.
    if (i > 0) changeBytes += static_cast<double>(frames[i]->changeMessage(*frames[i - 1]).value_or("").size());
  }
  // Figures as "key value" lines, for bench/run.sh.
  std::printf("frames %zu\n", frames.size());
  std::printf("list_bytes %.0f\n", wholeBytes / static_cast<double>(frames.size()));
  std::printf("change_bytes %.0f\n", changeBytes / static_cast<double>(frames.size() - 1));
  for (const bool compress : {false, true}) {
    const char* name = compress ? "deflate" : "plain";
    std::vector<RunResult> results;
    for (const int clients : kClientCounts) {
      results.push_back(Run(frames, compress, clients));
      std::printf("%s.bytes_per_second_%d %.0f\n", name, clients, results.back().bytesPerSecondEach);
      std::printf("%s.cpu_percent_%d %.3f\n", name, clients, results.back().cpuPercent);
    }
    const int added = kClientCounts[1] - kClientCounts[0];
    // The difference cancels the cost the server has whatever the number of browsers: 1 % with one
    // and 4 % with 16 give 3 / 15 = 0.2 % each.
    std::printf("%s.cpu_percent_per_browser %.3f\n", name, (results[1].cpuPercent - results[0].cpuPercent) / added);
  }
  return 0;
}
