#pragma once
// Sends telemetry lines to every display named: over UDP one datagram a line,
// over TCP one connection a display, each line followed by CR LF.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/send/send_options.h"
#include "tools/send/socket_io.h"

namespace mfi::send {

class LineSender {
 public:
  using Clock = std::chrono::steady_clock;

  // Over TCP, waits until a display accepts its connection, trying every
  // half second, and gives up with IoError at `giveUpAt` naming those that
  // did not listen. Over UDP nothing waits: a display may start later.
  LineSender(Transport transport, const std::vector<Destination>& destinations, Clock::time_point giveUpAt);

  // Sends the line to every display. Over TCP each display is on its own: one
  // that is not there, has closed or has stopped reading misses the line and
  // is connected again, while the others go on receiving every line.
  void send(std::string_view line);

  // The lines that were not sent over UDP, each too long for a datagram.
  std::uint64_t tooLongForADatagram() const { return tooLongForADatagram_; }

 private:
  enum class Link { Idle, Connecting, Connected };

  struct Display {
    NetworkAddress address;
    Socket socket;  // UDP: this display's own; TCP: its connection, or the attempt under way
    Link link = Link::Idle;
    Clock::time_point attemptStarted{};
    // The end of a line the connection did not take at once; it goes first.
    std::string unsent;
    // The user was told that this display is not there; they are told again when it is.
    bool missing = false;
  };

  // Starts an attempt when one is due and sees how it stands, waiting up to `wait`.
  void keepConnecting(Display& display, Clock::time_point now, std::chrono::milliseconds wait);
  void write(Display& display, std::string_view line);
  void lose(Display& display, const std::string& reason);
  std::string notConnected() const;
  int count(Link link) const;

  Transport transport_;
  std::vector<Display> displays_;
  std::uint64_t tooLongForADatagram_ = 0;
};

}  // namespace mfi::send
