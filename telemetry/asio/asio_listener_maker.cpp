/*
 * Returns a function that picks the Boost.Asio listener for a setup's transport and moves the
 * setup's callbacks into it.
 */
#include "telemetry/asio/asio_listener_maker.h"

#include <memory>
#include <utility>

#include "telemetry/asio/tcp_listener.h"
#include "telemetry/asio/udp_listener.h"

namespace mfi {

ListenerMaker AsioListenerMaker(boost::asio::io_context& io) {
  // Captures `io` by reference, so the returned function must not be called after the io_context
  // is gone.
  return [&io](ListenerSetup setup) -> std::unique_ptr<Listener> {
    switch (setup.transport) {
      case Transport::Tcp:
        return std::make_unique<AsioTcpListener>(io, setup.port, std::move(setup.onArrival), std::move(setup.onError),
                                                 std::move(setup.address));
      case Transport::Udp:
        // A multicast group takes precedence: the listener then gets the group, and setup.address
        // is not used.
        if (setup.multicastGroup) {
          return std::make_unique<AsioUdpListener>(io, setup.port, std::move(setup.onArrival),
                                                   std::move(setup.onError), *setup.multicastGroup);
        }
        return std::make_unique<AsioUdpListener>(io, setup.port, std::move(setup.onArrival), std::move(setup.onError),
                                                 std::move(setup.address));
    }
    // Reached only by a transport value outside the cases above.
    return nullptr;
  };
}

}  // namespace mfi
