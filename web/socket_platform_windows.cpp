#include "web/socket_platform.h"

#include <winsock2.h>

#include <limits>

// Windows neither tells how much a socket has not sent nor numbers sockets
// as descriptors under a small limit. Its SO_REUSEADDR lets another program
// bind a port in use, and a port is free again at once without it.

namespace mfi {

void WakeWhenUnsentBelow(NativeSocket socket, std::size_t bytes) {
  // Windows cannot wake a writer when the unsent bytes fall below a mark,
  // but a send buffer that small holds about as much: a write completes only
  // once the system has taken it, so a browser that stops reading stops the
  // writes to it after a frame or two, not after the megabytes Windows would
  // buffer by itself. Best effort, as on other systems.
  const int bufferBytes = bytes > static_cast<std::size_t>(std::numeric_limits<int>::max())
                              ? std::numeric_limits<int>::max()
                              : static_cast<int>(bytes);
  (void)setsockopt(socket, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&bufferBytes), sizeof bufferBytes);
}

std::optional<std::size_t> UnsentBytes(NativeSocket) { return std::nullopt; }

void AllowListeningAgainAtOnce(boost::asio::ip::tcp::acceptor&) {}

bool LeavesTooFewDescriptors(NativeSocket, std::size_t) { return false; }

}  // namespace mfi
