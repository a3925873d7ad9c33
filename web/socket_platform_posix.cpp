#include "web/socket_platform.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <limits>

#if defined(__linux__)
#include <linux/sockios.h>
#endif

namespace mfi {

void WakeWhenUnsentBelow([[maybe_unused]] NativeSocket socket, [[maybe_unused]] std::size_t bytes) {
#if defined(TCP_NOTSENT_LOWAT)
  const int lowWater = bytes > static_cast<std::size_t>(std::numeric_limits<int>::max())
                           ? std::numeric_limits<int>::max()
                           : static_cast<int>(bytes);
  // Best effort: without it the socket is writable as soon as it has room,
  // and a backed-up browser is sent its next frame a little sooner.
  (void)setsockopt(socket, IPPROTO_TCP, TCP_NOTSENT_LOWAT, &lowWater, sizeof lowWater);
#endif
}

std::optional<std::size_t> UnsentBytes([[maybe_unused]] NativeSocket socket) {
#if defined(SIOCOUTQNSD)
  int unsent = 0;
  if (ioctl(socket, SIOCOUTQNSD, &unsent) != 0 || unsent < 0) return std::nullopt;
  return static_cast<std::size_t>(unsent);
#else
  return std::nullopt;
#endif
}

void AllowListeningAgainAtOnce(boost::asio::ip::tcp::acceptor& acceptor) {
  boost::system::error_code ignored;
  acceptor.set_option(boost::asio::socket_base::reuse_address(true), ignored);
}

bool LeavesTooFewDescriptors(NativeSocket socket, std::size_t reserve) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return false;
  // A new descriptor is the lowest one free, so every one below it is taken.
  const rlim_t used = static_cast<rlim_t>(socket) + 1;
  return used + reserve > limit.rlim_cur;
}

}  // namespace mfi
