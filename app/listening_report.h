#pragma once
// What a display tells on stdout and stderr about its telemetry listeners,
// worded once for the window and for the display without one.

#include <cstdint>
#include <optional>
#include <string>

#include "telemetry/listener.h"
#include "telemetry/transport.h"

namespace mfi {

// "mfi: listening for telemetry on udp 0.0.0.0 port 20083, multicast group 239.255.50.83"
std::string ListeningLine(Transport transport, const std::optional<std::string>& address, std::uint16_t port,
                          const std::optional<MulticastGroup>& group);

// "mfi: cannot listen on tcp port 20081 at 0.0.0.0: REASON"
std::string CannotListenLine(Transport transport, std::uint16_t port, const std::optional<std::string>& address,
                             const std::string& reason);

// The settings file's fifth line names no transport: TCP is used.
std::string UnknownTransportLine(const std::string& settingsPath, const std::string& word);

}  // namespace mfi
