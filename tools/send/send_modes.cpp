#include "tools/send/send_modes.h"

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "display/conversions.h"
#include "tools/send/arrival_log.h"
#include "tools/send/demo_flight.h"
#include "tools/send/socket_io.h"
#include "tools/send/telemetry_line.h"

namespace mfi::send {
namespace {

using Clock = std::chrono::steady_clock;

void sleepUntilSecondsAfter(Clock::time_point start, double seconds) {
  std::this_thread::sleep_until(start + std::chrono::microseconds(TruncateToInt64(seconds * 1e6)));
}

}  // namespace

void runDemo(const SendOptions& options) {
  const DemoFlight flight;
  LineSender sender(options.transport, options.host, options.port);
  const Clock::time_point start = Clock::now();
  for (std::int64_t index = 0;; ++index) {
    const double time = static_cast<double>(index) / options.rate;
    if (options.seconds && time >= *options.seconds) return;
    sleepUntilSecondsAfter(start, time);
    sender.send(telemetryLine(flight.at(time)));
  }
}

void runReplay(const SendOptions& options) {
  const std::vector<Arrival> arrivals = readLog(options.file);
  LineSender sender(options.transport, options.host, options.port);
  const std::int64_t first = arrivals.front().milliseconds;
  const Clock::time_point start = Clock::now();
  for (const Arrival& arrival : arrivals) {
    sleepUntilSecondsAfter(start, static_cast<double>(arrival.milliseconds - first) / 1000 / options.speed);
    sender.send(arrival.text);
  }
}

}  // namespace mfi::send
