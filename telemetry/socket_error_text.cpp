#include "telemetry/socket_error_text.h"

#if defined(_WIN32)
#include <windows.h>

#include <climits>
#else
#include <cstring>
#endif

namespace mfi {

#if defined(_WIN32)
namespace {

// What is said when the system has no text for a code.
constexpr const char* kUnknownErrorText = "Unknown error";

std::string Utf8(std::wstring_view wide) {
  if (wide.empty() || wide.size() > INT_MAX) return {};
  const int length = static_cast<int>(wide.size());
  const int utf8Length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (utf8Length <= 0) return {};
  std::string utf8(static_cast<std::size_t>(utf8Length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), utf8Length, nullptr, nullptr);
  return utf8;
}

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
  wchar_t* text = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = length > 0 ? std::wstring(text, length) : std::wstring();
  LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.')) {
    message.pop_back();
  }
  std::string utf8 = Utf8(message);
  return utf8.empty() ? kUnknownErrorText : utf8;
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
