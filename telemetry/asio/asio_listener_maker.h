#pragma once
// The listeners for TelemetryInput without Qt: Boost.Asio's sockets, on an
// io_context the program runs.

#include <boost/asio/io_context.hpp>

#include "telemetry/telemetry_input.h"

namespace mfi {

// Makes listeners on `io`, which must outlive them.
ListenerMaker AsioListenerMaker(boost::asio::io_context& io);

}  // namespace mfi
