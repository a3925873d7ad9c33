#include "telemetry/socket_error_text.h"

namespace mfi {

std::string SocketErrorText(std::string_view systemText, int code, const char* api) {
#if defined(_WIN32)
  return "Windows socket error: " + std::string(systemText) + " (" + std::to_string(code) + "), on API '" + api + "'";
#else
  (void)code;
  return std::string(api) + ": " + std::string(systemText);
#endif
}

std::string AsynchronousSocketErrorText(int code) { return "Asynchronous socket error " + std::to_string(code); }

std::string MulticastJoinErrorText(std::string_view group, std::string_view reason) {
  return "Could not join multicast group " + std::string(group) + ": " + std::string(reason);
}

std::string UnknownInterfaceText(std::string_view name) { return "no network interface named " + std::string(name); }

std::string NoRouteToGroupAdvice(std::string_view group) {
  return "; no network route leads to the group: name the interface to join it on, as in --multicast " +
         std::string(group) + "@eth0, or add a route for 224.0.0.0/4";
}

}  // namespace mfi
