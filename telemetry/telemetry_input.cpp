/*
 * Builds one listener per row of the transport table and forwards every per-transport call to the
 * right one. The constructor walks the table once, filling the port and listener vectors in row
 * order, and later calls turn a transport back into its row number to index them. All listeners
 * deliver into the same intake, so arrivals from either transport update one flight state.
 */
#include "telemetry/telemetry_input.h"

#include <array>
#include <cassert>

#include "telemetry/telemetry_ports.h"

namespace mfi {
namespace {

struct TransportEntry {
  Transport transport;
  std::string_view settingsWord;
  std::uint16_t defaultPort;
};

// Every transport, once. A new one is a row here and a listener in each
// build's maker.
constexpr std::array kTransports = {
    TransportEntry{Transport::Tcp, "tcp", kTcpTelemetryPort},
    TransportEntry{Transport::Udp, "udp", kUdpTelemetryPort},
};

const TransportEntry& EntryOf(Transport transport) {
  for (const TransportEntry& entry : kTransports) {
    if (entry.transport == transport) return entry;
  }
  // With NDEBUG defined the assert is gone and a transport without a row gets the first one, TCP.
  assert(false && "every transport has a row");
  return kTransports.front();
}

// The subtraction needs EntryOf to return a reference into the table, not a copy: Udp, the second
// row, gives 1.
std::size_t IndexOf(Transport transport) { return static_cast<std::size_t>(&EntryOf(transport) - kTransports.data()); }

}  // namespace

std::optional<Transport> TransportNamed(std::string_view word) {
  for (const TransportEntry& entry : kTransports) {
    if (entry.settingsWord == word) return entry.transport;
  }
  return std::nullopt;
}

std::string_view SettingsWord(Transport transport) { return EntryOf(transport).settingsWord; }

std::uint16_t DefaultPort(Transport transport) { return EntryOf(transport).defaultPort; }

TelemetryInput::TelemetryInput(const ListenerMaker& makeListener, FlightState& state, Listener::ErrorHandler onError,
                               const Ports& ports, const std::optional<std::string>& address,
                               const std::optional<MulticastGroup>& multicastGroup)
    : intake_(state) {
  for (const TransportEntry& entry : kTransports) {
    const auto chosen = ports.find(entry.transport);
    // With ports holding only Udp at 30000, TCP keeps 20081 and UDP takes 30000.
    const std::uint16_t port = chosen == ports.end() ? entry.defaultPort : chosen->second;
    ports_.push_back(port);
    // The handler captures this, so the object must stay where it was built. The intake is
    // declared before the listeners and so outlives them on destruction.
    listeners_.push_back(makeListener(ListenerSetup{
        entry.transport, port, [this](std::string_view arrival) { intake_.take(arrival); }, onError, address,
        multicastGroup}));
  }
}

TelemetryInput::~TelemetryInput() = default;

Listener& TelemetryInput::listener(Transport transport) const { return *listeners_[IndexOf(transport)]; }

bool TelemetryInput::setActive(Transport transport, bool active) { return listener(transport).setActive(active); }

bool TelemetryInput::isActive(Transport transport) const { return listener(transport).isActive(); }

std::uint16_t TelemetryInput::port(Transport transport) const { return ports_[IndexOf(transport)]; }

bool TelemetryInput::listenOnly(Transport transport) {
  // The others go off first and are not switched back on if the chosen one then fails.
  for (const TransportEntry& entry : kTransports) {
    if (entry.transport != transport) listener(entry.transport).setActive(false);
  }
  return setActive(transport, true);
}

}  // namespace mfi
