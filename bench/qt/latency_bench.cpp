// End-to-end latency inside the display: the program's own main window
// (DisplayWindow with its UDP listener, frame timer, canvas and window paint, run
// by the Qt event loop as `mfi` runs it) receives 1,000 datagrams at 60 a
// second from a sender thread of this process.
//
// - A datagram's time is taken just before it is sent: on the loopback
//   interface it is in the listener's socket queue when sendto returns.
// - A frame is shown when the window has painted it: the end of its paint
//   event, which the flush to the window system follows at once.
// - Which datagram a painted frame shows is read from the window's opacity:
//   the datagrams carry load factors above 6 g, and a frame sets the opacity
//   from the load factor it draws. A hundred load factors, two opacity steps
//   apart, tell the datagrams of the last 1.7 s apart.
// The latency of a datagram runs to the first shown frame that drew it or a
// later one. Prints "key value unit" lines.
//
// `latency_bench [--flight LOG]`: the datagrams hold the cruise moment of
// bench/qt/flight_states.h, or the lines of a recorded flight (the log
// mfi-send --record writes), one a datagram from its first, so that the
// page moves as in that flight; only the load factor is set to the mark.
//
// The window binds the display's fixed ports (TCP 20081, UDP 20083) and
// reads "config.txt" in the current directory: run it where no display is
// running (bench/programs/latency.sh gives it a network namespace); it works
// in a temporary directory of its own.

#include <QApplication>
#include <QDir>
#include <QHostAddress>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/display_window.h"
#include "app/pixel_transport.h"
#include "bench/bench_stats.h"
#include "bench/qt/flight_states.h"
#include "telemetry/telemetry_parser.h"
#include "telemetry/telemetry_ports.h"
#include "tools/send/arrival_log.h"
#include "tools/send/telemetry_line.h"

namespace mfi::bench {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kDatagrams = 1000;
constexpr auto kInterval = std::chrono::duration_cast<Clock::duration>(1s) / 60;
constexpr auto kSettleTime = 1500ms;  // start-up and first frames before the first datagram
constexpr auto kDrainTime = 500ms;    // after the last datagram
constexpr int kSkip = 77;

// Opacity 255 - 2 (k + 1) for datagram number n with k = n mod 100: the
// window keeps its opacity in whole 1/255 steps, truncated, so a read-back
// may come out one step low, never two.
constexpr int kMarks = 100;
constexpr double kFadeStart = 6.0;
constexpr double kOpacityPerG = 35.0;

int markOf(int datagram) { return datagram % kMarks; }

double normalLoadFor(int datagram) { return kFadeStart + 2.0 * (markOf(datagram) + 1) / kOpacityPerG; }

// The mark a window opacity stands for, or nothing for an opaque window.
std::optional<int> markOfOpacity(double opacity) {
  const long steps = 255 - std::lround(opacity * 255);
  if (steps < 2) return std::nullopt;
  return static_cast<int>(steps / 2 - 1);
}

bool portsFree() {
  QTcpServer tcp;
  QUdpSocket udp;
  return tcp.listen(QHostAddress::AnyIPv4, kTcpTelemetryPort) &&
         udp.bind(QHostAddress::AnyIPv4, kUdpTelemetryPort, QAbstractSocket::DontShareAddress);
}

// Calls `painted` when `window` has painted itself; the repaint manager
// flushes the paint to the window system right after.
class TimedApplication : public QApplication {
 public:
  using QApplication::QApplication;

  void watch(QWidget* window, std::function<void()> painted) {
    window_ = window;
    painted_ = std::move(painted);
  }

  bool notify(QObject* receiver, QEvent* event) override {
    const bool paint = receiver == window_ && event->type() == QEvent::Paint;
    const bool result = QApplication::notify(receiver, event);
    if (paint && painted_) painted_();
    return result;
  }

 private:
  QWidget* window_ = nullptr;
  std::function<void()> painted_;
};

// The flight state each datagram sends, before its mark: the cruise moment
// throughout, or the recorded flight's lines in order (repeated if short).
std::vector<FlightState> flightOf(const std::optional<std::string>& log) {
  FlightState state;
  state.setStartValues();
  if (!log) {
    Parse(kFlightMoments[1].line, state);
    return std::vector<FlightState>(kDatagrams, state);
  }
  const std::vector<send::Arrival> arrivals = send::readLog(*log);
  std::vector<FlightState> states;
  for (int n = 0; n < kDatagrams; ++n) {
    Parse(arrivals[static_cast<std::size_t>(n) % arrivals.size()].text, state);
    states.push_back(state);
  }
  return states;
}

class Sender {
 public:
  explicit Sender(std::vector<FlightState> flight) : socket_(::socket(AF_INET, SOCK_DGRAM, 0)) {
    address_.sin_family = AF_INET;
    address_.sin_port = htons(kUdpTelemetryPort);
    address_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int n = 0; n < kDatagrams; ++n) {
      FlightState& state = flight[static_cast<std::size_t>(n)];
      state.NormalLoad = normalLoadFor(n);
      lines_.push_back(send::telemetryLine(state));
    }
  }
  ~Sender() {
    if (thread_.joinable()) thread_.join();
    ::close(socket_);
  }

