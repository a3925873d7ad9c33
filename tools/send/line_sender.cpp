/*
 * Turns one telemetry line into a write per display. The constructor resolves every destination,
 * then either opens the one UDP socket they share or loops until each display holds its own TCP
 * connection. send() relies on that, dereferencing the sockets without checking them.
 */
#include "tools/send/line_sender.h"

#include <algorithm>
#include <cstdio>
#include <thread>

namespace mfi::send {
namespace {

constexpr std::chrono::milliseconds kConnectRetry{500};
constexpr std::string_view kTcpLineEnd = "\r\n";

}  // namespace

LineSender::LineSender(Transport transport, const std::vector<Destination>& destinations, Clock::time_point giveUpAt)
    : transport_(transport) {
  for (const Destination& destination : destinations) {
    displays_.push_back({resolve(destination.host, destination.port), std::nullopt});
    if (transport == Transport::Tcp && isMulticastGroup(displays_.back().address)) {
      throw IoError(displays_.back().address.text + " is a multicast group, which only UDP reaches: send with --udp");
    }
  }
  if (transport == Transport::Udp) {
    udpSocket_ = openUdpSocket();
    return;
  }
  bool told = false;
  while (true) {
    std::string waitingFor;
    for (Display& display : displays_) {
      // Connections made in earlier rounds are kept, so only displays still missing are tried
      // again.
      if (!display.connection) display.connection = connectTcp(display.address);
      if (!display.connection) waitingFor += (waitingFor.empty() ? "" : ", ") + display.address.text;
    }
    if (waitingFor.empty()) return;
    const Clock::time_point now = Clock::now();
    // Checked after a round of attempts, so even a deadline already past allows one try.
    if (now >= giveUpAt) {
      throw IoError("nothing listens on TCP " + waitingFor + "; is the display running, with this port and transport?");
    }
    if (!told) {
      std::fprintf(stderr, "mfi-send: waiting for a display to listen on TCP %s\n", waitingFor.c_str());
      told = true;
    }
    // Cut short near the deadline: with 200 ms left it sleeps 200, not 500, then tries once more.
    std::this_thread::sleep_for(std::min<Clock::duration>(kConnectRetry, giveUpAt - now));
  }
}

void LineSender::send(std::string_view line) {
  if (transport_ == Transport::Udp) {
    for (const Display& display : displays_) sendDatagram(*udpSocket_, display.address, line);
    return;
  }
  std::string whole(line);
  whole += kTcpLineEnd;
  // An exception here leaves the displays later in the list without this line.
  for (const Display& display : displays_) sendAll(*display.connection, whole, display.address.text);
}

}  // namespace mfi::send
