#pragma once
// Sends telemetry lines to every display named: over UDP one datagram a line,
// over TCP one connection a display, each line written whole and followed by
// CR LF.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/send/send_options.h"
#include "tools/send/socket_io.h"

namespace mfi::send {

class LineSender {
 public:
  using Clock = std::chrono::steady_clock;

  // Over TCP, waits until every display accepts its connection, trying again
  // every half second, and gives up with IoError at `giveUpAt` naming those
  // that did not listen. Over UDP nothing waits: a display may start later.
  LineSender(Transport transport, const std::vector<Destination>& destinations, Clock::time_point giveUpAt);

  // Sends the line to every display; IoError when a TCP connection is lost.
  void send(std::string_view line);

 private:
  struct Display {
    Ipv4Address address;
    std::optional<Socket> connection;  // TCP only
  };

  Transport transport_;
  std::vector<Display> displays_;
  std::optional<Socket> udpSocket_;
};

}  // namespace mfi::send
