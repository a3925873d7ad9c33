#pragma once
// What the server asks of the operating system beyond what Asio offers:
// how much a connection still has to send, and how close the process is to
// its limit of open descriptors. Where a system cannot tell, the answers are
// the ones that change nothing.

#include <cstddef>
#include <optional>

#include <boost/asio/ip/tcp.hpp>

namespace mfi {

using NativeSocket = boost::asio::ip::tcp::socket::native_handle_type;

// Reports the socket writable only while it has fewer than `bytes` not sent
// yet, so that waiting for it to be writable waits for it to drain.
void WakeWhenUnsentBelow(NativeSocket socket, std::size_t bytes);

// The bytes the socket holds that have not been sent yet; none when the
// system does not tell.
std::optional<std::size_t> UnsentBytes(NativeSocket socket);

// Lets a server that restarts listen again at once on its port, where that
// does not also let another program take the port while it listens.
void AllowListeningAgainAtOnce(boost::asio::ip::tcp::acceptor& acceptor);

// Whether a connection just accepted as `socket` leaves fewer than `reserve`
// descriptors for the rest of the program (its telemetry, its settings file).
bool LeavesTooFewDescriptors(NativeSocket socket, std::size_t reserve);

}  // namespace mfi