  void start() {
    thread_ = std::thread([this] {
      const Clock::time_point start = Clock::now();
      for (int n = 0; n < kDatagrams; ++n) {
        std::this_thread::sleep_until(start + n * kInterval);
        sentAt_[static_cast<std::size_t>(n)] = Clock::now();
        sent_.store(n + 1, std::memory_order_release);
        const std::string& line = lines_[static_cast<std::size_t>(n)];
        if (::sendto(socket_, line.data(), line.size(), 0, reinterpret_cast<const sockaddr*>(&address_),
                     sizeof address_) < 0) {
          failed_ = true;
        }
      }
      done_ = true;
    });
  }

  // Datagrams whose time has been taken: the window may have parsed them.
  int sent() const { return sent_.load(std::memory_order_acquire); }
  bool done() const { return done_; }
  bool failed() const { return failed_; }
  Clock::time_point sentAt(int n) const { return sentAt_[static_cast<std::size_t>(n)]; }

 private:
  int socket_;
  sockaddr_in address_{};
  std::vector<std::string> lines_;
  std::vector<Clock::time_point> sentAt_ = std::vector<Clock::time_point>(kDatagrams);
  std::atomic<int> sent_{0};
  std::atomic<bool> done_{false};
  std::atomic<bool> failed_{false};
  std::thread thread_;
};

int run(TimedApplication& application, const std::optional<std::string>& flightLog) {
  if (!portsFree()) {
    std::puts("SKIP: the display's ports 20081/20083 are in use");
    return kSkip;
  }
  QTemporaryDir directory;
  std::ofstream(directory.filePath("config.txt").toStdString(), std::ios::binary) << "0\r\n0\r\n1024\r\n1\r\nudp\r\n";
  QDir::setCurrent(directory.path());

  Sender sender(flightOf(flightLog));
  DisplayWindow window;
  std::vector<std::optional<Clock::time_point>> shownAt(kDatagrams);
  int newestShown = -1;
  int shownFrames = 0;
  int paints = 0;
  application.watch(&window, [&] {
    const Clock::time_point now = Clock::now();
    ++paints;
    const std::optional<int> mark = markOfOpacity(window.windowOpacity());
    const int last = sender.sent() - 1;
    if (!mark || last < 0) return;
    const int newest = last - ((last - *mark) % kMarks + kMarks) % kMarks;
    if (newest <= newestShown) return;
    ++shownFrames;
    for (int n = newestShown + 1; n <= newest; ++n) shownAt[static_cast<std::size_t>(n)] = now;
    newestShown = newest;
  });
  window.showPlaced();

  QTimer::singleShot(kSettleTime, [&] { sender.start(); });
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (sender.done()) QTimer::singleShot(kDrainTime, [] { QCoreApplication::exit(0); });
    if (sender.done()) poll.stop();
  });
  poll.start(100ms);
  QApplication::exec();

  std::vector<double> latencies;
  for (int n = 0; n < kDatagrams; ++n) {
    if (const auto& shown = shownAt[static_cast<std::size_t>(n)]) {
      latencies.push_back(std::chrono::duration<double, std::milli>(*shown - sender.sentAt(n)).count());
    }
  }
  const double seconds = std::chrono::duration<double>(sender.sentAt(kDatagrams - 1) - sender.sentAt(0)).count();
  PrintFigure("datagrams", kDatagrams, "");
  PrintFigure("shown", static_cast<double>(latencies.size()), "");
  PrintFigure("latency_median", Median(latencies), "ms");
  PrintFigure("latency_p95", P95(latencies), "ms");
  PrintFigure("latency_max", Percentile(latencies, 1.0), "ms");
  PrintFigure("frames_per_second", shownFrames / seconds, "/s");
  PrintFigure("paints", paints, "");
  if (sender.failed()) std::puts("a datagram could not be sent");
  return sender.failed() || latencies.size() != kDatagrams ? 1 : 0;
}

}  // namespace
}  // namespace mfi::bench

int main(int argc, char** argv) {
  // As the display starts: window sizes in screen pixels, pixels sent
  // through the X connection.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", QByteArrayLiteral("0"));
  mfi::SendPixelsThroughTheConnection();
  mfi::bench::TimedApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  std::optional<std::string> flightLog;
  if (argc == 3 && std::string_view(argv[1]) == "--flight") {
    flightLog = argv[2];
  } else if (argc != 1) {
    std::fputs("usage: latency_bench [--flight LOG]\n", stderr);
    return 2;
  }
  try {
    return mfi::bench::run(application, flightLog);
  } catch (const mfi::StartupFailure& failure) {
    std::fprintf(stderr, "latency_bench: the window did not start: %s\n", failure.what());
    return 1;
  } catch (const mfi::send::LogError& error) {
    std::fprintf(stderr, "latency_bench: %s\n", error.what());
    return 2;
  }
}
