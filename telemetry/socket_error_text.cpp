#include "telemetry/socket_error_text.h"

#if defined(_WIN32)
#include "platform/windows_text.h"
#else
#include <cstring>
#endif

namespace mfi {

#if defined(_WIN32)
namespace {

// What is said when the system has no text for a code.
constexpr const char* kUnknownErrorText = "Unknown error";

}  // namespace
#endif

std::string SocketErrorText(std::string_view systemText, int code, const char* api) {
#if defined(_WIN32)
  return "Windows socket error: " + std::string(systemText) + " (" + std::to_string(code) + "), on API '" + api + "'";
#else
  (void)code;
  return std::string(api) + ": " + std::string(systemText);
#endif
}

std::string SocketErrorText(int code, const char* api) { return SocketErrorText(SystemSocketErrorText(code), code, api); }

std::string SystemSocketErrorText(int code) {
#if defined(_WIN32)
  // Winsock's codes are system error codes: FormatMessage knows them, in the
  // user's language (Wine knows none of them).
  const std::string text = WindowsSystemText(static_cast<unsigned long>(code));
  return text.empty() ? kUnknownErrorText : text;
#else
  return std::strerror(code);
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
