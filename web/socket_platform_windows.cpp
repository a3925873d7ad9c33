#include "web/socket_platform.h"

// Windows neither tells how much a socket has not sent nor numbers sockets
// as descriptors under a small limit.

namespace mfi {

void WakeWhenUnsentBelow(NativeSocket, std::size_t) {}

std::optional<std::size_t> UnsentBytes(NativeSocket) { return std::nullopt; }

bool LeavesTooFewDescriptors(NativeSocket, std::size_t) { return false; }

}  // namespace mfi
