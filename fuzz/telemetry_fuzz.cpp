// libFuzzer target: any bytes, as a UDP datagram and as a TCP stream cut into
// reads, must leave everything but the thirty fields untouched and the fields
// finite, with the radar-altitude rule holding; and the parser must agree
// with the literal character-by-character parse.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "fuzz/literal_parser.h"
#include "telemetry/flight_state.h"
#include "telemetry/tcp_line_framer.h"
#include "telemetry/telemetry_intake.h"
#include "telemetry/telemetry_parser.h"

namespace {

struct GuardedState {
  std::array<std::uint8_t, 64> before;
  mfi::FlightState state;
  std::array<std::uint8_t, 64> after;
};

void check(const GuardedState& guarded) {
  for (const std::uint8_t byte : guarded.before) {
    if (byte != 0xA5) std::abort();
  }
  for (const std::uint8_t byte : guarded.after) {
    if (byte != 0xA5) std::abort();
  }
  for (int k = 1; k <= mfi::FlightState::kFieldCount; ++k) {
    if (!std::isfinite(guarded.state.field(k))) std::abort();
  }
  const mfi::FlightState& s = guarded.state;
  if ((s.Bank > 65 || s.Bank < -65 || s.RadarAltitude > 1480) && s.RadarAltitude != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  GuardedState udp;
  udp.before.fill(0xA5);
  udp.after.fill(0xA5);
  udp.state.setStartValues();
  mfi::TelemetryIntake(udp.state).take(bytes);
  check(udp);

  // Start from a state that breaks the radar rule, so the rule's every-store timing matters too.
  mfi::FlightState fast;
  fast.setStartValues();
  fast.Bank = 70;
  fast.RadarAltitude = 5;
  mfi::FlightState literal = fast;
  if (mfi::Parse(bytes, fast) != mfi::literal::Parse(bytes, literal)) std::abort();
  for (int k = 1; k <= mfi::FlightState::kFieldCount; ++k) {
    const double a = fast.field(k);
    const double b = literal.field(k);
    if (!(a == b || (std::isnan(a) && std::isnan(b)))) std::abort();
  }

  GuardedState tcp;
  tcp.before.fill(0xA5);
  tcp.after.fill(0xA5);
  tcp.state.setStartValues();
  mfi::TelemetryIntake intake(tcp.state);
  mfi::TcpLineFramer framer;
  // Reads of varying length, decided by the data itself.
  std::size_t position = 0;
  while (position < size) {
    const std::size_t length = 1 + (data[position] % 97);
    const std::string_view read = bytes.substr(position, length);
    framer.feed(read, [&](std::string_view line) {
      if (line.size() > mfi::TcpLineFramer::kMaxPendingBytes + 1 || line.back() != '$') std::abort();
      intake.take(line);
    });
    if (framer.pendingBytes() > mfi::TcpLineFramer::kMaxPendingBytes) std::abort();
    position += read.size();
  }
  check(tcp);
  return 0;
}
