#pragma once
// The display's one seam for telemetry: a listener for every transport, each
// on its port, all delivering into one intake that parses into the flight
// state. The transports and their settings words are listed once, in the
// table of telemetry_input.cpp; how a listener is made is the only thing the
// window's build and the build without Qt do differently.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "telemetry/listener.h"
#include "telemetry/telemetry_intake.h"
#include "telemetry/transport.h"

namespace mfi {

// The transport a settings word names: exactly "tcp" or "udp", letter case
// and blanks counting; nothing for any other text.
std::optional<Transport> TransportNamed(std::string_view word);
// The word the settings file names `transport` by.
std::string_view SettingsWord(Transport transport);
// The port `transport` listens on unless told otherwise.
std::uint16_t DefaultPort(Transport transport);

// What a listener is made of: its transport and port, where its arrivals and
// errors go, the IPv4 address to listen on (every interface when none) and,
// for UDP, the multicast group to join instead.
struct ListenerSetup {
  Transport transport;
  std::uint16_t port;
  Listener::ArrivalHandler onArrival;
  Listener::ErrorHandler onError;
  std::optional<std::string> address;
  std::optional<MulticastGroup> multicastGroup;
};

// Makes the listener `setup` describes, switched off.
using ListenerMaker = std::function<std::unique_ptr<Listener>(ListenerSetup setup)>;

class TelemetryInput {
 public:
  // The port of each transport that does not listen on its default one.
  using Ports = std::map<Transport, std::uint16_t>;

  // Every transport's listener, made by `makeListener`, on its port, all
  // switched off. Arrivals are parsed into `state`; the listeners' errors go
  // to `onError`. Listeners take `address` only when given, every IPv4
  // interface otherwise. With `multicastGroup`, the UDP listener joins it
  // instead.
  TelemetryInput(const ListenerMaker& makeListener, FlightState& state, Listener::ErrorHandler onError,
                 const Ports& ports = {}, const std::optional<std::string>& address = std::nullopt,
                 const std::optional<MulticastGroup>& multicastGroup = std::nullopt);
  ~TelemetryInput();
  TelemetryInput(const TelemetryInput&) = delete;
  TelemetryInput& operator=(const TelemetryInput&) = delete;

  // Switches the listener of `transport`; false when it cannot be switched
  // on (the error has been reported).
  bool setActive(Transport transport, bool active);
  bool isActive(Transport transport) const;
  std::uint16_t port(Transport transport) const;
  // Switches every other listener off, then that of `transport` on.
  bool listenOnly(Transport transport);

  const TelemetryIntake& intake() const { return intake_; }

 private:
  Listener& listener(Transport transport) const;

  TelemetryIntake intake_;
  std::vector<std::uint16_t> ports_;                  // in the table's order
  std::vector<std::unique_ptr<Listener>> listeners_;  // in the table's order
};

}  // namespace mfi
