/*
 * Ties each transport to its settings word, default port and listener through one table. The
 * constructor walks that table once and fills the port and listener vectors in row order, so a
 * transport's row index finds its entry in both. Arrivals from every listener go into the one
 * shared intake, which parses them into the caller's flight state.
 */
#include "telemetry/qt/telemetry_input.h"

#include <array>
#include <cassert>
#include <type_traits>

#include <QHostAddress>
#include <QString>

#include "telemetry/qt/tcp_listener.h"
#include "telemetry/qt/udp_listener.h"
#include "telemetry/telemetry_ports.h"

namespace mfi {
namespace {

struct TransportEntry {
  Transport transport;
  std::string_view settingsWord;
  std::uint16_t defaultPort;
  std::unique_ptr<Listener> (*makeListener)(std::uint16_t port, Listener::ArrivalHandler, Listener::ErrorHandler,
                                            const QHostAddress& address, const std::optional<MulticastGroup>& group);
};

template <typename ListenerType>
std::unique_ptr<Listener> Make(std::uint16_t port, Listener::ArrivalHandler onArrival,
                               Listener::ErrorHandler onError, const QHostAddress& address,
                               const std::optional<MulticastGroup>& group) {
  // A group takes the place of `address` here; for TCP this branch is compiled out and the group
  // is ignored.
  if constexpr (std::is_same_v<ListenerType, UdpListener>) {
    if (group) return std::make_unique<UdpListener>(port, std::move(onArrival), std::move(onError), *group);
  }
  return std::make_unique<ListenerType>(port, std::move(onArrival), std::move(onError), address);
}

// Every transport, once. A new one is its listener's file and a row here.
constexpr std::array kTransports = {
    TransportEntry{Transport::Tcp, "tcp", kTcpTelemetryPort, &Make<TcpListener>},
    TransportEntry{Transport::Udp, "udp", kUdpTelemetryPort, &Make<UdpListener>},
};

const TransportEntry& EntryOf(Transport transport) {
  for (const TransportEntry& entry : kTransports) {
    if (entry.transport == transport) return entry;
  }
  assert(false && "every transport has a row");
  // With asserts compiled out, an unlisted transport falls back to the first row, tcp.
  return kTransports.front();
}

// Relies on EntryOf returning a reference into kTransports, not a copy: the udp row lies one past
// data(), giving 1.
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

TelemetryInput::TelemetryInput(FlightState& state, Listener::ErrorHandler onError, const Ports& ports,
                               const std::optional<std::string>& address,
                               const std::optional<MulticastGroup>& multicastGroup)
    : intake_(state) {
  const QHostAddress listenOn = address ? QHostAddress(QString::fromStdString(*address)) : QHostAddress(QHostAddress::AnyIPv4);
  for (const TransportEntry& entry : kTransports) {
    const auto chosen = ports.find(entry.transport);
    const std::uint16_t port = chosen == ports.end() ? entry.defaultPort : chosen->second;
    ports_.push_back(port);
    // The handler captures `this`, so the object must stay where it was built; the deleted copy
    // operations ensure that.
    listeners_.push_back(entry.makeListener(
        port, [this](std::string_view arrival) { intake_.take(arrival); }, onError, listenOn, multicastGroup));
  }
}

// Members are destroyed in reverse order of declaration, so the listeners go before the intake
// their handlers write to.
TelemetryInput::~TelemetryInput() = default;

Listener& TelemetryInput::listener(Transport transport) const { return *listeners_[IndexOf(transport)]; }

bool TelemetryInput::setActive(Transport transport, bool active) { return listener(transport).setActive(active); }

bool TelemetryInput::isActive(Transport transport) const { return listener(transport).isActive(); }

std::uint16_t TelemetryInput::port(Transport transport) const { return ports_[IndexOf(transport)]; }

bool TelemetryInput::listenOnly(Transport transport) {
  // The others are off before this one is tried and are not switched back on if it fails, so after
  // false nothing may be listening.
  for (const TransportEntry& entry : kTransports) {
    if (entry.transport != transport) listener(entry.transport).setActive(false);
  }
  return setActive(transport, true);
}

}  // namespace mfi
