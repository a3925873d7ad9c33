// mfi-list-messages: the drawing list messages a browser would be sent for a
// series of states, for the browser tests. Each line of stdin is one state:
//
//   FRESH <tab> FRAMES <tab> STALE <tab> ARRIVAL [<tab> ARRIVAL]...
//
// FRESH 1 starts from a display just started, 0 goes on from the state
// before; the arrivals are parsed as UDP datagrams, then FRAMES frames run,
// stale when STALE is 1, as mfi-render runs them. Each state's message, the
// changes since the last one, is written to stdout as a 4-byte
// little-endian length, the message, and the list's length (4 bytes, little-endian).

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "display/canvas.h"
#include "display/display_setup.h"
#include "display/draw_list_message.h"
#include "display/frame.h"
#include "telemetry/flight_state.h"
#include "telemetry/telemetry_intake.h"

namespace {

using namespace mfi;

class Display {
 public:
  Display() : sprites_(StartFlightPage(canvas_)) { state_.setStartValues(); }

  void take(const std::string& arrival) { TelemetryIntake(state_).take(arrival); }

  // The last frame's list.
  DrawList frames(int count, bool stale) {
    DrawList last;
    for (int frame = 0; frame < count; ++frame) last = DrawFrame(page_, kFlightPage, stale);
    return last;
  }

 private:
  Canvas canvas_;
  FlightPageSprites sprites_;
  FlightState state_;
  PageContext page_{state_, canvas_, sprites_};
};

std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
    parts.push_back(line.substr(start, tab - start));
  }
  parts.push_back(line.substr(start));
  return parts;
}

void writeLength(std::size_t length) {
  const auto bits = static_cast<std::uint32_t>(length);
  const unsigned char bytes[4] = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                                  static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
  std::fwrite(bytes, 1, sizeof bytes, stdout);
}

}  // namespace

int main() {
  std::unique_ptr<Display> display;
  DrawList sent;
  std::string line;
  while (std::getline(std::cin, line)) {
    const std::vector<std::string> parts = fields(line);
    if (parts.size() < 3) {
      std::fprintf(stderr, "mfi-list-messages: a state needs FRESH, FRAMES and STALE\n");
      return 2;
    }
    if (parts[0] == "1" || !display) display = std::make_unique<Display>();
    for (std::size_t i = 3; i < parts.size(); ++i) display->take(parts[i]);
    const DrawList current = display->frames(std::stoi(parts[1]), parts[2] == "1");
    const DrawListMessage message = EncodeNextList(sent, current);
    writeLength(message.size());
    std::fwrite(message.data(), 1, message.size(), stdout);
    writeLength(current.ops.size());
    sent = current;
  }
  std::fflush(stdout);
  return 0;
}
