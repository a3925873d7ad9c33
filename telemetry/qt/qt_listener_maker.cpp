/*
 * Picks the Qt listener class by transport and moves the setup's handlers into it.
 */
#include "telemetry/qt/qt_listener_maker.h"

#include <QHostAddress>
#include <QString>

#include <utility>

#include "telemetry/qt/tcp_listener.h"
#include "telemetry/qt/udp_listener.h"

namespace mfi {

std::unique_ptr<Listener> MakeQtListener(ListenerSetup setup) {
  // Text that does not parse as an address gives a null QHostAddress, not AnyIPv4.
  const QHostAddress address =
      setup.address ? QHostAddress(QString::fromStdString(*setup.address)) : QHostAddress(QHostAddress::AnyIPv4);
  switch (setup.transport) {
    case Transport::Tcp:
      return std::make_unique<TcpListener>(setup.port, std::move(setup.onArrival), std::move(setup.onError), address);
    case Transport::Udp:
      // A group takes precedence: `address` is then not passed on.
      if (setup.multicastGroup) {
        return std::make_unique<UdpListener>(setup.port, std::move(setup.onArrival), std::move(setup.onError),
                                             *setup.multicastGroup);
      }
      return std::make_unique<UdpListener>(setup.port, std::move(setup.onArrival), std::move(setup.onError), address);
  }
  // Reached only for a transport other than Tcp and Udp.
  return nullptr;
}

}  // namespace mfi
