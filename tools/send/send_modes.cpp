#include "tools/send/send_modes.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <thread>

#include "tools/send/arrival_log.h"
#include "tools/send/demo_flight.h"
#include "tools/send/line_sender.h"
#include "tools/send/telemetry_line.h"

namespace mfi::send {
namespace {

using Clock = std::chrono::steady_clock;

// Longer than any run or log; keeps the conversion to clock ticks in range.
constexpr double kLongestWait = 1e9;  // seconds

// The clock's time `seconds` after `start`; NaN and negative are `start`.
Clock::time_point secondsAfter(Clock::time_point start, double seconds) {
  const double wait = seconds > 0 ? std::min(seconds, kLongestWait) : 0.0;
  return start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wait));
}

}  // namespace

std::chrono::steady_clock::time_point giveUpWaitingAt(const SendOptions& options) {
  constexpr double kLongestWaitForDisplays = 60;  // seconds
  return secondsAfter(Clock::now(), options.seconds.value_or(kLongestWaitForDisplays));
}

void runDemo(const SendOptions& options) {
  const DemoFlight flight;
  LineSender sender(options.transport, options.destinations, giveUpWaitingAt(options));
  const Clock::time_point start = Clock::now();
  for (std::int64_t index = 0;; ++index) {
    const double time = static_cast<double>(index) / options.rate;
    // At 30 lines a second, --seconds 2 sends indexes 0 to 59; index 60 is due at 2.0 s and ends
    // the run.
    if (options.seconds && time >= *options.seconds) return;
    std::this_thread::sleep_until(secondsAfter(start, time));
    sender.send(telemetryLine(flight.at(time)));
  }
}

void runReplay(const SendOptions& options) {
  LogReader log(options.file);
  // A file is checked whole first, so that a bad line sends nothing; a log
  // that comes through a pipe is checked as it plays.
  if (log.canBeReadAgain()) {
    while (log.next()) {
    }
    log.rewind();
  }
  std::optional<Arrival> arrival = log.next();
  LineSender sender(options.transport, options.destinations, giveUpWaitingAt(options));
  const std::int64_t first = arrival->milliseconds;
  const Clock::time_point start = Clock::now();
  for (; arrival; arrival = log.next()) {
    std::this_thread::sleep_until(
        secondsAfter(start, static_cast<double>(arrival->milliseconds - first) / 1000 / options.speed));
    sender.send(arrival->text);
  }
  if (options.transport == Transport::Udp) {
    std::fprintf(stderr, "mfi-send: %llu lines too long for a datagram skipped\n",
                 static_cast<unsigned long long>(sender.tooLongForADatagram()));
  }
}

}  // namespace mfi::send
