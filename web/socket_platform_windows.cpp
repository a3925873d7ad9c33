#include "web/socket_platform.h"

// Windows neither tells how much a socket has not sent nor numbers sockets
// as descriptors under a small limit. Its SO_REUSEADDR lets another program
// bind a port in use, and a port is free again at once without it.

namespace mfi {

void WakeWhenUnsentBelow(NativeSocket, std::size_t) {}

std::optional<std::size_t> UnsentBytes(NativeSocket) { return std::nullopt; }

void AllowListeningAgainAtOnce(boost::asio::ip::tcp::acceptor&) {}

bool LeavesTooFewDescriptors(NativeSocket, std::size_t) { return false; }

}  // namespace mfi
